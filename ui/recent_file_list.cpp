#include "ui/recent_file_list.h"

#include <algorithm>

namespace {

std::string EntryName(int index) {
    return "File" + std::to_string(index + 1);
}

}  // namespace

void RecentFileList::Load(const SettingsStore& store) {
    m_files.clear();
    for (int i = 0; i < kMaxFiles; ++i) {
        const std::optional<std::string> path = store.Read(kSection, EntryName(i));
        if (path && !path->empty() && IndexOf(*path) < 0) {
            m_files.push_back(*path);
        }
    }
}

void RecentFileList::Save(SettingsStore& store) const {
    for (int i = 0; i < kMaxFiles; ++i) {
        if (i < static_cast<int>(m_files.size())) {
            store.Write(kSection, EntryName(i), m_files[i]);
        } else {
            store.Remove(kSection, EntryName(i));
        }
    }
}

void RecentFileList::Add(const std::string& path) {
    std::erase(m_files, path);
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > kMaxFiles) {
        m_files.resize(kMaxFiles);
    }
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && index < static_cast<int>(m_files.size())) {
        m_files.erase(m_files.begin() + index);
    }
}

int RecentFileList::IndexOf(const std::string& path) const {
    const auto found = std::find(m_files.begin(), m_files.end(), path);
    return found == m_files.end() ? -1 : static_cast<int>(found - m_files.begin());
}
