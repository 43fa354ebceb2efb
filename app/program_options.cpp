#include "app/program_options.h"

#include <QSettings>
#include <memory>

#include "app/settings_file.h"

namespace {

std::unique_ptr<QSettings> OptionsFile() {
    return OpenSettingsFile(QStringLiteral("Larkstonefold"), QStringLiteral("options"));
}

}  // namespace

ProgramOptions ProgramOptions::Load() {
    const std::unique_ptr<QSettings> file = OptionsFile();
    ProgramOptions options;
    if (!file) {
        return options;
    }
    bool read = false;
    const int level = file->value(QStringLiteral("computer/level")).toInt(&read);
    if (read && level >= 1 && level <= 6) {
        options.level = level;
    }
    options.showLegalMoves = file->value(QStringLiteral("board/showLegalMoves"), false).toBool();
    return options;
}

void ProgramOptions::Save() const {
    const std::unique_ptr<QSettings> file = OptionsFile();
    if (!file) {
        return;
    }
    file->setValue(QStringLiteral("computer/level"), level);
    file->setValue(QStringLiteral("board/showLegalMoves"), showLegalMoves);
}
