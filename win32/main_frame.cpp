#include "win32/main_frame.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cmath>

#include "flow/shared_state.h"
#include "record/file_io.h"
#include "ui/command_ids.h"
#include "ui/form_layout.h"
#include "ui/menus.h"
#include "win32/system_dialogs.h"
#include "win32/windows_text.h"

namespace {

constexpr int kFilePopup = 0;
// Where the recent files stand in the File popup: after Open, Save, Save As
// and a separator.
constexpr int kRecentFilesPosition = 4;

int Scaled(int pixels, int dpi) {
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

// The DPI of the screen the window will open on.
int SystemDpi() {
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    if (HMODULE user = ::GetModuleHandleW(L"user32.dll")) {
        if (auto function = reinterpret_cast<GetDpiForSystemFunction>(
                reinterpret_cast<void*>(::GetProcAddress(user, "GetDpiForSystem")))) {
            return static_cast<int>(function());
        }
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

CMainFrame::CMainFrame(HINSTANCE instance, CLarkstonefoldDoc& document, SettingsStore& recentStore,
                       SettingsStore& optionsStore)
    : m_instance(instance),
      m_document(document),
      m_view(std::make_unique<CLarkstonefoldView>(instance, document, *this, recentStore,
                                                  optionsStore)) {}

CMainFrame::~CMainFrame() {
    SetUserInterfaceWakeUp({});
    // The review's work ends before its window goes.
    if (m_reviewWindow) {
        Controller().SetReviewWindow(nullptr);
    }
    if (m_handle != nullptr && ::IsWindow(m_handle)) {
        // Its WM_DESTROY writes the recent files back, as a close does.
        ::DestroyWindow(m_handle);
    }
    // The view (with its controller) goes before the document it shows.
    m_view.reset();
    if (m_barFont != nullptr) {
        ::DeleteObject(m_barFont);
    }
}

bool CMainFrame::Create() {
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

    m_dpi = SystemDpi();
    m_accelerators = ::LoadAcceleratorsW(m_instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    HMENU menu = ::LoadMenuW(m_instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    const SIZE size = FrameSize();
    // Caption, system menu and minimise box: no sizing border, no maximise.
    // The caption is the program's name at all times.
    m_handle = ::CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, kClassName, kApplicationName,
                                 WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, size.cx,
                                 size.cy, nullptr, menu, m_instance, this);
    if (m_handle == nullptr) {
        return false;
    }
    // A worker changes the status texts and wakes this thread for the panes
    // with an empty command.
    HWND frame = m_handle;
    SetUserInterfaceWakeUp([frame] { ::PostMessageW(frame, WM_COMMAND, kEmptyCommand, 0); });
    return true;
}

SIZE CMainFrame::FrameSize() const {
    const int width = Scaled(kFormWidth, m_dpi) +
                      2 * (::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXDLGFRAME));
    const int height = Scaled(kFormHeight, m_dpi) + ::GetSystemMetrics(SM_CYCAPTION) +
                       2 * (::GetSystemMetrics(SM_CYEDGE) + ::GetSystemMetrics(SM_CYMENU) +
                            ::GetSystemMetrics(SM_CYDLGFRAME));
    return {width, height};
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* frame = static_cast<CMainFrame*>(create->lpCreateParams);
        frame->m_handle = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    auto* frame = reinterpret_cast<CMainFrame*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (frame == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return frame->HandleMessage(message, wParam, lParam);
}

LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate() ? 0 : -1;
        case WM_COMMAND:
            // 0 is the workers' empty command: it only brings an idle pass.
            if (LOWORD(wParam) != kEmptyCommand) {
                OnCommand(LOWORD(wParam));
            }
            return 0;
        case WM_INITMENUPOPUP:
            // Like the idle pass before a menu drops down: items show the truth.
            RunIdlePass();
            return 0;
        case WM_MENUSELECT:
        case WM_ENTERIDLE:
            // No prompts: the status bar has no message pane to show them in.
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ApplyDpi(HIWORD(wParam));
            ::SetWindowPos(m_handle, nullptr, suggested->left, suggested->top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SETFOCUS:
            if (m_view && m_view->Handle() != nullptr) {
                ::SetFocus(m_view->Handle());
            }
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            SetUserInterfaceWakeUp({});
            Controller().SaveRecentFiles();
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            m_handle = nullptr;
            m_statusBar = nullptr;
            break;
        default:
            break;
    }
    return ::DefWindowProcW(m_handle, message, wParam, lParam);
}

bool CMainFrame::OnCreate() {
    if (!m_view->Create(m_handle, m_dpi / 96.0)) {
        return false;
    }
    // Made now, opened by the context menu's 対局の検討.
    m_reviewSource = std::make_unique<ControllerReviewSource>(Controller());
    m_reviewWindow =
        std::make_unique<CReviewWindow>(m_instance, m_handle, *m_reviewSource, m_dpi / 96.0);
    Controller().SetReviewWindow(m_reviewWindow.get());
    m_statusBar = ::CreateWindowExW(
        0, STATUSCLASSNAMEW, nullptr,
        WS_CHILD | WS_VISIBLE | CCS_BOTTOM | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0, 0, 0, m_handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_VIEW_STATUS_BAR)), m_instance, nullptr);
    if (m_statusBar == nullptr) {
        return false;
    }
    // The form's font, so that the Japanese texts show in it.
    ::SendMessageW(m_statusBar, WM_SETFONT, ::SendMessageW(m_view->Handle(), WM_GETFONT, 0, 0),
                   FALSE);
    // The panes' first widths are their indicator texts'.
    HDC dc = ::GetDC(m_statusBar);
    HGDIOBJ before = ::SelectObject(
        dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_statusBar, WM_GETFONT, 0, 0)));
    SIZE status{};
    SIZE mode{};
    const std::wstring statusIndicator = Wide(kStatusIndicator);
    const std::wstring modeIndicator = Wide(kModeIndicator);
    ::GetTextExtentPoint32W(dc, statusIndicator.c_str(), static_cast<int>(statusIndicator.size()),
                            &status);
    ::GetTextExtentPoint32W(dc, modeIndicator.c_str(), static_cast<int>(modeIndicator.size()),
                            &mode);
    ::SelectObject(dc, before);
    ::ReleaseDC(m_statusBar, dc);
    const int edges[] = {status.cx, status.cx + mode.cx};
    ::SendMessageW(m_statusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    ::SendMessageW(m_statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(statusIndicator.c_str()));
    ::SendMessageW(m_statusBar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(modeIndicator.c_str()));
    PlaceChildren();
    return true;
}

void CMainFrame::PlaceChildren() {
    RECT client{};
    ::GetClientRect(m_handle, &client);
    const int formHeight = Scaled(kFormHeight, m_dpi);
    // The status bar takes what is left below the form: one menu-bar height.
    ::MoveWindow(m_statusBar, 0, formHeight, client.right,
                 std::max<int>(client.bottom - formHeight, 1), TRUE);
}

void CMainFrame::ApplyDpi(int dpi) {
    m_dpi = dpi;
    m_view->LayOut(dpi / 96.0);
    const SIZE size = FrameSize();
    ::SetWindowPos(m_handle, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceChildren();
    m_shownPane[0] = L"\x1";
    m_shownPane[1] = L"\x1";
    RunIdlePass();
}

void CMainFrame::OnCommand(int id) {
    Controller().OnCommand(id);
}

void CMainFrame::OnClose() {
    // The stop flag first, then the ordinary close.
    Controller().OnClose();
    ::DestroyWindow(m_handle);
}

void CMainFrame::OnDropFiles(HDROP drop) {
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::string> paths;
    bool named = true;
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        ::DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(length);
        std::string path;
        named = named && ExactUtf8(name, path);
        paths.push_back(path);
    }
    ::DragFinish(drop);
    if (!Controller().CanDropFiles() || paths.size() != 1) {
        return;
    }
    if (!named) {
        ShowMessage(DescribeFileErrorJapanese(kBadFileName), MessageIcon::Warning);
        return;
    }
    Controller().OnDropFiles(paths);
    RunIdlePass();
}

HMENU CMainFrame::FileMenu() const {
    return ::GetSubMenu(::GetMenu(m_handle), kFilePopup);
}

void CMainFrame::ShowRecentFiles(const std::vector<std::string>& files) {
    HMENU file = FileMenu();
    if (file == nullptr) {
        return;
    }
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        ::DeleteMenu(file, static_cast<UINT>(ID_FILE_MRU_FILE1 + i), MF_BYCOMMAND);
    }
    if (files.empty()) {
        ::InsertMenuW(file, kRecentFilesPosition, MF_BYPOSITION | MF_STRING | MF_GRAYED,
                      ID_FILE_MRU_FILE1, Wide(kRecentFilesPlaceholder).c_str());
    }
    for (int i = 0; i < static_cast<int>(files.size()) && i < kMaxRecentFiles; ++i) {
        ::InsertMenuW(file, static_cast<UINT>(kRecentFilesPosition + i), MF_BYPOSITION | MF_STRING,
                      static_cast<UINT_PTR>(ID_FILE_MRU_FILE1 + i),
                      Wide(RecentFileMenuText(i, files[static_cast<std::size_t>(i)])).c_str());
    }
    m_recentShown = static_cast<int>(files.size());
}

