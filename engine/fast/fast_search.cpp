#include "engine/fast/fast_search.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <thread>

#include "engine/fast/last_flips.h"

namespace fast {
namespace {

// Above every value any leaf rule gives, far below overflow when negated.
constexpr int kInfinity = 1 << 20;
constexpr std::uint64_t kPollInterval = 16384;

// What a search is controlled by before the first one starts: nothing.
const SearchControl kUncontrolled;

// Positions with at most this many empty squares are solved without the
// table and without sorting; parity alone orders their moves.
constexpr int kShallowEmpties = 5;
// Endgame nodes with at least this many empty squares use the table.
constexpr int kTableEmpties = 8;
// The depth of the midgame search that orders the moves at the root of a
// solve.
constexpr int kRootSortDepth = 8;
// Endgame nodes with at least this many empty squares order their moves by a
// shallow search (without learned weights: of the midgame features, one to
// four moves deep, deeper with more empty squares): a better order so high in
// the tree saves far more than it costs.
constexpr int kSortSearchEmpties = 13;
int SortSearchDepth(int empties) {
    return empties >= 20 ? 4 : empties >= 18 ? 3 : empties >= 16 ? 2 : 1;
}
// With learned weights, the evaluation alone at 13 and 14 empty squares, a
// search one move deeper for every two more, at most six; measured on FFO
// 40-44 and 47 (nodes): deeper by one every three squares 1.28 times as
// many, every two from 10 squares 1.07 times.
int LearnedSortDepth(int empties) {
    return std::clamp((empties - 12) / 2, 0, 6);
}
// The mobility order scaled against the learned value (128 to a disc): a
// reply for the opponent, 64 units of it, weighs two discs (measured: half
// and twice that give 1.02 and 1.05 times the nodes).
constexpr int kReplyWeight = 4;
// The shallow search only needs to tell apart the moves that might reach
// alpha; one this many discs below alpha is bad enough (8: 1.05 times the
// nodes).
constexpr int kSortMargin = 16;
// A window that asks whether a side keeps any disc or (nearly) all of them:
// the evaluation has nothing to say, stable discs everything.
constexpr int kAllOrNothing = 60;
// In such a window every disc a move makes stable for the side that must
// keep one counts as much as 1000 units of the mobility order (on the
// 20-empty forced-pass position: 9.4 M nodes without, 4.3 M with).
constexpr int kStableWeight = 1000;
// How far either side of the learned estimate the first move of a solve is
// searched before the rest of the range.
constexpr int kAspirationMargin = 4;
// Endgame nodes with at least this many empty squares look up every reply
// in the table before searching any.
constexpr int kTransposedCutoffEmpties = 12;
// Endgame nodes with at least this many empty squares share their later
// moves with idle threads: below it a subtree is too small to be worth the
// hand-over.
constexpr int kSplitEmpties = 12;

// The least alpha at which the stable discs are worth counting.
int StabilityThreshold(int empties) {
    return 2 * empties - 2;
}

// Midgame nodes with at least this much depth left use the table.
constexpr int kMiddleTableDepth = 2;

// Table contexts: which leaf rule the stored values belong to. The midgame
// rules add 0, 1 or 2 for the computer side of the wipe-out term.
constexpr std::uint32_t kDifferenceContext = 1;
constexpr std::uint32_t kEmptiesToWinnerContext = 2;
constexpr std::uint32_t kDifferenceMiddleContext = 4;
constexpr std::uint32_t kSignMiddleContext = 8;
constexpr std::uint32_t kOrderContext = 12;
constexpr std::uint32_t kFirstWeightsContext = 16;
// Each set of learned weights gets its own pair of contexts from here on.
constexpr std::uint32_t kFirstLearnedContext = 0x40000000;

// The weights of the value that orders moves in the endgame without learned
// weights: the midgame features with mobility counting more and the edge
// patterns less, which finds the refuting move first more often deep in an
// endgame tree.
constexpr MiddleWeights kOrderWeights{.mobility = 4, .pattern = 2};

constexpr Bitboard kQuadrants[4] = {0x000000000F0F0F0FULL, 0x00000000F0F0F0F0ULL,
                                    0x0F0F0F0F00000000ULL, 0xF0F0F0F000000000ULL};

// The empty squares that lie in a quadrant with an odd number of them: the
// side that moves there is likely to get the last move of that region.
Bitboard OddRegions(Bitboard empty) {
    Bitboard odd = 0;
    for (Bitboard quadrant : kQuadrants) {
        if (Count(empty & quadrant) & 1) {
            odd |= quadrant;
        }
    }
    return odd & empty;
}

template <bool kEmptiesToWinner>
int FinalScore(const Position& p, int empties) {
    int difference = Count(p.own) - Count(p.opponent);
    if constexpr (kEmptiesToWinner) {
        if (difference > 0) {
            difference += empties;
        } else if (difference < 0) {
            difference -= empties;
        }
    }
    return difference;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// The leaf rules of the depth-limited search, each with the table context
// its values are stored under.
struct MiddleLeaf {
    const MiddleValue* value;
    std::uint32_t context;
    int Evaluate(const Position& p, int moveCount, int computerSide) const {
        return value->Evaluate(p, moveCount, computerSide);
    }
};

struct DifferenceLeaf {
    std::uint32_t context = kDifferenceMiddleContext;
    int Evaluate(const Position& p, int, int) const { return Count(p.own) - Count(p.opponent); }
};

struct SignLeaf {
    std::uint32_t context = kSignMiddleContext;
    int Evaluate(const Position& p, int, int) const {
        return Sign(Count(p.own) - Count(p.opponent));
    }
};

// The learned evaluation, finished games scored exactly; kScale units for
// ordering, whole discs for kLearned leaves.
template <int kScale>
struct LearnedLeaf {
    const LearnedValue* value;
    std::uint32_t context;
    int Evaluate(const Position& p, int moveCount, int) const {
        if (moveCount == 0 && Moves(p.opponent, p.own) == 0) {
            return kScale * FinalScore<true>(p, p.Empties());
        }
        const int scaled = value->Evaluate(p, moveCount);
        if constexpr (kScale == 1) {
            return LearnedValue::ToDiscs(scaled);
        } else {
            return scaled;
        }
    }
};
using LearnedOrderLeaf = LearnedLeaf<LearnedWeights::kScale>;
using LearnedDiscLeaf = LearnedLeaf<1>;

// How promising a move is in the endgame, from the position after it: few
// replies for the opponent first (fewest nodes below), then few squares
// where replies could appear, then the parity of the region.
int EndgameOrder(const Position& child, Bitboard replies, int bit, Bitboard oddRegions) {
    int score = -64 * (Count(replies) + Count(replies & kCorners));
    score -= 8 * Count(Surrounding(child.opponent) & child.EmptySquares());
    if (BitMask(bit) & oddRegions) {
        score += 16;
    }
    return score;
}

struct Candidate {
    int bit;
    Bitboard flips;
    int score;
};

// Moves the best-scored remaining candidate to index i.
void SelectNext(Candidate* list, int count, int i) {
    int best = i;
    for (int j = i + 1; j < count; ++j) {
        if (list[j].score > list[best].score) {
            best = j;
        }
    }
    std::swap(list[i], list[best]);
}

void StoreResult(TranspositionTable& table, const Position& p, std::uint32_t context, int depth,
                 int best, int alpha, int beta, int move, int cost) {
    if (best >= beta) {
        table.Store(p.own, p.opponent, context, depth, best, kInfinity, move, cost);
    } else if (best <= alpha) {
        table.Store(p.own, p.opponent, context, depth, -kInfinity, best, move, cost);
    } else {
        table.Store(p.own, p.opponent, context, depth, best, best, move, cost);
    }
}

}  // namespace

// A node whose later moves several threads search at once. It lives on the
// stack of the thread that made it (its owner), which leaves it only once
// every helper has.
struct SplitPoint {
    Position p;
    Candidate* list;
    int count;
    int beta;
    int empties;
    bool emptiesToWinner;
    SplitPoint* parent;
    // Under the pool's mutex.
    int next = 0;
    int alpha;
    int best;
    int bestMove;
    int helpers = 0;
    // Set (under the mutex) when a move reached beta: the rest is not
    // needed, and every thread below this node gives up. Read without the
    // mutex.
    std::atomic<bool> cutoff{false};
};

struct FastSearch::Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<SplitPoint*> open;
    std::vector<std::thread> threads;
    // Threads waiting for work: the sleeping helpers and owners waiting for
    // their helpers.
    std::atomic<int> idle{0};
    // Whether the current search may split at all.
    std::atomic<bool> parallel{false};
    // Work that every helper joins while it is open (FirstHeldTo), besides
    // the split points.
    std::function<void(SearchThread&)> job;
    bool jobOpen = false;
    int jobRunners = 0;
    bool quit = false;
};

class SearchThread {
  public:
    SearchThread(FastSearch& search, int index) : m_search(search), m_index(index) {}

