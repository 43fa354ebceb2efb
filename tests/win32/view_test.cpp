// The form view: its controls as the form describes them, the move list and
// count boxes, the board picture it composes and what it shows over it, and
// the pictures drawn at twice the size for screens of twice the density.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <iterator>
#include <thread>

#include "flow/shared_state.h"
#include "ui/command_ids.h"
#include "ui/form_layout.h"
#include "win32/windows_text.h"
#include "win32_test_support.h"

namespace {

constexpr std::uint32_t kMarkYellow = 0xC0C000;
constexpr std::uint32_t kField = 0x006B42;

int CountPixels(const Picture& picture, std::uint32_t color) {
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            count += picture.Pixel(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

std::vector<std::uint32_t> Block(const Picture& picture, int left, int top, int scale = 1) {
    return picture.Block(left * scale, top * scale, 46 * scale, 46 * scale);
}

class ViewTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(Start());
    }
    Board& TheBoard() { return Controller().Game().m_board; }
};

RECT ChildRect(HWND parent, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(ViewTest, ControlsStartAsTheFormDescribesThem) {
    // Every control where the layout puts it, in the template's order.
    HWND child = ::GetWindow(View().Handle(), GW_CHILD);
    for (const FormControl& control : kFormControls) {
        ASSERT_NE(child, nullptr);
        if (control.id != 0) {
            EXPECT_EQ(::GetDlgCtrlID(child), control.id);
        } else {
            EXPECT_EQ(Utf8([&] {
                          wchar_t text[32] = {};
                          ::GetWindowTextW(child, text, 32);
                          return std::wstring(text);
                      }()),
                      control.text);
        }
        const RECT rect = ChildRect(View().Handle(), child);
        const PixelRect place = control.Pixels();
        EXPECT_EQ(rect.left, place.x) << control.id << control.text;
        EXPECT_EQ(rect.top, place.y) << control.id << control.text;
        EXPECT_EQ(rect.right - rect.left, place.width) << control.id << control.text;
        EXPECT_GE(rect.left, 432);
        EXPECT_LE(rect.right, 604);
        if (control.kind != FormControlKind::ComboBox) {
            EXPECT_EQ(rect.bottom - rect.top, place.height) << control.id << control.text;
            EXPECT_LE(rect.bottom, 432);
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }

    HWND combo = View().Control(IDC_FIRST_PLAYER);
    ASSERT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    wchar_t item[16] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"COMPUTER");
    ::SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"PLAYER");
    EXPECT_EQ(View().FirstPlayerText(), "PLAYER");
    EXPECT_TRUE(::IsWindowEnabled(combo));

    EXPECT_EQ(Counts(), (std::vector<std::string>{"0 ", "2 ", "2 "}));
    for (const int id : {IDC_MOVE_COUNT, IDC_BLACK_COUNT, IDC_WHITE_COUNT}) {
        const LONG_PTR style = ::GetWindowLongPtrW(View().Control(id), GWL_STYLE);
        EXPECT_TRUE(style & ES_READONLY) << id;
        EXPECT_TRUE(style & ES_RIGHT) << id;
        EXPECT_FALSE(style & WS_TABSTOP) << id;
    }

    HWND list = View().Control(IDC_MOVE_LIST);
    const LONG_PTR listStyle = ::GetWindowLongPtrW(list, GWL_STYLE);
    EXPECT_EQ(listStyle & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(listStyle & LVS_SINGLESEL);
    EXPECT_FALSE(listStyle & LVS_SHOWSELALWAYS);
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 4);
    const wchar_t* titles[] = {L"手", L"色", L"横", L"縦"};
    for (int column = 0; column < 4; ++column) {
        wchar_t title[16] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH;
        info.pszText = title;
        info.cchTextMax = 16;
        ::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::wstring(title), titles[column]);
        EXPECT_EQ(info.cx, 30);
    }
    EXPECT_EQ(View().ControlText(IDC_BACK), L"BACK");
    EXPECT_EQ(View().ControlText(IDC_NEXT), L"NEXT");
    EXPECT_FALSE(::IsWindowEnabled(View().Control(IDC_BACK)));
    EXPECT_FALSE(::IsWindowEnabled(View().Control(IDC_NEXT)));
    EXPECT_EQ(g_modeText.Get(), " ");
}

