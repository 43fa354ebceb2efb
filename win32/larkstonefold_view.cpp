/*
 * Draws the board and runs the form around it for the controller, which it feeds with clicks,
 * button presses, menu commands and timer ticks and from which it reads the game to show. Drawing
 * goes in two stages: DrawBoard and LayOut compose board and stones into m_composed, and each
 * paint copies that picture, adds the overlay of marks and hints, fits it to the window scale and
 * copies it out once. A change of the overlay alone therefore needs no new composition. Create
 * must succeed before the controls are used, and work from Post runs later through a message to
 * the form.
 */
#include "win32/larkstonefold_view.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "flow/board_geometry.h"
#include "flow/shared_state.h"
#include "record/document.h"
#include "record/move_rows.h"
#include "ui/board_overlay.h"
#include "ui/command_ids.h"
#include "ui/form_layout.h"
#include "win32/windows_text.h"

namespace {

constexpr int kStoneSize = board_geometry::kStoneSize;
// Frame numbers count down a vertical strip of stones: a frame's top row in the source bitmap is
// its number times the stone size at that art scale.
constexpr int kWhiteFrame = 1;
constexpr int kBlackFrame = 2;
constexpr int kMarkedWhiteFrame = 3;
constexpr int kMarkedBlackFrame = 4;
// A label's text is drawn no smaller than this to fit its width, as the Qt
// window's are.
constexpr int kSmallestLabelPixels = 8;

// The span points straight into the module's resource memory, so nothing is freed and it stays
// valid while the module is loaded. A resource that can't be found or locked gives an empty span.
std::span<const unsigned char> ResourceBytes(HINSTANCE instance, int id, const wchar_t* type) {
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) {
        return {};
    }
    HGLOBAL loaded = ::LoadResource(instance, found);
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return {static_cast<const unsigned char*>(bytes), ::SizeofResource(instance, found)};
}

// Rounds to the nearest pixel, halves away from zero: 25 at a scale of 1.5 is 37.5 and becomes 38.
int Scaled(int pixels, double scale) {
    return static_cast<int>(std::lround(pixels * scale));
}

// Blends colour over the pixel with the given opacity (0..1).
void Blend(std::uint32_t& pixel, const OverlayColor& color, double opacity) {
    // Opacity and the colour's own alpha multiply: a half covered pixel under a colour of alpha
    // 102 gets 0.5 * 102 / 255 = 0.2, so a channel going from 100 to 200 ends at 120.
    const double a = opacity * color.alpha / 255.0;
    const auto mix = [a](int under, int over) {
        return static_cast<std::uint32_t>(std::lround(under + (over - under) * a));
    };
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    // The top byte of the pixel is left zero; only red, green and blue are carried over.
    pixel = (mix(red, color.red) << 16) | (mix(green, color.green) << 8) | mix(blue, color.blue);
}

// The share of pixel (x, y) inside a shape, from 4 x 4 samples.
template <typename Inside>
double Coverage(int x, int y, Inside inside) {
    int hits = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in each direction, so the share
            // moves in steps of a sixteenth and edges come out smooth.
            hits += inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0) ? 1 : 0;
        }
    }
    return hits / 16.0;
}

