#include "engine/fast/move_ordering.h"

#include "engine/fast/leaves.h"
#include "engine/fast/search_thread.h"

namespace fast {

using settings::kInfinity;

int SearchThread::OrderScore(const Position& child, Bitboard replies, int bit, Bitboard odd,
                             int empties, int alpha) {
    const int fastest = EndgameOrder(child, replies, bit, odd);
    if (empties < settings::kSortSearchEmpties) {
        return fastest;
    }
    // High in the tree a shallow search orders far better, and costs little
    // beside the subtree it orders.
    if (const LearnedValue* learned = m_shared.Learned()) {
        const LearnedOrderLeaf leaf{learned, kFirstLearnedContext};
        const int value = Middle(leaf, child, settings::LearnedSortDepth(empties), -kInfinity,
                                 -(alpha - settings::kSortMargin) * LearnedWeights::kScale, 0);
        return settings::kReplyWeight * fastest - value;
    }
    return 4 * fastest - 16 * Middle(MiddleLeaf{&m_shared.orderValue, kOrderContext}, child,
                                     settings::SortSearchDepth(empties), -kInfinity, kInfinity, 0);
}

}  // namespace fast
