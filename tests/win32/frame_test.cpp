// The main window: geometry and caption, the resources (menu, keys, strings,
// version, manifest), the status panes, the about box and real message boxes.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <thread>

#include "flow/shared_state.h"
#include "ui/command_ids.h"
#include "ui/form_layout.h"
#include "ui/menus.h"
#include "win32/windows_text.h"
#include "win32_test_support.h"

namespace {

std::string MenuText(HMENU menu, int position) {
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return Utf8(text);
}

// Finds a visible top-level window of this process with the caption, within
// seconds.
HWND WaitForWindow(const wchar_t* caption, int seconds = 20) {
    for (int i = 0; i < seconds * 100; ++i) {
        std::pair<const wchar_t*, HWND> search{caption, nullptr};
        ::EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* search = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(data);
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                wchar_t text[256] = {};
                ::GetWindowTextW(window, text, 256);
                if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
                    std::wstring(text) == search->first) {
                    search->second = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.second != nullptr) {
            return search.second;
        }
        ::Sleep(10);
    }
    return nullptr;
}

// The texts of a dialog's static controls, in order.
std::vector<std::string> StaticTexts(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        ::GetClassNameW(child, name, 32);
        const bool picture = (::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (std::wstring(name) == L"Static" && !picture) {
            wchar_t text[256] = {};
            ::GetWindowTextW(child, text, 256);
            if (text[0] != L'\0') {
                texts.push_back(Utf8(text));
            }
        }
    }
    return texts;
}

class FrameTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(Start());
    }
};