// How far a point lies outside a rounded rectangle (negative inside).
double RoundedRectDistance(double px, double py, double left, double top, double width,
                           double height, double radius) {
    const double cx = left + width / 2.0;
    const double cy = top + height / 2.0;
    // The point is folded into one quadrant and measured from the centre of the corner's arc. For
    // a 20 by 10 box of radius 3, its sharp corner gives qx = 10 - 7 = 3 and qy = 5 - 2 = 3.
    const double qx = std::abs(px - cx) - (width / 2.0 - radius);
    const double qy = std::abs(py - cy) - (height / 2.0 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // That sharp corner gives hypot(3, 3) - 3, about 1.24, so it lies outside the rounding. The
    // centre of the same box has qx = -7 and qy = -2, which gives -2 - 3 = -5: five pixels inside
    // the nearest edge.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace

// ---------------------------------------------------------------- Picture

Picture::Picture(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so memory order matches the y coordinates used
    // in drawing.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<std::uint32_t*>(bits);
    // A failed allocation leaves a picture of size zero, so that no loop bounded by its width or
    // height touches the null bits.
    if (m_bitmap == nullptr) {
        m_width = 0;
        m_height = 0;
    }
}

// The pixel memory belongs to the bitmap and goes with it. GDI won't delete a bitmap still
// selected into a device context, so drawing code puts the old bitmap back before a picture dies.
Picture::~Picture() {
    if (m_bitmap != nullptr) {
        ::DeleteObject(m_bitmap);
    }
}

// The source is left null and of size zero, so its destructor doesn't delete the bitmap a second
// time.
Picture::Picture(Picture&& other) noexcept
    : m_bitmap(std::exchange(other.m_bitmap, nullptr)),
      m_bits(std::exchange(other.m_bits, nullptr)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    // Without this check a self-assignment would delete the bitmap it is about to keep.
    if (this != &other) {
        if (m_bitmap != nullptr) {
            ::DeleteObject(m_bitmap);
        }
        m_bitmap = std::exchange(other.m_bitmap, nullptr);
        m_bits = std::exchange(other.m_bits, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
    }
    return *this;
}

// GDI may still hold drawing calls in a batch, so they are flushed before memory is read directly.
// The mask drops the unused top byte, which GDI may leave at any value. The point must lie within
// the picture.
std::uint32_t Picture::Pixel(int x, int y) const {
    ::GdiFlush();
    return Row(y)[x] & 0xFFFFFF;
}

// Pixels come row by row from the top: the one at (x, y) is at index (y - top) * width + (x -
// left). One flush at the start covers the whole read.
std::vector<std::uint32_t> Picture::Block(int left, int top, int width, int height) const {
    ::GdiFlush();
    std::vector<std::uint32_t> block;
    block.reserve(static_cast<std::size_t>(width) * height);
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            block.push_back(Row(y)[x] & 0xFFFFFF);
        }
    }
    return block;
}

// ---------------------------------------------------------------- the view

CLarkstonefoldView::CLarkstonefoldView(HINSTANCE instance, CLarkstonefoldDoc& document,
                                       WindowSystem& system, SettingsStore& recentStore,
                                       SettingsStore& optionsStore)
    : m_instance(instance),
      m_document(document),
      m_controller(document, *this, system, recentStore, optionsStore),
      m_sound(std::make_unique<StoneSound>(ResourceBytes(instance, IDR_STONE_SOUND, L"WAVE"))) {
    // Bitmaps and fonts need only the module, so they are ready before Create makes the window.
    LoadPictures();
}

CLarkstonefoldView::~CLarkstonefoldView() {
    // Before the controls go: a turn's or a hint's result posted meanwhile is
    // dropped with the queue.
    m_controller.OnClose();
    {
        // Post adds to the queue under this same lock.
        std::lock_guard lock(m_postedMutex);
        m_posted.clear();
    }
    for (int i = 0; i < 2; ++i) {
        // A picture or font that failed to load is null and is passed over.
        for (HGDIOBJ object :
             {static_cast<HGDIOBJ>(m_boardArt[i]), static_cast<HGDIOBJ>(m_stoneArt[i]),
              static_cast<HGDIOBJ>(m_hintFont[i])}) {
            if (object != nullptr) {
                ::DeleteObject(object);
            }
        }
    }
    for (HFONT font : m_labelFonts) {
        ::DeleteObject(font);
    }
    // The window can outlive the view. With the pointer cleared, DialogProc finds null and leaves
    // later messages to the default handling.
    if (m_handle != nullptr) {
        ::SetWindowLongPtrW(m_handle, DWLP_USER, 0);
    }
}

// Index 0 holds the art at its own size and index 1 the art at double size, so drawing code picks
// with the art scale minus one.
void CLarkstonefoldView::LoadPictures() {
    const auto load = [this](int id) {
        return static_cast<HBITMAP>(::LoadImageW(m_instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0,
                                                 0, LR_CREATEDIBSECTION));
    };
    m_boardArt[0] = load(IDB_BOARD);
    m_stoneArt[0] = load(IDB_STONES);
    m_boardArt[1] = load(IDB_BOARD_2X);
    m_stoneArt[1] = load(IDB_STONES_2X);
    // The negative height asks for a character height in pixels, without the internal leading. The
    // second font is twice the first, to match the doubled pictures.
    for (int i = 0; i < 2; ++i) {
        m_hintFont[i] =
            ::CreateFontW(-kHintFontPixels * (i + 1), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, Wide(kDialogFontFace).c_str());
    }
}

// Makes the form hidden from the caller's point of view until it is filled and laid out, so it
// first appears with its controls in place. Returns false, with nothing else done, if the dialog
// can't be created.
bool CLarkstonefoldView::Create(HWND frame, double scale) {
    m_handle = ::CreateDialogParamW(m_instance, MAKEINTRESOURCEW(IDD_BOARD_FORM), frame, DialogProc,
                                    reinterpret_cast<LPARAM>(this));
    if (m_handle == nullptr) {
        return false;
    }
    // The form's initialisation data: the combo box's two items, in this
    // order; its list sorts them.
    HWND combo = Control(IDC_FIRST_PLAYER);
    for (const char* item : kFirstPlayerItems) {
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    HWND list = Control(IDC_MOVE_LIST);
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LayOut(scale);
    ::ShowWindow(m_handle, SW_SHOW);
    return true;
}

int CLarkstonefoldView::BoardPixels() const {
    return Scaled(board_geometry::kPictureSize, m_scale);
}

// Can be called again whenever the scale changes. The scale is stored first because the label
// fitting and the board size read it.
void CLarkstonefoldView::LayOut(double scale) {
    m_scale = scale;
    ::MoveWindow(m_handle, 0, 0, Scaled(kFormWidth, scale), Scaled(kFormHeight, scale), FALSE);
    // The controls in the template's order, placed by the fixed factors.
    HWND child = ::GetWindow(m_handle, GW_CHILD);
    for (const FormControl& control : kFormControls) {
        // If the table names more controls than the form has, the walk ends here.
        if (child == nullptr) {
            break;
        }
        PixelRect place = control.Pixels();
        // The index -1 in the message below means the closed field, not the list's items. The 6 is
        // taken off after scaling, so it stays 6 device pixels: a closed height of 20 at 1.5 gives
        // 30 - 6 = 24.
        if (control.kind == FormControlKind::ComboBox) {
            // The height given is the height with the list dropped down.
            ::MoveWindow(child, Scaled(place.x, scale), Scaled(place.y, scale),
                         Scaled(place.width, scale), Scaled(place.height, scale), FALSE);
            ::SendMessageW(child, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                           Scaled(kComboClosedHeight, scale) - 6);
        } else {
            ::MoveWindow(child, Scaled(place.x, scale), Scaled(place.y, scale),
                         Scaled(place.width, scale), Scaled(place.height, scale), FALSE);
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    // Labels are fitted after the moves, because their new client widths are what the text is
    // measured against.
    FitLabels(reinterpret_cast<HFONT>(::SendMessageW(m_handle, WM_GETFONT, 0, 0)));
    ComposeBoard();
    ::InvalidateRect(m_handle, nullptr, TRUE);
}

// Gives each static label the form's font if its text fits, or else the largest smaller size that
// does, down to a floor. Every measurement starts from the form's font, so a label can grow back
// when a later layout gives it more room.
void CLarkstonefoldView::FitLabels(HFONT formFont) {
    // New fonts are gathered apart from m_labelFonts, since the labels go on using the old ones
    // until they have been sent their replacements.
    std::vector<HFONT> fitted;
    HDC dc = ::GetDC(m_handle);
    for (HWND child = ::GetWindow(m_handle, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        ::GetClassNameW(child, className, 16);
        if (std::wstring_view(className) != L"Static") {
            continue;
        }
        // The buffer has one extra place for the terminator, which the resize then takes off.
        const int length = ::GetWindowTextLengthW(child);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        ::GetWindowTextW(child, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        RECT room{};
        ::GetClientRect(child, &room);
        const auto width = [&](HFONT font) {
            // The previous font goes back into the context after each measurement, since a font
            // still selected there could not be deleted.
            HGDIOBJ before = ::SelectObject(dc, font);
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
            ::SelectObject(dc, before);
            return extent.cx;
        };
        HFONT font = formFont;
        // A label that fits keeps the form's font, which isn't put in the list of fonts to delete.
        if (width(formFont) > room.right) {
            LOGFONTW description{};
            ::GetObjectW(formFont, sizeof(description), &description);
            HGDIOBJ before = ::SelectObject(dc, formFont);
            TEXTMETRICW metrics{};
            ::GetTextMetricsW(dc, &metrics);
            ::SelectObject(dc, before);
            // The character height, as a point size gives it.
            int pixels = metrics.tmHeight - metrics.tmInternalLeading;
            const int smallest = Scaled(kSmallestLabelPixels, m_scale);
            HFONT smaller = nullptr;
            // Goes down a pixel at a time. With a floor of 12 and a form font of 18 it tries 17,
            // 16 and so on, and stops at the first that fits or at 12, even if the text is still
            // too wide there.
            do {
                if (smaller != nullptr) {
                    ::DeleteObject(smaller);
                }
                description.lfHeight = -(--pixels);
                // A zero width lets GDI choose the width that goes with the new height, so letters
                // keep their proportions.
                description.lfWidth = 0;
                smaller = ::CreateFontIndirectW(&description);
            } while (pixels > smallest && width(smaller) > room.right);
            // Only the font that ended the loop is kept; the rejected ones were deleted on the
            // way.
            fitted.push_back(smaller);
            font = smaller;
        }
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    ::ReleaseDC(m_handle, dc);
    // The fonts of the last fitting are no longer any label's.
    for (HFONT font : m_labelFonts) {
        ::DeleteObject(font);
    }
    m_labelFonts = std::move(fitted);
}

// Carries the view's pointer from the creation parameter into the dialog's own storage, and from
// then on hands each message to that view.
INT_PTR CALLBACK CLarkstonefoldView::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // CreateDialogParamW hasn't returned yet at this point, so the handle is set here for
        // whatever runs during creation.
        reinterpret_cast<CLarkstonefoldView*>(lParam)->m_handle = dialog;
        // FALSE keeps the dialog manager from setting the focus itself.
        return FALSE;
    }
    auto* view = reinterpret_cast<CLarkstonefoldView*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    // Null before WM_INITDIALOG, as some messages arrive earlier, and again after the view's
    // destructor.
    if (view == nullptr) {
        return FALSE;
    }
    return view->HandleMessage(message, wParam, lParam);
}

// TRUE means the message was handled; FALSE leaves it to the dialog's default processing.
INT_PTR CLarkstonefoldView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(m_handle, &paint);
            Paint(dc);
            ::EndPaint(m_handle, &paint);
            return TRUE;
        }
        case WM_LBUTTONDOWN: {
            // The casts keep the sign, since coordinates can be negative. Below, floor rather than
            // truncation keeps such a point off the board: at a scale of 1.5, -1 becomes -0.67 and
            // then -1, not 0, while 100 becomes 66.
            const int x = static_cast<short>(LOWORD(lParam));
            const int y = static_cast<short>(HIWORD(lParam));
            // Clicks land in the board picture's own pixels.
            m_controller.OnLButtonDown(static_cast<int>(std::floor(x / m_scale)),
                                       static_cast<int>(std::floor(y / m_scale)));
            return TRUE;
        }
        case WM_CONTEXTMENU: {
            POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            HWND where = reinterpret_cast<HWND>(wParam);
            // Windows sends -1 for both coordinates when the menu was asked for by key, so a place
            // must be worked out.
            const bool byKeyboard = screen.x == -1 && screen.y == -1;
            if (byKeyboard) {
                screen = KeyboardMenuPoint(where);
            }
            POINT local = screen;
            ::ScreenToClient(m_handle, &local);
            // The picture fills the form's top left corner, so a right click on the form beside or
            // below it opens no menu.
            const bool onPicture = where == m_handle && local.x >= 0 && local.y >= 0 &&
                                   local.x < BoardPixels() && local.y < BoardPixels();
            if (byKeyboard || onPicture || where == Control(IDC_MOVE_LIST)) {
                ShowContextMenu(screen);
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == IDC_BACK && code == BN_CLICKED) {
                m_controller.OnBackClicked();
                return TRUE;
            }
            if (id == IDC_NEXT && code == BN_CLICKED) {
                m_controller.OnNextClicked();
                return TRUE;
            }
            // A zero lParam marks a menu or accelerator command, since controls send their window
            // handle there. The test relies on the context menu's numbers forming one unbroken
            // range.
            if (lParam == 0 && id >= ID_CONTEXT_TAKE_BACK && id <= ID_CONTEXT_REVIEW) {
                m_controller.OnCommand(id);
                return TRUE;
            }
            // Commands of the frame's, such as a dialog's Enter and Escape:
            // the form is not a dialog that closes.
            return id == IDOK || id == IDCANCEL;
        }
        // One such message is posted for each task, but the first to arrive may empty the queue,
        // and the rest then find nothing to do.
        case kRunPostedWork:
            RunPostedWork();
            return TRUE;
        case WM_TIMER:
            if (wParam == kFlipTimer) {
                m_controller.OnFlipTimer();
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Runs tasks in the order they were posted until the queue is empty, including any that are added
// while it works.
void CLarkstonefoldView::RunPostedWork() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_postedMutex);
            if (m_posted.empty()) {
                return;
            }
            // The task is moved out and the lock released before it runs, so a task may call Post
            // itself and a long one doesn't block other callers.
            task = std::move(m_posted.front());
            m_posted.pop_front();
        }
        task();
    }
}

// The task is queued before the message is posted, so the message can't arrive ahead of its work.
// Post returns without waiting; the task runs on the thread that owns the window.
void CLarkstonefoldView::Post(std::function<void()> task) {
    {
        std::lock_guard lock(m_postedMutex);
        m_posted.push_back(std::move(task));
    }
    ::PostMessageW(m_handle, kRunPostedWork, 0, 0);
}

// ---------------------------------------------------------------- drawing

void CLarkstonefoldView::ComposeBoard() {
    // Must be 1 or 2, as it both multiplies every coordinate and, less one, picks the bitmaps.
    const int art = ArtScale();
    const int size = board_geometry::kPictureSize * art;
    // Drawn into a local picture, which replaces m_composed only when it is complete.
    Picture picture(size, size);
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    HDC source = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // The bitmaps that were in the contexts are kept so they can be put back; otherwise the
    // contexts would still hold ours when they are deleted.
    HGDIOBJ targetBefore = ::SelectObject(target, picture.Bitmap());
    // A fresh copy of the board picture clears the last drawing's stones.
    HGDIOBJ sourceBefore = ::SelectObject(source, m_boardArt[art - 1]);
    ::BitBlt(target, 0, 0, size, size, source, 0, 0, SRCCOPY);
    ::SelectObject(source, m_stoneArt[art - 1]);
    const int stone = kStoneSize * art;
    const auto drawStone = [&](int x, int y, int frame) {
        ::BitBlt(target, board_geometry::StoneStart(x) * art, board_geometry::StoneStart(y) * art,
                 stone, stone, source, 0, stone * frame, SRCCOPY);
    };
    const FlipAnimation& flips = m_controller.Flips();
    ::SetStretchBltMode(target, COLORONCOLOR);
    const Board& board = m_controller.Game().m_board;
    // Squares count from 1 to 8 in both directions.
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            const int cell = board.m_cells[SquareIndex(x, y)];
            // A turning stone's shape takes precedence over the cell, which may already hold the
            // new colour. For a stone 30 wide squeezed to 10, drawing starts (30 - 10) / 2 = 10
            // pixels in, so it narrows evenly from both sides.
            if (const std::optional<StoneShape> shape = flips.ShapeAt({x, y})) {
                // The whole stone squeezed into its width about its middle;
                // the field of the board picture shows either side.
                const int frame = shape->color == White ? kWhiteFrame : kBlackFrame;
                ::StretchBlt(
                    target, (board_geometry::StoneStart(x) + (kStoneSize - shape->width) / 2) * art,
                    board_geometry::StoneStart(y) * art, shape->width * art, stone, source, 0,
                    stone * frame, stone, stone, SRCCOPY);
            } else if (cell == White) {
                drawStone(x, y, kWhiteFrame);
            } else if (cell == Black) {
                drawStone(x, y, kBlackFrame);
            }
        }
    }
    // The last placed stone is drawn a second time, over its plain image, with the marked frame of
    // its colour.
    if (board.m_moveNumber > 0) {
        // A board set up from a position has no placed stone to mark.
        const std::vector<FlipRecord> placed = board.PlacedStones();
        if (!placed.empty()) {
            const FlipRecord& last = placed.back();
            if (last.color == White) {
                drawStone(last.x, last.y, kMarkedWhiteFrame);
            } else if (last.color == Black) {
                drawStone(last.x, last.y, kMarkedBlackFrame);
            }
        }
    }
    ::SelectObject(source, sourceBefore);
    ::SelectObject(target, targetBefore);
    ::DeleteDC(source);
    ::DeleteDC(target);
    ::GdiFlush();
    // The flush before this matters because the pixels are later read from memory rather than
    // through GDI. The move also frees the previous composition.
    m_composed = std::move(picture);
}

