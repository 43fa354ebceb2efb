#include "engine/fast/middle_value.h"

#include <algorithm>

#include "engine/edge_patterns.h"

namespace fast {

namespace {

// A line of eight squares: +1 own, -1 opponent, 0 empty.
using Line = std::array<int, 8>;

// The pattern value of every line for the side to move (digit 1), by its
// index: the first row of the table that the line or its reverse matches.
// Made once; the rows are matched as text only here.
const std::array<int, 6561>& OwnPatternValues() {
    static const std::array<int, 6561> values = [] {
        std::array<int, 6561> table{};
        // Earlier rows overwrite later ones, as the first match wins.
        for (auto row = edge_patterns::kRows.rbegin(); row != edge_patterns::kRows.rend(); ++row) {
            for (bool reversed : {true, false}) {
                int index = 0;
                for (int i = 7; i >= 0; --i) {
                    const char cell = row->sequence[reversed ? 7 - i : i];
                    index = index * 3 + (cell == 'X' ? 1 : cell == 'O' ? 2 : 0);
                }
                table[index] = row->value;
            }
        }
        return table;
    }();
    return values;
}

// The pattern value of the line for colour c.
int PatternValue(const Line& line, int c) {
    int index = 0;
    for (int i = 7; i >= 0; --i) {
        index = index * 3 + (line[i] == c ? 1 : line[i] == -c ? 2 : 0);
    }
    return OwnPatternValues()[index];
}

// Corner access of one end of a line for colour c: corner at index corner,
// its neighbour one step inwards, then on to the far end.
int CornerAccessEnd(const Line& line, int c, int corner, int step) {
    if (line[corner] != 0 || line[corner + step] != c) {
        return 0;
    }
    for (int i = corner + 2 * step; i >= 0 && i < 8; i += step) {
        if (line[i] == -c) {
            return -1;
        }
        if (line[i] == 0) {
            return 0;
        }
    }
    return 1;
}

int CornerAccess(const Line& line, int c) {
    return CornerAccessEnd(line, c, 0, 1) + CornerAccessEnd(line, c, 7, -1);
}

// Stable edge discs of colour c, each corner counted (the caller takes the
// double count of corners off).
int StableDiscs(const Line& line, int c) {
    if (std::count(line.begin(), line.end(), 0) == 0) {
        return static_cast<int>(std::count(line.begin(), line.end(), c));
    }
    int stable = 0;
    int fromStart = 0;
    if (line[0] == c) {
        while (fromStart < 8 && line[fromStart] == c) {
            ++fromStart;
        }
        stable += fromStart;
    }
    if (fromStart < 8 && line[7] == c) {
        for (int i = 7; i >= 0 && line[i] == c; --i) {
            ++stable;
        }
    }
    return stable;
}

// X-square discs of colour c on a diagonal, looked at from both corners.
int XSquareEnd(const Line& line, int c, int corner, int step) {
    if (line[corner] != 0 || line[corner + step] != c) {
        return 0;
    }
    for (int i = corner + 2 * step; i >= 0 && i < 8; i += step) {
        if (line[i] != c) {
            return 1;
        }
    }
    return 0;
}

int XSquares(const Line& line, int c) {
    return XSquareEnd(line, c, 0, 1) + XSquareEnd(line, c, 7, -1);
}

Line DecodeLine(int index) {
    Line line{};
    for (int i = 0; i < 8; ++i) {
        const int digit = index % 3;
        index /= 3;
        line[i] = digit == 0 ? 0 : digit == 1 ? 1 : -1;
    }
    return line;
}

}  // namespace

MiddleValue::MiddleValue(const MiddleWeights& weights) : m_weights(weights) {
    for (int b = 0; b < 256; ++b) {
        int value = 0;
        for (int i = 7; i >= 0; --i) {
            value = value * 3 + ((b >> i) & 1);
        }
        m_base3[b] = value;
    }
    for (int index = 0; index < 6561; ++index) {
        const Line line = DecodeLine(index);
        m_edge[index] = weights.cornerAccess * (CornerAccess(line, 1) - CornerAccess(line, -1)) +
                        weights.stable * (StableDiscs(line, 1) - StableDiscs(line, -1)) +
                        weights.pattern * (PatternValue(line, 1) - PatternValue(line, -1));
        m_diagonal[index] = weights.xSquare * (XSquares(line, -1) - XSquares(line, 1));
    }
    m_cornerLessStable = weights.corner - weights.stable;
}

}  // namespace fast
