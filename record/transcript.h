// Games written as move lists, "f5d6c3...", the way Reversi programs and
// players share them: each stone as its column letter and row, passes left out
// (the side that cannot move passes).
#pragma once

#include <string>
#include <string_view>

#include "record/document.h"

// The squares of the first `count` entries of the record, in order.
std::string TranscriptOf(const CLarkstonefoldDoc& document, int count);

// What is wrong with a transcript: its first bad move.
struct TranscriptProblem {
    enum class Kind { NotASquare, NotLegal };
    Kind kind = Kind::NotASquare;
    // From 1.
    int moveNumber = 0;
    // As written.
    std::string move;
    // Where its first and last characters stand in the text, from 0.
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
