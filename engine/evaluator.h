// The three ways the computer values a position, one for each stage of the
// game. Every value is seen from the side to move: larger is better for it.
// An evaluator keeps no state between calls and allocates nothing, because it
// runs at every leaf of the search.
#pragma once

#include "board/board.h"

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

    int m_mobilityWeight = 1;
    int m_opennessWeight = -3;
    int m_cornerAccessWeight = 12;
    int m_xSquareWeight = 12;
    int m_cornerWeight = 50;
    int m_stableWeight = 12;
    int m_patternWeight = 5;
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
