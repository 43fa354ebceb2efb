// How the search values the positions where it stops: the leaf rules of the
// depth-limited search, each with the table context its values are stored
// under, and the score of a finished game.
#pragma once

#include <cstdint>
#include <type_traits>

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

// What the search carries from node to node for leaves that need nothing
// but the position.
struct NoIndices {
    NoIndices() = default;
    explicit NoIndices(const Position&) {}
    NoIndices After(int, Bitboard) const { return {}; }
    NoIndices Passed() const { return {}; }
};

// The learned evaluation, finished games scored exactly; kScale units for
// ordering, whole discs for kLearned leaves. The search keeps the pattern
// indices of its nodes up to date move by move and values them from there.
template <int kScale>
struct LearnedLeaf {
    using Indices = PatternIndices;
    const LearnedValue* value;
    std::uint32_t context;
    int Evaluate(const Position& p, int moveCount, int) const {
        if (moveCount == 0 && Moves(p.opponent, p.own) == 0) {
            return kScale * FinalScore<true>(p, p.Empties());
        }
        return Scaled(value->Evaluate(p, moveCount));
    }
    int Evaluate(const Position& p, const PatternIndices& indices, int moveCount,
                 int computerSide) const {
        return Evaluate(p, indices, moveCount, Count(Moves(p.opponent, p.own)), computerSide);
    }
    // The same with the opponent's number of moves as well.
    int Evaluate(const Position& p, const PatternIndices& indices, int moveCount, int replyCount,
                 int) const {
        if (moveCount == 0 && replyCount == 0) {
            return kScale * FinalScore<true>(p, p.Empties());
        }
        return Scaled(value->Evaluate(p, indices, moveCount, replyCount));
    }
    static int Scaled(int scaled) {
        if constexpr (kScale == 1) {
            return LearnedValue::ToDiscs(scaled);
        } else {
            return scaled;
        }
    }
};
using LearnedOrderLeaf = LearnedLeaf<LearnedWeights::kScale>;
using LearnedDiscLeaf = LearnedLeaf<1>;

// The learned evaluation in discs for the selective search of the strongest
// level: the same leaves, but a node may be cut when a shallower search
// makes its failing high or low likely enough (probable cuts, settings.h).
struct SelectiveLeaf : LearnedDiscLeaf {};

// What the search carries for a leaf rule: its Indices where it has them.
template <class Leaf>
struct LeafIndicesOf {
    using Type = NoIndices;
};
template <class Leaf>
requires requires {
    typename Leaf::Indices;
}
struct LeafIndicesOf<Leaf> {
    using Type = typename Leaf::Indices;
};
template <class Leaf>
using LeafIndices = typename LeafIndicesOf<Leaf>::Type;

// A leaf's value from what the search carries.
template <class Leaf>
int LeafValue(const Leaf& leaf, const Position& p, const LeafIndices<Leaf>& indices, int moveCount,
              int computerSide) {
    if constexpr (std::is_same_v<LeafIndices<Leaf>, NoIndices>) {
        return leaf.Evaluate(p, moveCount, computerSide);
    } else {
        return leaf.Evaluate(p, indices, moveCount, computerSide);
    }
}

// The same, the side to move's moves found along the way for the search to
// go on from there; the learned evaluation, which needs both sides' moves,
// finds them together.
template <class Leaf>
int LeafValueAndMoves(const Leaf& leaf, const Position& p, const LeafIndices<Leaf>& indices,
                      int computerSide, Bitboard& moves) {
    if constexpr (std::is_same_v<LeafIndices<Leaf>, PatternIndices>) {
        const BothMoves both = MovesOfBoth(p.own, p.opponent);
        moves = both.own;
        return leaf.Evaluate(p, indices, Count(both.own), Count(both.opponent), computerSide);
    } else {
        moves = Moves(p.own, p.opponent);
        return LeafValue(leaf, p, indices, Count(moves), computerSide);
    }
}

// Whether the search with these leaves makes probable cuts.
template <class Leaf>
inline constexpr bool kSelectiveLeaf = false;
template <>
inline constexpr bool kSelectiveLeaf<SelectiveLeaf> = true;

}  // namespace fast
