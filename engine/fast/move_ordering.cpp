#include "engine/fast/move_ordering.h"

#include "engine/fast/leaves.h"
#include "engine/fast/search_thread.h"

namespace fast {

using settings::kInfinity;

int SearchThread::OrderScore(const Position& p, const Candidate& move,
                             std::optional<PatternIndices>& indices, Bitboard odd, int empties,
                             int alpha) {
    const Position child = Play(p, move.bit, move.flips);
    const Bitboard replies = Moves(child.own, child.opponent);
    const int fastest = EndgameOrder(child, replies, move.bit, odd);
    if (empties < settings::kSortSearchEmpties) {
        return fastest;
    }
    // High in the tree a shallow search orders far better, and costs little
    // beside the subtree it orders.
    if (const LearnedValue* learned = m_shared.Learned()) {
        const LearnedOrderLeaf leaf{learned, kFirstLearnedContext};
        if (!indices) {
            indices.emplace(p);
        }
        const int value = MiddleNode(leaf, child, indices->After(move.bit, move.flips), replies,
                                     settings::LearnedSortDepth(empties), -kInfinity,
                                     -(alpha - settings::kSortMargin) * LearnedWeights::kScale, 0);
        return settings::kReplyWeight * fastest - value;
    }
    return 4 * fastest - 16 * MiddleNode(MiddleLeaf{&m_shared.orderValue, kOrderContext}, child,
                                         NoIndices{}, replies, settings::SortSearchDepth(empties),
                                         -kInfinity, kInfinity, 0);
}

}  // namespace fast
