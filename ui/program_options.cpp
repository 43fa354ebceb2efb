#include "ui/program_options.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

// An options file edited by hand reads as the Linux window has always read
// it: blanks around the level and a plus sign are allowed, and a switch is on
// unless it is empty, "0" or "false" in any case.
bool ReadLevel(std::string_view text, int& level) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, level);
    return error == std::errc() && stop == end;
}

bool ReadSwitch(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return !(text.empty() || text == "0" || text == "false");
}

}  // namespace

ProgramOptions ProgramOptions::Load(const SettingsStore& store) {
    ProgramOptions options;
    if (const std::optional<std::string> text = store.Read("computer", "level")) {
        int level = 0;
        if (ReadLevel(*text, level) && level >= 1 && level <= 6) {
            options.level = level;
        }
    }
    if (const std::optional<std::string> text = store.Read("board", "showLegalMoves")) {
        options.showLegalMoves = ReadSwitch(*text);
    }
    if (const std::optional<std::string> text = store.Read("board", "animateFlips")) {
        options.animateFlips = ReadSwitch(*text);
    }
    if (const std::optional<std::string> text = store.Read("sound", "soundOn")) {
        options.soundOn = ReadSwitch(*text);
    }
    return options;
}

void ProgramOptions::Save(SettingsStore& store) const {
    store.Write("computer", "level", std::to_string(level));
    store.Write("board", "showLegalMoves", showLegalMoves ? "true" : "false");
    store.Write("board", "animateFlips", animateFlips ? "true" : "false");
    store.Write("sound", "soundOn", soundOn ? "true" : "false");
}
