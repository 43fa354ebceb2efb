#include "win32/review_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "ui/form_layout.h"
#include "ui/window_controller.h"
#include "win32/windows_text.h"

namespace {

// The window's client area at 96 DPI, and the parts' sizes in it.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 440;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kProgressTextWidth = 130;
constexpr int kTextHeight = 16;
constexpr int kWorstRows = 3;
constexpr int kSmallFontPixels = 10;
constexpr int kCurrentMarkRadius = 5;

// Colours as GDI takes them.
constexpr COLORREF kBackground = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kFrame = RGB(160, 160, 160);
constexpr COLORREF kZeroLine = RGB(120, 120, 120);
constexpr COLORREF kScaleText = RGB(0x40, 0x40, 0x40);

HFONT FormFont(int pixels) {
    return ::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                         Wide(kDialogFontFace).c_str());
}

}  // namespace

// ---------------------------------------------------------------- the source

const std::vector<ReviewedStone>& ControllerReviewSource::Stones() const {
    static const std::vector<ReviewedStone> none;
    const ReviewController* review = m_controller.Review();
    return review != nullptr ? review->Stones() : none;
}

int ControllerReviewSource::Total() const {
    const ReviewController* review = m_controller.Review();
    return review != nullptr ? review->Total() : 0;
}

bool ControllerReviewSource::Running() const {
    const ReviewController* review = m_controller.Review();
    return review != nullptr && review->Running();
}

int ControllerReviewSource::ShownPosition() const {
    return m_controller.ShownPosition();
}

void ControllerReviewSource::Cancel() {
    if (ReviewController* review = m_controller.Review()) {
        review->Cancel();
    }
}

void ControllerReviewSource::Dismiss() {
    if (ReviewController* review = m_controller.Review()) {
        review->Close();
    }
}

void ControllerReviewSource::GoToPosition(int stones) {
    if (ReviewController* review = m_controller.Review()) {
        review->GoToPosition(stones);
    }
}

// ---------------------------------------------------------------- the window

CReviewWindow::CReviewWindow(HINSTANCE instance, HWND owner, ReviewSource& source, double scale)
    : m_instance(instance), m_owner(owner), m_source(source), m_scale(scale) {}

CReviewWindow::~CReviewWindow() {
    if (m_handle != nullptr && ::IsWindow(m_handle)) {
        ::DestroyWindow(m_handle);
    }
    for (HFONT font : {m_font, m_smallFont}) {
        if (font != nullptr) {
            ::DeleteObject(font);
        }
    }
}

int CReviewWindow::Scaled(int pixels) const {
    return static_cast<int>(std::lround(pixels * m_scale));
}