// Blends into the picture it is given, which is a copy, so marks and hints vanish with the next
// copy once the controller stops reporting them. Legal moves come first, and hint labels are laid
// over them.
void CLarkstonefoldView::DrawOverlay(Picture& picture, int art) const {
    for (const Move move : m_controller.LegalMoveMarks()) {
        const LegalMark mark = LegalMarkOn(move);
        // The mark's centre is stored doubled so that it can fall between pixels. Adding 0.5 turns
        // a pixel index into a position where pixel 0 spans 0 to 1: a stored 41 at art scale 2
        // gives 2 * (20.5 + 0.5) = 42.
        const double cx = art * (mark.centreX2 / 2.0 + 0.5);
        const double cy = art * (mark.centreY2 / 2.0 + 0.5);
        const double radius = kLegalMarkRadius * art;
        // The extra pixel on each side takes in those the circle only partly covers. Nothing is
        // clipped here, so a mark must lie within the picture.
        for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1;
             ++y) {
            for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1;
                 ++x) {
                const double share = Coverage(x, y, [&](double px, double py) {
                    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
                });
                if (share > 0) {
                    Blend(picture.Row(y)[x], kLegalMarkColor, share);
                }
            }
        }
    }
    const std::vector<MoveValue>& hints = m_controller.Hints();
    if (hints.empty()) {
        return;
    }
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // The bitmap is selected for the text drawing, while boxes and frames are blended straight
    // into its memory.
    HGDIOBJ before = ::SelectObject(dc, picture.Bitmap());
    ::GdiFlush();
    for (const MoveValue& hint : hints) {
        const HintLabel label = HintLabelFor(hint);
        const double left = label.box.x * art;
        const double top = label.box.y * art;
        const double width = label.box.width * art;
        const double height = label.box.height * art;
        const double radius = kHintCornerRadius * art;
        // The frame lies astride the box's edge, so half its width goes outside and the loops
        // below reach that much further. A width of 2 at art scale 2 gives 2 pixels on either
        // side. Estimates have no frame.
        const double frame = label.exact ? kHintFrameWidth * art / 2.0 : 0.0;
        for (int y = static_cast<int>(top - frame) - 1;
             y <= static_cast<int>(top + height + frame) + 1; ++y) {
            for (int x = static_cast<int>(left - frame) - 1;
                 x <= static_cast<int>(left + width + frame) + 1; ++x) {
                const auto distance = [&](double px, double py) {
                    return RoundedRectDistance(px, py, left, top, width, height, radius);
                };
                // Distance zero is the rounded edge, so the fill takes what lies on it or inside.
                const double fill =
                    Coverage(x, y, [&](double px, double py) { return distance(px, py) <= 0; });
                if (fill > 0) {
                    Blend(picture.Row(y)[x], label.exact ? kExactHintFill : kEstimateHintFill,
                          fill);
                }
                if (label.exact) {
                    // The absolute distance catches both sides of the edge. The ring is blended
                    // after the fill and so covers its rim.
                    const double ring = Coverage(x, y, [&](double px, double py) {
                        return std::abs(distance(px, py)) <= frame;
                    });
                    if (ring > 0) {
                        Blend(picture.Row(y)[x], kHintFrameColor, ring);
                    }
                }
            }
        }
        HFONT font = m_hintFont[art - 1];
        // Estimates are set in italics to tell them from exact values. The italic font is made for
        // this label alone and deleted once the old font is back in the context.
        HFONT italic = nullptr;
        if (!label.exact) {
            LOGFONTW description{};
            ::GetObjectW(font, sizeof(description), &description);
            description.lfItalic = TRUE;
            italic = ::CreateFontIndirectW(&description);
        }
        HGDIOBJ fontBefore = ::SelectObject(dc, italic != nullptr ? italic : font);
        const OverlayColor& color = label.exact ? kExactHintText : kEstimateHintText;
        ::SetTextColor(dc, RGB(color.red, color.green, color.blue));
        ::SetBkMode(dc, TRANSPARENT);
        // The box edges are cut to whole pixels for GDI. Vertical centring works only for
        // single-line text, and the no-prefix flag keeps an ampersand from turning into an
        // underline.
        RECT box{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
                 static_cast<LONG>(top + height)};
        const std::wstring text = Wide(label.text);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, fontBefore);
        if (italic != nullptr) {
            ::DeleteObject(italic);
        }
    }
    ::GdiFlush();
    ::SelectObject(dc, before);
    ::DeleteDC(dc);
}

