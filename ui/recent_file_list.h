// The recently used record files, most recent first, at most four; kept in
// the per-user settings under "Recent File List" as File1..File4.
#pragma once

#include <string>
#include <vector>

#include "ui/settings_store.h"

class RecentFileList {
  public:
    static constexpr int kMaxFiles = 4;
    static constexpr const char* kSection = "Recent File List";

    // Empty entries and repeats are left out.
    void Load(const SettingsStore& store);
    // Writes File1..FileN and removes the entries beyond.
    void Save(SettingsStore& store) const;

    // Puts path at the top, dropping an older entry for the same file and
    // the oldest beyond four.
    void Add(const std::string& path);
    // Nothing happens for an index the list does not hold.
    void Remove(int index);
    // The index of path, or -1.
    int IndexOf(const std::string& path) const;

    const std::vector<std::string>& Files() const { return m_files; }

  private:
    std::vector<std::string> m_files;
};
