#include "win32_test_support.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "flow/board_geometry.h"
#include "flow/shared_state.h"
#include "ui/command_ids.h"
#include "win32/windows_text.h"

HINSTANCE TestInstance() {
    return ::GetModuleHandleW(nullptr);
}

MessageRecorder::MessageRecorder() {
    m_previous = SetMessageFunction(
        [this](const std::string& text, MessageIcon icon, MessageButtons buttons) {
            m_messages.push_back({text, icon, buttons, ::GetCurrentThreadId() == m_thread});
            return m_answer;
        });
}

MessageRecorder::~MessageRecorder() {
    SetMessageFunction(m_previous);
}

std::vector<std::string> MessageRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& message : m_messages) {
        texts.push_back(message.text);
    }
    return texts;
}

DialogRecorder::DialogRecorder() {
    m_previousOpen = SetOpenFileDialog([this](HWND) {
        ++m_openCalls;
        return m_openAnswer;
    });
    m_previousSave = SetSaveFileDialog([this](HWND, const std::string& proposed) {
        ++m_saveCalls;
        m_proposedName = proposed;
        return m_saveAnswer;
    });
}

DialogRecorder::~DialogRecorder() {
    SetOpenFileDialog(m_previousOpen);
    SetSaveFileDialog(m_previousSave);
}

TemporaryFolder::TemporaryFolder() {
    static std::atomic<int> counter{0};
    wchar_t base[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, base);
    m_path = std::wstring(base) + L"larkstonefold-win32-" +
             std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    ::CreateDirectoryW(m_path.c_str(), nullptr);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(m_path), ignored);
}

std::string TemporaryFolder::Path(const std::string& name) const {
    return Utf8(m_path) + (name.empty() ? "" : "\\" + name);
}

void WindowTest::SetUp() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    m_registryBase = std::string("Software\\LarkstonefoldTests\\") + test->name();
    RemoveRegistryTree(m_registryBase);
    g_stopRequested = false;
    g_statusText.Set("");
    g_modeText.Set("");
}

void WindowTest::TearDown() {
    Stop();
    RemoveRegistryTree(m_registryBase);
    g_stopRequested = false;
}

bool WindowTest::Start(const CommandLineInfo& commandLine) {
    Stop();
    m_app = std::make_unique<CLarkstonefoldApp>(TestInstance(), m_registryBase + "\\recent",
                                                m_registryBase + "\\options");
    if (!m_app->InitInstance(commandLine)) {
        m_app.reset();
        return false;
    }
    Pump();
    return true;
}

void WindowTest::Stop() {
    if (m_app) {
        m_app.reset();
        // What the window left behind (its WM_QUIT) is not the next one's.
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        g_stopRequested = false;
    }
}

void WindowTest::Pump() {
    m_app->PumpWaitingMessages();
}

bool WindowTest::PumpUntil(const std::function<bool()>& done, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Pump();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    Pump();
    return true;
}

bool WindowTest::WaitForTurnEnd() {
    return PumpUntil([this] { return !Controller().Play().ComputerTurnRunning(); });
}

void WindowTest::UseQuickComputer() {
    Controller().Game().m_computer.m_midgameDepth = 1;
    Controller().Game().m_computer.m_wldFromMove = 61;
    Controller().Game().m_computer.m_perfectFromMove = 61;
}

void WindowTest::NewGame(const std::string& firstPlayer) {
    View().SetFirstPlayerText(firstPlayer);
    ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_GAME_NEW, 0);
    Pump();
}

void WindowTest::Click(Move square) {
    const double scale = View().Scale();
    const int half = board_geometry::kPitch / 2;
    const int x = static_cast<int>((board_geometry::SquareStart(square.x) + half) * scale);
    const int y = static_cast<int>((board_geometry::SquareStart(square.y) + half) * scale);
    ::SendMessageW(View().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(View().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void WindowTest::Type(UINT key, bool ctrl, bool shift, bool alt) {
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    const auto hold = [&](int vk, bool down) { state[vk] = down ? 0x80 : 0; };
    hold(VK_CONTROL, ctrl);
    hold(VK_SHIFT, shift);
    hold(VK_MENU, alt);
    ::SetKeyboardState(state);
    MSG message{};
    message.hwnd = ::GetFocus() != nullptr ? ::GetFocus() : Frame().Handle();
    message.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1 | (alt ? (1 << 29) : 0);
    m_app->DispatchOne(message);
    hold(VK_CONTROL, false);
    hold(VK_SHIFT, false);
    hold(VK_MENU, false);
    ::SetKeyboardState(state);
    Pump();
}

void WindowTest::PlayToTheEnd() {
    while (Controller().Game().m_gameRunning) {
        ASSERT_TRUE(WaitForTurnEnd());
        if (!Controller().Game().m_gameRunning) {
            break;
        }
        const Board& board = Controller().Game().m_board;
        ASSERT_FALSE(board.m_legalMoves[board.m_moveNumber].empty());
        Click(board.m_legalMoves[board.m_moveNumber].front());
    }
    Pump();
}

bool WindowTest::MenuItemEnabled(int id) {
    Frame().RunIdlePass();
    const UINT state =
        ::GetMenuState(::GetMenu(Frame().Handle()), static_cast<UINT>(id), MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool WindowTest::MenuItemChecked(int id) {
    Frame().RunIdlePass();
    const UINT state =
        ::GetMenuState(::GetMenu(Frame().Handle()), static_cast<UINT>(id), MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

bool WindowTest::FileMenuEnabled() {
    const UINT state = ::GetMenuState(::GetMenu(Frame().Handle()), 0, MF_BYPOSITION);
    return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

std::vector<std::string> WindowTest::Counts() {
    return {Utf8(View().ControlText(IDC_MOVE_COUNT)), Utf8(View().ControlText(IDC_BLACK_COUNT)),
            Utf8(View().ControlText(IDC_WHITE_COUNT))};
}

int WindowTest::ListRows() {
    return View().MoveRowCount();
}

int WindowTest::SelectedRow() {
    return static_cast<int>(::SendMessageW(View().Control(IDC_MOVE_LIST), LVM_GETNEXTITEM,
                                           static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string WindowTest::ListText(int row, int column) {
    wchar_t text[64] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 64;
    ::SendMessageW(View().Control(IDC_MOVE_LIST), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
    return Utf8(text);
}

std::vector<std::uint32_t> StoneFrame(int resource, int frame, int scale) {
    return ResourceBlock(resource, 0, 46 * scale * frame, 46 * scale);
}

std::vector<std::uint32_t> ResourceBlock(int resource, int left, int top, int size) {
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(TestInstance(), MAKEINTRESOURCEW(resource),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    Picture picture(size, size);
    HDC from = ::CreateCompatibleDC(nullptr);
    HDC to = ::CreateCompatibleDC(nullptr);
    HGDIOBJ fromBefore = ::SelectObject(from, bitmap);
    HGDIOBJ toBefore = ::SelectObject(to, picture.Bitmap());
    ::BitBlt(to, 0, 0, size, size, from, left, top, SRCCOPY);
    ::SelectObject(from, fromBefore);
    ::SelectObject(to, toBefore);
    ::DeleteDC(from);
    ::DeleteDC(to);
    ::DeleteObject(bitmap);
    return picture.Block(0, 0, size, size);
}

bool RegistryKeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    ::RegCloseKey(key);
    return true;
}

void RemoveRegistryTree(const std::string& path) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Wide(path).c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, Wide(path).c_str());
}
