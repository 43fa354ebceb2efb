// How the search values the positions where it stops: the leaf rules of the
// depth-limited search, each with the table context its values are stored
// under, and the score of a finished game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/fast/bitboard.h"
#include "engine/fast/learned_value.h"
#include "engine/fast/middle_value.h"

namespace fast {

// Table contexts: which leaf rule the stored values belong to. The midgame
// rules add 0, 1 or 2 for the computer side of the wipe-out term.
inline constexpr std::uint32_t kDifferenceContext = 1;
inline constexpr std::uint32_t kEmptiesToWinnerContext = 2;
inline constexpr std::uint32_t kDifferenceMiddleContext = 4;
inline constexpr std::uint32_t kSignMiddleContext = 8;
inline constexpr std::uint32_t kOrderContext = 12;
inline constexpr std::uint32_t kFirstWeightsContext = 16;
// Each set of learned weights gets its own contexts from here on: + 0 to order
// moves, + 4 for values in discs, + 8 for values of the selective search.
inline constexpr std::uint32_t kFirstLearnedContext = 0x40000000;

// The disc difference of a finished game for the side to move; with
// kEmptiesToWinner the empty squares go to the winner.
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

inline int Sign(int value) {
    return (value > 0) - (value < 0);
}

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

// The learned values of the positions one thread valued last, a slot each by
// a hash of the position. The shallow searches that order an endgame's moves
// value many positions again one level further down: on FFO 40 and 45 a
// third of the evaluations were of a position valued before, most of them
// recently.
class LearnedValueCache {
  public:
    // value.Evaluate(p, ownMoves), ownMoves being the side to move's number
    // of moves in p.
    int Evaluate(const LearnedValue& value, const Position& p, int ownMoves) {
        if (&value != m_value) {
            Clear();
            m_value = &value;
        }
        Slot& slot = SlotOf(p);
        if (slot.own != p.own || slot.opponent != p.opponent) {
            slot = {p.own, p.opponent, value.Evaluate(p, ownMoves)};
        }
        return slot.value;
    }
    // Starts bringing p's slot into the cache: a search asks this as soon as
    // it has made the position, before it counts its moves.
    void Prefetch(const Position& p) { __builtin_prefetch(&SlotOf(p)); }
    // Forgets every value (another evaluation may come at the same address).
    void Clear() {
        m_slots.fill({});
        m_value = nullptr;
    }

  private:
    // No position the evaluation is asked for has no disc at all, so the
    // empty slot matches none.
    struct Slot {
        Bitboard own = 0;
        Bitboard opponent = 0;
        std::int32_t value = 0;
    };
    static constexpr int kSlotBits = 12;
    Slot& SlotOf(const Position& p) {
        const std::uint64_t hash =
            (p.own ^ (p.opponent * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
        return m_slots[hash >> (64 - kSlotBits)];
    }
    std::array<Slot, std::size_t{1} << kSlotBits> m_slots{};
    const LearnedValue* m_value = nullptr;
};

// The learned evaluation, finished games scored exactly; kScale units for
// ordering, whole discs for kLearned leaves. A search thread values them
// through its cache.
template <int kScale>
struct LearnedLeaf {
    const LearnedValue* value;
    std::uint32_t context;
    int Evaluate(const Position& p, int moveCount, int) const {
        return Value(p, moveCount, [&] { return value->Evaluate(p, moveCount); });
    }
    int Evaluate(const Position& p, int moveCount, int, LearnedValueCache& cache) const {
        return Value(p, moveCount, [&] { return cache.Evaluate(*value, p, moveCount); });
    }

  private:
    template <class Scaled>
    static int Value(const Position& p, int moveCount, const Scaled& scaled) {
        if (moveCount == 0 && Moves(p.opponent, p.own) == 0) {
            return kScale * FinalScore<true>(p, p.Empties());
        }
        if constexpr (kScale == 1) {
            return LearnedValue::ToDiscs(scaled());
        } else {
            return scaled();
        }
    }
};
using LearnedOrderLeaf = LearnedLeaf<LearnedWeights::kScale>;
using LearnedDiscLeaf = LearnedLeaf<1>;

// The learned evaluation in discs for the selective search of the strongest
// level: the same leaves, but a node may be cut when a shallower search
// makes its failing high or low likely enough (probable cuts, settings.h).
struct SelectiveLeaf : LearnedDiscLeaf {};

// Whether the search with these leaves makes probable cuts.
template <class Leaf>
inline constexpr bool kSelectiveLeaf = false;
template <>
inline constexpr bool kSelectiveLeaf<SelectiveLeaf> = true;

}  // namespace fast
