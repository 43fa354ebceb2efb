// The review window (対局の検討) from inside: given reviewed stones, it paints
// the graph (the value line, solid where exact and dotted where estimated,
// the shown position marked), the progress with its 中止 button, the losses
// and the worst moves; clicks on the graph and on the list go to positions.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "flow/shared_state.h"
#include "ui/command_ids.h"
#include "ui/review_graph.h"
#include "win32/review_window.h"
#include "win32/windows_text.h"
#include "win32_test_support.h"

namespace {

// A review held by hand: what the window reads and what it was asked to do.
class HandMadeReview : public ReviewSource {
  public:
    const std::vector<ReviewedStone>& Stones() const override { return m_stones; }
    int Total() const override { return m_total; }
    bool Running() const override { return m_running; }
    int ShownPosition() const override { return m_shown; }
    void Cancel() override { ++m_cancels; }
    void Dismiss() override { ++m_dismissals; }
    void GoToPosition(int stones) override { m_wentTo.push_back(stones); }

    std::vector<ReviewedStone> m_stones;
    int m_total = 0;
    bool m_running = false;
    int m_shown = -1;
    int m_cancels = 0;
    int m_dismissals = 0;
    std::vector<int> m_wentTo;
};

// Twenty stones, Black first: the first ten estimated with Black 4 ahead,
// the last ten solved with Black 8 behind. Black lost 6 at stone 3, 2 at 7,
// 10 at 13 and 1 at 15; White lost 3 at stone 4.
std::vector<ReviewedStone> TwentyStones() {
    std::vector<ReviewedStone> stones;
    for (int number = 1; number <= 20; ++number) {
        ReviewedStone stone;
        stone.number = number;
        stone.colour = number % 2 == 1 ? Black : White;
        stone.played = Move{1 + number % 8, 1 + number / 8};
        stone.best = Move{8 - number % 8, 8 - number / 8};
        stone.exact = number > 10;
        const int forBlack = number <= 10 ? 4 : -8;
        stone.playedValue = stone.colour == Black ? forBlack : -forBlack;
        int loss = 0;
        switch (number) {
            case 3:
                loss = 6;
                break;
            case 4:
                loss = 3;
                break;
            case 7:
                loss = 2;
                break;
            case 13:
                loss = 10;
                break;
            case 15:
                loss = 1;
                break;
            default:
                break;
        }
        stone.bestValue = stone.playedValue + loss;
        stones.push_back(stone);
    }
    return stones;
}

std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
    const auto count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        wchar_t text[128] = {};
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        rows.push_back(Utf8(text));
    }
    return rows;
}

std::uint32_t AsPixel(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

class ReviewWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(Start());
        m_review.m_stones = TwentyStones();
        m_review.m_total = 20;
        // At the screen's left edge, with room on its right.
        ::SetWindowPos(Frame().Handle(), nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_window = std::make_unique<CReviewWindow>(TestInstance(), Frame().Handle(), m_review);
        m_window->ShowReview();
        Pump();
    }
    void TearDown() override {
        m_window.reset();
        WindowTest::TearDown();
    }
    std::string Text(int id) {
        wchar_t text[128] = {};
        ::GetWindowTextW(m_window->Control(id), text, 128);
        return Utf8(text);
    }
    // Whether the painted graph has colour at column x within a pixel of
    // row y.
    bool LineAt(int x, int y, COLORREF colour) {
        const Picture& picture = m_window->GraphPicture();
        for (int dy = -1; dy <= 1; ++dy) {
            if (picture.Pixel(x, y + dy) == AsPixel(colour)) {
                return true;
            }
        }
        return false;
    }

    HandMadeReview m_review;
    std::unique_ptr<CReviewWindow> m_window;
};

