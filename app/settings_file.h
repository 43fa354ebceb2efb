// The program's settings files (the recent-file list, the options), each an
// INI file ORGANIZATION/APPLICATION.ini in the user's configuration folder.
// Only a regular file is read or written: anything else at that name (a pipe,
// a device, a folder) would block or fail the start, so it means the
// defaults, and what changes is not kept.
#pragma once

#include <QString>
#include <memory>

class QSettings;

// The folder the settings files live in: the user's configuration folder
// (XDG_CONFIG_HOME, else ~/.config), unless a test has put it elsewhere.
QString SettingsFolder();
// An empty folder restores the user's.
void SetSettingsFolder(const QString& folder);

// The settings file, or null when something other than a regular file (or a
// link to one) stands at its name.
std::unique_ptr<QSettings> OpenSettingsFile(const QString& organization,
                                            const QString& application);
