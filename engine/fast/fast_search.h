// The fast search: bitboards, move ordering, a transposition table and
// dedicated endgame solvers, giving the same values as the plain negamax of
// ComputerPlayer::Search wherever the computer's choice depends on them.
//
// The plain search returns, for a window (alpha, beta), the exact value when
// it lies inside the window, a value at or below alpha when the true value is
// at or below alpha, and a value at or above beta when it is at or above beta.
// The root keeps a candidate only when its value is strictly above the best so
// far, so these three facts are all it ever learns; Value() gives the same
// three facts, found by whatever route is quickest.
//
// Solve() may share its tree among several threads (young brothers wait: a
// node hands its later moves to idle threads once its first move is
// searched); its result is the same as with one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "board/board.h"
#include "engine/fast/bitboard.h"
#include "engine/fast/learned_value.h"
#include "engine/fast/middle_value.h"
#include "engine/fast/transposition_table.h"
#include "engine/search_control.h"

namespace fast {

// What the leaves of the search are valued by.
enum class LeafRule {
    kMiddle,          // the weighted midgame features
    kWinLossDraw,     // the sign of the disc difference
    kDiscDifference,  // the disc difference, empty squares counted for nobody
    kLearned,         // the learned evaluation, in discs (see LearnedValue)
};

struct LeafSettings {
    LeafRule rule = LeafRule::kDiscDifference;
    MiddleWeights weights{};
    // The colour whose wipe-out the midgame value punishes.
    int computerColor = White;
};

// The game's own midgame leaf: the game's weights, punishing the wipe-out of
// computerColor.
inline LeafSettings GameMiddleLeaf(int computerColor) {
    LeafSettings leaf;
    leaf.rule = LeafRule::kMiddle;
    leaf.weights = kGameWeights;
    leaf.computerColor = computerColor;
    return leaf;
}

// The result of solving a position to the end.
struct SolveResult {
    enum class Kind { kMove, kPass, kGameOver };
    Kind kind = Kind::kGameOver;
    // A move that reaches the score (which one, when several do, depends on
    // the order of the search).
    Move move{0, 0};
    // The final disc difference for the side to move under perfect play,
    // empty squares counted for the winner.
    int score = 0;
};

class SearchThread;
struct SplitPoint;

class FastSearch {
  public:
    static constexpr std::size_t kDefaultTableBytes = std::size_t{64} << 20;
    // The bound of the search window; a stopped search returns its negation.
    static constexpr int kSearchBound = ::kSearchBound;

    explicit FastSearch(std::size_t tableBytes = kDefaultTableBytes);
    ~FastSearch();
    FastSearch(const FastSearch&) = delete;
    FastSearch& operator=(const FastSearch&) = delete;

    // The value of the board's position for its side to move, depth stones
    // ahead (a pass costs no depth; a depth of 0 or less values the position
    // itself),
    // with the window (alpha, beta): exact when inside the window, otherwise a
    // bound on the same side of it as the true value. -kSearchBound when
    // control stopped the search. The board is not changed.
    int Value(const Board& board, int depth, int alpha, int beta, const LeafSettings& leaf,
              const SearchControl& control = {});

    // Of the positions after each of a position's candidate moves, given in
    // the candidates' order, the index of the first in which the opponent is
    // held to at most -target under perfect play (counted as leaf.rule
    // counts: the sign for kWinLossDraw, the disc difference otherwise);
    // -1 when none is, or when control stopped the search. The same answer
    // as asking Value() of each in turn with the window (-target,
    // -target + 1), but the threads ask of several candidates at once,
    // each of its own. onTaken(i) runs on the calling thread as it takes
    // candidate i, in increasing order.
    int FirstHeldTo(const std::vector<Position>& children, int target, const LeafSettings& leaf,
                    const SearchControl& control, const std::function<void(int)>& onTaken);

    // Solves the position to the end of the game. Stops early (with a
    // meaningless result) only when control asks it to.
    SolveResult Solve(const Board& board, const SearchControl& control = {});

    // The final disc difference for the side to move under perfect play,
    // empty squares counted for the winner, as a fail-soft bound outside
    // (alpha, beta). On one thread.
    int Score(const Position& p, int alpha = -64, int beta = 64);
    // The learned evaluation searched depth moves ahead, in discs; a bound
    // outside (alpha, beta). Needs learned weights.
    int Estimate(const Position& p, int depth, int alpha = -64, int beta = 64);

    // How many threads Solve() uses (at least 1); the others sleep between
    // solves.
    void SetThreads(int threads);
    int Threads() const;

    // The learned evaluation that orders moves and values kLearned leaves;
    // the built-in weights unless set. Null orders moves by the midgame
    // features as before the weights existed.
    void SetLearnedValue(const LearnedValue* value);
    // The built-in weights are read on first use, so a search that never
    // needs them does not wait for them.
    const LearnedValue* Learned() const { return m_builtIn ? TheLearnedValue() : m_learned; }

    // Nodes visited since construction, by every thread.
    std::uint64_t Nodes() const;
    std::size_t TableBytes() const { return m_table.Bytes(); }
    // Forgets every position searched so far, so that a search can be timed
    // as if it were the first.
    void ClearTable() { m_table.Clear(); }

  private:
    friend class SearchThread;
    struct Pool;

    void PrepareMiddle(const MiddleWeights& weights);
    void GrowTableAfter(std::uint64_t nodes);
    // The exact score of the first move of a solve, the position after it
    // given, from the root's estimate of it (in the learned scale).
    int FirstMoveValue(SearchThread& thread, const Position& child, int guess, int empties);
    void StopHelpers();

    TranspositionTable m_table;
    std::unique_ptr<MiddleValue> m_middle;
    // Orders the moves high in an endgame tree when there are no learned
    // weights.
    MiddleValue m_orderValue;
    const LearnedValue* m_learned = nullptr;
    bool m_builtIn = true;
    std::uint32_t m_middleContext = 0;
    // The control of the search under way (of the last one between
    // searches); its node callback runs on the thread that called the
    // search, its stop flag is read by every thread.
    const SearchControl* m_control;
    // Thread 0 is whichever thread calls the search.
    std::vector<std::unique_ptr<SearchThread>> m_threads;
    std::unique_ptr<Pool> m_pool;
};

// One search for the whole process, made on first use and never destroyed,
// so its table is allocated once however many computer players come and go,
// and no thread still searching at exit can outlive it. It searches to the
// end on every core. Hold the mutex for every use.
struct SharedSearch {
    std::mutex mutex;
    FastSearch search;
};
SharedSearch& TheSharedSearch();

// The machine's hardware threads (at least 1).
int HardwareThreads();

}  // namespace fast
