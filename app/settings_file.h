// The program's settings files on Linux (the recent-file list, the options):
// each an INI file ORGANIZATION/APPLICATION.ini in the user's configuration
// folder, kept through the toolkit's settings, as they always have been.
//
// Only a regular file is read or written: anything else at that name (a pipe,
// a device, a folder) would block or fail the start, so it means the
// defaults, and what changes is not kept. The file is opened afresh, and so
// looked at again, for every value read or written.
#pragma once

#include <QString>
#include <memory>

#include "ui/settings_store.h"

class QSettings;

// The folder the settings files live in: the user's configuration folder
// (XDG_CONFIG_HOME, else ~/.config), unless a test has put it elsewhere.
QString SettingsFolder();
// An empty folder restores the user's.
void SetSettingsFolder(const QString& folder);

// A section is the INI file's group. A value is kept as text when it is
// UTF-8, else as its bytes (a record's name need not be UTF-8), and read back
// as the same bytes either way.
class SettingsFile : public SettingsStore {
  public:
    SettingsFile(QString organization, QString application);

    std::optional<std::string> Read(const std::string& section,
                                    const std::string& name) const override;
    void Write(const std::string& section, const std::string& name,
               const std::string& value) override;
    void Remove(const std::string& section, const std::string& name) override;

  private:
    // Null when something other than a regular file (or a link to one)
    // stands at the file's name.
    std::unique_ptr<QSettings> Open() const;

    QString m_organization;
    QString m_application;
};
