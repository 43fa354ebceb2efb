// The three ways the computer values a position, one for each stage of the
// game. Every value is seen from the side to move: larger is better for it.
// An evaluator keeps no state between calls and allocates nothing, because it
// runs at every leaf of the search.
#pragma once

#include "board/board.h"
#include "engine/middle_weights.h"

class Evaluator {
  public:
    virtual ~Evaluator() = default;
    virtual int Evaluate(const Board& board) const = 0;
};

// A weighted sum of positional features (mobility, openness, corner access,
// X-squares, corners, stable edge discs, edge patterns) plus a fixed penalty
// when the computer has lost all its discs. Used with a shallow search.
class MiddleEvaluator : public Evaluator {
  public:
    int Evaluate(const Board& board) const override;

    MiddleWeights Weights() const;
    void SetWeights(const MiddleWeights& weights);

    int m_mobilityWeight = kGameWeights.mobility;
    int m_opennessWeight = kGameWeights.openness;
    int m_cornerAccessWeight = kGameWeights.cornerAccess;
    int m_xSquareWeight = kGameWeights.xSquare;
    int m_cornerWeight = kGameWeights.corner;
    int m_stableWeight = kGameWeights.stable;
    int m_patternWeight = kGameWeights.pattern;
};

// Win, draw or loss only: the sign of the disc difference.
class WldEvaluator : public Evaluator {
  public:
    int Evaluate(const Board& board) const override;
};

// The exact disc difference.
class PerfectEvaluator : public Evaluator {
  public:
    int Evaluate(const Board& board) const override;
};
