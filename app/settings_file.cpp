#include "app/settings_file.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <utility>

namespace {

QString& FolderOverride() {
    static QString folder;
    return folder;
}

QString Key(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

}  // namespace

QString SettingsFolder() {
    if (!FolderOverride().isEmpty()) {
        return FolderOverride();
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void SetSettingsFolder(const QString& folder) {
    FolderOverride() = folder;
}

SettingsFile::SettingsFile(QString organization, QString application)
    : m_organization(std::move(organization)), m_application(std::move(application)) {}

std::unique_ptr<QSettings> SettingsFile::Open() const {
    const QString path = SettingsFolder() + QLatin1Char('/') + m_organization + QLatin1Char('/') +
                         m_application + QStringLiteral(".ini");
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) {
        return nullptr;
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

std::optional<std::string> SettingsFile::Read(const std::string& section,
                                              const std::string& name) const {
    const std::unique_ptr<QSettings> file = Open();
    if (!file) {
        return std::nullopt;
    }
    const QVariant value = file->value(Key(section, name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray().toStdString()
                                                   : value.toString().toStdString();
}

void SettingsFile::Write(const std::string& section, const std::string& name,
                         const std::string& value) {
    const std::unique_ptr<QSettings> file = Open();
    if (!file) {
        return;
    }
    const QByteArray bytes = QByteArray::fromStdString(value);
    const QString text = QString::fromUtf8(bytes);
    // Text that reads back as the same bytes stays readable in the file; any
    // other value is kept as bytes.
    if (text.toUtf8() == bytes) {
        file->setValue(Key(section, name), text);
    } else {
        file->setValue(Key(section, name), bytes);
    }
}

void SettingsFile::Remove(const std::string& section, const std::string& name) {
    if (const std::unique_ptr<QSettings> file = Open()) {
        file->remove(Key(section, name));
    }
}
