#include "app/settings_file.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString& FolderOverride() {
    static QString folder;
    return folder;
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

std::unique_ptr<QSettings> OpenSettingsFile(const QString& organization,
                                            const QString& application) {
    const QString path = SettingsFolder() + QLatin1Char('/') + organization + QLatin1Char('/') +
                         application + QStringLiteral(".ini");
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) {
        return nullptr;
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
