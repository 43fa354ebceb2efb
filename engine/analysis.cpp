#include "engine/analysis.h"

#include <algorithm>

#include "engine/fast/engine.h"
#include "engine/root_search.h"
#include "engine/strong_evaluation.h"

namespace {

using std::chrono::nanoseconds;

// Beyond this many empty squares after a move, no solve is tried: it could
// not end within any budget a player waits for.
constexpr int kSolveEmpties = 26;
// Up to this many, the solve takes a few milliseconds at most: it runs
// whatever the budget, so that the values near the end are always exact.
constexpr int kCertainSolveEmpties = 11;

// Whether the game after every move is over or so near its end that solving
// it costs next to nothing.
bool SolvedAtOnce(const Board& board) {
    Board after = board;
    for (Move m : board.m_legalMoves[board.m_moveNumber]) {
        after.PlayMove(m);
        const bool easy = after.m_discCounts[1] <= kCertainSolveEmpties || after.IsGameOver();
        after.TakeBack();
        if (!easy) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<MoveValue> EvaluateMoves(fast::Engine& engine, const Board& board,
                                     std::chrono::milliseconds budget, const SearchControl& control,
                                     const BudgetClock& clock) {
    std::vector<MoveValue> values;
    if (board.m_legalMoves[board.m_moveNumber].empty()) {
        return values;
    }
    SearchBudget timer(control, clock);
    RootSearch root(board, engine, timer);

    const nanoseconds whole = budget;
    // When a solve may be in reach, the estimates only get enough of the
    // budget to fall back on; a new depth costs several times the one before,
    // so none starts in the second half of its share.
    const bool certain = SolvedAtOnce(board);
    const bool trySolve = certain || root.Empties() - 1 <= kSolveEmpties;
    const nanoseconds estimateShare = trySolve ? whole / 4 : whole;
    const fast::LeafSettings leaf = StrongLeaf(board.m_sideToMove);
    root.Deepen(leaf, RootSearch::Values::kEvery, 60, estimateShare / 2, estimateShare);
    bool exact = false;
    if (trySolve && !timer.StopRequested()) {
        exact = root.SolveEvery(certain ? nanoseconds::max() : whole);
    }

    for (const RootMove& m : root.Moves()) {
        values.push_back({m.move, exact ? m.value : StrongValueInDiscs(m.value, leaf), exact});
    }
    std::sort(values.begin(), values.end(), [](const MoveValue& a, const MoveValue& b) {
        return a.move.x != b.move.x ? a.move.x < b.move.x : a.move.y < b.move.y;
    });
    return values;
}
