// One thread of the search and what the threads of one engine share. The
// recursive searches are members of SearchThread, written one technique a
// file: midgame_search.cpp, endgame_search.cpp, move_ordering.cpp and
// parallel_split.cpp.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/fast/bitboard.h"
#include "engine/fast/learned_value.h"
#include "engine/fast/leaves.h"
#include "engine/fast/middle_value.h"
#include "engine/fast/move_list.h"
#include "engine/fast/parallel_split.h"
#include "engine/fast/settings.h"
#include "engine/fast/transposition_table.h"
#include "engine/search_control.h"

namespace fast {

class SearchThread;

// What the threads of one engine share.
struct SearchShared {
    explicit SearchShared(std::size_t tableBytes);
    ~SearchShared();

    // The learned evaluation that orders moves and values learned leaves;
    // the built-in weights unless another was set. The built-in weights are
    // read on first use, so a search that never needs them does not wait
    // for them.
    const LearnedValue* Learned() const { return builtIn ? TheLearnedValue() : learned; }

    TranspositionTable table;
    // Orders the moves high in an endgame tree when there are no learned
    // weights.
    MiddleValue orderValue;
    const LearnedValue* learned = nullptr;
    bool builtIn = true;
    // The control of the search under way (an uncontrolled one between
    // searches); its node callback runs on thread 0, its stop flag is read
    // by every thread.
    const SearchControl* control;
    // The pool's counts change as threads go to sleep and wake: on lines of
    // their own, apart from what every node reads.
    alignas(128) ThreadPool pool;
    // The pass of the solve under way (settings::kExactPass outside one);
    // set only between searches.
    alignas(128) int pass = settings::kExactPass;
    // Thread 0 is whichever thread calls the search; the others are the
    // pool's helpers.
    std::vector<std::unique_ptr<SearchThread>> threads;

    // Nodes visited since the engine was made, by every thread.
    std::uint64_t Nodes() const;
};

// What a search is controlled by between searches: nothing.
const SearchControl& Uncontrolled();

// Each thread's state on cache lines of its own: it counts a node at every
// node, and sharing a line with another thread's count made every count a
// cache miss for both (two threads were hardly faster than one).
class alignas(128) SearchThread {
  public:
    // Thread 0 is whichever thread calls the search.
    SearchThread(SearchShared& shared, int index) : m_shared(shared), m_index(index) {}

    void Begin() {
        Publish();
        m_aborted = false;
        m_split = nullptr;
        m_nextPoll = m_nodes + settings::kPollInterval;
    }
    std::uint64_t Nodes() const { return m_published.load(std::memory_order_relaxed); }
    void Publish() { m_published.store(m_nodes, std::memory_order_relaxed); }

    // The depth-limited search: fail-soft alpha-beta with the table and a
    // principal-variation window. The value, and 0 once Aborted().
    template <class Leaf>
    int Middle(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
               int computerSide);
    // The same, the window first narrowed by a null-window probe at beta.
    template <class Leaf>
    int MiddleRoot(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
                   int computerSide);

    // The disc difference at the end of the game under perfect play (empty
    // squares to the winner with kEmptiesToWinner), fail-soft.
    template <bool kEmptiesToWinner>
    int End(const Position& p, int alpha, int beta, int empties);
    int WinLossDraw(const Position& p, int alpha, int beta, int empties);
    // The search of p to the end of the game that a value to the end makes:
    // the sign for win/loss/draw, the disc difference for any other rule.
    int ToTheEnd(bool winLossDraw, const Position& p, int alpha, int beta);

    // Whether the search ended early: a stop, a cut above a split point, or
    // a cancelled candidate. Its values then say nothing.
    bool Aborted() const { return m_aborted; }
    // While set, the search gives up once *cancelBelow falls below
    // candidate (another thread found an earlier candidate that settles it).
    void CancelWhenBelow(const std::atomic<int>* cancelBelow, int candidate) {
        m_cancelBelow = cancelBelow;
        m_candidate = candidate;
    }

    // The helper threads' life: sleep until a split point or a job has
    // work, help there, sleep again.
    void HelperLoop();

  private:
    // Whether a shallower search makes the node p, depth moves deep, likely
    // to fall outside (alpha, beta); value is then the bound it likely
    // passes. False as well when the search was stopped.
    template <class Leaf>
    bool ProbableCut(const Leaf& leaf, const Position& p, const LeafIndices<Leaf>& indices,
                     Bitboard moves, int depth, int alpha, int beta, int computerSide, int& value);
    // Middle from a node whose leaf indices (LeafIndices, leaves.h) and
    // legal moves the caller has at hand.
    template <class Leaf>
    int MiddleNode(const Leaf& leaf, const Position& p, const LeafIndices<Leaf>& indices,
                   Bitboard moves, int depth, int alpha, int beta, int computerSide);
    // From settings::kShallowEmpties + 1 empty squares on; moves are the
    // side to move's.
    template <bool kEmptiesToWinner>
    int EndDeep(const Position& p, int alpha, int beta, int empties, Bitboard moves);
    // End of the position after move, whose replies the list has found.
    template <bool kEmptiesToWinner>
    int EndAfter(const Position& child, const Candidate& move, int alpha, int beta, int empties);
    // Up to settings::kShallowEmpties: parity alone orders the moves; odd
    // holds the quadrants with an odd number of empty squares
    // (OddQuadrants).
    template <bool kEmptiesToWinner>
    int EndShallow(const Position& p, int alpha, int beta, int empties, unsigned odd);
    // The moves of such a node searched in turn; -kInfinity when there is
    // none.
    template <bool kEmptiesToWinner>
    [[gnu::always_inline]] inline int ShallowMoves(const Position& p, int alpha, int beta,
                                                   int empties, unsigned odd);
    template <bool kEmptiesToWinner>
    int TwoSquares(const Position& p, int alpha, int beta, bool passed);
    template <bool kEmptiesToWinner>
    [[gnu::always_inline]] inline int LastSquare(const Position& p, int bit);
    // Whether a selective pass of a solve takes p, empties from the end, to
    // fall outside (alpha, beta); value is then the bound it likely passes.
    // False as well when the search was stopped.
    bool ProbableCut(const Position& p, int alpha, int beta, int empties, int& value);
    // How promising the endgame move of p is, from the position after it,
    // at a node high in the tree (empties at least kSortSearchEmpties): a
    // shallow search besides the endgame order. The pattern indices of p are
    // made the first time a search of the learned evaluation needs them, and
    // kept for its other moves.
    int OrderScore(const Position& p, const Candidate& move, LazyIndices& indices, Bitboard odd,
                   int empties, int alpha);

