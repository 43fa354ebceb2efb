// The player's choices beyond the game's own window: the computer's strength
// and whether the legal moves are marked. Kept in a store of the program's
// own, apart from the recent-file list.
#pragma once

#include "ui/settings_store.h"

struct ProgramOptions {
    static constexpr int kStandardLevel = 4;

    int level = kStandardLevel;
    bool showLegalMoves = false;

    // What was saved last; the defaults for anything missing or out of range.
    static ProgramOptions Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;
};