// Each label keeps the width the layout gives it and its text fits in it,
// with the form's face and with one whose characters are all full-width
// (where "先手・黒" would run under the first-player box).
TEST_F(ViewTest, LabelsTextsFitTheirWidthsInAnyFace) {
    const auto textsFit = [this] {
        for (HWND child = ::GetWindow(View().Handle(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[16] = {};
            ::GetClassNameW(child, className, 16);
            if (std::wstring(className) != L"Static") {
                continue;
            }
            wchar_t text[32] = {};
            const int length = ::GetWindowTextW(child, text, 32);
            RECT rect{};
            ::GetClientRect(child, &rect);
            HDC dc = ::GetDC(child);
            HGDIOBJ before = ::SelectObject(
                dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(child, WM_GETFONT, 0, 0)));
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text, length, &extent);
            ::SelectObject(dc, before);
            ::ReleaseDC(child, dc);
            EXPECT_LE(extent.cx, rect.right) << Utf8(text);
        }
    };
    {
        SCOPED_TRACE("the form's face");
        textsFit();
    }
    HFONT fullWidth = ::CreateFontW(-kDialogFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, FIXED_PITCH, L"IPAGothic");
    View().FitLabels(fullWidth);
    {
        SCOPED_TRACE("a face of full-width characters");
        textsFit();
    }
    View().LayOut(1.0);
    ::DeleteObject(fullWidth);
}

TEST_F(ViewTest, TabOrderFollowsTheTemplate) {
    const int order[] = {IDC_MOVE_LIST, IDC_BACK, IDC_NEXT, IDC_FIRST_PLAYER, IDC_MOVE_LIST};
    View().EnableReplayButtons(true);
    for (int i = 0; i + 1 < 5; ++i) {
        HWND next = ::GetNextDlgTabItem(View().Handle(), View().Control(order[i]), FALSE);
        EXPECT_EQ(::GetDlgCtrlID(next), order[i + 1]) << i;
    }
}

TEST_F(ViewTest, WorkPostedFromAWorkerRunsOnTheUserInterfaceThread) {
    const DWORD interfaceThread = ::GetCurrentThreadId();
    std::atomic<bool> ran = false;
    DWORD ranOn = 0;
    std::thread worker([&] {
        View().Post([&] {
            ranOn = ::GetCurrentThreadId();
            View().AddMoveRow(0, 1, Move{4, 3});
            ran = true;
        });
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return ran.load(); }));
    EXPECT_EQ(ranOn, interfaceThread);
    EXPECT_EQ(ListRows(), 1);
}

TEST_F(ViewTest, MoveRowsAndCountBoxes) {
    struct Row {
        int index, color, x, y;
        const char* texts[4];
    };
    const Row rows[] = {
        {0, 1, 4, 3, {"1", "黒", "D", "3"}},
        {3, -1, 6, 5, {"4", "白", "F", "5"}},
        {59, 1, 8, 8, {"60", "黒", "H", "8"}},
        // Anything but black reads as white.
        {10, 0, 1, 1, {"11", "白", "A", "1"}},
        // What only a damaged record holds: the largest index, a column off
        // the board.
        {2147483647, 1, 9, -3, {"2147483648", "黒", "?", "-3"}},
    };
    for (const Row& row : rows) {
        View().AddMoveRow(row.index, row.color, Move{row.x, row.y});
    }
    ASSERT_EQ(ListRows(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(ListText(i, column), rows[i].texts[column]) << i << "," << column;
        }
    }
    View().SelectMoveRow(2);
    EXPECT_EQ(SelectedRow(), 2);
    View().DeleteMoveRowsFrom(1);
    EXPECT_EQ(ListRows(), 1);

    std::string error;
    ASSERT_TRUE(TheBoard().SetUpFromText(
        std::string(8, 'X') + std::string(8, 'O') + std::string(48, '-') + " X", error))
        << error;
    View().ShowCounts();
    EXPECT_EQ(Counts(), (std::vector<std::string>{"12 ", "8 ", "8 "}));
}

