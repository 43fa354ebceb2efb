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
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "board/board.h"
#include "engine/fast/bitboard.h"
#include "engine/fast/middle_value.h"
#include "engine/fast/transposition_table.h"
#include "engine/search_control.h"

namespace fast {

// What the leaves of the search are valued by.
enum class LeafRule {
    kMiddle,          // the weighted midgame features
    kWinLossDraw,     // the sign of the disc difference
    kDiscDifference,  // the disc difference, empty squares counted for nobody
};

struct LeafSettings {
    LeafRule rule = LeafRule::kDiscDifference;
    MiddleWeights weights{};
    // The colour whose wipe-out the midgame value punishes.
    int computerColor = White;
};

// The result of solving a position to the end.
struct SolveResult {
    enum class Kind { kMove, kPass, kGameOver };
    Kind kind = Kind::kGameOver;
    // The first move in A1, A2 .. H8 order that reaches the score.
    Move move{0, 0};
    // The final disc difference for the side to move under perfect play,
    // empty squares counted for the winner.
    int score = 0;
};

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

    // Solves the position to the end of the game. Stops early (with a
    // meaningless result) only when control asks it to.
    SolveResult Solve(const Board& board, const SearchControl& control = {});

    // Nodes visited since construction.
    std::uint64_t Nodes() const { return m_nodes; }
    std::size_t TableBytes() const { return m_table.Bytes(); }
    // Forgets every position searched so far, so that a search can be timed
    // as if it were the first.
    void ClearTable() { m_table.Clear(); }

  private:
    template <class Leaf>
    int Middle(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
               int computerSide);
    template <class Leaf>
    int MiddleRoot(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
                   int computerSide);
    template <bool kEmptiesToWinner>
    int End(const Position& p, int alpha, int beta, int empties);
    template <bool kEmptiesToWinner>
    int EndDeep(const Position& p, int alpha, int beta, int empties);
    template <bool kEmptiesToWinner>
    int EndShallow(const Position& p, int alpha, int beta, int empties);
    template <bool kEmptiesToWinner>
    int TwoSquares(const Position& p, int alpha, int beta, bool passed);
    template <bool kEmptiesToWinner>
    int LastSquare(const Position& p, int bit);
    int WinLossDraw(const Position& p, int alpha, int beta, int empties);
    // Reports progress and asks m_control whether to stop; true when the
    // search must end.
    bool Poll();
    void PrepareMiddle(const MiddleWeights& weights);

    TranspositionTable m_table;
    std::unique_ptr<MiddleValue> m_middle;
    // Orders the moves high in an endgame tree, whatever the leaf rule.
    MiddleValue m_orderValue;
    std::uint32_t m_middleContext = 0;
    std::uint64_t m_nodes = 0;
    std::uint64_t m_nextPoll = 0;
    bool m_aborted = false;
    // The control of the search under way (of the last one between searches).
    const SearchControl* m_control;
};

// One search for the whole process, made on first use and never destroyed,
// so its table is allocated once however many computer players come and go,
// and no thread still searching at exit can outlive it. Hold the mutex for
// every use.
struct SharedSearch {
    std::mutex mutex;
    FastSearch search;
};
SharedSearch& TheSharedSearch();

}  // namespace fast
