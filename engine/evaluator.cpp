#include "engine/evaluator.h"

#include <array>

#include "engine/edge_patterns.h"

namespace {

using Line = std::array<int, 8>;

// Mailbox indexes of the four edges (row 1, row 8, column A, column H) and the
// two diagonals, each from one corner to the other. Every feature reads a
// line from both ends, so the direction chosen here does not matter.
constexpr std::array<Line, 4> kEdges = {{
    {11, 21, 31, 41, 51, 61, 71, 81},
    {18, 28, 38, 48, 58, 68, 78, 88},
    {11, 12, 13, 14, 15, 16, 17, 18},
    {81, 82, 83, 84, 85, 86, 87, 88},
}};
constexpr std::array<Line, 2> kDiagonals = {{
    {11, 22, 33, 44, 55, 66, 77, 88},
    {81, 72, 63, 54, 45, 36, 27, 18},
}};
constexpr std::array<int, 4> kCorners = {11, 81, 18, 88};

static_assert([] {
    int entries = 0;
    for (int key = 0; key < edge_patterns::kKeys; ++key) {
        if (edge_patterns::kBlack[key] != 0 && edge_patterns::kWhite[key] != 0) {
            return false;
        }
        entries += edge_patterns::kBlack[key] != 0;
    }
    return entries == 44 && edge_patterns::kBlack[edge_patterns::kEmptyEdgeKey] == 0;
}());

// The cells of a line as seen from one end: index 0 is that end's corner.
struct LineView {
    const std::array<int, Board::kCells>& cells;
    const Line& line;
    bool fromFarEnd;

    int operator[](int i) const { return cells[line[fromFarEnd ? 7 - i : i]]; }
};

// For an empty corner whose neighbour on the line holds c: the first square
// past the neighbour that does not hold c, or Wall when c runs through to the
// far corner.
int FirstBreak(const LineView& view, int c) {
    for (int i = 2; i < 8; ++i) {
        if (view[i] != c) {
            return view[i];
        }
    }
    return Wall;
}

int RunLength(const LineView& view, int c) {
    int run = 0;
    while (run < 8 && view[run] == c) {
        ++run;
    }
    return run;
}

}  // namespace

MiddleWeights MiddleEvaluator::Weights() const {
    return {m_mobilityWeight, m_opennessWeight, m_cornerAccessWeight, m_xSquareWeight,
            m_cornerWeight,   m_stableWeight,   m_patternWeight};
}

void MiddleEvaluator::SetWeights(const MiddleWeights& weights) {
    m_mobilityWeight = weights.mobility;
    m_opennessWeight = weights.openness;
    m_cornerAccessWeight = weights.cornerAccess;
    m_xSquareWeight = weights.xSquare;
    m_cornerWeight = weights.corner;
    m_stableWeight = weights.stable;
    m_patternWeight = weights.pattern;
}

int MiddleEvaluator::Evaluate(const Board& board) const {
    const auto& cells = board.m_cells;
    const int t = board.m_sideToMove;

    // Each feature below is summed as (black's count) - (white's count), which
    // a cell value of +1 / -1 gives directly; t turns it to the side to move.
    int openness = 0;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int s = SquareIndex(x, y);
            openness += cells[s] * board.m_emptyNeighbours[s];
        }
    }

    int cornerAccess = 0;
    int stable = 0;
    int patterns = 0;
    for (const Line& edge : kEdges) {
        for (bool fromFarEnd : {false, true}) {
            const LineView view{cells, edge, fromFarEnd};
            const int c = view[1];
            if (view[0] != Empty || c == Empty) {
                continue;
            }
            const int next = FirstBreak(view, c);
            if (next == -c) {
                cornerAccess -= c;
            } else if (next == Wall) {
                cornerAccess += c;
            }
        }

        const LineView forward{cells, edge, false};
        const LineView backward{cells, edge, true};
        bool full = true;
        for (int i = 0; i < 8; ++i) {
            full = full && forward[i] != Empty;
        }
        if (full) {
            // Both runs plus every disc between them: the whole edge.
            for (int i = 0; i < 8; ++i) {
                stable += forward[i];
            }
        } else {
            for (int c : {Black, White}) {
                const int fromStart = RunLength(forward, c);
                stable += c * fromStart;
                if (fromStart < 8) {
                    stable += c * RunLength(backward, c);
                }
            }
        }

        int key = 0;
        for (int i = 0; i < 8; ++i) {
            key = key * 3 + forward[i] + 1;
        }
        patterns += edge_patterns::kBlack[key] - edge_patterns::kWhite[key];
    }

    int xSquares = 0;
    for (const Line& diagonal : kDiagonals) {
        for (bool fromFarEnd : {false, true}) {
            const LineView view{cells, diagonal, fromFarEnd};
            const int c = view[1];
            if (view[0] != Empty || c == Empty) {
                continue;
            }
            if (FirstBreak(view, c) != Wall) {
                xSquares += c;
            }
        }
    }

    int corners = 0;
    for (int s : kCorners) {
        corners += cells[s];
    }
    // Each corner sits on two edges and was counted in the runs of both.
    stable -= corners;

    const int mobility = static_cast<int>(board.m_legalMoves[board.m_moveNumber].size());

    int wipeOut = 0;
    const int k = board.m_computerColor;
    if ((k == Black || k == White) && board.m_discCounts[k + 1] == 0) {
        wipeOut = t == k ? -1000 : 1000;
    }

    return m_mobilityWeight * mobility + m_opennessWeight * (t * openness) +
           m_cornerAccessWeight * (t * cornerAccess) + m_xSquareWeight * (-t * xSquares) +
           m_cornerWeight * (t * corners) + m_stableWeight * (t * stable) +
           m_patternWeight * (t * patterns) + wipeOut;
}

int WldEvaluator::Evaluate(const Board& board) const {
    const int difference =
        (board.m_discCounts[Black + 1] - board.m_discCounts[White + 1]) * board.m_sideToMove;
    return difference > 0 ? 1 : difference < 0 ? -1 : 0;
}

int PerfectEvaluator::Evaluate(const Board& board) const {
    return (board.m_discCounts[Black + 1] - board.m_discCounts[White + 1]) * board.m_sideToMove;
}