    void Begin() {
        Publish();
        m_aborted = false;
        m_split = nullptr;
        m_nextPoll = m_nodes + kPollInterval;
    }
    std::uint64_t Nodes() const { return m_published.load(std::memory_order_relaxed); }
    void Publish() { m_published.store(m_nodes, std::memory_order_relaxed); }

    template <class Leaf>
    int Middle(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
               int computerSide);
    template <class Leaf>
    int MiddleRoot(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
                   int computerSide);
    template <bool kEmptiesToWinner>
    int End(const Position& p, int alpha, int beta, int empties);
    int WinLossDraw(const Position& p, int alpha, int beta, int empties);
    // The search of p to the end of the game that Value() makes: the sign
    // for kWinLossDraw, the disc difference for any other rule.
    int ToTheEnd(LeafRule rule, const Position& p, int alpha, int beta);
    bool Aborted() const { return m_aborted; }
    // While set, the search gives up once *cancelBelow falls below
    // candidate (another thread found an earlier candidate that settles it).
    void CancelWhenBelow(const std::atomic<int>* cancelBelow, int candidate) {
        m_cancelBelow = cancelBelow;
        m_candidate = candidate;
    }

    // The helper threads' life: sleep until a split point has work, help
    // there, sleep again.
    void HelperLoop();

  private:
    template <bool kEmptiesToWinner>
    int EndDeep(const Position& p, int alpha, int beta, int empties);
    template <bool kEmptiesToWinner>
    int EndShallow(const Position& p, int alpha, int beta, int empties);
    template <bool kEmptiesToWinner>
    int TwoSquares(const Position& p, int alpha, int beta, bool passed);
    template <bool kEmptiesToWinner>
    int LastSquare(const Position& p, int bit);
    template <bool kEmptiesToWinner>
    int OrderScore(const Position& child, int bit, Bitboard odd, int empties, int alpha);

