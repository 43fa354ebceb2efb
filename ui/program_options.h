// The player's choices beyond the game's own window: the computer's strength,
// whether the legal moves are marked, whether turned stones are shown
// turning, and whether stones sound. Kept in a store of the program's
// own, apart from the recent-file list.
#pragma once

#include "ui/settings_store.h"

struct ProgramOptions {
    static constexpr int kStandardLevel = 4;

    int level = kStandardLevel;
    bool showLegalMoves = false;
    // Off: a new player sees the game's own drawing, stones turning at once.
    bool animateFlips = false;
    bool soundOn = true;

    // What was saved last; the defaults for anything missing or out of range.
    static ProgramOptions Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;
};
