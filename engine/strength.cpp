#include "engine/strength.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/fast/engine.h"
#include "engine/root_search.h"
#include "engine/strong_evaluation.h"

namespace {

using std::chrono::nanoseconds;

constexpr nanoseconds kNoLimit = nanoseconds::max();

// A level that searches a fixed depth, so it plays the same whatever the
// machine's speed.
struct FixedLevel {
    int depth;
    // Picks at random among the moves valued within this many points of the
    // best (midgame evaluation units; a corner is worth 50); 0: the best.
    int margin;
    // Solves the game for a win, a draw or a loss from this many empty
    // squares on, and for the exact disc count from exactEmpties on.
    int winLossDrawEmpties;
    int exactEmpties;
    // The strong evaluation instead of the game's own midgame one.
    bool strong;
};

constexpr FixedLevel kFixedLevels[] = {
    {1, 30, 0, 0, false},   // 1
    {2, 8, 6, 6, false},    // 2
    {4, 0, 12, 10, false},  // 3
    {8, 0, 17, 11, false},  // 4: never used, the game's own computer decides
    {10, 0, 18, 16, true},  // 5
};

// The strongest level solves the game from this many empty squares on when
// the budget allows it. Further up a solve rarely ends within the budget,
// and the search it cut short plays worse than a whole second of deepening
// (docs/benchmarks.md, 最強 against 標準: the choice of settings).
constexpr int kStrongestSolveEmpties = 22;

fast::LeafSettings EndLeaf(fast::LeafRule rule) {
    fast::LeafSettings leaf;
    leaf.rule = rule;
    return leaf;
}

// The strongest level's aspiration window at the root, in discs.
constexpr int kStrongestAspiration = 3;

// Short deepening that orders the moves before a solve; the solve's own
// ordering deeper down does the rest.
constexpr int kOrderingDepth = 4;

Move DecideFixed(const FixedLevel& level, RootSearch& root, int computerColor,
                 std::mt19937& random) {
    const int empties = root.Empties();
    const fast::LeafSettings leaf =
        level.strong ? StrongLeaf(computerColor) : fast::GameMiddleLeaf(computerColor);
    if (empties <= level.winLossDrawEmpties) {
        root.Deepen(leaf, RootSearch::Values::kBest, kOrderingDepth, kNoLimit, kNoLimit);
        const bool exact = empties <= level.exactEmpties;
        root.Search(60,
                    EndLeaf(exact ? fast::LeafRule::kDiscDifference : fast::LeafRule::kWinLossDraw),
                    RootSearch::Values::kBest, kNoLimit);
        return root.Moves().front().move;
    }
    if (level.margin == 0) {
        root.Deepen(leaf, RootSearch::Values::kBest, level.depth, kNoLimit, kNoLimit);
        return root.Moves().front().move;
    }
    root.Deepen(leaf, RootSearch::Values::kEvery, level.depth, kNoLimit, kNoLimit);
    const std::vector<RootMove>& moves = root.Moves();
    std::vector<Move> near;
    for (const RootMove& m : moves) {
        if (m.value >= moves.front().value - level.margin) {
            near.push_back(m.move);
        }
    }
    return near[random() % near.size()];
}

Move DecideStrongest(RootSearch& root, int computerColor, nanoseconds whole) {
    fast::LeafSettings leaf = StrongLeaf(computerColor);
    if (root.Empties() > kStrongestSolveEmpties) {
        // The midgame search is selective (probable cuts) and deepens with
        // an aspiration window around the last depth's value.
        leaf.selective = true;
        root.SetAspiration(kStrongestAspiration);
        // A new depth costs a few times the one before: one started in the
        // last quarter of the budget would rarely finish. (The line was at
        // half the budget before the probable cuts made a depth cheaper;
        // with them, half left 最強 0.39 s a move against Zebra's 0.61, three
        // quarters 0.50 s. The score moved within the noise of 20 games:
        // docs/benchmarks.md, 2026-12-18.)
        root.Deepen(leaf, RootSearch::Values::kBest, 60, whole * 3 / 4, whole);
        return root.Moves().front().move;
    }
    // A move and an order to fall back on, then the solve: first whether the
    // game can be won, then by how much. Each keeps the better move found
    // when the budget ends it.
    root.Deepen(leaf, RootSearch::Values::kBest, 60, whole / 20, whole / 10);
    if (root.Search(60, EndLeaf(fast::LeafRule::kWinLossDraw), RootSearch::Values::kBest, whole)) {
        root.Search(60, EndLeaf(fast::LeafRule::kDiscDifference), RootSearch::Values::kBest, whole);
    }
    return root.Moves().front().move;
}

}  // namespace

Decision DecideAtLevel(ComputerPlayer& computer, Board& board, int level, std::mt19937& random,
                       const BudgetClock& clock, nanoseconds strongestBudget) {
    level = std::clamp(level, kWeakestLevel, kStrongestLevel);
    if (level == kStandardLevel) {
        return computer.Decide(board);
    }
    Decision decision;
    const std::vector<Move> moves = board.m_legalMoves[board.m_moveNumber];
    if (moves.empty()) {
        return decision;
    }
    decision.placed = true;
    decision.move = moves.front();
    if (moves.size() == 1) {
        return decision;
    }
    std::optional<fast::Engine> own;
    fast::Engine* engine = computer.m_engine;
    if (engine == nullptr) {
        engine = &own.emplace();
    }
    SearchBudget budget(computer.m_control, clock);
    RootSearch root(board, *engine, budget);
    root.ReportProgress(true);
    decision.move = level == kStrongestLevel
                        ? DecideStrongest(root, board.m_computerColor, strongestBudget)
                        : DecideFixed(kFixedLevels[level - 1], root, board.m_computerColor, random);
    decision.searched = true;
    decision.value = root.Moves().front().value;
    decision.nodes = root.Nodes();
    // The fixed levels always search to their end, the strongest until its
    // budget is spent: only the caller's stop leaves one unfinished.
    decision.finished = !computer.m_control.StopRequested();
    computer.m_control.ReportFinished();
    return decision;
}

bool ThinkAtLevel(ComputerPlayer& computer, Board& board, int level, std::mt19937& random,
                  const BudgetClock& clock) {
    if (std::clamp(level, kWeakestLevel, kStrongestLevel) == kStandardLevel) {
        return computer.Think(board);
    }
    const Decision decision = DecideAtLevel(computer, board, level, random, clock);
    if (!decision.placed) {
        board.Pass();
        return false;
    }
    board.PlayMove(decision.move);
    computer.m_chosenMove = decision.move;
    return true;
}