// Builds the picture exactly as the window shows it, at BoardPixels() on a side, without changing
// m_composed.
Picture CLarkstonefoldView::ShownPicture() const {
    const int art = ArtScale();
    const int composedSize = m_composed.Width();
    // The overlay goes onto a copy, so the composed board stays free of marks and can be used
    // again.
    Picture layered(composedSize, composedSize);
    ::GdiFlush();
    for (int y = 0; y < composedSize; ++y) {
        std::copy_n(m_composed.Row(y), composedSize, layered.Row(y));
    }
    DrawOverlay(layered, art);
    const int shownSize = BoardPixels();
    // When the composed size is already the shown size, no resampling is needed.
    if (shownSize == composedSize) {
        return layered;
    }
    // Between whole scales (150 %) the picture is reduced smoothly, not by
    // dropping pixels.
    Picture shown(shownSize, shownSize);
    // HALFTONE averages source pixels, and Windows asks for the brush origin to be set again after
    // that mode is chosen. With doubled art at 150 %, each four source pixels across become three.
    HDC screen = ::GetDC(nullptr);
    HDC from = ::CreateCompatibleDC(screen);
    HDC to = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ fromBefore = ::SelectObject(from, layered.Bitmap());
    HGDIOBJ toBefore = ::SelectObject(to, shown.Bitmap());
    ::SetStretchBltMode(to, HALFTONE);
    ::SetBrushOrgEx(to, 0, 0, nullptr);
    ::StretchBlt(to, 0, 0, shownSize, shownSize, from, 0, 0, composedSize, composedSize, SRCCOPY);
    ::SelectObject(from, fromBefore);
    ::SelectObject(to, toBefore);
    ::DeleteDC(from);
    ::DeleteDC(to);
    ::GdiFlush();
    return shown;
}

