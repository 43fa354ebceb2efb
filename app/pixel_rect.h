// The shared layout's rectangles as the toolkit takes them.
#pragma once

#include <QRect>

#include "ui/form_layout.h"

inline QRect ToQRect(const PixelRect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}
