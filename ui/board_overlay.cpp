#include "ui/board_overlay.h"

#include "flow/board_geometry.h"

LegalMark LegalMarkOn(Move square) {
    // The middle of the 48-pixel pitch, less half a pixel.
    const int half = board_geometry::kPitch / 2;
    return {2 * (board_geometry::SquareStart(square.x) + half) - 1,
            2 * (board_geometry::SquareStart(square.y) + half) - 1};
}

std::string HintText(int value) {
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

HintLabel HintLabelFor(const MoveValue& hint) {
    const int pitch = board_geometry::kPitch;
    return {{board_geometry::SquareStart(hint.move.x) + 5,
             board_geometry::SquareStart(hint.move.y) + 12, pitch - 11, pitch - 25},
            HintText(hint.value),
            hint.exact};
}