void CLarkstonefoldView::Paint(HDC dc) const {
    // Nothing has been composed yet, so the window is left as it is.
    if (m_composed.IsNull()) {
        return;
    }
    const Picture shown = ShownPicture();
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ before = ::SelectObject(memory, shown.Bitmap());
    // The only write to the window: one copy of the finished picture.
    ::BitBlt(dc, 0, 0, shown.Width(), shown.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, before);
    ::DeleteDC(memory);
}

// For changes of the position or a step of the turning stones: composes afresh, matches the timer
// to the animation and paints at once. RedrawBoardOverlay is the cheaper way when only marks or
// hints change.
void CLarkstonefoldView::DrawBoard() {
    ComposeBoard();
    // Before the window exists the composition is still made, but there is nothing to time or
    // paint.
    if (m_handle == nullptr) {
        return;
    }
    const FlipAnimation& flips = m_controller.Flips();
    // The timer runs only while stones turn. m_flipTimerRunning keeps it from being restarted at
    // every frame, which would put off the next tick; if SetTimer fails it stays false, and the
    // next drawing tries again.
    if (!flips.Running()) {
        if (m_flipTimerRunning) {
            ::KillTimer(m_handle, kFlipTimer);
            m_flipTimerRunning = false;
        }
    } else if (flips.Frame() == 0 || !m_flipTimerRunning) {
        // A new turning gets its frames' full time from now (setting the
        // timer again restarts it).
        m_flipTimerRunning = ::SetTimer(m_handle, kFlipTimer, kFlipFrameMilliseconds, nullptr) != 0;
    }
    // Shown at once, without waiting for a paint.
    HDC dc = ::GetDC(m_handle);
    Paint(dc);
    ::ReleaseDC(m_handle, dc);
    // The board has just been painted, so a pending paint of it is cancelled. Only this square is
    // validated; the rest of the form keeps whatever repainting it is due.
    RECT board{0, 0, BoardPixels(), BoardPixels()};
    ::ValidateRect(m_handle, &board);
}

