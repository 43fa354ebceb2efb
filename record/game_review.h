// The review of a recorded game: for every stone placed, what it was worth to
// its player against the best move in the same position, and each side's
// total loss. larkstonefold-cli analyze prints it and the review window shows
// it, so both always agree.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "engine/search_control.h"

class CLarkstonefoldDoc;
namespace fast {
class Engine;
}

struct ReviewedStone {
    // The move number, from 1: the record entry's index + 1.
    int number = 0;
    // Black or White: who placed it.
    int colour = 0;
    Move played;
    // The best move there, the first of equals in A1 .. H8 order.
    Move best;
    // For the player who moved: the final disc difference after each move,
    // exact or an estimate (then both are).
    int playedValue = 0;
    int bestValue = 0;
    bool exact = false;

    int Loss() const { return bestValue - playedValue; }
    // The value of the position after this stone, for Black.
    int ValueForBlack() const { return colour == Black ? playedValue : -playedValue; }
};

struct SideReview {
    int loss = 0;
    // The side's largest loss (the earliest of equals); none when the side
    // placed no stone.
    std::optional<ReviewedStone> worst;
};

// How long one position's values may be searched, as analyze does by default.
inline constexpr std::chrono::milliseconds kReviewBudget{2000};

// A review needs every entry to be a legal move where it stands: false, with
// why naming the first entry that is not ("entry 7: c4 is not a legal move
// there"), otherwise true.
bool CheckReviewable(const CLarkstonefoldDoc& document, std::string& why);
// The index (from 0) of the first entry that is not a legal move where it
// stands, or -1 when every entry is: what CheckReviewable names, for a
// window's own message.
int FirstUnreviewableEntry(const CLarkstonefoldDoc& document);

// The position each stone of a reviewable record was placed in (after any
// pass before it) with the stone: one per entry.
struct ReviewPosition {
    Board before;
    Move played;
    int number = 0;
};
std::vector<ReviewPosition> ReviewPositions(const CLarkstonefoldDoc& document);

// One stone reviewed on engine within about budget. Ends early, with
// estimates, when control asks it to stop (the caller then drops it).
ReviewedStone ReviewStone(fast::Engine& engine, const ReviewPosition& position,
                          std::chrono::milliseconds budget, const SearchControl& control = {});

// The totals of the reviewed stones of colour.
SideReview ReviewSide(const std::vector<ReviewedStone>& stones, int colour);
// Up to count stones of colour with the largest losses, largest first (the
// earliest of equals first); stones that lost nothing are left out.
std::vector<ReviewedStone> WorstStones(const std::vector<ReviewedStone>& stones, int colour,
                                       int count = 3);
