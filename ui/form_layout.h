// Where the window's parts lie, in pixels at 96 DPI. The form and the about
// box were laid out in dialog units of a 9-point dialog font, which there are
// 7/4 of a pixel across and 3/2 down: fixed factors rather than the font the
// system happens to substitute, so the form is always 604 x 432 and every
// control stays right of the board picture and above the status bar.
#pragma once

#include <algorithm>
#include <array>

#include "flow/board_geometry.h"
#include "ui/command_ids.h"

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Where the context menu opens when it is asked for from the keyboard (the
// menu key, Shift+F10). Where the system would put it, at the focused row's
// place, lies off the list, even off the screen, once the list has scrolled
// away from that row; so with the move list focused it opens beside the
// selected row, brought into view first (row: its rectangle within the
// list's rows), a row's height in from the left and on the row's last line
// of pixels; with no row selected, at the top-left corner of the rows; and
// otherwise at the middle of the board.
constexpr PixelPoint KeyboardMenuPointBesideRow(const PixelRect& row) {
    return {row.x + row.height, row.Bottom() - 1};
}
inline constexpr PixelPoint kKeyboardMenuPointOnBoard = {board_geometry::kPictureSize / 2,
                                                         board_geometry::kPictureSize / 2};

// Where a window width x height pixels opens beside the main window's frame
// (main): gap pixels to its right where the screen's work area has room,
// else as far to its left; moved onto the work area in any case.
constexpr PixelPoint BesideMainWindow(const PixelRect& main, int width, int height,
                                      const PixelRect& work, int gap) {
    int x = main.Right() + gap;
    if (x + width > work.Right() && main.x - gap - width >= work.x) {
        x = main.x - gap - width;
    }
    x = std::max(work.x, std::min(x, work.Right() - width));
    const int y = std::max(work.y, std::min(main.y, work.Bottom() - height));
    return {x, y};
}

constexpr int DialogUnitsAcross(int units) {
    return (units * 7 + 2) / 4;
}
constexpr int DialogUnitsDown(int units) {
    return (units * 3 + 1) / 2;
}
constexpr PixelRect DialogUnitsToPixels(int x, int y, int width, int height) {
    return {DialogUnitsAcross(x), DialogUnitsDown(y), DialogUnitsAcross(width),
            DialogUnitsDown(height)};
}

// The form: the 432 x 432 board picture at its origin, the controls right of it.
inline constexpr int kFormWidth = 604;
inline constexpr int kFormHeight = 432;
// The status panes, left to right, from the first idle pass on.
inline constexpr int kStatusPaneWidth = 450;
inline constexpr int kModePaneWidth = 100;
// The panes' texts until then, which give them their first widths.
inline constexpr const char* kStatusIndicator = "       ";
inline constexpr const char* kModeIndicator = "     ";
// The form's font and the pixel size it has at 96 DPI.
inline constexpr const char* kDialogFontFace = "MS UI Gothic";
inline constexpr int kDialogFontPixels = 12;

enum class FormControlKind { Label, CountBox, MoveList, Button, ComboBox, Icon };

// One control of a dialog template, in dialog units.
struct FormControl {
    FormControlKind kind;
    // 0 for a control that has no number.
    int id;
    int x, y, width, height;
    const char* text;

    constexpr PixelRect Pixels() const { return DialogUnitsToPixels(x, y, width, height); }
};

// The form's controls in the template's order, which is also the tab order.
// The combo box's height is the height with its list dropped down; closed it
// is as tall as the count boxes (kComboClosedHeight).
inline constexpr std::array<FormControl, 11> kFormControls = {{
    {FormControlKind::Label, 0, 259, 11, 25, 8, "先手・黒"},
    {FormControlKind::Label, 0, 259, 26, 15, 8, "手数"},
    {FormControlKind::CountBox, IDC_MOVE_COUNT, 257, 38, 21, 14, ""},
    {FormControlKind::MoveList, IDC_MOVE_LIST, 253, 62, 87, 196, ""},
    {FormControlKind::Label, 0, 293, 26, 8, 8, "黒"},
    {FormControlKind::CountBox, IDC_BLACK_COUNT, 286, 38, 21, 14, ""},
    {FormControlKind::Label, 0, 322, 26, 8, 8, "白"},
    {FormControlKind::CountBox, IDC_WHITE_COUNT, 317, 38, 21, 14, ""},
    {FormControlKind::Button, IDC_BACK, 257, 266, 38, 14, "BACK"},
    {FormControlKind::Button, IDC_NEXT, 298, 266, 38, 14, "NEXT"},
    {FormControlKind::ComboBox, IDC_FIRST_PLAYER, 286, 8, 52, 46, ""},
}};
inline constexpr int kComboClosedHeight = DialogUnitsDown(14);
// The combo box's items as the form's data adds them; its list is sorted.
inline constexpr std::array<const char*, 2> kFirstPlayerItems = {"PLAYER", "COMPUTER"};

// The move list's columns, each 30 pixels wide.
inline constexpr std::array<const char*, 4> kMoveListColumns = {"手", "色", "横", "縦"};
inline constexpr int kMoveListColumnWidth = 30;

// The about box: 170 x 62 units, its controls in the template's order.
inline constexpr int kAboutWidthUnits = 170;
inline constexpr int kAboutHeightUnits = 62;
inline constexpr const char* kAboutCaption = "バージョン情報 Larkstonefold";
inline constexpr const char* kAboutSecondLine = "(C) Larkstonefold 開発チーム";
inline constexpr std::array<FormControl, 4> kAboutControls = {{
    {FormControlKind::Icon, 0, 14, 14, 20, 20, ""},
    {FormControlKind::Label, 0, 42, 14, 114, 8, "Larkstonefold, Version 1.7"},
    {FormControlKind::Label, 0, 42, 26, 114, 8, kAboutSecondLine},
    {FormControlKind::Button, 1, 113, 41, 50, 14, "OK"},
}};