bool CReviewWindow::Create() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = m_instance;
    windowClass.hIcon = ::LoadIconW(m_instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    windowClass.hIconSm = static_cast<HICON>(
        ::LoadImageW(m_instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                     ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExW(&windowClass);

    if (m_font == nullptr) {
        m_font = FormFont(Scaled(kDialogFontPixels));
        m_smallFont = FormFont(Scaled(kSmallFontPixels));
    }
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT main{};
    ::GetWindowRect(m_owner, &main);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const PixelPoint place = BesideMainWindow(
        {main.left, main.top, main.right - main.left, main.bottom - main.top}, width, height,
        {work.left, work.top, work.right - work.left, work.bottom - work.top}, 0);
    const int x = place.x;
    const int y = place.y;
    m_handle = ::CreateWindowExW(0, kClassName, Wide(kReviewCaption).c_str(), style, x, y, width,
                                 height, m_owner, nullptr, m_instance, this);
    if (m_handle == nullptr) {
        return false;
    }
    CreateControls();
    LayOut();
    return true;
}

void CReviewWindow::CreateControls() {
    const auto control = [this](const wchar_t* className, const wchar_t* text, DWORD style, int id,
                                DWORD extended = 0) {
        HWND made = ::CreateWindowExW(
            extended, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_handle,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
        ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        return made;
    };
    control(L"Static", L"", SS_LEFT | SS_NOPREFIX, kProgressText);
    control(PROGRESS_CLASSW, L"", 0, kProgressBar);
    control(L"Button", Wide(kReviewCancelText).c_str(), BS_PUSHBUTTON | WS_TABSTOP, kCancelButton);
    control(L"Static", L"", SS_LEFT | SS_NOPREFIX, kBlackLoss);
    control(L"Static", L"", SS_LEFT | SS_NOPREFIX, kWhiteLoss);
    for (const int id : kWorstMoves) {
        control(L"ListBox", L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, id,
                WS_EX_CLIENTEDGE);
    }
}

void CReviewWindow::LayOut() {
    RECT client{};
    ::GetClientRect(m_handle, &client);
    const int width = client.right;
    const int margin = Scaled(kMargin);
    const int buttonWidth = Scaled(kButtonWidth);
    const int buttonHeight = Scaled(kButtonHeight);
    const int textHeight = Scaled(kTextHeight);
    const auto place = [this](int id, int x, int y, int w, int h) {
        ::MoveWindow(Control(id), x, y, std::max(w, 1), std::max(h, 1), TRUE);
    };
    // As the Linux window's, from the bottom up: each side's loss above its
    // worst moves (three rows), Black's on the left; above them the
    // progress with its bar and button; the graph in what is left.
    const int rowHeight =
        static_cast<int>(::SendMessageW(Control(kWorstMoves[0]), LB_GETITEMHEIGHT, 0, 0));
    // With a little air below the last row, as the Linux window's lists.
    const int listHeight =
        kWorstRows * std::max(rowHeight, 1) + 2 * ::GetSystemMetrics(SM_CYEDGE) + Scaled(4);
    const int listTop = std::max<int>(client.bottom - margin - listHeight, 0);
    const int lossTop = listTop - Scaled(2) - textHeight;
    const int column = (width - 3 * margin) / 2;
    for (int side = 0; side < 2; ++side) {
        const int left = margin + side * (column + margin);
        place(side == 0 ? kBlackLoss : kWhiteLoss, left, lossTop, column, textHeight);
        place(kWorstMoves[side], left, listTop, column, listHeight);
    }
    const int buttonTop = lossTop - margin - buttonHeight;
    const int textTop = buttonTop + (buttonHeight - textHeight) / 2;
    place(kProgressText, margin, textTop, Scaled(kProgressTextWidth), textHeight);
    const int barLeft = margin + Scaled(kProgressTextWidth) + margin;
    const int buttonLeft = width - margin - buttonWidth;
    place(kProgressBar, barLeft, textTop, buttonLeft - margin - barLeft, textHeight);
    place(kCancelButton, buttonLeft, buttonTop, buttonWidth, buttonHeight);
    m_graphRect = {margin, margin, width - margin, std::max(buttonTop - margin, margin + 1)};
    DrawGraph();
    ::InvalidateRect(m_handle, nullptr, TRUE);
}

LRESULT CALLBACK CReviewWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<CReviewWindow*>(create->lpCreateParams);
        self->m_handle = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<CReviewWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT CReviewWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(m_handle, &paint);
            PaintGraph(dc);
            ::EndPaint(m_handle, &paint);
            return 0;
        }
        case WM_SIZE:
            if (::GetDlgItem(m_handle, kWorstMoves[1]) != nullptr) {
                LayOut();
            }
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {Scaled(320), Scaled(360)};
            return 0;
        }
        case WM_LBUTTONDOWN:
            OnGraphClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == kCancelButton && code == BN_CLICKED) {
                m_source.Cancel();
            } else if (code == LBN_SELCHANGE && (id == kWorstMoves[0] || id == kWorstMoves[1])) {
                const int side = id == kWorstMoves[0] ? 0 : 1;
                const auto row = static_cast<int>(::SendMessageW(Control(id), LB_GETCURSEL, 0, 0));
                const std::vector<int>& positions = m_rowPositions[side];
                if (row >= 0 && row < static_cast<int>(positions.size()) &&
                    positions[static_cast<std::size_t>(row)] >= 0) {
                    m_source.GoToPosition(positions[static_cast<std::size_t>(row)]);
                }
            }
            return 0;
        }
        case WM_CLOSE:
            // The review is not wanted any more: its work stops, the window
            // hides (CloseReview), and the next review opens it again.
            m_source.Dismiss();
            if (m_handle != nullptr) {
                ::ShowWindow(m_handle, SW_HIDE);
            }
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(m_handle, GWLP_USERDATA, 0);
            m_handle = nullptr;
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(m_handle, message, wParam, lParam);
}

