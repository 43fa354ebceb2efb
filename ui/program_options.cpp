#include "ui/program_options.h"

#include <charconv>
#include <string>

ProgramOptions ProgramOptions::Load(const SettingsStore& store) {
    ProgramOptions options;
    if (const std::optional<std::string> text = store.Read("computer", "level")) {
        int level = 0;
        const char* end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, level);
        if (error == std::errc() && stop == end && level >= 1 && level <= 6) {
            options.level = level;
        }
    }
    options.showLegalMoves = store.Read("board", "showLegalMoves") == std::string("true");
    return options;
}

void ProgramOptions::Save(SettingsStore& store) const {
    store.Write("computer", "level", std::to_string(level));
    store.Write("board", "showLegalMoves", showLegalMoves ? "true" : "false");
}
