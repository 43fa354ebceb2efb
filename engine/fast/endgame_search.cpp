// The search to the end of the game: the exact disc difference (or, with
// kEmptiesToWinner, the difference with the empty squares counted for the
// winner), fail-soft. Near the end dedicated solvers take over: the last
// square by table look-ups, the last two by hand, up to kShallowEmpties by
// parity alone; above, the table, stability cut-offs, ordered moves and the
// split among threads.
#include <algorithm>

#include "engine/fast/last_flips.h"
#include "engine/fast/leaves.h"
#include "engine/fast/move_ordering.h"
#include "engine/fast/search_thread.h"

namespace fast {

using settings::kInfinity;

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
    if (empties <= settings::kShallowEmpties) {
        return EndShallow<kEmptiesToWinner>(p, alpha, beta, empties,
                                            OddQuadrants(p.EmptySquares()));
    }
    return EndDeep<kEmptiesToWinner>(p, alpha, beta, empties, Moves(p.own, p.opponent));
}

template <bool kEmptiesToWinner>
int SearchThread::EndAfter(const Position& child, const Candidate& move, int alpha, int beta,
                           int empties) {
    if (empties > settings::kShallowEmpties) {
        return EndDeep<kEmptiesToWinner>(child, alpha, beta, empties, move.replies);
    }
    return End<kEmptiesToWinner>(child, alpha, beta, empties);
}

template <bool kEmptiesToWinner>
int SearchThread::EndShallow(const Position& p, int alpha, int beta, int empties, unsigned odd) {
    ++m_nodes;
    const int best = ShallowMoves<kEmptiesToWinner>(p, alpha, beta, empties, odd);
    if (best != -kInfinity) {
        return best;
    }
    // A pass: the opponent's moves, searched as the node after the pass
    // would be, and the end of the game when there are none.
    const int passed = ShallowMoves<kEmptiesToWinner>(Passed(p), -beta, -alpha, empties, odd);
    if (passed == -kInfinity) {
        return FinalScore<kEmptiesToWinner>(p, empties);
    }
    ++m_nodes;
    return -passed;
}