    // Whether a node large enough to share, its move i next of count, hands
    // the rest to idle threads: after its first move, with two or more left,
    // while the search may split and a thread is idle.
    bool WorthSplitting(int i, int count) const {
        return i > 0 && count - i >= 2 && m_shared.pool.parallel.load(std::memory_order_relaxed) &&
               m_shared.pool.idle.load(std::memory_order_relaxed) > 0;
    }
    // Searches list[0..count) of the node p in parallel with whoever joins;
    // alpha, best and bestMove as a fail-soft node keeps them. False when
    // the search above this node was abandoned.
    template <bool kEmptiesToWinner>
    bool Split(const Position& p, Candidate* list, int count, int& alpha, int beta, int& best,
               int& bestMove, int empties);
    // The same for a midgame node of the strongest level, whose
    // candidates' replies the list holds.
    template <class Leaf>
    bool MiddleSplit(const Leaf& leaf, const Position& p, const LeafIndices<Leaf>& indices,
                     Candidate* list, int count, int& alpha, int beta, int& best, int& bestMove,
                     int depth, int computerSide);
    // Opens the split point, works there with the helpers and closes it;
    // Split's result.
    bool SearchSplit(SplitPoint& sp, int& alpha, int& best, int& bestMove);
    // Takes moves of the split point until none is left or it is cut off.
    void Work(SplitPoint& sp);
    // The loop of every kind of split point: searchMove(move, alpha, beta)
    // is the node's value of the move, its child searched with the window
    // (alpha, beta) as the child sees it.
    template <class SearchMove>
    void TakeMoves(SplitPoint& sp, const SearchMove& searchMove);
    template <bool kEmptiesToWinner>
    void WorkAt(SplitPoint& sp);
    template <class Leaf>
    void MiddleWorkAt(SplitPoint& sp);
    void Help(SplitPoint& sp);
    // A split point with moves left: any when under is null, else one below
    // under. Pool mutex held; counts this thread as its helper.
    SplitPoint* FindWork(SplitPoint* under);
    // Whether a split point this thread works below was cut off.
    bool CutAbove() {
        for (const SplitPoint* sp = m_split; sp != nullptr; sp = sp->parent) {
            if (sp->cutoff.load(std::memory_order_relaxed)) {
                m_aborted = true;
                return true;
            }
        }
        return false;
    }
    // Checks the stop flag and reports progress; true when the search must
    // end.
    bool Poll();

    SearchShared& m_shared;
    int m_index;
    std::uint64_t m_nodes = 0;
    std::atomic<std::uint64_t> m_published{0};
    std::uint64_t m_nextPoll = 0;
    bool m_aborted = false;
    const std::atomic<int>* m_cancelBelow = nullptr;
    int m_candidate = 0;
    // The innermost split point whose move this thread is searching.
    SplitPoint* m_split = nullptr;
};

template <class SearchMove>
void SearchThread::TakeMoves(SplitPoint& sp, const SearchMove& searchMove) {
    ThreadPool& pool = m_shared.pool;
    m_split = &sp;
    m_aborted = false;
    while (true) {
        int i;
        int alpha;
        {
            const std::lock_guard<std::mutex> lock(pool.mutex);
            if (sp.cutoff.load(std::memory_order_relaxed) || sp.next >= sp.count) {
                return;
            }
            i = sp.next++;
            alpha = sp.alpha;
        }
        const Candidate& move = sp.list[i];
        int v = searchMove(move, -alpha - 1, -alpha);
        if (v > alpha && v < sp.beta && !m_aborted) {
            int now;
            {
                const std::lock_guard<std::mutex> lock(pool.mutex);
                now = sp.alpha;
            }
            if (now >= sp.beta) {
                return;
            }
            v = searchMove(move, -sp.beta, -std::max(alpha, now));
        }
        if (m_aborted) {
            return;
        }
        const std::lock_guard<std::mutex> lock(pool.mutex);
        if (v > sp.best) {
            sp.best = v;
            sp.bestMove = move.bit;
            if (v > sp.alpha) {
                sp.alpha = v;
                if (v >= sp.beta) {
                    sp.cutoff.store(true, std::memory_order_relaxed);
                }
            }
        }
    }
}

}  // namespace fast