void CMainFrame::UpdateMenuStates(HMENU menu) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = ::GetSubMenu(menu, i)) {
            UpdateMenuStates(popup);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1)) {
            continue;
        }
        const CommandState state = Controller().UpdateCommand(static_cast<int>(id));
        bool enabled = state.IsEnabled();
        if (id == ID_FILE_MRU_FILE1 && m_recentShown == 0) {
            enabled = false;
        }
        ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        ::CheckMenuItem(menu, id, MF_BYCOMMAND | (state.IsChecked() ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CMainFrame::RunIdlePass() {
    if (m_handle == nullptr) {
        return;
    }
    // The panes: enabled, the current texts, no borders, 450 and 100 pixels.
    const int edges[] = {Scaled(kStatusPaneWidth, m_dpi),
                         Scaled(kStatusPaneWidth + kModePaneWidth, m_dpi)};
    int shownEdges[2] = {0, 0};
    ::SendMessageW(m_statusBar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(shownEdges));
    if (shownEdges[0] != edges[0] || shownEdges[1] != edges[1]) {
        ::SendMessageW(m_statusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    }
    const std::wstring texts[] = {Wide(g_statusText.Get()), Wide(g_modeText.Get())};
    for (int pane = 0; pane < 2; ++pane) {
        // The bar redraws a pane only when its text or style has changed.
        if (texts[pane] != m_shownPane[pane]) {
            m_shownPane[pane] = texts[pane];
            ::SendMessageW(m_statusBar, SB_SETTEXTW, static_cast<WPARAM>(pane | SBT_NOBORDERS),
                           reinterpret_cast<LPARAM>(texts[pane].c_str()));
        }
    }
    UpdateMenuStates(::GetMenu(m_handle));
}

std::wstring CMainFrame::PaneText(int pane) const {
    const LRESULT info =
        ::SendMessageW(m_statusBar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0);
    std::wstring text(LOWORD(info) + 1, L'\0');
    ::SendMessageW(m_statusBar, SB_GETTEXTW, static_cast<WPARAM>(pane),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(info));
    return text;
}

// ---------------------------------------------------------------- WindowSystem

std::string CMainFrame::AskOpenFileName() {
    return ::AskOpenFileName(m_handle);
}

std::string CMainFrame::AskSaveFileName(const std::string& proposedName) {
    return ::AskSaveFileName(m_handle, proposedName);
}

void CMainFrame::ShowAboutBox() {
    ::ShowAboutBox(m_instance, m_handle);
}

void CMainFrame::ShowMainWindow() {
    ::ShowWindow(m_handle, SW_SHOW);
    ::UpdateWindow(m_handle);
    RunIdlePass();
}

bool CMainFrame::StatusBarVisible() const {
    return m_statusBar != nullptr &&
           (::GetWindowLongPtrW(m_statusBar, GWL_STYLE) & WS_VISIBLE) != 0;
}

void CMainFrame::SetStatusBarVisible(bool visible) {
    ::ShowWindow(m_statusBar, visible ? SW_SHOW : SW_HIDE);
}

void CMainFrame::CloseMainWindow() {
    ::SendMessageW(m_handle, WM_CLOSE, 0, 0);
}

bool CMainFrame::FileMenuEnabled() const {
    HMENU menu = ::GetMenu(m_handle);
    if (menu == nullptr) {
        return true;
    }
    const UINT state = ::GetMenuState(menu, kFilePopup, MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

std::string CMainFrame::ClipboardText() {
    if (!::OpenClipboard(m_handle)) {
        return {};
    }
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = Utf8(wide);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void CMainFrame::SetClipboardText(const std::string& text) {
    const std::wstring wide = Wide(text);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr) {
        return;
    }
    if (auto* bytes = static_cast<wchar_t*>(::GlobalLock(memory))) {
        std::copy(wide.begin(), wide.end(), bytes);
        bytes[wide.size()] = L'\0';
        ::GlobalUnlock(memory);
    }
    if (!::OpenClipboard(m_handle)) {
        ::GlobalFree(memory);
        return;
    }
    ::EmptyClipboard();
    if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

void CMainFrame::SetCountTexts(const std::string& moves, const std::string& black,
                               const std::string& white) {
    m_view->SetCountTexts(moves, black, white);
}

void CMainFrame::SetUpMoveListColumns(const std::vector<std::string>& titles, int width) {
    m_view->SetUpMoveListColumns(titles, width);
}

void CMainFrame::RedrawBoardOverlay() {
    m_view->RedrawBoardOverlay();
}
