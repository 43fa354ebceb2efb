#include "ui/flip_animation.h"

#include <cstdlib>
#include <utility>

#include "flow/board_geometry.h"

namespace {

using Cells = std::array<int, Board::kCells>;

std::optional<std::vector<FlippedStone>> FlippedBetween(const Cells& before, const Cells& after) {
    std::optional<Move> placed;
    int placedColor = Empty;
    std::vector<FlippedStone> turned;
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            const int from = before[SquareIndex(x, y)];
            const int to = after[SquareIndex(x, y)];
            if (from == to) {
                continue;
            }
            if (from == Empty && (to == Black || to == White) && !placed) {
                placed = Move{x, y};
                placedColor = to;
            } else if ((from == Black || from == White) && to == -from) {
                turned.push_back({{x, y}, from, to});
            } else {
                return std::nullopt;
            }
        }
    }
    if (!placed || turned.empty()) {
        return std::nullopt;
    }
    for (const FlippedStone& stone : turned) {
        if (stone.toColor != placedColor) {
            return std::nullopt;
        }
    }
    return turned;
}

}  // namespace

std::optional<std::vector<FlippedStone>> FlippedStones(const Board& before, const Board& after) {
    return FlippedBetween(before.m_cells, after.m_cells);
}

StoneShape FlipShape(const FlippedStone& stone, int frame) {
    // Along the turn from 0 to 1 at (frame + 1) / kFlipFrames, the stone is
    // as wide as its distance from the half-way point, |1 - 2 * along|, in
    // even widths so that it stays centred on its place.
    const int along = frame + 1;
    const int half = board_geometry::kStoneSize / 2;
    const int distance = std::abs(kFlipFrames - 2 * along);
    int width = 2 * ((2 * half * distance + kFlipFrames) / (2 * kFlipFrames));
    if (width < kFlipLineWidth) {
        width = kFlipLineWidth;
    }
    return {2 * along < kFlipFrames ? stone.fromColor : stone.toColor, width};
}

void FlipAnimation::BoardDrawn(const Board& board, bool animate) {
    const Cells& cells = board.m_cells;
    if (m_anyDrawn && cells == m_lastDrawn) {
        if (!animate) {
            Finish();
        }
        return;
    }
    Finish();
    if (animate && m_anyDrawn) {
        if (std::optional<std::vector<FlippedStone>> turned = FlippedBetween(m_lastDrawn, cells)) {
            m_stones = std::move(*turned);
        }
    }
    m_lastDrawn = cells;
    m_anyDrawn = true;
}

bool FlipAnimation::Advance() {
    if (!Running()) {
        return false;
    }
    if (++m_frame >= kFlipFrames) {
        Finish();
        return false;
    }
    return true;
}

bool FlipAnimation::Finish() {
    const bool wasRunning = Running();
    m_stones.clear();
    m_frame = 0;
    return wasRunning;
}

std::optional<StoneShape> FlipAnimation::ShapeAt(Move square) const {
    for (const FlippedStone& stone : m_stones) {
        if (stone.square == square) {
            return FlipShape(stone, m_frame);
        }
    }
    return std::nullopt;
}
