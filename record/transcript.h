// Games written as move lists, "f5d6c3...", the way Reversi programs and
// players share them: each stone as its column letter and row, passes left out
// (the side that cannot move passes).
#pragma once

#include <string>
#include <string_view>

#include "record/document.h"

// The stones that the first `count` entries of the record put on the board
// when replayed as NEXT replays them, in order. An entry that the replay
// skips (off the board, not legal there) is not in it, so the text is always
// a game that can be read back.
std::string TranscriptOf(const CLarkstonefoldDoc& document, int count);

// What is wrong with a transcript: its first bad move.
struct TranscriptProblem {
    enum class Kind { NotASquare, NotLegal };
    Kind kind = Kind::NotASquare;
    // From 1.
    int moveNumber = 0;
    // As written: two whole characters (or what is left at the end), each
    // one byte in ASCII, up to four in UTF-8.
    std::string move;
    // Where its first and last characters stand in the text, counted in
    // characters from 0. A byte that does not begin a UTF-8 character counts
    // as one.
    std::size_t offset = 0;
    std::size_t lastOffset = 0;
    // The position it was tried in, for NotLegal.
    std::string position;
};

// Plays the transcript from the starting position and records every stone
// into document (which should be empty) as the game flow records it, with
// firstPlayer. Letters of either case; blanks and line breaks between and
// around the moves are ignored. False, with problem describing the first bad
// move, when it is not a legal game; the document then holds the moves before
// it.
bool RecordTranscript(std::string_view transcript, int firstPlayer, CLarkstonefoldDoc& document,
                      TranscriptProblem& problem);