TEST_F(ViewTest, StartingStonesAreDrawnWithoutMarkOnePixelPerPixel) {
    View().DrawBoard();
    const Picture& picture = View().ComposedPicture();
    ASSERT_EQ(picture.Width(), 432);
    ASSERT_EQ(picture.Height(), 432);
    EXPECT_EQ(Block(picture, 169, 169), StoneFrame(IDB_STONES, 1));
    EXPECT_EQ(Block(picture, 217, 217), StoneFrame(IDB_STONES, 1));
    EXPECT_EQ(Block(picture, 217, 169), StoneFrame(IDB_STONES, 2));
    EXPECT_EQ(Block(picture, 169, 217), StoneFrame(IDB_STONES, 2));
    EXPECT_EQ(CountPixels(picture, kMarkYellow), 0);
    EXPECT_EQ(picture.Pixel(124, 34), kField);
    EXPECT_EQ(picture.Pixel(407, 384), 0x404040u);
}

TEST_F(ViewTest, MarkFollowsTheStonePlacedLast) {
    ASSERT_TRUE(TheBoard().PlayMove(Move{6, 5}));  // black F5 flips E5
    View().DrawBoard();
    EXPECT_EQ(Block(View().ComposedPicture(), 265, 217), StoneFrame(IDB_STONES, 4));
    EXPECT_EQ(Block(View().ComposedPicture(), 217, 217), StoneFrame(IDB_STONES, 2));
    EXPECT_EQ(CountPixels(View().ComposedPicture(), kMarkYellow), 21);

    ASSERT_TRUE(TheBoard().PlayMove(Move{6, 6}));  // white F6
    View().DrawBoard();
    EXPECT_EQ(Block(View().ComposedPicture(), 265, 265), StoneFrame(IDB_STONES, 3));
    EXPECT_EQ(Block(View().ComposedPicture(), 265, 217), StoneFrame(IDB_STONES, 2));
    EXPECT_EQ(CountPixels(View().ComposedPicture(), kMarkYellow), 21);

    ASSERT_TRUE(TheBoard().TakeBack());
    ASSERT_TRUE(TheBoard().TakeBack());
    View().DrawBoard();
    EXPECT_EQ(CountPixels(View().ComposedPicture(), kMarkYellow), 0);
    EXPECT_EQ(Block(View().ComposedPicture(), 265, 265), ResourceBlock(IDB_BOARD, 265, 265, 46))
        << "the board picture shows again";

    // A stone in column H and row 8 ends on the last pixel of the field.
    std::string error;
    const std::string empty(8, '-');
    ASSERT_TRUE(TheBoard().SetUpFromText(
        empty + empty + empty + "---OX---" + "---XO---" + empty + empty + "------OX" + " X",
        error));
    View().DrawBoard();
    EXPECT_EQ(Block(View().ComposedPicture(), 361, 361), StoneFrame(IDB_STONES, 2));
    EXPECT_EQ(Block(View().ComposedPicture(), 313, 361), StoneFrame(IDB_STONES, 1));
}

TEST_F(ViewTest, LegalMarksAndHintsShowOverThePictureNotInIt) {
    NewGame("PLAYER");
    const int d3x = 24 + 3 * 48 + 23;
    const int d3y = 24 + 2 * 48 + 23;
    const std::uint32_t before = View().ShownPicture().Pixel(d3x, d3y);
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_LEGAL_MOVES, 0);
    EXPECT_NE(View().ShownPicture().Pixel(d3x, d3y), before) << "d3 is marked";
    EXPECT_EQ(View().ShownPicture().Pixel(24 + 23, 24 + 23), kField) << "a1 is not";
    EXPECT_EQ(View().ComposedPicture().Pixel(d3x, d3y), before);
    // Kept across a restart.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().Options().showLegalMoves);
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_LEGAL_MOVES, 0);
    NewGame("PLAYER");

    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_HINT, 0);
    ASSERT_TRUE(PumpUntil([this] { return !Controller().Play().HintRunning(); }));
    ASSERT_EQ(Controller().Hints().size(), 4u);
    const Picture shown = View().ShownPicture();
    for (const MoveValue& hint : Controller().Hints()) {
        const int x = 24 + 48 * (hint.move.x - 1);
        const int y = 24 + 48 * (hint.move.y - 1);
        EXPECT_NE(Block(shown, x + 1, y + 1), Block(View().ComposedPicture(), x + 1, y + 1))
            << "no value on " << hint.move.x << "," << hint.move.y;
    }
    EXPECT_EQ(View().ComposedPicture().Pixel(d3x, d3y), before);
    Click({4, 3});
    EXPECT_TRUE(Controller().Hints().empty());
    ASSERT_TRUE(WaitForTurnEnd());
}