template <bool kEmptiesToWinner>
int SearchThread::ShallowMoves(const Position& p, int alpha, int beta, int empties, unsigned odd) {
    const Bitboard empty = p.EmptySquares();
    const Bitboard oddSquares = empty & kQuadrantSquares[odd];
    int best = -kInfinity;
    for (Bitboard group : {oddSquares, empty & ~oddSquares}) {
        for (; group != 0; group &= group - 1) {
            const int bit = LowestBit(group);
            if ((Neighbours(bit) & p.opponent) == 0) {
                continue;
            }
            const Bitboard flips = Flips(p.own, p.opponent, bit);
            if (flips == 0) {
                continue;
            }
            const Position child = Play(p, bit, flips);
            const int v = empties == 3
                              ? -TwoSquares<kEmptiesToWinner>(child, -beta, -alpha, false)
                              : -EndShallow<kEmptiesToWinner>(child, -beta, -alpha, empties - 1,
                                                              odd ^ QuadrantBit(bit));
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
    return best;
}

template <bool kEmptiesToWinner>
int SearchThread::EndDeep(const Position& p, int alpha, int beta, int empties, Bitboard moves) {
    ++m_nodes;
    if (m_nodes >= m_nextPoll && Poll()) {
        return 0;
    }
    if (m_split != nullptr && CutAbove()) {
        return 0;
    }
    if (moves == 0) {
        const Bitboard replies = Moves(p.opponent, p.own);
        if (replies == 0) {
            return FinalScore<kEmptiesToWinner>(p, empties);
        }
        return -EndDeep<kEmptiesToWinner>(Passed(p), -beta, -alpha, empties, replies);
    }

    TranspositionTable& table = m_shared.table;
    const std::uint32_t context = kEmptiesToWinner ? kEmptiesToWinnerContext : kDifferenceContext;
    int hashMove = kNoMove;
    const bool useTable = empties >= settings::kTableEmpties;
    const int pass = m_shared.pass;
    TableEntry entry;
    bool found = false;
    if (useTable && table.Find(p.own, p.opponent, context, entry)) {
        found = true;
        hashMove = entry.move;
    }
    if (found && entry.depth >= pass) {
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
    if (alpha >= settings::StabilityThreshold(empties)) {
        const int most = 64 - 2 * Count(StableDiscs(p.opponent, p.own));
        if (most <= alpha) {
            return most;
        }
    }
    if (beta <= -settings::StabilityThreshold(empties)) {
        const int least = 2 * Count(StableDiscs(p.own, p.opponent)) - 64;
        if (least >= beta) {
            return least;
        }
    }

    if (pass < settings::kExactPass && empties >= settings::kEndCutEmpties) {
        int cut = 0;
        if (ProbableCut(p, alpha, beta, empties, cut)) {
            return cut;
        }
        if (m_aborted) {
            return 0;
        }
    }

    const Bitboard odd = OddRegions(p.EmptySquares());
    // When the window asks only whether one side loses (nearly) everything,
    // the evaluation says nothing useful.
    const bool extreme = alpha >= settings::kAllOrNothing || beta <= -settings::kAllOrNothing;
    MoveList list(p, moves);
    if (empties - 1 >= settings::kTableEmpties) {
        // The children's table entries, fetched from memory all at once.
        for (int i = 0; i < list.Size(); ++i) {
            const Position child = list.Child(i);
            table.Prefetch(child.own, child.opponent, context);
        }
    }
    // High in the tree scoring a move is a search of its own: the table's
    // move, where there is one, is tried before the others are scored, which
    // a cut-off by it spares.
    const bool scoreLater = hashMove != kNoMove && (moves & BitMask(hashMove)) != 0 &&
                            empties >= settings::kSortSearchEmpties;
    // Low in the tree (or when the evaluation has nothing to say) a move's
    // score is the endgame order alone, made here with the child at hand.
    const bool plainOrder = extreme || empties < settings::kSortSearchEmpties;
    constexpr int kUnscored = -kInfinity;
    for (int i = 0; i < list.Size(); ++i) {
        const Position child = list.Child(i);
        if (empties >= settings::kTransposedCutoffEmpties) {
            // A reply already known to be bad enough for the opponent ends
            // the node before any search.
            TableEntry reply;
            if (table.Find(child.own, child.opponent, context, reply) && reply.depth >= pass &&
                -reply.upper >= beta) {
                return -reply.upper;
            }
        }
        // A move that takes every opponent disc ends the game at the best
        // score there is.
        list[i].replies = Moves(child.own, child.opponent);
        list[i].score = child.own == 0            ? kInfinity + 1
                        : list[i].bit == hashMove ? kInfinity
                        : plainOrder ? EndgameOrder(child, list[i].replies, list[i].bit, odd)
                                     : kUnscored;
    }
    // The node's pattern indices, made by the first move that is scored by
    // a search of the learned evaluation and kept for the others.
    LazyIndices indices;
    auto scoreFrom = [&](int first) {
        for (int i = first; i < list.Size(); ++i) {
            if (list[i].score == kUnscored) {
                list[i].score = OrderScore(p, list[i], indices, odd, empties, alpha);
            }
        }
        if (beta <= -settings::kAllOrNothing) {
            // Losing nearly everything: a move that makes discs of our own
            // stable settles the question at once.
            for (int i = first; i < list.Size(); ++i) {
                const Position child = list.Child(i);
                list[i].score +=
                    settings::kStableWeight * Count(StableDiscs(child.opponent, child.own));
            }
        }
    };
    if (!scoreLater) {
        scoreFrom(0);
    }
    const int alphaOnEntry = alpha;
    int best = -kInfinity;
    int bestMove = kNoMove;
    for (int i = 0; i < list.Size(); ++i) {
        if (scoreLater && i == 1) {
            scoreFrom(1);
        }
        list.SelectNext(i);
        if (empties >= settings::kSplitEmpties && WorthSplitting(i, list.Size())) {
            list.SortFrom(i);
            if (!Split<kEmptiesToWinner>(p, list.begin() + i, list.Size() - i, alpha, beta, best,
                                         bestMove, empties)) {
                return 0;
            }
            break;
        }
        const Position child = list.Child(i);
        int v;
        if (i == 0) {
            v = -EndAfter<kEmptiesToWinner>(child, list[i], -beta, -alpha, empties - 1);
        } else {
            v = -EndAfter<kEmptiesToWinner>(child, list[i], -alpha - 1, -alpha, empties - 1);
            if (v > alpha && v < beta && !m_aborted) {
                v = -EndAfter<kEmptiesToWinner>(child, list[i], -beta, -alpha, empties - 1);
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
    // A selective pass leaves a later pass's entry alone.
    if (useTable && !(found && entry.depth > pass)) {
        table.StoreResult(p.own, p.opponent, context, pass, best, alphaOnEntry, beta, bestMove,
                          empties);
    }
    return best;
}

bool SearchThread::ProbableCut(const Position& p, int alpha, int beta, int empties, int& value) {
    const LearnedValue* learned = m_shared.Learned();
    if (learned == nullptr) {
        return false;
    }
    constexpr int kScale = LearnedWeights::kScale;
    const int depth = settings::EndCutDepth(empties);
    const int margin =
        settings::kCutWidth[m_shared.pass] * settings::kValueDeviation[depth] * kScale / 100;
    const LearnedOrderLeaf leaf{learned, kFirstLearnedContext};
    if (beta < 64) {
        const int bound = beta * kScale + margin;
        if (Middle(leaf, p, depth, bound - 1, bound, 0) >= bound && !m_aborted) {
            value = beta;
            return true;
        }
    }
    if (alpha > -64 && !m_aborted) {
        const int bound = alpha * kScale - margin;
        if (Middle(leaf, p, depth, bound, bound + 1, 0) <= bound && !m_aborted) {
            value = alpha;
            return true;
        }
    }
    return false;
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

int SearchThread::ToTheEnd(bool winLossDraw, const Position& p, int alpha, int beta) {
    const int empties = p.Empties();
    const bool gameOver =
        empties == 0 || (Moves(p.own, p.opponent) == 0 && Moves(p.opponent, p.own) == 0);
    if (winLossDraw) {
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

template int SearchThread::End<true>(const Position&, int, int, int);
template int SearchThread::End<false>(const Position&, int, int, int);
template int SearchThread::EndAfter<true>(const Position&, const Candidate&, int, int, int);
template int SearchThread::EndAfter<false>(const Position&, const Candidate&, int, int, int);

}  // namespace fast
