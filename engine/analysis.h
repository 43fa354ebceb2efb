// What every move of a position is worth to the side to move: the hints of
// the game and the review of a finished one.
#pragma once

#include <chrono>
#include <vector>

#include "board/board.h"
#include "engine/search_budget.h"
#include "engine/search_control.h"

namespace fast {
class Engine;
}

struct MoveValue {
    Move move;
    // For the side to move: the final disc difference, empty squares counted
    // for the winner, when exact; else an estimate of it.
    int value;
    // The game was solved to its end after this move.
    bool exact;
};

// Every legal move of the side to move, in A1, A2 .. H8 order, with its
// value, searched on engine: all exact when the game could be solved to its
// end within about budget, else all estimates (so that they compare). Empty
// when there is no move. Ends early, with estimates from a shallower search,
// when control asks it to stop. clock measures the budget (the wall clock
// when empty).
std::vector<MoveValue> EvaluateMoves(fast::Engine& engine, const Board& board,
                                     std::chrono::milliseconds budget,
                                     const SearchControl& control = {},
                                     const BudgetClock& clock = {});