    // Searches list[0..count) of the node p in parallel with whoever joins;
    // alpha, best and bestMove as a fail-soft node keeps them. False when
    // the search above this node was abandoned.
    template <bool kEmptiesToWinner>
    bool Split(const Position& p, Candidate* list, int count, int& alpha, int beta, int& best,
               int& bestMove, int empties);
    // Takes moves of the split point until none is left or it is cut off.
    template <bool kEmptiesToWinner>
    void WorkAt(SplitPoint& sp);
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
    // Checks the stop flag and reports progress; true when the search must end.
    bool Poll();

    FastSearch& m_search;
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

bool SearchThread::Poll() {
    m_nextPoll = m_nodes + kPollInterval;
    Publish();
    if (m_index == 0) {
        m_search.m_control->ReportNodes(m_search.Nodes());
    }
    if (m_search.m_control->StopRequested() ||
        (m_cancelBelow != nullptr &&
         m_cancelBelow->load(std::memory_order_relaxed) < m_candidate)) {
        m_aborted = true;
    }
    return m_aborted;
}

template <class Leaf>
int SearchThread::Middle(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
                         int computerSide) {
    ++m_nodes;
    if (depth == 0) {
        return leaf.Evaluate(p, Count(Moves(p.own, p.opponent)), computerSide);
    }
    const Bitboard moves = Moves(p.own, p.opponent);
    if (moves == 0) {
        if (Moves(p.opponent, p.own) == 0) {
            return leaf.Evaluate(p, 0, computerSide);
        }
        return -Middle(leaf, Passed(p), depth, -beta, -alpha, -computerSide);
    }
    if (m_nodes >= m_nextPoll && Poll()) {
        return 0;
    }

    if (depth == 1) {
        int best = -kInfinity;
        for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
            const int bit = LowestBit(rest);
            const Position child = Play(p, bit, Flips(p.own, p.opponent, bit));
            ++m_nodes;
            const int v =
                -leaf.Evaluate(child, Count(Moves(child.own, child.opponent)), -computerSide);
            if (v > best) {
                best = v;
                if (best >= beta) {
                    break;
                }
            }
        }
        return best;
    }

    const std::uint32_t context = leaf.context + static_cast<std::uint32_t>(computerSide + 1);

    int hashMove = kNoMove;
    const bool useTable = depth >= kMiddleTableDepth;
    TableEntry entry;
    if (useTable && m_search.m_table.Find(p.own, p.opponent, context, entry)) {
        hashMove = entry.move;
        if (entry.depth == depth) {
            if (entry.lower >= beta) {
                return entry.lower;
            }
            if (entry.upper <= alpha) {
                return entry.upper;
            }
            if (entry.lower == entry.upper) {
                return entry.lower;
            }
        }
    }

    Candidate list[64];
    int count = 0;
    for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
        const int bit = LowestBit(rest);
        const Bitboard flips = Flips(p.own, p.opponent, bit);
        int score;
        if (bit == hashMove) {
            score = kInfinity;
        } else {
            const Position child = Play(p, bit, flips);
            score = -leaf.Evaluate(child, Count(Moves(child.own, child.opponent)), -computerSide);
        }
        list[count++] = {bit, flips, score};
    }

    // A principal-variation search: the first move with the whole window,
    // each later one with a null window just above alpha and a second search
    // only when it lands inside (alpha, beta).
    const int alphaOnEntry = alpha;
    int best = -kInfinity;
    int bestMove = kNoMove;
    for (int i = 0; i < count; ++i) {
        SelectNext(list, count, i);
        const Position child = Play(p, list[i].bit, list[i].flips);
        int v;
        if (i == 0) {
            v = -Middle(leaf, child, depth - 1, -beta, -alpha, -computerSide);
        } else {
            v = -Middle(leaf, child, depth - 1, -alpha - 1, -alpha, -computerSide);
            if (v > alpha && v < beta && !m_aborted) {
                v = -Middle(leaf, child, depth - 1, -beta, -alpha, -computerSide);
            }
        }
        if (m_aborted) {
            return 0;
        }
        if (v > best) {
            best = v;
            bestMove = list[i].bit;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) {
                    break;
                }
            }
        }
    }
    if (useTable) {
        StoreResult(m_search.m_table, p, context, depth, best, alphaOnEntry, beta, bestMove, depth);
    }
    return best;
}

template <class Leaf>
int SearchThread::MiddleRoot(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
                             int computerSide) {
    if (beta - alpha > 1 && beta < FastSearch::kSearchBound) {
        // Most candidates at the root are worse than the best so far: a null
        // window at beta shows that far more cheaply than the whole window.
        const int probe = Middle(leaf, p, depth, beta - 1, beta, computerSide);
        if (probe >= beta || m_aborted) {
            return probe;
        }
        beta = probe + 1;
        if (beta - alpha <= 1) {
            return probe;
        }
    }
    return Middle(leaf, p, depth, alpha, beta, computerSide);
}

template <bool kEmptiesToWinner>
int SearchThread::LastSquare(const Position& p, int bit) {
    ++m_nodes;
    // Own minus opponent discs with 63 on the board.
    const int difference = 2 * Count(p.own) - 63;
    if (const int flips = LastFlipCount(p.own, bit)) {
        return difference + 2 * flips + 1;
    }
    if (const int flips = LastFlipCount(p.opponent, bit)) {
        return difference - 2 * flips - 1;
    }
    if constexpr (kEmptiesToWinner) {
        return difference > 0 ? difference + 1 : difference - 1;
    }
    return difference;
}

