#include "engine/fast/fast_search.h"

#include <algorithm>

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
// shallow midgame search (one to four moves deep, deeper with more empty
// squares): a better order so high in the tree saves far more than it costs.
constexpr int kSortSearchEmpties = 13;
int SortSearchDepth(int empties) {
    return empties >= 20 ? 4 : empties >= 18 ? 3 : empties >= 16 ? 2 : 1;
}
// Endgame nodes with at least this many empty squares look up every reply
// in the table before searching any.
constexpr int kTransposedCutoffEmpties = 12;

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

// The weights of the value that orders moves in the endgame: the midgame
// features with mobility counting more and the edge patterns less, which
// finds the refuting move first more often deep in an endgame tree.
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

// How promising a move is in the endgame, from the position after it: few
// replies for the opponent first (fewest nodes below), then few squares
// where replies could appear, then the parity of the region.
int EndgameOrder(const Position& child, int bit, Bitboard oddRegions) {
    const Bitboard replies = Moves(child.own, child.opponent);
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

// Searches the ordered candidates, best-scored first, with a principal-variation
// window: the first gets the whole window, each later one a null window just
// above alpha and a second search only when it lands inside (alpha, beta).
// valueOf(child, alpha, beta) is the child's value for the side that moved.
// Leaves best, bestMove and alpha as a fail-soft node does; returns false when
// the search was aborted, and the values are then meaningless.
template <class ValueOf>
bool SearchCandidates(Candidate* list, int count, const Position& p, int& alpha, int beta,
                      int& best, int& bestMove, const bool& aborted, ValueOf valueOf) {
    for (int i = 0; i < count; ++i) {
        SelectNext(list, count, i);
        const Position child = Play(p, list[i].bit, list[i].flips);
        int v;
        if (i == 0) {
            v = valueOf(child, alpha, beta);
        } else {
            v = valueOf(child, alpha, alpha + 1);
            if (v > alpha && v < beta && !aborted) {
                v = valueOf(child, alpha, beta);
            }
        }
        if (aborted) {
            return false;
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
    return true;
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

FastSearch::FastSearch(std::size_t tableBytes)
    : m_table(tableBytes), m_orderValue(kOrderWeights), m_control(&kUncontrolled) {}

FastSearch::~FastSearch() = default;

bool FastSearch::Poll() {
    m_nextPoll = m_nodes + kPollInterval;
    m_control->ReportNodes(m_nodes);
    if (m_control->StopRequested()) {
        m_aborted = true;
    }
    return m_aborted;
}

void FastSearch::PrepareMiddle(const MiddleWeights& weights) {
    if (m_middle && m_middle->Weights() == weights) {
        return;
    }
    m_middle = std::make_unique<MiddleValue>(weights);
    // Values under other weights stay in the table but can no longer match.
    m_middleContext = m_middleContext == 0 ? kFirstWeightsContext : m_middleContext + 4;
}

template <class Leaf>
int FastSearch::Middle(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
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
    if (const TableEntry* entry = useTable ? m_table.Find(p.own, p.opponent, context) : nullptr) {
        hashMove = entry->move;
        if (entry->depth == depth) {
            if (entry->lower >= beta) {
                return entry->lower;
            }
            if (entry->upper <= alpha) {
                return entry->upper;
            }
            if (entry->lower == entry->upper) {
                return entry->lower;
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

    const int alphaOnEntry = alpha;
    int best = -kInfinity;
    int bestMove = kNoMove;
    const bool finished =
        SearchCandidates(list, count, p, alpha, beta, best, bestMove, m_aborted,
                         [&](const Position& child, int a, int b) {
                             return -Middle(leaf, child, depth - 1, -b, -a, -computerSide);
                         });
    if (!finished) {
        return 0;
    }
    if (useTable) {
        StoreResult(m_table, p, context, depth, best, alphaOnEntry, beta, bestMove, depth);
    }
    return best;
}

template <class Leaf>
int FastSearch::MiddleRoot(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
                           int computerSide) {
    if (beta - alpha > 1 && beta < kSearchBound) {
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
int FastSearch::LastSquare(const Position& p, int bit) {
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
int FastSearch::TwoSquares(const Position& p, int alpha, int beta, bool passed) {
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
int FastSearch::End(const Position& p, int alpha, int beta, int empties) {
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
int FastSearch::EndShallow(const Position& p, int alpha, int beta, int empties) {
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
int FastSearch::EndDeep(const Position& p, int alpha, int beta, int empties) {
    ++m_nodes;
    if (m_nodes >= m_nextPoll && Poll()) {
        return 0;
    }
    const Bitboard moves = Moves(p.own, p.opponent);
    if (moves == 0) {
        if (Moves(p.opponent, p.own) == 0) {
            return FinalScore<kEmptiesToWinner>(p, empties);
        }
        return -EndDeep<kEmptiesToWinner>(Passed(p), -beta, -alpha, empties);
    }

    const std::uint32_t context = kEmptiesToWinner ? kEmptiesToWinnerContext : kDifferenceContext;
    int hashMove = kNoMove;
    const bool useTable = empties >= kTableEmpties;
    if (const TableEntry* entry = useTable ? m_table.Find(p.own, p.opponent, context) : nullptr) {
        hashMove = entry->move;
        if (entry->lower >= beta) {
            return entry->lower;
        }
        if (entry->upper <= alpha) {
            return entry->upper;
        }
        if (entry->lower == entry->upper) {
            return entry->lower;
        }
    }

    // However the game goes on, the opponent keeps its stable discs.
    if (alpha >= StabilityThreshold(empties)) {
        const int most = 64 - 2 * Count(StableDiscs(p.opponent, p.own));
        if (most <= alpha) {
            return most;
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
            if (const TableEntry* entry = m_table.Find(child.own, child.opponent, context)) {
                if (-entry->upper >= beta) {
                    return -entry->upper;
                }
            }
        }
        int score;
        if (bit == hashMove) {
            score = kInfinity;
        } else {
            score = EndgameOrder(child, bit, odd);
            if (empties >= kSortSearchEmpties) {
                score = 4 * score - 16 * Middle(MiddleLeaf{&m_orderValue, kOrderContext}, child,
                                                SortSearchDepth(empties), -kInfinity, kInfinity, 0);
            }
        }
        list[count++] = {bit, flips, score};
    }

    const int alphaOnEntry = alpha;
    int best = -kInfinity;
    int bestMove = kNoMove;
    const bool finished =
        SearchCandidates(list, count, p, alpha, beta, best, bestMove, m_aborted,
                         [&](const Position& child, int a, int b) {
                             return -End<kEmptiesToWinner>(child, -b, -a, empties - 1);
                         });
    if (!finished) {
        return 0;
    }
    if (useTable) {
        StoreResult(m_table, p, context, 0, best, alphaOnEntry, beta, bestMove, empties);
    }
    return best;
}

int FastSearch::WinLossDraw(const Position& p, int alpha, int beta, int empties) {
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

int FastSearch::Value(const Board& board, int depth, int alpha, int beta, const LeafSettings& leaf,
                      const SearchControl& control) {
    const Position p = PositionOf(board);
    const int empties = p.Empties();
    const int computerSide = ComputerSide(board.m_sideToMove, leaf.computerColor);
    const Bitboard moves = Moves(p.own, p.opponent);
    const bool gameOver = empties == 0 || (moves == 0 && Moves(p.opponent, p.own) == 0);
    if (gameOver || depth <= 0) {
        switch (leaf.rule) {
            case LeafRule::kMiddle:
                PrepareMiddle(leaf.weights);
                return m_middle->Evaluate(p, Count(moves), computerSide);
            case LeafRule::kWinLossDraw:
                return SignLeaf{}.Evaluate(p, 0, 0);
            case LeafRule::kDiscDifference:
                return DifferenceLeaf{}.Evaluate(p, 0, 0);
        }
    }
    if (control.StopRequested()) {
        return -kSearchBound;
    }
    m_control = &control;
    m_aborted = false;
    m_nextPoll = m_nodes + kPollInterval;
    m_table.NewSearch();
    // Once the depth reaches the end of the game, more depth changes nothing.
    const bool toEnd = depth >= empties;
    const int limit = toEnd ? empties : depth;

    int value = 0;
    switch (leaf.rule) {
        case LeafRule::kMiddle:
            PrepareMiddle(leaf.weights);
            value = MiddleRoot(MiddleLeaf{m_middle.get(), m_middleContext}, p, limit, alpha, beta,
                               computerSide);
            break;
        case LeafRule::kWinLossDraw:
            value = toEnd ? WinLossDraw(p, alpha, beta, empties)
                          : MiddleRoot(SignLeaf{}, p, limit, alpha, beta, computerSide);
            break;
        case LeafRule::kDiscDifference:
            if (toEnd) {
                if (alpha >= 64) {
                    value = 64;
                } else if (beta <= -64) {
                    value = -64;
                } else {
                    value = End<false>(p, std::max(alpha, -65), std::min(beta, 65), empties);
                }
            } else {
                value = MiddleRoot(DifferenceLeaf{}, p, limit, alpha, beta, computerSide);
            }
            break;
    }
    return m_aborted ? -kSearchBound : value;
}

SolveResult FastSearch::Solve(const Board& board, const SearchControl& control) {
    SolveResult result;
    m_control = &control;
    Position p = PositionOf(board);
    const int empties = p.Empties();
    m_aborted = false;
    m_nextPoll = m_nodes + kPollInterval;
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
    // null-window test against the best so far, at the best value itself when
    // it comes earlier in column order (a tie goes to it), just above
    // otherwise; only a move that passes is searched for its exact value.
    const Bitboard moves = Moves(p.own, p.opponent);
    const int sortDepth = empties >= 20 ? kRootSortDepth : kRootSortDepth / 2;
    Candidate list[64];
    int count = 0;
    for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
        const int bit = LowestBit(rest);
        const Bitboard flips = Flips(p.own, p.opponent, bit);
        const Position child = Play(p, bit, flips);
        const int guess = -Middle(MiddleLeaf{&m_orderValue, kOrderContext}, child, sortDepth,
                                  -kInfinity, kInfinity, 0);
        list[count++] = {bit, flips, guess};
    }
    std::stable_sort(list, list + count,
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    auto comesFirst = [](int a, int b) {
        return MoveOf(a).x != MoveOf(b).x ? MoveOf(a).x < MoveOf(b).x : MoveOf(a).y < MoveOf(b).y;
    };
    int best = -kInfinity;
    int bestBit = kNoMove;
    for (int i = 0; i < count && !m_aborted; ++i) {
        const int bit = list[i].bit;
        const Position child = Play(p, bit, list[i].flips);
        if (i == 0) {
            best = -End<true>(child, -65, 65, empties - 1);
            bestBit = bit;
        } else if (comesFirst(bit, bestBit)) {
            if (-End<true>(child, -best, -best + 1, empties - 1) >= best && !m_aborted) {
                best = -End<true>(child, -65, -best + 1, empties - 1);
                bestBit = bit;
            }
        } else if (-End<true>(child, -best - 1, -best, empties - 1) > best && !m_aborted) {
            best = -End<true>(child, -65, -best, empties - 1);
            bestBit = bit;
        }
    }
    if (result.kind != SolveResult::Kind::kPass) {
        result.kind = SolveResult::Kind::kMove;
        result.move = MoveOf(bestBit);
    }
    result.score = sign * best;
    return result;
}

SharedSearch& TheSharedSearch() {
    static SharedSearch* const shared = new SharedSearch();
    return *shared;
}

}  // namespace fast
