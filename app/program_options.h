// The player's choices beyond the game's own window: the computer's strength
// and whether the legal moves are marked. Kept in a settings file of the
// program's own, apart from the recent-file list.
#pragma once

struct ProgramOptions {
    static constexpr int kStandardLevel = 4;

    int level = kStandardLevel;
    bool showLegalMoves = false;

    // What was saved last; the defaults for anything missing or out of range.
    static ProgramOptions Load();
    void Save() const;
};