template <bool kEmptiesToWinner>
int SearchThread::TwoSquares(const Position& p, int alpha, int beta, bool passed) {
    ++m_nodes;
    const Bitboard empty = p.EmptySquares();
    const int first = LowestBit(empty);
    const int second = LowestBit(empty & (empty - 1));
    int best = -kInfinity;
    if (Neighbours(first) & p.opponent) {
        if (const Bitboard flips = Flips(p.own, p.opponent, first)) {
            best = -LastSquare<kEmptiesToWinner>(Play(p, first, flips), second);
            if (best >= beta) {
                return best;
            }
        }
    }
    if (Neighbours(second) & p.opponent) {
        if (const Bitboard flips = Flips(p.own, p.opponent, second)) {
            best = std::max(best, -LastSquare<kEmptiesToWinner>(Play(p, second, flips), first));
        }
    }
    if (best != -kInfinity) {
        return best;
    }
    if (passed) {
        return FinalScore<kEmptiesToWinner>(p, 2);
    }
    return -TwoSquares<kEmptiesToWinner>(Passed(p), -beta, -alpha, true);
}

template <bool kEmptiesToWinner>
int SearchThread::End(const Position& p, int alpha, int beta, int empties) {
    if (empties == 0) {
        ++m_nodes;
        return FinalScore<kEmptiesToWinner>(p, 0);
    }
    if (empties == 1) {
        return LastSquare<kEmptiesToWinner>(p, LowestBit(p.EmptySquares()));
    }
    if (empties == 2) {
        return TwoSquares<kEmptiesToWinner>(p, alpha, beta, false);
    }
    if (empties <= kShallowEmpties) {
        return EndShallow<kEmptiesToWinner>(p, alpha, beta, empties);
    }
    return EndDeep<kEmptiesToWinner>(p, alpha, beta, empties);
}

template <bool kEmptiesToWinner>
int SearchThread::EndShallow(const Position& p, int alpha, int beta, int empties) {
    ++m_nodes;
    const Bitboard empty = p.EmptySquares();
    const Bitboard odd = OddRegions(empty);
    int best = -kInfinity;
    bool moved = false;
    for (Bitboard group : {odd, empty & ~odd}) {
        for (; group != 0; group &= group - 1) {
            const int bit = LowestBit(group);
            if ((Neighbours(bit) & p.opponent) == 0) {
                continue;
            }
            const Bitboard flips = Flips(p.own, p.opponent, bit);
            if (flips == 0) {
                continue;
            }
            moved = true;
            const Position child = Play(p, bit, flips);
            const int v = empties == 3
                              ? -TwoSquares<kEmptiesToWinner>(child, -beta, -alpha, false)
                              : -EndShallow<kEmptiesToWinner>(child, -beta, -alpha, empties - 1);
            if (v > best) {
                best = v;
                if (v > alpha) {
                    alpha = v;
                    if (v >= beta) {
                        return v;
                    }
                }
            }
        }
    }
    if (!moved) {
        if (Moves(p.opponent, p.own) == 0) {
            return FinalScore<kEmptiesToWinner>(p, empties);
        }
        return -EndShallow<kEmptiesToWinner>(Passed(p), -beta, -alpha, empties);
    }
    return best;
}

template <bool kEmptiesToWinner>
int SearchThread::OrderScore(const Position& child, int bit, Bitboard odd, int empties, int alpha) {
    const Bitboard replies = Moves(child.own, child.opponent);
    const int fastest = EndgameOrder(child, replies, bit, odd);
    if (empties < kSortSearchEmpties) {
        return fastest;
    }
    if (const LearnedValue* learned = m_search.Learned()) {
        const LearnedOrderLeaf leaf{learned, kFirstLearnedContext};
        const int value = Middle(leaf, child, LearnedSortDepth(empties), -kInfinity,
                                 -(alpha - kSortMargin) * LearnedWeights::kScale, 0);
        return kReplyWeight * fastest - value;
    }
    return 4 * fastest - 16 * Middle(MiddleLeaf{&m_search.m_orderValue, kOrderContext}, child,
                                     SortSearchDepth(empties), -kInfinity, kInfinity, 0);
}