TEST_F(FrameTest, WindowIsPlacedSizedAndCaptionedOnceAndForAll) {
    RECT window{};
    ::GetWindowRect(Frame().Handle(), &window);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 100);
    EXPECT_EQ(window.right - window.left,
              604 + 2 * (::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXDLGFRAME)));
    EXPECT_EQ(window.bottom - window.top,
              432 + ::GetSystemMetrics(SM_CYCAPTION) +
                  2 * (::GetSystemMetrics(SM_CYEDGE) + ::GetSystemMetrics(SM_CYMENU) +
                       ::GetSystemMetrics(SM_CYDLGFRAME)));
    const LONG_PTR style = ::GetWindowLongPtrW(Frame().Handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_TRUE(::GetWindowLongPtrW(Frame().Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    RECT view{};
    ::GetClientRect(View().Handle(), &view);
    EXPECT_EQ(view.right, 604);
    EXPECT_EQ(view.bottom, 432);

    // Neither a saved nor an opened record's name joins the caption.
    m_dialogs.m_saveAnswer = m_folder.Path("名前付き");
    ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
    m_dialogs.m_openAnswer = m_folder.Path("名前付き.dat");
    ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(Document().GetTitle(), "名前付き.dat");
    wchar_t caption[64] = {};
    ::GetWindowTextW(Frame().Handle(), caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Larkstonefold");
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(FrameTest, MenuFromTheResourceHasEveryTextInItsPlace) {
    HMENU bar = ::LoadMenuW(TestInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    const std::vector<MenuPopup>& expected = MainMenu();
    ASSERT_EQ(::GetMenuItemCount(bar), static_cast<int>(expected.size()));
    for (int p = 0; p < static_cast<int>(expected.size()); ++p) {
        EXPECT_EQ(MenuText(bar, p), expected[p].title);
        HMENU popup = ::GetSubMenu(bar, p);
        ASSERT_EQ(::GetMenuItemCount(popup), static_cast<int>(expected[p].items.size()));
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
            const MenuItem& item = expected[p].items[static_cast<std::size_t>(i)];
            const UINT state = ::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
            if (item.text == nullptr) {
                EXPECT_TRUE(state & MF_SEPARATOR) << p << "," << i;
                continue;
            }
            EXPECT_EQ(MenuText(popup, i), item.text);
            EXPECT_EQ(::GetMenuItemID(popup, i), static_cast<UINT>(item.id));
            // No item is created greyed or checked.
            EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED), 0u) << item.text;
        }
    }
    ::DestroyMenu(bar);

    // After the idle pass: the empty recent-file list greyed, the bar
    // checked, a new game available and stopping not.
    EXPECT_FALSE(MenuItemEnabled(ID_FILE_MRU_FILE1));
    EXPECT_TRUE(MenuItemChecked(ID_VIEW_STATUS_BAR));
    EXPECT_TRUE(MenuItemEnabled(ID_GAME_NEW));
    EXPECT_FALSE(MenuItemEnabled(ID_GAME_STOP));
    EXPECT_TRUE(MenuItemEnabled(ID_FILE_OPEN));
}

TEST_F(FrameTest, ExactlyTheThirteenAcceleratorsAndNoOthers) {
    HACCEL table = ::LoadAcceleratorsW(TestInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    ACCEL entries[32];
    const int count = ::CopyAcceleratorTableW(table, entries, 32);
    ASSERT_EQ(count, 13);
    const auto key = [](AcceleratorKey k) -> WORD {
        switch (k) {
            case AcceleratorKey::Backspace:
                return VK_BACK;
            case AcceleratorKey::Delete:
                return VK_DELETE;
            case AcceleratorKey::Insert:
                return VK_INSERT;
            case AcceleratorKey::F6:
                return VK_F6;
            default:
                return static_cast<WORD>("NOSZXCV"[static_cast<int>(k)]);
        }
    };
    for (int i = 0; i < count; ++i) {
        const Accelerator& expected = Accelerators()[static_cast<std::size_t>(i)];
        const BYTE flags = FVIRTKEY | (expected.ctrl ? FCONTROL : 0) | (expected.alt ? FALT : 0) |
                           (expected.shift ? FSHIFT : 0);
        EXPECT_EQ(entries[i].fVirt & ~0x80, flags) << i;
        EXPECT_EQ(entries[i].key, key(expected.key)) << i;
        EXPECT_EQ(entries[i].cmd, expected.id) << i;
    }
}

TEST_F(FrameTest, CtrlSSavesAndNeverStartsAGameWhileOtherKeysReachNothing) {
    Type('S', true);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    EXPECT_EQ(m_dialogs.m_proposedName, "棋譜.dat");
    EXPECT_FALSE(Controller().Game().m_gameRunning);
    for (const UINT letter : {'P', 'K', 'C'}) {
        Type(letter, true);
    }
    Type(VK_INSERT, false, true);
    Type(VK_F6, false);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    EXPECT_EQ(m_dialogs.m_openCalls, 0);
    EXPECT_TRUE(m_messages.m_messages.empty());
    Type('O', true);
    EXPECT_EQ(m_dialogs.m_openCalls, 1);

    // While a game greys the File popup, Open is out of reach by its key
    // too; Ctrl+S still saves.
    NewGame("PLAYER");
    EXPECT_FALSE(FileMenuEnabled());
    Type('O', true);
    Type('N', true);
    EXPECT_EQ(m_dialogs.m_openCalls, 1);
    Type('S', true);
    EXPECT_EQ(m_dialogs.m_saveCalls, 2);
}

TEST_F(FrameTest, CtrlNRenewsTheRecordAlthoughNoItemSaysSo) {
    m_dialogs.m_saveAnswer = m_folder.Path("kept.dat");
    ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
    ASSERT_FALSE(Document().GetPathName().empty());
    Type('N', true);
    EXPECT_TRUE(Document().GetPathName().empty());
    EXPECT_EQ(Document().GetTitle(), "棋譜");
}

TEST_F(FrameTest, StringsVersionAndManifest) {
    const auto text = [](UINT id) {
        wchar_t buffer[512] = {};
        ::LoadStringW(TestInstance(), id, buffer, 512);
        return Utf8(buffer);
    };
    EXPECT_EQ(text(IDR_MAINFRAME),
              "Larkstonefold\n棋譜\n\nKifuDataFile(*.dat)\n.dat\n\nLarkstonefold.Document\n"
              "Larkstonefold.Document");
    EXPECT_EQ(text(ID_INDICATOR_STATUS), "       ");
    EXPECT_EQ(text(ID_INDICATOR_MODE), "     ");
    EXPECT_EQ(text(IDS_APPLICATION_NAME), "Larkstonefold");
    EXPECT_EQ(text(ID_GAME_RECORD), "棋譜モード、盤面をクリアしてゲーム開始前の状態に設定");

    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    const DWORD size = ::GetFileVersionInfoSizeW(module, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(module, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(7, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(translation[0], 0x411);
    EXPECT_EQ(translation[1], 932);
    wchar_t* product = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\StringFileInfo\\041103a4\\ProductName",
                                 reinterpret_cast<void**>(&product), &length));
    EXPECT_EQ(std::wstring(product), L"Larkstonefold");

    HRSRC found = ::FindResourceW(TestInstance(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const std::string manifest(
        static_cast<const char*>(::LockResource(::LoadResource(TestInstance(), found))),
        ::SizeofResource(TestInstance(), found));
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    EXPECT_NE(manifest.find("true/pm"), std::string::npos);
    EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos) << "the classic look";
}

TEST_F(FrameTest, StatusBarHasTwoBorderlessPanesShowingTheTexts) {
    HWND bar = Frame().StatusBar();
    EXPECT_EQ(::GetDlgCtrlID(bar), ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(::GetWindowLongPtrW(bar, GWL_STYLE) & SBARS_SIZEGRIP);
    g_statusText.Set("あなたの手番...");
    g_modeText.Set("プレイモード");
    // A worker's wake-up brings about an idle pass.
    WakeUserInterface();
    Pump();
    EXPECT_EQ(Utf8(Frame().PaneText(0)), "あなたの手番...");
    EXPECT_EQ(Utf8(Frame().PaneText(1)), "プレイモード");
    int edges[4] = {};
    ASSERT_EQ(::SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 2);
    EXPECT_EQ(edges[0], 450);
    EXPECT_EQ(edges[1], 550);
    for (int pane = 0; pane < 2; ++pane) {
        const LRESULT info = ::SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0);
        EXPECT_TRUE(HIWORD(info) & SBT_NOBORDERS) << pane;
    }
    // The bar lies below the form, the height of a menu bar.
    RECT place{};
    ::GetWindowRect(bar, &place);
    ::MapWindowPoints(nullptr, Frame().Handle(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.top, 432);

    ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(::GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(MenuItemChecked(ID_VIEW_STATUS_BAR));
    ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(::GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(MenuItemChecked(ID_VIEW_STATUS_BAR));
}

TEST_F(FrameTest, CloseSetsTheStopFlagAndEndsTheWindow) {
    HWND frame = Frame().Handle();
    ::SendMessageW(frame, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_TRUE(g_stopRequested);
    EXPECT_FALSE(::IsWindow(frame));
}

TEST_F(FrameTest, AboutBoxShowsNameAndVersionAndClosesEveryWay) {
    for (const WPARAM close : {WPARAM{IDOK}, WPARAM{IDCANCEL}}) {
        std::vector<std::string> texts;
        bool okButton = false;
        RECT size{};
        std::thread closer([&] {
            HWND box = WaitForWindow(L"バージョン情報 Larkstonefold");
            if (box == nullptr) {
                return;
            }
            texts = StaticTexts(box);
            okButton = ::GetDlgItem(box, IDOK) != nullptr;
            ::GetClientRect(box, &size);
            ::PostMessageW(box, WM_COMMAND, close, 0);
        });
        ::SendMessageW(Frame().Handle(), WM_COMMAND, ID_APP_ABOUT, 0);
        closer.join();
        EXPECT_EQ(texts, (std::vector<std::string>{"Larkstonefold, Version 1.7",
                                                   "(C) Larkstonefold 開発チーム"}));
        EXPECT_TRUE(okButton);
        EXPECT_EQ(size.right, DialogUnitsAcross(170));
        EXPECT_EQ(size.bottom, DialogUnitsDown(62));
    }
}

TEST(WindowsMessage, ShowsTheBoxAskedForAndHandsBackTheAnswer) {
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        WPARAM press;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {MessageIcon::Question, MessageButtons::OkCancel, IDCANCEL, MessageAnswer::Cancel},
        {MessageIcon::Question, MessageButtons::OkCancel, IDOK, MessageAnswer::Ok},
        {MessageIcon::Information, MessageButtons::Ok, IDOK, MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        bool cancelButton = false;
        std::thread answerer([&] {
            HWND box = WaitForWindow(kApplicationName);
            if (box == nullptr) {
                return;
            }
            texts = StaticTexts(box);
            cancelButton = ::GetDlgItem(box, IDCANCEL) != nullptr;
            ::PostMessageW(box, WM_COMMAND, c.press, 0);
        });
        const MessageAnswer answer =
            ShowWindowsMessage("ゲームを中止します。    ", c.icon, c.buttons);
        answerer.join();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(texts, std::vector<std::string>{"ゲームを中止します。    "});
        EXPECT_EQ(cancelButton, c.buttons == MessageButtons::OkCancel);
    }
}

}  // namespace
