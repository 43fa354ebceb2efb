// The form and the about box were laid out in dialog units of a 9-point dialog
// font, which at 96 DPI are 7/4 of a pixel across and 3/2 down.
#pragma once

#include <QRect>

inline QRect DialogUnitsToPixels(int x, int y, int width, int height) {
    const auto across = [](int units) { return (units * 7 + 2) / 4; };
    const auto down = [](int units) { return (units * 3 + 1) / 2; };
    return QRect(across(x), down(y), across(width), down(height));
}