template <bool kEmptiesToWinner>
int SearchThread::EndDeep(const Position& p, int alpha, int beta, int empties) {
    ++m_nodes;
    if (m_nodes >= m_nextPoll && Poll()) {
        return 0;
    }
    if (m_split != nullptr && CutAbove()) {
        return 0;
    }
    const Bitboard moves = Moves(p.own, p.opponent);
    if (moves == 0) {
        if (Moves(p.opponent, p.own) == 0) {
            return FinalScore<kEmptiesToWinner>(p, empties);
        }
        return -EndDeep<kEmptiesToWinner>(Passed(p), -beta, -alpha, empties);
    }

    TranspositionTable& table = m_search.m_table;
    const std::uint32_t context = kEmptiesToWinner ? kEmptiesToWinnerContext : kDifferenceContext;
    int hashMove = kNoMove;
    const bool useTable = empties >= kTableEmpties;
    TableEntry entry;
    if (useTable && table.Find(p.own, p.opponent, context, entry)) {
        hashMove = entry.move;
        if (entry.lower >= beta) {
            return entry.lower;
        }
        if (entry.upper <= alpha) {
            return entry.upper;
        }
        if (entry.lower == entry.upper) {
            return entry.lower;
        }
    }

    // However the game goes on, each side keeps its stable discs.
    if (alpha >= StabilityThreshold(empties)) {
        const int most = 64 - 2 * Count(StableDiscs(p.opponent, p.own));
        if (most <= alpha) {
            return most;
        }
    }
    if (beta <= -StabilityThreshold(empties)) {
        const int least = 2 * Count(StableDiscs(p.own, p.opponent)) - 64;
        if (least >= beta) {
            return least;
        }
    }

    const Bitboard empty = p.EmptySquares();
    const Bitboard odd = OddRegions(empty);
    Candidate list[64];
    int count = 0;
    for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
        const int bit = LowestBit(rest);
        const Bitboard flips = Flips(p.own, p.opponent, bit);
        const Position child = Play(p, bit, flips);
        if (empties >= kTransposedCutoffEmpties) {
            // A reply already known to be bad enough for the opponent ends
            // the node before any search.
            TableEntry reply;
            if (table.Find(child.own, child.opponent, context, reply) && -reply.upper >= beta) {
                return -reply.upper;
            }
        }
        // A move that takes every opponent disc ends the game at the best
        // score there is. When the window asks only whether one side loses
        // (nearly) everything, the evaluation says nothing useful.
        const bool extreme = alpha >= kAllOrNothing || beta <= -kAllOrNothing;
        const int score = child.own == 0    ? kInfinity + 1
                          : bit == hashMove ? kInfinity
                                            : OrderScore<kEmptiesToWinner>(
                                                  child, bit, odd, extreme ? 0 : empties, alpha);
        list[count++] = {bit, flips, score};
    }
    if (beta <= -kAllOrNothing) {
        // Losing nearly everything: a move that makes discs of our own stable
        // settles the question at once.
        for (int i = 0; i < count; ++i) {
            const Position child = Play(p, list[i].bit, list[i].flips);
            list[i].score += kStableWeight * Count(StableDiscs(child.opponent, child.own));
        }
    }
    const int alphaOnEntry = alpha;
    int best = -kInfinity;
    int bestMove = kNoMove;
    for (int i = 0; i < count; ++i) {
        SelectNext(list, count, i);
        if (i > 0 && count - i >= 2 && empties >= kSplitEmpties &&
            m_search.m_pool->parallel.load(std::memory_order_relaxed) &&
            m_search.m_pool->idle.load(std::memory_order_relaxed) > 0) {
            std::sort(list + i, list + count,
                      [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
            if (!Split<kEmptiesToWinner>(p, list + i, count - i, alpha, beta, best, bestMove,
                                         empties)) {
                return 0;
            }
            break;
        }
        const Position child = Play(p, list[i].bit, list[i].flips);
        int v;
        if (i == 0) {
            v = -End<kEmptiesToWinner>(child, -beta, -alpha, empties - 1);
        } else {
            v = -End<kEmptiesToWinner>(child, -alpha - 1, -alpha, empties - 1);
            if (v > alpha && v < beta && !m_aborted) {
                v = -End<kEmptiesToWinner>(child, -beta, -alpha, empties - 1);
            }
        }
        if (m_aborted) {
            return 0;
        }
        if (v > best) {
            best = v;
            bestMove = list[i].bit;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) {
                    break;
                }
            }
        }
    }
    if (useTable) {
        StoreResult(table, p, context, 0, best, alphaOnEntry, beta, bestMove, empties);
    }
    return best;
}

template <bool kEmptiesToWinner>
bool SearchThread::Split(const Position& p, Candidate* list, int count, int& alpha, int beta,
                         int& best, int& bestMove, int empties) {
    FastSearch::Pool& pool = *m_search.m_pool;
    SplitPoint sp;
    sp.p = p;
    sp.list = list;
    sp.count = count;
    sp.beta = beta;
    sp.empties = empties;
    sp.emptiesToWinner = kEmptiesToWinner;
    sp.parent = m_split;
    sp.alpha = alpha;
    sp.best = best;
    sp.bestMove = bestMove;
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        pool.open.push_back(&sp);
    }
    pool.wake.notify_all();

    SplitPoint* const outer = m_split;
    WorkAt<kEmptiesToWinner>(sp);
    {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.open.erase(std::find(pool.open.begin(), pool.open.end(), &sp));
        // Wait for the helpers, helping them meanwhile where they split.
        while (sp.helpers > 0) {
            if (SplitPoint* work = FindWork(&sp)) {
                lock.unlock();
                Help(*work);
                lock.lock();
                continue;
            }
            pool.idle.fetch_add(1, std::memory_order_relaxed);
            pool.wake.wait(lock);
            pool.idle.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    m_split = outer;
    // A cut-off here is a result; one above, or a stop, abandons this node.
    // Any other abandoned search below came from this node's own cut-off.
    if (m_search.m_control->StopRequested() || (outer != nullptr && CutAbove())) {
        m_aborted = true;
        return false;
    }
    m_aborted = false;
    alpha = sp.alpha;
    best = sp.best;
    bestMove = sp.bestMove;
    return true;
}

template <bool kEmptiesToWinner>
void SearchThread::WorkAt(SplitPoint& sp) {
    FastSearch::Pool& pool = *m_search.m_pool;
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
        const Position child = Play(sp.p, sp.list[i].bit, sp.list[i].flips);
        int v = -End<kEmptiesToWinner>(child, -alpha - 1, -alpha, sp.empties - 1);
        if (v > alpha && v < sp.beta && !m_aborted) {
            int now;
            {
                const std::lock_guard<std::mutex> lock(pool.mutex);
                now = sp.alpha;
            }
            if (now >= sp.beta) {
                return;
            }
            v = -End<kEmptiesToWinner>(child, -sp.beta, -std::max(alpha, now), sp.empties - 1);
        }
        if (m_aborted) {
            return;
        }
        const std::lock_guard<std::mutex> lock(pool.mutex);
        if (v > sp.best) {
            sp.best = v;
            sp.bestMove = sp.list[i].bit;
            if (v > sp.alpha) {
                sp.alpha = v;
                if (v >= sp.beta) {
                    sp.cutoff.store(true, std::memory_order_relaxed);
                }
            }
        }
    }
}

