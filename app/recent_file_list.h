// The recently used record files, most recent first, at most four; kept in
// the per-user settings under "Recent File List" as File1..File4.
#pragma once

#include <QStringList>

class QSettings;

class RecentFileList {
  public:
    static constexpr int kMaxFiles = 4;

    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

    // Puts path at the top, dropping an older entry for the same file and
    // the oldest beyond four.
    void Add(const QString& path);
    void Remove(int index);

    const QStringList& Files() const { return m_files; }

  private:
    QStringList m_files;
};
