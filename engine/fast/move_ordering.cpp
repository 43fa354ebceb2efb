#include "engine/fast/move_ordering.h"

#include "engine/fast/leaves.h"
#include "engine/fast/search_thread.h"

namespace fast {

using settings::kInfinity;

int SearchThread::OrderScore(const Position& p, const Candidate& move, LazyIndices& indices,
                             Bitboard odd, int empties, int alpha) {
    // High in the tree a shallow search orders far better than the endgame
    // order alone, and costs little beside the subtree it orders.
    const Position child = Play(p, move.bit, move.flips);
    if (const LearnedValue* learned = m_shared.Learned()) {
        const LearnedOrderLeaf leaf{learned, kFirstLearnedContext};
        const PatternIndices after = indices.Of(p).After(move.bit, move.flips);
        const int depth = settings::LearnedSortDepth(empties);
        Bitboard replies;
        int value;
        if (depth == 0) {
            // The child's value alone (a node of the search, as Middle
            // counts it), with both sides' moves found together.
            ++m_nodes;
            value = LeafValueAndMoves(leaf, child, after, 0, replies);
        } else {
            replies = move.replies;
            value = MiddleNode(leaf, child, after, replies, depth, -kInfinity,
                               -(alpha - settings::kSortMargin) * LearnedWeights::kScale, 0);
        }
        return settings::kReplyWeight * EndgameOrder(child, replies, move.bit, odd) - value;
    }
    const Bitboard replies = move.replies;
    return 4 * EndgameOrder(child, replies, move.bit, odd) -
           16 * MiddleNode(MiddleLeaf{&m_shared.orderValue, kOrderContext}, child, NoIndices{},
                           replies, settings::SortSearchDepth(empties), -kInfinity, kInfinity, 0);
}

}  // namespace fast