void SearchThread::Help(SplitPoint& sp) {
    SplitPoint* const outer = m_split;
    if (sp.emptiesToWinner) {
        WorkAt<true>(sp);
    } else {
        WorkAt<false>(sp);
    }
    m_split = outer;
    Publish();
    FastSearch::Pool& pool = *m_search.m_pool;
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        --sp.helpers;
    }
    pool.wake.notify_all();
}

SplitPoint* SearchThread::FindWork(SplitPoint* under) {
    SplitPoint* found = nullptr;
    for (SplitPoint* sp : m_search.m_pool->open) {
        if (sp->cutoff.load(std::memory_order_relaxed) || sp->next >= sp->count) {
            continue;
        }
        if (under != nullptr) {
            const SplitPoint* above = sp->parent;
            while (above != nullptr && above != under) {
                above = above->parent;
            }
            if (above != under) {
                continue;
            }
        }
        // The most empty squares: the biggest piece of work.
        if (found == nullptr || sp->empties > found->empties) {
            found = sp;
        }
    }
    if (found != nullptr) {
        ++found->helpers;
    }
    return found;
}

void SearchThread::HelperLoop() {
    FastSearch::Pool& pool = *m_search.m_pool;
    std::unique_lock<std::mutex> lock(pool.mutex);
    while (!pool.quit) {
        if (pool.jobOpen) {
            const std::function<void(SearchThread&)>& job = pool.job;
            ++pool.jobRunners;
            lock.unlock();
            job(*this);
            lock.lock();
            --pool.jobRunners;
            pool.wake.notify_all();
            // Once the job is closed and the caller has seen every runner
            // leave, it may be replaced.
            while (pool.jobOpen && !pool.quit) {
                pool.wake.wait(lock);
            }
            continue;
        }
        if (SplitPoint* work = FindWork(nullptr)) {
            lock.unlock();
            m_nextPoll = m_nodes + kPollInterval;
            Help(*work);
            m_aborted = false;
            lock.lock();
            continue;
        }
        pool.idle.fetch_add(1, std::memory_order_relaxed);
        pool.wake.wait(lock);
        pool.idle.fetch_sub(1, std::memory_order_relaxed);
    }
}

int SearchThread::WinLossDraw(const Position& p, int alpha, int beta, int empties) {
    // The sign of the minimax disc difference is the minimax of the signs, and
    // a search of the difference in the window (-1, 1) settles the sign.
    if (alpha >= 1) {
        return 1;
    }
    if (beta <= -1) {
        return -1;
    }
    const int low = std::max(alpha, -1);
    int high = std::min(beta, 1);
    if (high <= low) {
        high = low + 1;
    }
    return Sign(End<false>(p, low, high, empties));
}

int SearchThread::ToTheEnd(LeafRule rule, const Position& p, int alpha, int beta) {
    const int empties = p.Empties();
    const bool gameOver =
        empties == 0 || (Moves(p.own, p.opponent) == 0 && Moves(p.opponent, p.own) == 0);
    if (rule == LeafRule::kWinLossDraw) {
        return gameOver ? SignLeaf{}.Evaluate(p, 0, 0) : WinLossDraw(p, alpha, beta, empties);
    }
    if (gameOver) {
        return DifferenceLeaf{}.Evaluate(p, 0, 0);
    }
    if (alpha >= 64) {
        return 64;
    }
    if (beta <= -64) {
        return -64;
    }
    return End<false>(p, std::max(alpha, -65), std::min(beta, 65), empties);
}

FastSearch::FastSearch(std::size_t tableBytes)
    : m_table(tableBytes),
      m_orderValue(kOrderWeights),
      m_control(&kUncontrolled),
      m_pool(std::make_unique<Pool>()) {
    m_threads.push_back(std::make_unique<SearchThread>(*this, 0));
}

FastSearch::~FastSearch() {
    StopHelpers();
}

void FastSearch::StopHelpers() {
    {
        const std::lock_guard<std::mutex> lock(m_pool->mutex);
        m_pool->quit = true;
    }
    m_pool->wake.notify_all();
    for (std::thread& thread : m_pool->threads) {
        thread.join();
    }
    m_pool->threads.clear();
    m_pool->quit = false;
    m_threads.resize(1);
}

void FastSearch::SetThreads(int threads) {
    threads = std::max(threads, 1);
    if (threads == Threads()) {
        return;
    }
    StopHelpers();
    for (int i = 1; i < threads; ++i) {
        m_threads.push_back(std::make_unique<SearchThread>(*this, i));
        SearchThread* thread = m_threads.back().get();
        m_pool->threads.emplace_back([thread] { thread->HelperLoop(); });
    }
}

int FastSearch::Threads() const {
    return static_cast<int>(m_threads.size());
}

void FastSearch::SetLearnedValue(const LearnedValue* value) {
    m_learned = value;
    m_builtIn = false;
    // Values of other weights stay in the table but can no longer match.
    m_table.Clear();
}

std::uint64_t FastSearch::Nodes() const {
    std::uint64_t total = 0;
    for (const auto& thread : m_threads) {
        total += thread->Nodes();
    }
    return total;
}

void FastSearch::PrepareMiddle(const MiddleWeights& weights) {
    if (m_middle && m_middle->Weights() == weights) {
        return;
    }
    m_middle = std::make_unique<MiddleValue>(weights);
    // Values under other weights stay in the table but can no longer match.
    m_middleContext = m_middleContext == 0 ? kFirstWeightsContext : m_middleContext + 4;
}