// Composes nothing: the next WM_PAINT lays the current overlay over the stored board. The
// background isn't erased, which would flicker, as the picture covers the whole square.
void CLarkstonefoldView::RedrawBoardOverlay() {
    RECT board{0, 0, BoardPixels(), BoardPixels()};
    ::InvalidateRect(m_handle, &board, FALSE);
}

// ---------------------------------------------------------------- controls

std::wstring CLarkstonefoldView::ControlText(int id) const {
    HWND control = Control(id);
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(control, text.data(), length + 1);
    // Takes off the place that was added for the terminator.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void CLarkstonefoldView::ShowCounts() {
    // Disc counts are indexed by colour plus one, so a colour value of -1 would fall on index 0.
    const Board& board = m_controller.Game().m_board;
    SetCountTexts(CountText(board.m_moveNumber), CountText(board.m_discCounts[Black + 1]),
                  CountText(board.m_discCounts[White + 1]));
}

void CLarkstonefoldView::SetCountTexts(const std::string& moves, const std::string& black,
                                       const std::string& white) {
    ::SetWindowTextW(Control(IDC_MOVE_COUNT), Wide(moves).c_str());
    ::SetWindowTextW(Control(IDC_BLACK_COUNT), Wide(black).c_str());
    ::SetWindowTextW(Control(IDC_WHITE_COUNT), Wide(white).c_str());
}