TEST_F(ViewTest, TurningStonesRunOnTheViewsTimerOnlyWhenChosen) {
    const auto next = [this] { ::SendMessageW(View().Control(IDC_NEXT), BM_CLICK, 0, 0); };
    const auto back = [this] { ::SendMessageW(View().Control(IDC_BACK), BM_CLICK, 0, 0); };
    const auto whole = [this] { return View().ComposedPicture().Block(0, 0, 432, 432); };
    Frame().SetClipboardText("d3c3");
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_PASTE_RECORD, 0);
    ASSERT_TRUE(Controller().Game().m_recordMode);
    // As a new player has it: D4 turns at once with the sound, and no timer
    // runs.
    const int sounds = View().Sound().PlaysStarted();
    next();
    EXPECT_FALSE(View().FlipTimerRunning());
    EXPECT_EQ(Block(View().ComposedPicture(), 169, 169), StoneFrame(IDB_STONES, 2));
    EXPECT_EQ(View().Sound().PlaysStarted(), sounds + 1);
    const std::vector<std::uint32_t> plain = whole();
    back();

    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_ANIMATION, 0);
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_SOUND, 0);
    HMENU menu = View().CreateContextMenu();
    ASSERT_EQ(::GetMenuItemCount(menu), 12);
    EXPECT_TRUE(::GetMenuState(menu, ID_CONTEXT_ANIMATION, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(menu, ID_CONTEXT_SOUND, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(menu);
    const int soundsBefore = View().Sound().PlaysStarted();
    next();
    EXPECT_EQ(View().Sound().PlaysStarted(), soundsBefore) << "sound off";
    ASSERT_TRUE(View().FlipTimerRunning());
    // The first frame: D4 still white, squeezed, with the field at its sides
    // where the black stone will reach.
    const Picture& first = View().ComposedPicture();
    EXPECT_GT(first.Pixel(192, 192) & 0xFF, 150u) << "white";
    EXPECT_EQ(first.Pixel(173, 192), kField);
    EXPECT_NE(Block(first, 169, 169), StoneFrame(IDB_STONES, 1));
    // The frames run on by themselves and end as the board lies.
    ASSERT_TRUE(PumpUntil([this] { return !View().FlipTimerRunning(); }, 10));
    EXPECT_EQ(whole(), plain);

    // Anything the player does ends a turning at once.
    back();
    next();
    ASSERT_TRUE(View().FlipTimerRunning());
    back();
    EXPECT_FALSE(View().FlipTimerRunning());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().Options().animateFlips);
    EXPECT_FALSE(Controller().Options().soundOn);
}

TEST_F(ViewTest, OnAScreenOfTwiceTheDensityEverythingIsTwiceAsLargeAndAsSharp) {
    ASSERT_TRUE(TheBoard().PlayMove(Move{6, 5}));
    Frame().ApplyDpi(192);
    View().DrawBoard();
    const Picture& picture = View().ComposedPicture();
    ASSERT_EQ(picture.Width(), 864);
    EXPECT_EQ(Block(picture, 169, 169, 2), StoneFrame(IDB_STONES_2X, 1, 2));
    EXPECT_EQ(Block(picture, 265, 217, 2), StoneFrame(IDB_STONES_2X, 4, 2));
    EXPECT_EQ(CountPixels(picture, kMarkYellow), 78);
    EXPECT_EQ(View().ShownPicture().Width(), 864);
    const RECT next = ChildRect(View().Handle(), View().Control(IDC_NEXT));
    EXPECT_EQ(next.left, 1044);
    EXPECT_EQ(next.top, 798);
    RECT view{};
    ::GetClientRect(View().Handle(), &view);
    EXPECT_EQ(view.right, 1208);
    // A click lands on the square it lands on at scale 1.
    NewGame("PLAYER");
    Click({4, 3});
    EXPECT_EQ(ListRows(), 1);
    ASSERT_TRUE(WaitForTurnEnd());

    // Between whole scales the picture is reduced from the large one.
    Frame().ApplyDpi(144);
    EXPECT_EQ(View().ComposedPicture().Width(), 864);
    EXPECT_EQ(View().ShownPicture().Width(), 648);
}

}  // namespace