int FastSearch::Value(const Board& board, int depth, int alpha, int beta, const LeafSettings& leaf,
                      const SearchControl& control) {
    const Position p = PositionOf(board);
    const int empties = p.Empties();
    const int computerSide = ComputerSide(board.m_sideToMove, leaf.computerColor);
    const Bitboard moves = Moves(p.own, p.opponent);
    const bool gameOver = empties == 0 || (moves == 0 && Moves(p.opponent, p.own) == 0);
    if (leaf.rule == LeafRule::kLearned) {
        if (control.StopRequested()) {
            return -kSearchBound;
        }
        m_control = &control;
        const int value = Estimate(p, depth, alpha, beta);
        m_control = &kUncontrolled;
        return m_threads.front()->Aborted() ? -kSearchBound : value;
    }
    if (gameOver || depth <= 0) {
        switch (leaf.rule) {
            case LeafRule::kMiddle:
                PrepareMiddle(leaf.weights);
                return m_middle->Evaluate(p, Count(moves), computerSide);
            case LeafRule::kWinLossDraw:
                return SignLeaf{}.Evaluate(p, 0, 0);
            case LeafRule::kDiscDifference:
            case LeafRule::kLearned:
                return DifferenceLeaf{}.Evaluate(p, 0, 0);
        }
    }
    if (control.StopRequested()) {
        return -kSearchBound;
    }
    m_control = &control;
    SearchThread& thread = *m_threads.front();
    thread.Begin();
    const std::uint64_t nodesBefore = thread.Nodes();
    m_table.NewSearch();
    // Once the depth reaches the end of the game, more depth changes nothing.
    const bool toEnd = depth >= empties;
    const int limit = toEnd ? empties : depth;
    // Searches to the end share their tree among the threads; the midgame
    // ones are too short to gain.
    m_pool->parallel = toEnd && Threads() > 1;

    int value = 0;
    switch (leaf.rule) {
        case LeafRule::kMiddle:
            PrepareMiddle(leaf.weights);
            value = thread.MiddleRoot(MiddleLeaf{m_middle.get(), m_middleContext}, p, limit, alpha,
                                      beta, computerSide);
            break;
        case LeafRule::kWinLossDraw:
            value = toEnd ? thread.ToTheEnd(leaf.rule, p, alpha, beta)
                          : thread.MiddleRoot(SignLeaf{}, p, limit, alpha, beta, computerSide);
            break;
        case LeafRule::kDiscDifference:
        case LeafRule::kLearned:
            if (toEnd) {
                value = thread.ToTheEnd(LeafRule::kDiscDifference, p, alpha, beta);
            } else {
                value = thread.MiddleRoot(DifferenceLeaf{}, p, limit, alpha, beta, computerSide);
            }
            break;
    }
    m_pool->parallel = false;
    thread.Publish();
    m_control = &kUncontrolled;
    GrowTableAfter(thread.Nodes() - nodesBefore);
    return thread.Aborted() ? -kSearchBound : value;
}

int FastSearch::FirstHeldTo(const std::vector<Position>& children, int target,
                            const LeafSettings& leaf, const SearchControl& control,
                            const std::function<void(int)>& onTaken) {
    const int count = static_cast<int>(children.size());
    if (control.StopRequested()) {
        return -1;
    }
    m_control = &control;
    m_table.NewSearch();
    const std::uint64_t nodesBefore = Nodes();
    // Candidates are handed out in order; found is the earliest candidate
    // known to hold the opponent, and a thread still searching a later one
    // gives it up. An earlier candidate is never given up, so when found is
    // settled every candidate before it has been shown not to.
    std::atomic<int> next{0};
    std::atomic<int> found{count};
    auto work = [&](SearchThread& thread) {
        while (!control.StopRequested()) {
            const int i = next.fetch_add(1);
            if (i >= count || i > found.load()) {
                break;
            }
            if (&thread == m_threads.front().get()) {
                onTaken(i);
            }
            thread.Begin();
            thread.CancelWhenBelow(&found, i);
            const int v = thread.ToTheEnd(leaf.rule, children[static_cast<std::size_t>(i)], -target,
                                          -target + 1);
            const bool aborted = thread.Aborted();
            thread.CancelWhenBelow(nullptr, 0);
            thread.Publish();
            if (!aborted && v <= -target) {
                int seen = found.load();
                while (i < seen && !found.compare_exchange_weak(seen, i)) {
                }
            }
        }
    };
    if (Threads() > 1) {
        {
            const std::lock_guard<std::mutex> lock(m_pool->mutex);
            m_pool->job = work;
            m_pool->jobOpen = true;
        }
        m_pool->wake.notify_all();
    }
    work(*m_threads.front());
    if (Threads() > 1) {
        std::unique_lock<std::mutex> lock(m_pool->mutex);
        m_pool->jobOpen = false;
        m_pool->wake.wait(lock, [&] { return m_pool->jobRunners == 0; });
        m_pool->job = nullptr;
        lock.unlock();
        m_pool->wake.notify_all();
    }
    m_control = &kUncontrolled;
    GrowTableAfter(Nodes() - nodesBefore);
    if (control.StopRequested()) {
        return -1;
    }
    return found.load() < count ? found.load() : -1;
}

void FastSearch::GrowTableAfter(std::uint64_t nodes) {
    // A search that visited many more nodes than the table in use has
    // buckets would have found more of them with a larger one.
    if (nodes > 4 * m_table.ActiveBuckets()) {
        m_table.Grow();
    }
}

