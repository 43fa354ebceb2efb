#include "app/recent_file_list.h"

#include <QSettings>
#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

}  // namespace

void RecentFileList::Load(QSettings& settings) {
    m_files.clear();
    settings.beginGroup(kSection);
    for (int i = 0; i < kMaxFiles; ++i) {
        const QVariant value = settings.value(EntryKey(i));
        const std::string path = value.typeId() == QMetaType::QByteArray
                                     ? value.toByteArray().toStdString()
                                     : value.toString().toStdString();
        if (!path.empty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end()) {
            m_files.push_back(path);
        }
    }
    settings.endGroup();
}

void RecentFileList::Save(QSettings& settings) const {
    settings.beginGroup(kSection);
    for (int i = 0; i < kMaxFiles; ++i) {
        if (i < static_cast<int>(m_files.size())) {
            const QByteArray bytes =
                QByteArray::fromStdString(m_files[static_cast<std::size_t>(i)]);
            const QString text = QString::fromUtf8(bytes);
            // Text that reads back as the same bytes stays readable in the
            // file; any other name is kept as bytes.
            if (text.toUtf8() == bytes) {
                settings.setValue(EntryKey(i), text);
            } else {
                settings.setValue(EntryKey(i), bytes);
            }
        } else {
            settings.remove(EntryKey(i));
        }
    }
    settings.endGroup();
    settings.sync();
}

void RecentFileList::Add(const std::string& path) {
    Remove(path);
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > kMaxFiles) {
        m_files.resize(kMaxFiles);
    }
}

void RecentFileList::Remove(const std::string& path) {
    std::erase(m_files, path);
}