TEST_F(ReviewWindowTest, OpensBesideTheMainWindowAndPaintsTheGraph) {
    ASSERT_TRUE(m_window->Visible());
    EXPECT_EQ(::GetWindow(m_window->Handle(), GW_OWNER), Frame().Handle());
    EXPECT_EQ(Utf8([&] {
                  wchar_t caption[32] = {};
                  ::GetWindowTextW(m_window->Handle(), caption, 32);
                  return std::wstring(caption);
              }()),
              "対局の検討");
    RECT main{};
    RECT review{};
    ::GetWindowRect(Frame().Handle(), &main);
    ::GetWindowRect(m_window->Handle(), &review);
    EXPECT_EQ(review.left, main.right);
    EXPECT_EQ(review.top, main.top);

    const ReviewGraph& graph = m_window->Graph();
    ASSERT_EQ(graph.points.size(), 21u);
    // Estimated: dashed and blue, so along the flat stretch some columns
    // are bare.
    const int estimatedY = graph.points[2].y;
    int bare = 0;
    int inked = 0;
    for (int x = graph.points[2].x; x < graph.points[9].x; ++x) {
        (LineAt(x, estimatedY, CReviewWindow::kEstimateColour) ? inked : bare) += 1;
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(bare, 0) << "dashed";
    // Exact: solid and black, every column inked.
    const int exactY = graph.points[12].y;
    EXPECT_GT(exactY, graph.zeroY) << "Black behind is below the line of an even game";
    EXPECT_LT(estimatedY, graph.zeroY);
    for (int x = graph.points[12].x; x < graph.points[19].x; ++x) {
        EXPECT_TRUE(LineAt(x, exactY, CReviewWindow::kExactColour)) << x;
    }
    // No position shown: no mark. Then the main window shows position 5.
    const std::uint32_t mark = AsPixel(CReviewWindow::kCurrentColour);
    const Picture& picture = m_window->GraphPicture();
    EXPECT_NE(picture.Pixel(graph.points[5].x, graph.points[5].y), mark);
    m_review.m_shown = 5;
    m_window->UpdateReview();
    EXPECT_EQ(m_window->GraphPicture().Pixel(graph.points[5].x, graph.points[5].y), mark);
}

TEST_F(ReviewWindowTest, ProgressLossesAndTheCancelButton) {
    m_review.m_stones.resize(5);
    m_review.m_running = true;
    m_window->UpdateReview();
    EXPECT_EQ(Text(CReviewWindow::kProgressText), "検討中 5/20 手");
    EXPECT_EQ(::SendMessageW(m_window->Control(CReviewWindow::kProgressBar), PBM_GETPOS, 0, 0), 5);
    ASSERT_TRUE(::IsWindowEnabled(m_window->Control(CReviewWindow::kCancelButton)));
    EXPECT_EQ(Text(CReviewWindow::kCancelButton), "中止");
    ::SendMessageW(m_window->Control(CReviewWindow::kCancelButton), BM_CLICK, 0, 0);
    EXPECT_EQ(m_review.m_cancels, 1);
    EXPECT_EQ(Text(CReviewWindow::kBlackLoss), "黒の損失 6 石");
    EXPECT_EQ(Text(CReviewWindow::kWhiteLoss), "白の損失 3 石");

    m_review.m_running = false;
    m_window->UpdateReview();
    EXPECT_EQ(Text(CReviewWindow::kProgressText), "中止 5/20 手");
    EXPECT_FALSE(::IsWindowEnabled(m_window->Control(CReviewWindow::kCancelButton)));

    // White lost nothing: said only once the whole game is reviewed.
    std::vector<ReviewedStone> stones = TwentyStones();
    stones[3].bestValue = stones[3].playedValue;
    m_review.m_stones = {stones.begin(), stones.begin() + 10};
    m_window->UpdateReview();
    HWND whiteWorst = m_window->Control(CReviewWindow::kWorstMoves[1]);
    EXPECT_TRUE(Rows(whiteWorst).empty());
    m_review.m_stones = stones;
    m_window->UpdateReview();
    EXPECT_EQ(Text(CReviewWindow::kProgressText), "検討済み 20 手");
    EXPECT_EQ(Text(CReviewWindow::kBlackLoss), "黒の損失 19 石");
    EXPECT_EQ(Rows(whiteWorst), (std::vector<std::string>{"損失のある手はありません"}));
    ::SendMessageW(whiteWorst, LB_SETCURSEL, 0, 0);
    ::SendMessageW(m_window->Handle(), WM_COMMAND,
                   MAKEWPARAM(CReviewWindow::kWorstMoves[1], LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(whiteWorst));
    EXPECT_TRUE(m_review.m_wentTo.empty()) << "the row goes nowhere";

    // The close box: the review is no longer wanted and the window goes.
    ::SendMessageW(m_window->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_review.m_dismissals, 1);
    EXPECT_FALSE(m_window->Visible());
    m_window->ShowReview();
    EXPECT_TRUE(m_window->Visible()) << "the next review opens it again";
}

TEST_F(ReviewWindowTest, ClicksOnTheGraphAndTheWorstMovesGoToTheirPositions) {
    const ReviewGraph& graph = m_window->Graph();
    const RECT area = m_window->GraphRect();
    const auto click = [&](int x, int y) {
        ::SendMessageW(m_window->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                       MAKELPARAM(area.left + x, area.top + y));
        ::SendMessageW(m_window->Handle(), WM_LBUTTONUP, 0,
                       MAKELPARAM(area.left + x, area.top + y));
    };
    click(graph.points[7].x, graph.points[7].y);
    // Anywhere above or below a point chooses it; the plot's edges too.
    click(graph.points[13].x + 1, graph.top + 2);
    click(graph.points[20].x, graph.bottom);
    // Outside the plot (the scale's margin): nothing.
    click(graph.left / 2, graph.zeroY);
    EXPECT_EQ(m_review.m_wentTo, (std::vector<int>{7, 13, 20}));

    // Each side's worst, largest first: Black's three, White's one.
    const std::vector<ReviewedStone> stones = TwentyStones();
    const std::vector<int> numbers[2] = {{13, 3, 7}, {4}};
    for (int side = 0; side < 2; ++side) {
        HWND list = m_window->Control(CReviewWindow::kWorstMoves[side]);
        ASSERT_EQ(Rows(list).size(), numbers[side].size()) << side;
        for (std::size_t row = 0; row < numbers[side].size(); ++row) {
            EXPECT_EQ(Rows(list)[row],
                      WorstStoneText(stones[static_cast<std::size_t>(numbers[side][row] - 1)]));
        }
    }
    EXPECT_EQ(Rows(m_window->Control(CReviewWindow::kWorstMoves[0]))[0],
              "13 手目 黒 f2 (最善 c7, -10 石)");
    // A row chosen: the position its move was played in.
    m_review.m_wentTo.clear();
    for (const auto& [side, row] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{1, 0}}) {
        HWND list = m_window->Control(CReviewWindow::kWorstMoves[side]);
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        ::SendMessageW(m_window->Handle(), WM_COMMAND,
                       MAKEWPARAM(CReviewWindow::kWorstMoves[side], LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
    }
    EXPECT_EQ(m_review.m_wentTo, (std::vector<int>{12, 6, 3}));
}

// The whole way in the program: a 60-move game pasted as a record, the
// context menu's 対局の検討, the review worked out stone by stone while the
// window stays live, a click on the graph and on a listed move taking record
// mode there, and the review gone with the record.
class ReviewInTheProgramTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(Start());
        // A moment a position instead of the player's two seconds.
        Controller().SetReviewWindow(&Frame().Review(), std::chrono::milliseconds(5));
    }
};

TEST_F(ReviewInTheProgramTest, ReviewsARecordAndTakesTheMainWindowToTheChosenPositions) {
    Frame().SetClipboardText(
        "c4c3c2e3f3b2a2d6d3g2c5b1f4c6d7g4b4a5b3a4a3f2c7b8e7b5d2e2f6b7g3f7c8f5e8c1a8b6g5a7h2h6g7h3"
        "f8d1d8a1f1g1e6h1h4g6h7h5a6e1h8g8");
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_PASTE_RECORD, 0);
    Pump();
    ASSERT_EQ(Document().m_moveCount, 60);
    HMENU menu = View().CreateContextMenu();
    EXPECT_FALSE(::GetMenuState(menu, ID_CONTEXT_REVIEW, MF_BYCOMMAND) & MF_GRAYED);
    wchar_t text[32] = {};
    ::GetMenuStringW(menu, ID_CONTEXT_REVIEW, text, 32, MF_BYCOMMAND);
    EXPECT_EQ(Utf8(text), "対局の検討(&R)");
    ::DestroyMenu(menu);

    // As the context menu sends it.
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_REVIEW, 0);
    CReviewWindow& review = Frame().Review();
    ASSERT_TRUE(review.Visible());
    const auto reviewed = [this] {
        return static_cast<int>(Controller().Review()->Stones().size());
    };
    // The window answers while the review runs: a click on the main window's
    // NEXT goes through at once.
    ::SendMessageW(View().Control(IDC_NEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(Controller().Game().m_replayPos, 1);
    ASSERT_TRUE(PumpUntil([&] { return !Controller().Review()->Running(); }, 300));
    EXPECT_EQ(reviewed(), 60);
    wchar_t progress[64] = {};
    ::GetWindowTextW(review.Control(CReviewWindow::kProgressText), progress, 64);
    EXPECT_EQ(Utf8(progress), "検討済み 60 手");
    ASSERT_EQ(review.Graph().points.size(), 61u);
    EXPECT_EQ(review.Graph().current, 1) << "the position the main window shows";

    const GraphPoint point = review.Graph().points[23];
    const RECT area = review.GraphRect();
    ::SendMessageW(review.Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(area.left + point.x, area.top + point.y));
    EXPECT_EQ(Controller().Game().m_replayPos, 23);
    EXPECT_EQ(SelectedRow(), 22);
    EXPECT_EQ(review.Graph().current, 23) << "the mark follows";

    HWND list = review.Control(CReviewWindow::kWorstMoves[1]);
    ASSERT_GT(::SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    ::SendMessageW(review.Handle(), WM_COMMAND,
                   MAKEWPARAM(CReviewWindow::kWorstMoves[1], LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(Controller().Game().m_replayPos, review.RowPositions(1)[0]);

    // A new record: the review goes.
    ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_FILE_NEW, 0);
    Pump();
    EXPECT_FALSE(review.Visible());
}

}  // namespace
