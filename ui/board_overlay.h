// What the window draws over the board picture beyond the game's own drawing:
// small marks on the player's legal squares, and the last hint's values on
// their squares (exact ones boxed in gold, estimates in grey italics). The
// places, texts and colours; each window draws them with its own painter.
#pragma once

#include <string>
#include <vector>

#include "board/board.h"
#include "engine/analysis.h"
#include "ui/form_layout.h"

struct OverlayColor {
    int red, green, blue;
    // 0 transparent .. 255 opaque.
    int alpha = 255;
};

// A legal-move mark: a disc of kLegalMarkRadius pixels around the square's
// centre, which lies between pixels (a square's 47 pixels of field have no
// middle pixel): centreX2 and centreY2 are twice its coordinates.
struct LegalMark {
    int centreX2;
    int centreY2;
};
inline constexpr int kLegalMarkRadius = 6;
inline constexpr OverlayColor kLegalMarkColor{255, 255, 255, 110};

LegalMark LegalMarkOn(Move square);

struct HintLabel {
    // A rounded box (corner radius kHintCornerRadius) with the text centred.
    PixelRect box;
    std::string text;
    bool exact;
};
inline constexpr int kHintCornerRadius = 4;
inline constexpr int kHintFontPixels = 15;
// Exact values: a gold frame kHintFrameWidth wide on a dark box, gold text.
inline constexpr int kHintFrameWidth = 2;
inline constexpr OverlayColor kHintFrameColor{230, 190, 40};
inline constexpr OverlayColor kExactHintFill{0, 0, 0, 170};
inline constexpr OverlayColor kExactHintText{255, 225, 90};
// Estimates: no frame, a lighter box, grey italic text.
inline constexpr OverlayColor kEstimateHintFill{0, 0, 0, 110};
inline constexpr OverlayColor kEstimateHintText{225, 225, 225};

// A value as a hint shows it: "+6", "0", "-3".
std::string HintText(int value);
HintLabel HintLabelFor(const MoveValue& hint);
