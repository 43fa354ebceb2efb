// The depth-limited search: fail-soft alpha-beta with a principal-variation
// window, the table from kMiddleTableDepth up, moves ordered by the table's
// move and then by the leaf value of the position after each. With the
// strongest level's leaves, probable cuts too.
#include <cmath>

#include "engine/fast/leaves.h"
#include "engine/fast/search_thread.h"

namespace fast {

using settings::kInfinity;

template <class Leaf>
bool SearchThread::ProbableCut(const Leaf& leaf, const Position& p,
                               const LeafIndices<Leaf>& indices, Bitboard moves, int depth,
                               int alpha, int beta, int computerSide, int& value) {
    // The deep value is predicted from the shallow one as fitted on the
    // game's own self-play positions; where even the prediction lowered (or
    // raised) by a margin of its error lies beyond the window, the deep
    // search would most likely fail the same way. Only a null window at
    // the shifted bound is searched shallowly.
    const settings::ProbCutFit& fit = settings::ProbCutFitFor(p.Empties(), depth);
    const int shallow = settings::ProbCutShallowDepth(depth);
    const double margin = settings::kProbCutConfidence * fit.sigma;
    constexpr int kMost = 64;
    // The side the node's own value lies on decides which cut is worth a
    // search: a null window gets one shallow search, not two.
    const int guess = LeafValue(leaf, p, indices, Count(moves), computerSide);
    if (beta <= kMost && guess >= beta) {
        const int bound = static_cast<int>(std::ceil((beta + margin - fit.offset) / fit.slope));
        if (bound <= kMost) {
            const int v =
                MiddleNode(leaf, p, indices, moves, shallow, bound - 1, bound, computerSide);
            if (m_aborted) {
                return false;
            }
            if (v >= bound) {
                value = beta;
                return true;
            }
        }
    }
    if (alpha >= -kMost && guess <= alpha) {
        const int bound = static_cast<int>(std::floor((alpha - margin - fit.offset) / fit.slope));
        if (bound >= -kMost) {
            const int v =
                MiddleNode(leaf, p, indices, moves, shallow, bound, bound + 1, computerSide);
            if (m_aborted) {
                return false;
            }
            if (v <= bound) {
                value = alpha;
                return true;
            }
        }
    }
    return false;
}

template <class Leaf>
int SearchThread::Middle(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
                         int computerSide) {
    const Bitboard moves = Moves(p.own, p.opponent);
    if (depth == 0) {
        // A lone leaf: read from the board, with no indices to make first.
        ++m_nodes;
        return leaf.Evaluate(p, Count(moves), computerSide);
    }
    return MiddleNode(leaf, p, LeafIndices<Leaf>(p), moves, depth, alpha, beta, computerSide);
}

template <class Leaf>
int SearchThread::MiddleNode(const Leaf& leaf, const Position& p, const LeafIndices<Leaf>& indices,
                             Bitboard moves, int depth, int alpha, int beta, int computerSide) {
    using Indices = LeafIndices<Leaf>;
    ++m_nodes;
    if (depth == 0) {
        return LeafValue(leaf, p, indices, Count(moves), computerSide);
    }
    if (moves == 0) {
        const Bitboard replies = Moves(p.opponent, p.own);
        if (replies == 0) {
            return LeafValue(leaf, p, indices, 0, computerSide);
        }
        return -MiddleNode(leaf, Passed(p), indices.Passed(), replies, depth, -beta, -alpha,
                           -computerSide);
    }
    if (m_nodes >= m_nextPoll && Poll()) {
        return 0;
    }
    if (m_split != nullptr && CutAbove()) {
        return 0;
    }

    if (depth == 1) {
        int best = -kInfinity;
        for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
            const int bit = LowestBit(rest);
            const Bitboard flips = Flips(p.own, p.opponent, bit);
            const Position child = Play(p, bit, flips);
            ++m_nodes;
            Bitboard childMoves;
            const int v = -LeafValueAndMoves(leaf, child, indices.After(bit, flips), -computerSide,
                                             childMoves);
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
    const bool useTable = depth >= settings::kMiddleTableDepth;
    TableEntry entry;
    if (useTable && m_shared.table.Find(p.own, p.opponent, context, entry)) {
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

    if constexpr (kSelectiveLeaf<Leaf>) {
        if (depth >= settings::kProbCutMinDepth) {
            int cut = 0;
            if (ProbableCut(leaf, p, indices, moves, depth, alpha, beta, computerSide, cut)) {
                return cut;
            }
            if (m_aborted) {
                return 0;
            }
        }
    }

    // Each child's moves (its candidate's replies) are found to value the
    // child, and needed again to search it.
    MoveList list(p, moves);
    // The children's contexts, and whether they look in the table: their
    // entries are fetched while the children are valued.
    const std::uint32_t childContext = leaf.context + static_cast<std::uint32_t>(-computerSide + 1);
    const bool childrenUseTable = depth - 1 >= settings::kMiddleTableDepth;
    for (int i = 0; i < list.Size(); ++i) {
        const Position child = list.Child(i);
        if (childrenUseTable) {
            m_shared.table.Prefetch(child.own, child.opponent, childContext);
        }
        if (list[i].bit == hashMove) {
            list[i].replies = Moves(child.own, child.opponent);
            list[i].score = kInfinity;
        } else {
            list[i].score =
                -LeafValueAndMoves(leaf, child, indices.After(list[i].bit, list[i].flips),
                                   -computerSide, list[i].replies);
        }
    }

    // A principal-variation search: the first move with the whole window,
    // each later one with a null window just above alpha and a second search
    // only when it lands inside (alpha, beta).
    const int alphaOnEntry = alpha;
    int best = -kInfinity;
    int bestMove = kNoMove;
    for (int i = 0; i < list.Size(); ++i) {
        list.SelectNext(i);
        if constexpr (kSelectiveLeaf<Leaf>) {
            if (depth >= settings::kMiddleSplitDepth && WorthSplitting(i, list.Size())) {
                list.SortFrom(i);
                if (!MiddleSplit(leaf, p, indices, list.begin() + i, list.Size() - i, alpha, beta,
                                 best, bestMove, depth, computerSide)) {
                    return 0;
                }
                break;
            }
        }
        const Position child = list.Child(i);
        const Indices after = indices.After(list[i].bit, list[i].flips);
        const Bitboard childMoves = list[i].replies;
        int v;
        if (i == 0) {
            v = -MiddleNode(leaf, child, after, childMoves, depth - 1, -beta, -alpha,
                            -computerSide);
        } else {
            v = -MiddleNode(leaf, child, after, childMoves, depth - 1, -alpha - 1, -alpha,
                            -computerSide);
            if (v > alpha && v < beta && !m_aborted) {
                v = -MiddleNode(leaf, child, after, childMoves, depth - 1, -beta, -alpha,
                                -computerSide);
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
        m_shared.table.StoreResult(p.own, p.opponent, context, depth, best, alphaOnEntry, beta,
                                   bestMove, depth);
    }
    return best;
}

namespace {

// What the helpers of a midgame split point search its moves with.
template <class Leaf>
struct MiddleSplitContext {
    const Leaf* leaf;
    const LeafIndices<Leaf>* indices;
    int computerSide;
};

}  // namespace

template <class Leaf>
bool SearchThread::MiddleSplit(const Leaf& leaf, const Position& p,
                               const LeafIndices<Leaf>& indices, Candidate* list, int count,
                               int& alpha, int beta, int& best, int& bestMove, int depth,
                               int computerSide) {
    const MiddleSplitContext<Leaf> context{&leaf, &indices, computerSide};
    SplitPoint sp(p, list, count, beta, depth, false);
    sp.middle = &context;
    sp.middleWork = [](SearchThread& thread, SplitPoint& at) { thread.MiddleWorkAt<Leaf>(at); };
    return SearchSplit(sp, alpha, best, bestMove);
}

template <class Leaf>
void SearchThread::MiddleWorkAt(SplitPoint& sp) {
    const auto& context = *static_cast<const MiddleSplitContext<Leaf>*>(sp.middle);
    TakeMoves(sp, [&](const Candidate& move, int alpha, int beta) {
        const Position child = Play(sp.p, move.bit, move.flips);
        return -MiddleNode(*context.leaf, child, context.indices->After(move.bit, move.flips),
                           move.replies, sp.empties - 1, alpha, beta, -context.computerSide);
    });
}

template <class Leaf>
int SearchThread::MiddleRoot(const Leaf& leaf, const Position& p, int depth, int alpha, int beta,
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

template int SearchThread::Middle(const MiddleLeaf&, const Position&, int, int, int, int);
template int SearchThread::Middle(const LearnedOrderLeaf&, const Position&, int, int, int, int);
template int SearchThread::Middle(const LearnedDiscLeaf&, const Position&, int, int, int, int);
template int SearchThread::Middle(const SelectiveLeaf&, const Position&, int, int, int, int);
template int SearchThread::MiddleNode(const MiddleLeaf&, const Position&, const NoIndices&,
                                      Bitboard, int, int, int, int);
template int SearchThread::MiddleNode(const LearnedOrderLeaf&, const Position&,
                                      const PatternIndices&, Bitboard, int, int, int, int);
template int SearchThread::MiddleRoot(const MiddleLeaf&, const Position&, int, int, int, int);
template int SearchThread::MiddleRoot(const SignLeaf&, const Position&, int, int, int, int);
template int SearchThread::MiddleRoot(const DifferenceLeaf&, const Position&, int, int, int, int);

}  // namespace fast