// The width is given unscaled and scaled here once. LayOut doesn't resize the columns, so it must
// have set the scale before this call.
void CLarkstonefoldView::SetUpMoveListColumns(const std::vector<std::string>& titles, int width) {
    HWND list = Control(IDC_MOVE_LIST);
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        // A copy that can be written to, because the column structure takes a non-const pointer.
        std::wstring title = Wide(titles[static_cast<std::size_t>(i)]);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = Scaled(width, m_scale);
        column.pszText = title.data();
        column.iSubItem = i;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&column));
    }
}

// Adds the row at the end and scrolls it into view.
void CLarkstonefoldView::AddMoveRow(int moveIndex, int color, Move square) {
    HWND list = Control(IDC_MOVE_LIST);
    const std::array<std::string, 4> cells = MoveRowTexts(moveIndex, color, square);
    std::wstring texts[4];
    for (std::size_t column = 0; column < cells.size(); ++column) {
        texts[column] = Wide(cells[column]);
    }
    const int row = MoveRowCount();
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(texts[0].c_str());
    // The first column's text creates the row. The other three go to the index the list returns,
    // which is where it really put the row.
    const int inserted =
        static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int column = 1; column < 4; ++column) {
        LVITEMW sub{};
        sub.iSubItem = column;
        sub.pszText = const_cast<wchar_t*>(texts[column].c_str());
        ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(inserted),
                       reinterpret_cast<LPARAM>(&sub));
    }
    ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(inserted), FALSE);
}

void CLarkstonefoldView::DeleteAllMoveRows() {
    ::SendMessageW(Control(IDC_MOVE_LIST), LVM_DELETEALLITEMS, 0, 0);
}

void CLarkstonefoldView::DeleteMoveRowsFrom(int row) {
    // A negative row is ignored; without this check the loop would delete every row.
    if (row < 0) {
        return;
    }
    HWND list = Control(IDC_MOVE_LIST);
    // Goes from the end so that the rows still to be deleted keep their numbers: with 10 rows and
    // a start of 7 it deletes 9, 8 and 7. A start at or past the end deletes nothing.
    for (int last = MoveRowCount() - 1; last >= row; --last) {
        ::SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(last), 0);
    }
}

int CLarkstonefoldView::MoveRowCount() const {
    // The controls don't exist before Create, so the list counts as empty.
    if (m_handle == nullptr) {
        return 0;
    }
    return static_cast<int>(::SendMessageW(Control(IDC_MOVE_LIST), LVM_GETITEMCOUNT, 0, 0));
}

// Leaves this row as the only one selected, gives the list the keyboard focus and scrolls to the
// row. A row outside the list changes nothing, not even the focus.
void CLarkstonefoldView::SelectMoveRow(int row) {
    if (row < 0 || row >= MoveRowCount()) {
        return;
    }
    HWND list = Control(IDC_MOVE_LIST);
    // The state stays zero while the mask names both flags, which clears them; the index -1
    // applies that to all rows at once.
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(&clear));
    // Besides the state, the selection mark is moved to this row, so that extending the selection
    // with Shift starts from here.
    LVITEMW select{};
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&select));
    ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, row);
    ::SetFocus(list);
    ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void CLarkstonefoldView::ScrollMoveListToTop() {
    if (MoveRowCount() > 0) {
        ::SendMessageW(Control(IDC_MOVE_LIST), LVM_ENSUREVISIBLE, 0, FALSE);
    }
}

void CLarkstonefoldView::EnableReplayButtons(bool enabled) {
    ::EnableWindow(Control(IDC_BACK), enabled);
    ::EnableWindow(Control(IDC_NEXT), enabled);
}

std::string CLarkstonefoldView::FirstPlayerText() const {
    return Utf8(ControlText(IDC_FIRST_PLAYER));
}

void CLarkstonefoldView::SetFirstPlayerText(const std::string& text) {
    ::SetWindowTextW(Control(IDC_FIRST_PLAYER), Wide(text).c_str());
}