int FastSearch::Score(const Position& p, int alpha, int beta) {
    m_table.UseAll();
    SearchThread& thread = *m_threads.front();
    thread.Begin();
    m_table.NewSearch();
    const int empties = p.Empties();
    Position q = p;
    int sign = 1;
    if (Moves(q.own, q.opponent) == 0) {
        if (Moves(q.opponent, q.own) == 0) {
            return FinalScore<true>(q, empties);
        }
        q = Passed(q);
        sign = -1;
        std::swap(alpha, beta);
        alpha = -alpha;
        beta = -beta;
    }
    const int value = sign * thread.End<true>(q, alpha, beta, empties);
    thread.Publish();
    return value;
}

int FastSearch::Estimate(const Position& p, int depth, int alpha, int beta) {
    SearchThread& thread = *m_threads.front();
    thread.Begin();
    const std::uint64_t nodesBefore = thread.Nodes();
    m_table.NewSearch();
    int value;
    const LearnedValue* learned = Learned();
    if (learned == nullptr) {
        value = Count(p.own) - Count(p.opponent);
    } else {
        const LearnedDiscLeaf leaf{learned, kFirstLearnedContext + 4};
        value = depth <= 0 ? leaf.Evaluate(p, Count(Moves(p.own, p.opponent)), 0)
                           : thread.Middle(leaf, p, depth, alpha, beta, 0);
    }
    thread.Publish();
    GrowTableAfter(thread.Nodes() - nodesBefore);
    return value;
}

int FastSearch::FirstMoveValue(SearchThread& thread, const Position& child, int guess,
                               int empties) {
    if (Learned() == nullptr) {
        return -thread.End<true>(child, -65, 65, empties);
    }
    // The learned estimate is rarely more than a few discs off: a window
    // around it first, and the rest of the range only on the side the value
    // fell (docs/benchmarks.md, the FFO runs).
    const int centre = std::clamp(guess / LearnedWeights::kScale / 2 * 2, -64, 64);
    const int low = centre - kAspirationMargin;
    const int high = centre + kAspirationMargin;
    const int value = -thread.End<true>(child, -high, -low, empties);
    if (value <= low) {
        return -thread.End<true>(child, -(value + 1), 65, empties);
    }
    if (value >= high) {
        return -thread.End<true>(child, -65, -(value - 1), empties);
    }
    return value;
}

SolveResult FastSearch::Solve(const Board& board, const SearchControl& control) {
    SolveResult result;
    m_control = &control;
    // A solve is long enough that the whole table pays for itself.
    m_table.UseAll();
    // The control may be a temporary of the caller's.
    struct Release {
        FastSearch& search;
        ~Release() { search.m_control = &kUncontrolled; }
    } release{*this};
    Position p = PositionOf(board);
    const int empties = p.Empties();
    SearchThread& thread = *m_threads.front();
    thread.Begin();
    m_table.NewSearch();

    int sign = 1;
    if (Moves(p.own, p.opponent) == 0) {
        if (Moves(p.opponent, p.own) == 0) {
            result.kind = SolveResult::Kind::kGameOver;
            result.score = FinalScore<true>(p, empties);
            return result;
        }
        result.kind = SolveResult::Kind::kPass;
        p = Passed(p);
        sign = -1;
    }

    // One pass over the moves, likeliest first: each later move needs only a
    // null-window test against the best so far, and only a move that passes
    // it is searched for its exact value. Once a move takes every disc, no
    // other can do better.
    const Bitboard moves = Moves(p.own, p.opponent);
    const int sortDepth = empties >= 20 ? kRootSortDepth : kRootSortDepth / 2;
    Candidate list[64];
    int count = 0;
    for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
        const int bit = LowestBit(rest);
        const Bitboard flips = Flips(p.own, p.opponent, bit);
        const Position child = Play(p, bit, flips);
        int guess;
        if (const LearnedValue* learned = Learned()) {
            guess = -thread.Middle(LearnedOrderLeaf{learned, kFirstLearnedContext}, child,
                                   sortDepth, -kInfinity, kInfinity, 0);
        } else {
            guess = -thread.Middle(MiddleLeaf{&m_orderValue, kOrderContext}, child, sortDepth,
                                   -kInfinity, kInfinity, 0);
        }
        list[count++] = {bit, flips, guess};
    }
    std::stable_sort(list, list + count,
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    m_pool->parallel = Threads() > 1;
    int best = -kInfinity;
    int bestBit = kNoMove;
    for (int i = 0; i < count && best < 64 && !thread.Aborted(); ++i) {
        const int bit = list[i].bit;
        const Position child = Play(p, bit, list[i].flips);
        if (i == 0) {
            best = FirstMoveValue(thread, child, list[0].score, empties - 1);
            bestBit = bit;
        } else if (-thread.End<true>(child, -best - 1, -best, empties - 1) > best &&
                   !thread.Aborted()) {
            best = -thread.End<true>(child, -65, -best, empties - 1);
            bestBit = bit;
        }
    }
    m_pool->parallel = false;
    thread.Publish();
    if (result.kind != SolveResult::Kind::kPass) {
        result.kind = SolveResult::Kind::kMove;
        result.move = MoveOf(bestBit);
    }
    result.score = sign * best;
    return result;
}

SharedSearch& TheSharedSearch() {
    static SharedSearch* const shared = [] {
        auto* made = new SharedSearch();
        made->search.SetThreads(HardwareThreads());
        return made;
    }();
    return *shared;
}

int HardwareThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace fast
