#include "win32/review_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "ui/form_layout.h"
#include "ui/window_controller.h"
#include "win32/windows_text.h"

namespace {

constexpr const char* kCaption = "対局の検討";
constexpr const char* kCancelText = "中止";
// The window's client area at 96 DPI, and the parts' sizes in it.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 440;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kProgressTextWidth = 130;
constexpr int kTextHeight = 16;
constexpr int kWorstRows = 6;
constexpr int kSmallFontPixels = 10;

// Colours as GDI takes them.
constexpr COLORREF kBackground = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kFrame = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kZeroLine = RGB(0x80, 0x80, 0x80);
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
    // Beside the main window, on its right where the screen has room, else
    // on its left; on the screen in any case.
    RECT main{};
    ::GetWindowRect(m_owner, &main);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int x = main.right;
    if (x + width > work.right && main.left - width >= work.left) {
        x = main.left - width;
    }
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    const int y = std::max<int>(work.top, std::min<int>(main.top, work.bottom - height));
    m_handle = ::CreateWindowExW(0, kClassName, Wide(kCaption).c_str(), style, x, y, width, height,
                                 m_owner, nullptr, m_instance, this);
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
    control(L"Button", Wide(kCancelText).c_str(), BS_PUSHBUTTON | WS_TABSTOP, kCancelButton);
    control(L"Static", L"", SS_LEFT | SS_NOPREFIX, kBlackLoss);
    control(L"Static", L"", SS_LEFT | SS_NOPREFIX, kWhiteLoss);
    control(L"ListBox", L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
            kWorstMoves, WS_EX_CLIENTEDGE);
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
    // The progress and its button along the top.
    const int textTop = margin + (buttonHeight - textHeight) / 2;
    place(kProgressText, margin, textTop, Scaled(kProgressTextWidth), textHeight);
    const int barLeft = margin + Scaled(kProgressTextWidth) + margin;
    const int buttonLeft = width - margin - buttonWidth;
    place(kProgressBar, barLeft, textTop, buttonLeft - margin - barLeft, textHeight);
    place(kCancelButton, buttonLeft, margin, buttonWidth, buttonHeight);
    // The worst moves at the bottom, six rows tall, the losses above them,
    // the graph in what is left.
    const int rowHeight =
        static_cast<int>(::SendMessageW(Control(kWorstMoves), LB_GETITEMHEIGHT, 0, 0));
    const int listHeight = kWorstRows * std::max(rowHeight, 1) + 2 * ::GetSystemMetrics(SM_CYEDGE);
    const int listTop = std::max<int>(client.bottom - margin - listHeight, 0);
    place(kWorstMoves, margin, listTop, width - 2 * margin, listHeight);
    const int lossTop = listTop - margin - textHeight;
    const int half = (width - 2 * margin) / 2;
    place(kBlackLoss, margin, lossTop, half, textHeight);
    place(kWhiteLoss, margin + half, lossTop, half, textHeight);
    const int graphTop = margin + buttonHeight + margin;
    m_graphRect = {margin, graphTop, width - margin, std::max(lossTop - margin, graphTop + 1)};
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
            if (::GetDlgItem(m_handle, kWorstMoves) != nullptr) {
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
            } else if (id == kWorstMoves && code == LBN_SELCHANGE) {
                const auto row =
                    static_cast<int>(::SendMessageW(Control(kWorstMoves), LB_GETCURSEL, 0, 0));
                if (row >= 0 && row < static_cast<int>(m_rowPositions.size())) {
                    m_source.GoToPosition(m_rowPositions[static_cast<std::size_t>(row)]);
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
    std::vector<std::wstring> texts;
    std::vector<int> positions;
    for (const int colour : {Black, White}) {
        for (const ReviewedStone& stone : WorstStones(m_source.Stones(), colour)) {
            texts.push_back(Wide(WorstStoneText(stone)));
            positions.push_back(WorstStonePosition(stone));
        }
    }
    // Refilled only when the rows change, so that a chosen row stays chosen
    // while the review goes on.
    if (texts == m_rowTexts) {
        return;
    }
    HWND list = Control(kWorstMoves);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& text : texts) {
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    m_rowTexts = std::move(texts);
    m_rowPositions = std::move(positions);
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
    HBRUSH background = ::CreateSolidBrush(kBackground);
    ::FillRect(dc, &all, background);
    ::DeleteObject(background);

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
    // The plot's frame, the line of an even game and the scale.
    HBRUSH frame = ::CreateSolidBrush(kFrame);
    RECT plot{graph.left, graph.top, graph.right + 1, graph.bottom + 1};
    ::FrameRect(dc, &plot, frame);
    ::DeleteObject(frame);
    line(PS_SOLID, 1, kZeroLine, graph.left, graph.zeroY, graph.right + 1, graph.zeroY);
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

    // Black's value move by move: solid where solved exactly, dotted where
    // estimated.
    for (std::size_t i = 1; i < graph.points.size(); ++i) {
        const GraphPoint& from = graph.points[i - 1];
        const GraphPoint& to = graph.points[i];
        const bool exact = i < graph.exact.size() && graph.exact[i];
        line(exact ? PS_SOLID : PS_DOT, exact ? 2 : 1, kLineColour, from.x, from.y, to.x, to.y);
    }
    // The position the main window shows.
    for (const GraphPoint& point : graph.points) {
        if (point.stones != graph.current) {
            continue;
        }
        const int radius = Scaled(4);
        HBRUSH fill = ::CreateSolidBrush(kCurrentColour);
        HPEN pen = ::CreatePen(PS_SOLID, 1, kCurrentColour);
        HGDIOBJ brushBefore = ::SelectObject(dc, fill);
        HGDIOBJ penBefore = ::SelectObject(dc, pen);
        ::Ellipse(dc, point.x - radius, point.y - radius, point.x + radius + 1,
                  point.y + radius + 1);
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