void CLarkstonefoldView::EnableGameSetUp(bool enabled) {
    HWND frame = ::GetParent(m_handle);
    // Position 0 is the first entry of the frame's menu bar, so this depends on the order of that
    // menu. The bar doesn't redraw itself after such a change, hence the DrawMenuBar call.
    if (HMENU menu = ::GetMenu(frame)) {
        ::EnableMenuItem(menu, 0, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
        ::DrawMenuBar(frame);
    }
    ::EnableWindow(Control(IDC_FIRST_PLAYER), enabled);
}

void CLarkstonefoldView::PlayStoneSound() {
    m_sound->Play();
}

MessageAnswer CLarkstonefoldView::Message(const std::string& text, MessageIcon icon,
                                          MessageButtons buttons) {
    return ShowMessage(text, icon, buttons);
}

// ---------------------------------------------------------------- context menu

HMENU CLarkstonefoldView::CreateContextMenu() {
    // A lambda can't name itself, so it is passed in as its own first argument to build submenus
    // at any depth.
    const auto build = [](const auto& self, const std::vector<ContextMenuEntry>& entries) -> HMENU {
        HMENU menu = ::CreatePopupMenu();
        for (const ContextMenuEntry& entry : entries) {
            if (entry.IsSeparator()) {
                ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            const std::wstring text = Wide(entry.text);
            // A submenu's handle passes to the menu it is attached to, so destroying the outer
            // menu destroys it as well. The enabled and checked flags of such an entry aren't
            // looked at.
            if (!entry.submenu.empty()) {
                ::AppendMenuW(menu, MF_POPUP | MF_STRING,
                              reinterpret_cast<UINT_PTR>(self(self, entry.submenu)), text.c_str());
                continue;
            }
            UINT flags = MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED);
            if (entry.checked) {
                flags |= MF_CHECKED;
            }
            ::AppendMenuW(menu, flags, static_cast<UINT_PTR>(entry.id), text.c_str());
        }
        return menu;
    };
    HMENU menu = build(build, m_controller.ContextMenu());
    // The strengths are one choice among six: a round mark on the one chosen.
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_SUBMENU;
    // The strengths are found by place, as the fifth entry with separators counted, so the
    // controller's menu must keep them there. If that entry has no submenu, no mark is set.
    if (::GetMenuItemInfoW(menu, 4, TRUE, &info) && info.hSubMenu != nullptr) {
        // Levels count from 1 and their command numbers must be consecutive: level 3 marks
        // ID_CONTEXT_LEVEL1 + 2.
        const int level = m_controller.Options().level;
        ::CheckMenuRadioItem(info.hSubMenu, ID_CONTEXT_LEVEL1, ID_CONTEXT_LEVEL1 + 5,
                             ID_CONTEXT_LEVEL1 + level - 1, MF_BYCOMMAND);
    }
    return menu;
}

// Picks a screen point for a menu opened by key: beside the selected row if the list has the
// focus, or else a fixed point on the board.
POINT CLarkstonefoldView::KeyboardMenuPoint(HWND where) {
    HWND list = Control(IDC_MOVE_LIST);
    if (where == list) {
        RECT rows{};
        ::GetClientRect(list, &rows);
        RECT header{};
        ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
        // The list's client area includes its header, so the rows begin below it. Top and bottom
        // are both in screen coordinates, and their difference is the header's height.
        rows.top = header.bottom - header.top;
        int row = static_cast<int>(
            ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        // With no row selected, the focused one serves; with neither, the menu opens at the top
        // left of the rows.
        if (row < 0) {
            row = static_cast<int>(
                ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        }
        POINT at{rows.left, rows.top};
        if (row >= 0) {
            ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
            RECT bounds{};
            // The message reads from this field which rectangle is wanted, then overwrites it with
            // the result.
            bounds.left = LVIR_BOUNDS;
            ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(&bounds));
            // Within the rows shown, as the row is now.
            bounds.top = std::max(bounds.top, rows.top);
            // A row cut off at the bottom counts only by its visible part, so the menu point stays
            // inside the list.
            bounds.bottom = std::min(bounds.bottom, rows.bottom);
            const PixelPoint beside = KeyboardMenuPointBesideRow(
                {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top});
            // Columns can be wider than the list, so the point is held to the last pixel within
            // it.
            at = {std::min<LONG>(beside.x, rows.right - 1), beside.y};
        }
        ::ClientToScreen(list, &at);
        return at;
    }
    POINT middle{Scaled(kKeyboardMenuPointOnBoard.x, m_scale),
                 Scaled(kKeyboardMenuPointOnBoard.y, m_scale)};
    ::ClientToScreen(m_handle, &middle);
    return middle;
}

void CLarkstonefoldView::ShowContextMenu(POINT screen) {
    // The controller hears of the menu before its entries are read, so they reflect whatever state
    // that call leaves.
    m_controller.OnContextMenu();
    // The menu is built anew each time and destroyed afterwards. A choice isn't returned here; it
    // comes to the form as WM_COMMAND with a zero lParam.
    HMENU menu = CreateContextMenu();
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                     m_handle, nullptr);
    ::DestroyMenu(menu);
}