// ---------------------------------------------------------------- ReviewWindow

void CReviewWindow::ShowReview() {
    if (m_handle == nullptr && !Create()) {
        return;
    }
    UpdateReview();
    if (!::IsWindowVisible(m_handle)) {
        ::ShowWindow(m_handle, SW_SHOWNOACTIVATE);
    }
    // Above the main window, which keeps the keyboard: play goes on there.
    ::SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CReviewWindow::UpdateReview() {
    if (m_handle == nullptr) {
        return;
    }
    const int done = static_cast<int>(m_source.Stones().size());
    const int total = m_source.Total();
    const bool running = m_source.Running();
    ::SetWindowTextW(Control(kProgressText),
                     Wide(ReviewProgressText(done, total, running)).c_str());
    ::SendMessageW(Control(kProgressBar), PBM_SETRANGE32, 0, std::max(total, 1));
    ::SendMessageW(Control(kProgressBar), PBM_SETPOS, static_cast<WPARAM>(done), 0);
    ::EnableWindow(Control(kCancelButton), running);
    const std::vector<ReviewedStone>& stones = m_source.Stones();
    ::SetWindowTextW(Control(kBlackLoss),
                     Wide(SideLossText(Black, ReviewSide(stones, Black).loss)).c_str());
    ::SetWindowTextW(Control(kWhiteLoss),
                     Wide(SideLossText(White, ReviewSide(stones, White).loss)).c_str());
    FillWorstMoves();
    DrawGraph();
    ::InvalidateRect(m_handle, &m_graphRect, FALSE);
}

void CReviewWindow::CloseReview() {
    if (m_handle != nullptr) {
        ::ShowWindow(m_handle, SW_HIDE);
    }
}

// ---------------------------------------------------------------- the parts

void CReviewWindow::FillWorstMoves() {
    const std::vector<ReviewedStone>& stones = m_source.Stones();
    const bool whole = !m_source.Running() && static_cast<int>(stones.size()) == m_source.Total();
    for (int side = 0; side < 2; ++side) {
        std::vector<std::wstring> texts;
        std::vector<int> positions;
        for (const WorstStoneRow& row : WorstStoneRows(stones, side == 0 ? Black : White, whole)) {
            texts.push_back(Wide(row.text));
            positions.push_back(row.position);
        }
        // Refilled only when the rows change, so that a chosen row stays
        // chosen while the review goes on.
        if (texts == m_rowTexts[side]) {
            continue;
        }
        HWND list = Control(kWorstMoves[side]);
        ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (const std::wstring& text : texts) {
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        m_rowTexts[side] = std::move(texts);
        m_rowPositions[side] = std::move(positions);
    }
}

void CReviewWindow::DrawGraph() {
    const int width = m_graphRect.right - m_graphRect.left;
    const int height = m_graphRect.bottom - m_graphRect.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    m_graph = LayOutReviewGraph(m_source.Stones(), m_source.Total(), width, height,
                                m_source.ShownPosition());
    if (m_picture.Width() != width || m_picture.Height() != height) {
        m_picture = Picture(width, height);
    }
    if (m_picture.IsNull()) {
        return;
    }
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ pictureBefore = ::SelectObject(dc, m_picture.Bitmap());
    RECT all{0, 0, width, height};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));

    const auto line = [dc](int style, int thickness, COLORREF colour, int x1, int y1, int x2,
                           int y2) {
        HPEN pen = ::CreatePen(style, thickness, colour);
        HGDIOBJ before = ::SelectObject(dc, pen);
        ::MoveToEx(dc, x1, y1, nullptr);
        ::LineTo(dc, x2, y2);
        ::SelectObject(dc, before);
        ::DeleteObject(pen);
    };
    const ReviewGraph& graph = m_graph;
    // The plot with its frame, the line of an even game and the scale.
    RECT plot{graph.left, graph.top, graph.right + 1, graph.bottom + 1};
    HBRUSH background = ::CreateSolidBrush(kBackground);
    ::FillRect(dc, &plot, background);
    ::DeleteObject(background);
    HBRUSH frame = ::CreateSolidBrush(kFrame);
    ::FrameRect(dc, &plot, frame);
    ::DeleteObject(frame);
    line(PS_DASH, 1, kZeroLine, graph.left, graph.zeroY, graph.right + 1, graph.zeroY);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kScaleText);
    HGDIOBJ fontBefore = ::SelectObject(dc, m_smallFont);
    const auto scaleText = [&](const std::string& text, int y) {
        const std::wstring wide = Wide(text);
        RECT box{0, y - Scaled(kTextHeight) / 2, graph.left - Scaled(4),
                 y + Scaled(kTextHeight) / 2};
        ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    if (graph.scale > 0) {
        scaleText("黒+" + std::to_string(graph.scale), graph.top);
        scaleText("0", graph.zeroY);
        scaleText("白+" + std::to_string(graph.scale), graph.bottom);
    }
    ::SelectObject(dc, fontBefore);

    // The position the main window shows: a dotted line across the plot
    // under the value line, a dot on it above.
    const GraphPoint* current = nullptr;
    for (const GraphPoint& point : graph.points) {
        if (point.stones == graph.current) {
            current = &point;
        }
    }
    if (current != nullptr) {
        line(PS_DOT, 1, kCurrentColour, current->x, graph.top, current->x, graph.bottom);
    }
    // Black's value move by move: solid and black where solved exactly,
    // dashed and blue where estimated. The dashes are drawn here, 6 pixels
    // on and 3 off running on from point to point, as the Linux window's
    // are: the system's pens start their pattern afresh at every stretch
    // and, on stretches of a move or two, show none.
    const double dash = Scaled(6);
    const double cycle = dash + Scaled(3);
    double phase = 0;
    for (std::size_t i = 1; i < graph.points.size(); ++i) {
        const GraphPoint& from = graph.points[i - 1];
        const GraphPoint& to = graph.points[i];
        if (i < graph.exact.size() && graph.exact[i]) {
            line(PS_SOLID, 2, kExactColour, from.x, from.y, to.x, to.y);
            phase = 0;
            continue;
        }
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const auto at = [&](double along) {
            const double share = length > 0 ? along / length : 0;
            return POINT{static_cast<LONG>(std::lround(from.x + (to.x - from.x) * share)),
                         static_cast<LONG>(std::lround(from.y + (to.y - from.y) * share))};
        };
        for (double along = 0; along < length;) {
            const double inCycle = std::fmod(phase + along, cycle);
            if (inCycle < dash) {
                const double end = std::min(along + dash - inCycle, length);
                const POINT start = at(along);
                const POINT stop = at(end);
                line(PS_SOLID, 1, kEstimateColour, start.x, start.y, stop.x, stop.y);
                along = end;
            } else {
                along = std::min(along + cycle - inCycle, length);
            }
        }
        phase = std::fmod(phase + length, cycle);
    }
    if (current != nullptr) {
        const int radius = Scaled(kCurrentMarkRadius);
        HBRUSH fill = ::CreateSolidBrush(kCurrentColour);
        HPEN pen = ::CreatePen(PS_SOLID, 1, kCurrentColour);
        HGDIOBJ brushBefore = ::SelectObject(dc, fill);
        HGDIOBJ penBefore = ::SelectObject(dc, pen);
        ::Ellipse(dc, current->x - radius, current->y - radius, current->x + radius + 1,
                  current->y + radius + 1);
        ::SelectObject(dc, brushBefore);
        ::SelectObject(dc, penBefore);
        ::DeleteObject(fill);
        ::DeleteObject(pen);
    }
    ::GdiFlush();
    ::SelectObject(dc, pictureBefore);
    ::DeleteDC(dc);
}

void CReviewWindow::PaintGraph(HDC dc) const {
    if (m_picture.IsNull()) {
        return;
    }
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ before = ::SelectObject(memory, m_picture.Bitmap());
    ::BitBlt(dc, m_graphRect.left, m_graphRect.top, m_picture.Width(), m_picture.Height(), memory,
             0, 0, SRCCOPY);
    ::SelectObject(memory, before);
    ::DeleteDC(memory);
}

void CReviewWindow::OnGraphClick(int x, int y) {
    const int stones = ReviewGraphHit(m_graph, x - m_graphRect.left, y - m_graphRect.top);
    if (stones >= 0) {
        m_source.GoToPosition(stones);
    }
}
