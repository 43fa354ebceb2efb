// The recently used record files, most recent first, at most four; kept in
// the per-user settings under "Recent File List" as File1..File4. A path is
// kept as the file layer takes it, byte for byte: as text when it is UTF-8,
// else as its bytes, so that a file with any name opens again.
#pragma once

#include <string>
#include <vector>

class QSettings;

class RecentFileList {
  public:
    static constexpr int kMaxFiles = 4;

    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

    // Puts path at the top, dropping an older entry for the same file and
    // the oldest beyond four.
    void Add(const std::string& path);
    void Remove(const std::string& path);

    const std::vector<std::string>& Files() const { return m_files; }

  private:
    std::vector<std::string> m_files;
};
