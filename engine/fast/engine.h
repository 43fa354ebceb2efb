// The engine: the bitboard search with its table and its threads, giving the
// same values as the plain negamax of ComputerPlayer::Search wherever the
// computer's choice depends on them, and solving positions to the end.
// Whoever searches owns one (the window, each command of the tool, each
// test) and lends it where it is needed; one search runs on it at a time.
//
// The plain search returns, for a window (alpha, beta), the exact value when
// it lies inside the window, a value at or below alpha when the true value is
// at or below alpha, and a value at or above beta when it is at or above beta.
// The root keeps a candidate only when its value is strictly above the best so
// far, so these three facts are all it ever learns; Value() gives the same
// three facts, found by whatever route is quickest.
//
// Searches to the end may share their tree among several threads (young
// brothers wait: a node hands its later moves to idle threads once its first
// move is searched); the result is the same as with one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "board/board.h"
#include "engine/fast/bitboard.h"
#include "engine/fast/learned_value.h"
#include "engine/fast/middle_value.h"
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
    // With kLearned: a node may be cut when a shallower search makes it
    // likely enough to fall outside the window (the strongest level only;
    // the values are then estimates of the depth's, not the depth's own).
    bool selective = false;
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

// A value and whether the search that found it ran to its end; the value of
// one that was stopped says nothing.
struct SearchResult {
    int value = 0;
    bool finished = true;
};

// The first of several candidates that reaches a target (FirstHeldTo).
struct HeldResult {
    // Its index; none when no candidate does (or the search was stopped).
    std::optional<int> index;
    bool finished = true;
};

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
    // False when the solve was stopped: move and score then say nothing.
    bool finished = true;
};

struct SearchShared;
class SearchThread;

class Engine {
  public:
    static constexpr std::size_t kDefaultTableBytes = std::size_t{64} << 20;

    // threads as SetThreads takes them.
    explicit Engine(std::size_t tableBytes = kDefaultTableBytes, int threads = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The value of the board's position for its side to move, depth stones
    // ahead (a pass costs no depth; a depth of 0 or less values the position
    // itself), with the window (alpha, beta): exact when inside the window,
    // otherwise a bound on the same side of it as the true value. Not
    // finished when control stopped it. The board is not changed.
    SearchResult Value(const Board& board, int depth, int alpha, int beta, const LeafSettings& leaf,
                       const SearchControl& control = {});

    // Of the positions after each of a position's candidate moves, given in
    // the candidates' order, the first in which the opponent is held to at
    // most -target under perfect play (counted as leaf.rule counts: the sign
    // for kWinLossDraw, the disc difference otherwise). The same answer as
    // asking Value() of each in turn with the window (-target, -target + 1),
    // but the threads ask of several candidates at once, each of its own.
    // onTaken(i) runs on the calling thread as it takes candidate i, in
    // increasing order.
    HeldResult FirstHeldTo(const std::vector<Position>& children, int target,
                           const LeafSettings& leaf, const SearchControl& control,
                           const std::function<void(int)>& onTaken);

    // Solves the position to the end of the game.
    SolveResult Solve(const Board& board, const SearchControl& control = {});

    // The final disc difference for the side to move under perfect play,
    // empty squares counted for the winner, as a fail-soft bound outside
    // (alpha, beta). On one thread, never stopped.
    int Score(const Position& p, int alpha = -64, int beta = 64);
    // The learned evaluation searched depth moves ahead, in discs; a bound
    // outside (alpha, beta). Needs learned weights; never stopped.
    int Estimate(const Position& p, int depth, int alpha = -64, int beta = 64);

    // How many threads the searches to the end use (at least 1); the others
    // sleep between searches.
    void SetThreads(int threads);
    int Threads() const;

    // The learned evaluation that orders moves and values kLearned leaves;
    // the built-in weights unless set. Null orders moves by the midgame
    // features as before the weights existed.
    void SetLearnedValue(const LearnedValue* value);
    const LearnedValue* Learned() const;

    // Nodes visited since construction, by every thread.
    std::uint64_t Nodes() const;
    std::size_t TableBytes() const;
    // Forgets every position searched so far, so that a search can be timed
    // as if it were the first.
    void ClearTable();

  private:
    SearchThread& MainThread();
    void PrepareMiddle(const MiddleWeights& weights);
    void GrowTableAfter(std::uint64_t nodes);
    // With selective, the search makes probable cuts.
    int EstimateOnMainThread(const Position& p, int depth, int alpha, int beta,
                             bool selective = false);
    // The exact score of the first move of a solve, the position after it
    // given, from the root's estimate of it (in the learned scale).
    int FirstMoveValue(SearchThread& thread, const Position& child, int guess, int empties);
    void StopHelpers();

    std::unique_ptr<SearchShared> m_shared;
    // The midgame value of the kMiddle leaves, made for the weights last
    // asked for; each set of weights gets table contexts of its own.
    std::unique_ptr<MiddleValue> m_middle;
    std::uint32_t m_middleContext = 0;
    // One search at a time: an owner that lends the engine to two workers
    // gets them in turn.
    std::mutex m_inUse;
};

// The machine's hardware threads (at least 1).
int HardwareThreads();

}  // namespace fast
