// The game and the replay in the real window: clicks on the board, the game
// commands, the message boxes, the list, the boxes and the menu states they
// change, stopping while the computer thinks, the record mode's buttons, the
// document's commands with their dialogs and the recent files in the menu,
// the command line, the context menu, the clipboard and a dropped file.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "flow/shared_state.h"
#include "record/record_replay.h"
#include "record/transcript.h"
#include "ui/command_ids.h"
#include "win32/windows_text.h"
#include "win32_test_support.h"

namespace {

constexpr const char* kStopQuestion = "ゲームを中止します。    ";
constexpr const char* kYourTurn = "あなたの手番...";

void WriteRecord(const std::string& path, const char* transcript, int firstPlayer) {
    CLarkstonefoldDoc written;
    TranscriptProblem problem;
    ASSERT_TRUE(RecordTranscript(transcript, firstPlayer, written, problem));
    ASSERT_TRUE(written.OnSaveDocument(path));
}

class GameTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(Start());
        UseQuickComputer();
    }
    void Command(int id) {
        ::SendMessageW(Frame().Handle(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        Pump();
    }
    std::string Pane(int pane) { return Utf8(Frame().PaneText(pane)); }
};

TEST_F(GameTest, WholeGamesByMouseClicks) {
    for (const char* firstPlayer : {"COMPUTER", "PLAYER"}) {
        SCOPED_TRACE(firstPlayer);
        m_messages.m_messages.clear();
        NewGame(firstPlayer);
        EXPECT_FALSE(FileMenuEnabled());
        EXPECT_FALSE(::IsWindowEnabled(View().Control(IDC_FIRST_PLAYER)));
        EXPECT_FALSE(MenuItemEnabled(ID_GAME_NEW));
        EXPECT_TRUE(MenuItemEnabled(ID_GAME_STOP));
        EXPECT_FALSE(MenuItemEnabled(ID_GAME_RECORD));

        PlayToTheEnd();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(m_messages.m_messages.empty());
        EXPECT_EQ(m_messages.m_messages.back().text, "ゲーム終了    ");
        for (const RecordedMessage& message : m_messages.m_messages) {
            EXPECT_TRUE(message.onUserInterfaceThread) << message.text;
        }
        EXPECT_EQ(Pane(0), "ゲーム終了...");
        EXPECT_EQ(Pane(1), " ");
        EXPECT_TRUE(FileMenuEnabled());
        EXPECT_TRUE(::IsWindowEnabled(View().Control(IDC_FIRST_PLAYER)));
        EXPECT_TRUE(MenuItemEnabled(ID_GAME_NEW));
        EXPECT_FALSE(MenuItemEnabled(ID_GAME_STOP));
        EXPECT_TRUE(MenuItemEnabled(ID_GAME_RECORD));

        const Board& board = Controller().Game().m_board;
        EXPECT_TRUE(board.IsGameOver());
        ASSERT_EQ(Document().m_moveCount, board.m_moveNumber);
        ASSERT_EQ(ListRows(), board.m_moveNumber);
        EXPECT_EQ(ListText(0, 0), "1");
        EXPECT_EQ(ListText(0, 1), "黒");
        EXPECT_EQ(Counts(),
                  (std::vector<std::string>{std::to_string(board.m_moveNumber) + " ",
                                            std::to_string(board.m_discCounts[Black + 1]) + " ",
                                            std::to_string(board.m_discCounts[White + 1]) + " "}));
        Board replayed;
        ReplayRecord(replayed, Document());
        EXPECT_EQ(replayed.ToText(), board.ToText());
        // The computer's stones sounded.
        EXPECT_GT(View().Sound().PlaysStarted(), 0);
    }
}

TEST_F(GameTest, ClicksOutsideTheFieldAreIgnored) {
    NewGame("PLAYER");
    for (const POINT point : {POINT{23, 100}, POINT{100, 23}, POINT{408, 100}, POINT{500, 60}}) {
        ::SendMessageW(View().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
    ::SendMessageW(View().Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 150));
    EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
    // The top left pixel of D3 is D3.
    ::SendMessageW(View().Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(24 + 3 * 48, 24 + 2 * 48));
    EXPECT_EQ(ListRows(), 1);
    EXPECT_EQ(ListText(0, 2), "D");
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(Pane(0), kYourTurn);
    EXPECT_EQ(Pane(1), "プレイモード");
}

TEST_F(GameTest, StopWhileTheComputerThinks) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        const bool stopped = answer == MessageAnswer::Ok;
        SCOPED_TRACE(stopped ? "OK" : "Cancel");
        std::promise<void> letGo;
        std::shared_future<void> goOn = letGo.get_future().share();
        // The computer holds at its start until let go, or until a stop.
        Controller().Play().SetThinkFunction([goOn](ComputerPlayer& computer, Board& board) {
            while (goOn.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
                   !computer.m_control.stop->load()) {
            }
            return computer.Think(board);
        });
        NewGame("COMPUTER");
        m_messages.m_messages.clear();
        m_messages.m_answer = answer;
        Command(ID_GAME_STOP);
        ASSERT_EQ(m_messages.m_messages.size(), 1u);
        EXPECT_EQ(m_messages.m_messages[0].text, kStopQuestion);
        EXPECT_EQ(m_messages.m_messages[0].icon, MessageIcon::Question);
        EXPECT_EQ(m_messages.m_messages[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(Controller().Game().m_gameRunning, !stopped);
        letGo.set_value();
        ASSERT_TRUE(WaitForTurnEnd());
        EXPECT_EQ(Document().m_moveCount, stopped ? 0 : 1);
        EXPECT_EQ(FileMenuEnabled(), stopped);
        if (!stopped) {
            m_messages.m_answer = MessageAnswer::Ok;
            Command(ID_GAME_STOP);
        }
        EXPECT_EQ(Pane(0), " ");
        Controller().Play().SetThinkFunction({});
    }
}

TEST_F(GameTest, ClosingWhileTheComputerThinksEndsTheTurn) {
    // Searching 60 deep, nothing but the close ends the turn; the stop flag
    // reaches the search once it has begun.
    Controller().Game().m_computer.m_midgameDepth = 60;
    std::promise<void> searching;
    std::atomic<bool> announced = false;
    Controller().Play().SetThinkFunction([&](ComputerPlayer& computer, Board& board) {
        auto announce = computer.m_control.candidate;
        computer.m_control.candidate = [&, announce](const std::string& text) {
            announce(text);
            if (!announced.exchange(true)) {
                searching.set_value();
            }
        };
        return computer.Think(board);
    });
    NewGame("COMPUTER");
    ASSERT_EQ(searching.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    HWND frame = Frame().Handle();
    ::SendMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_TRUE(g_stopRequested);
    EXPECT_FALSE(Controller().Play().ComputerTurnRunning());
    EXPECT_FALSE(g_gameStepLock.IsLocked());
    EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
    EXPECT_EQ(Document().m_moveCount, 0);
    EXPECT_TRUE(m_messages.m_messages.empty());

    // A program started afterwards plays normally.
    ASSERT_TRUE(Start());
    UseQuickComputer();
    NewGame("COMPUTER");
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(Document().m_moveCount, 1);
    EXPECT_EQ(Pane(0), kYourTurn);
}

TEST_F(GameTest, RecordModeReplaysTheFinishedGameByItsButtons) {
    NewGame("PLAYER");
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    const std::string final = Controller().Game().m_board.ToText();
    const std::vector<std::string> finalCounts = Counts();
    const int entries = Document().m_moveCount;

    Command(ID_GAME_RECORD);
    EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
    EXPECT_EQ(Counts(), (std::vector<std::string>{"0 ", "2 ", "2 "}));
    EXPECT_EQ(Pane(0), " ");
    EXPECT_EQ(Pane(1), "棋譜モード");
    EXPECT_TRUE(::IsWindowEnabled(View().Control(IDC_BACK)));
    EXPECT_TRUE(::IsWindowEnabled(View().Control(IDC_NEXT)));
    const int soundsBefore = View().Sound().PlaysStarted();
    for (int i = 0; i < entries; ++i) {
        ::SendMessageW(View().Control(IDC_NEXT), BM_CLICK, 0, 0);
        EXPECT_EQ(SelectedRow(), i);
    }
    EXPECT_EQ(::GetFocus(), View().Control(IDC_MOVE_LIST));
    EXPECT_EQ(Controller().Game().m_board.ToText(), final);
    EXPECT_EQ(Counts(), finalCounts);
    EXPECT_EQ(View().Sound().PlaysStarted(), soundsBefore + entries);
    ::SendMessageW(View().Control(IDC_BACK), BM_CLICK, 0, 0);
    EXPECT_EQ(SelectedRow(), entries - 2);
    EXPECT_EQ(Counts()[0], std::to_string(entries - 1) + " ");
}

TEST_F(GameTest, DocumentCommandsWithDialogsAndTheRecentFilesInTheMenu) {
    // Ctrl+S in the player's turn saves the game so far; a name without an
    // extension gets ".dat"; Japanese names go through whole.
    NewGame("PLAYER");
    Click({4, 3});
    ASSERT_TRUE(WaitForTurnEnd());
    m_dialogs.m_saveAnswer = m_folder.Path("対局の棋譜");
    Type('S', true);
    EXPECT_EQ(m_dialogs.m_proposedName, "棋譜.dat");
    CLarkstonefoldDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(m_folder.Path("対局の棋譜.dat")));
    EXPECT_EQ(saved.m_moveCount, 2);
    Command(ID_GAME_STOP);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kStopQuestion});
    m_messages.m_messages.clear();

    for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat"}) {
        m_dialogs.m_saveAnswer = m_folder.Path(name);
        Command(ID_FILE_SAVE_AS);
    }
    m_dialogs.m_openAnswer = m_folder.Path("対局の棋譜.dat");
    Command(ID_FILE_OPEN);
    EXPECT_TRUE(Controller().Game().m_recordMode);
    EXPECT_EQ(ListRows(), 2);

    const auto menuTexts = [this] {
        std::vector<std::string> texts;
        HMENU file = Frame().FileMenu();
        for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
            wchar_t text[512] = {};
            ::GetMenuStringW(file, static_cast<UINT>(i), text, 512, MF_BYPOSITION);
            texts.push_back(Utf8(text));
        }
        return texts;
    };
    const std::vector<std::string> expected = {"開く(&O)...\tCtrl+O",
                                               "上書き保存(&S)\tCtrl+S",
                                               "名前を付けて保存(&A)...",
                                               "",
                                               "&1 " + Document().GetPathName(),
                                               "&2 " + m_folder.Path("d.dat"),
                                               "&3 " + m_folder.Path("c.dat"),
                                               "&4 " + m_folder.Path("b.dat"),
                                               "",
                                               "アプリケーションの終了(&X)"};
    EXPECT_EQ(menuTexts(), expected);
    EXPECT_TRUE(MenuItemEnabled(ID_FILE_MRU_FILE1 + 3));

    // The list is in the registry under the program's key, and back after a
    // restart; choosing an entry opens it.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RegistryKeyExists(m_registryBase + "\\recent\\Recent File List"));
    EXPECT_EQ(menuTexts(), expected);
    Command(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(Document().GetPathName(), m_folder.Path("c.dat"));
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(GameTest, CommandLineOpensTheRecordIntoRecordModeOrEndsTheProgram) {
    const std::string path = m_folder.Path("開始.dat");
    WriteRecord(path, "f5d6c3d3c4", Black);
    ASSERT_TRUE(Start(ParseCommandLine({path})));
    EXPECT_TRUE(Controller().Game().m_recordMode);
    EXPECT_EQ(View().FirstPlayerText(), "COMPUTER");
    EXPECT_EQ(ListRows(), 5);
    EXPECT_TRUE(::IsWindowEnabled(View().Control(IDC_NEXT)));
    EXPECT_EQ(Pane(1), "棋譜モード");
    ::SendMessageW(View().Control(IDC_NEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(Counts()[0], "1 ");
    EXPECT_EQ(SelectedRow(), 0);

    EXPECT_FALSE(Start(ParseCommandLine({m_folder.Path("無い.dat")})));
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_NE(m_messages.m_messages[0].text.find("無い.dat"), std::string::npos);
}

TEST_F(GameTest, ContextMenuTakeBackCopyAndPasteThroughTheClipboard) {
    NewGame("PLAYER");
    HMENU menu = View().CreateContextMenu();
    ASSERT_EQ(::GetMenuItemCount(menu), 12);
    const auto state = [](HMENU m, UINT id) { return ::GetMenuState(m, id, MF_BYCOMMAND); };
    EXPECT_TRUE(state(menu, ID_CONTEXT_TAKE_BACK) & MF_GRAYED);
    EXPECT_FALSE(state(menu, ID_CONTEXT_HINT) & MF_GRAYED);
    EXPECT_TRUE(state(menu, ID_CONTEXT_PASTE_RECORD) & MF_GRAYED) << "not during a game";
    EXPECT_TRUE(state(menu, ID_CONTEXT_LEVEL1 + 3) & MF_CHECKED);
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, 4, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"強さ(&T)");
    ::DestroyMenu(menu);

    Click({4, 3});
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_EQ(ListRows(), 2);
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_TAKE_BACK, 0);
    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(Counts(), (std::vector<std::string>{"0 ", "2 ", "2 "}));

    Click({4, 3});
    ASSERT_TRUE(WaitForTurnEnd());
    const std::string moves = TranscriptOf(Document(), 2);
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_COPY_RECORD, 0);
    EXPECT_EQ(Frame().ClipboardText(), moves);
    Command(ID_GAME_STOP);

    // Pasted back as Unicode text with other letters and line breaks.
    Frame().SetClipboardText(" F5 d6\r\nC3 d3 c4 ");
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_PASTE_RECORD, 0);
    EXPECT_EQ(Document().m_moveCount, 5);
    EXPECT_EQ(ListRows(), 5);
    EXPECT_EQ(g_modeText.Get(), "棋譜モード");
    Frame().SetClipboardText("f5d6c3a1");
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_PASTE_RECORD, 0);
    EXPECT_EQ(m_messages.Texts().back(), "貼り付けた棋譜の 4 手目「a1」はその局面では打てません。");
    EXPECT_EQ(Document().m_moveCount, 5);

    // The strength chosen is kept.
    ::SendMessageW(View().Handle(), WM_COMMAND, ID_CONTEXT_LEVEL1 + 1, 0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Controller().Game().m_level, 2);
}

// Where the context menu opened on the screen (its window's top-left corner)
// while ask() ran, or nothing when none opened.
std::optional<POINT> MenuOpenedBy(HWND view, const std::function<void()>& ask) {
    std::atomic<bool> shown = false;
    std::atomic<bool> done = false;
    POINT at{};
    // The menu runs its own loop until it is cancelled.
    std::thread watcher([&] {
        for (int i = 0; i < 300 && !done; ++i) {
            if (HWND menu = ::FindWindowW(L"#32768", nullptr); menu && ::IsWindowVisible(menu)) {
                RECT rect{};
                ::GetWindowRect(menu, &rect);
                at = {rect.left, rect.top};
                shown = true;
                ::PostMessageW(view, WM_CANCELMODE, 0, 0);
                return;
            }
            ::Sleep(10);
        }
    });
    ask();
    done = true;
    watcher.join();
    if (!shown) {
        return std::nullopt;
    }
    return at;
}

bool Inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// The list's rows on the screen: its client area below the header.
RECT ShownRows(HWND list) {
    RECT rows{};
    ::GetClientRect(list, &rows);
    RECT header{};
    ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    rows.top = header.bottom - header.top;
    ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rows), 2);
    return rows;
}

// A right click opens the menu at the pointer on the board and on the list
// (whose own right click is turned into the menu's message by the list),
// nowhere else.
TEST_F(GameTest, RightClicksOnTheBoardAndTheListOpenTheContextMenuAtThePointer) {
    HWND view = View().Handle();
    HWND list = View().Control(IDC_MOVE_LIST);
    RECT listRect{};
    ::GetWindowRect(list, &listRect);
    POINT board{60, 60};
    ::ClientToScreen(view, &board);
    POINT beside{500, 300};
    ::ClientToScreen(view, &beside);
    struct Place {
        HWND where;
        POINT at;
        bool opens;
    };
    const Place places[] = {
        {view, board, true},
        {list, {listRect.left + 20, listRect.top + 40}, true},
        {view, beside, false},
    };
    for (const Place& place : places) {
        const std::optional<POINT> opened = MenuOpenedBy(view, [&] {
            ::SendMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(place.where),
                           MAKELPARAM(place.at.x, place.at.y));
        });
        EXPECT_EQ(opened.has_value(), place.opens) << place.at.x << "," << place.at.y;
        if (opened) {
            EXPECT_EQ(opened->x, place.at.x);
            EXPECT_EQ(opened->y, place.at.y);
        }
        Pump();
    }

    // The list's own right click, as the mouse gives it.
    const POINT pointer{listRect.left + 20, listRect.top + 40};
    ::SetCursorPos(pointer.x, pointer.y);
    POINT local = pointer;
    ::ScreenToClient(list, &local);
    const std::optional<POINT> opened = MenuOpenedBy(view, [&] {
        ::PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(local.x, local.y));
        ::PostMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(local.x, local.y));
        Pump();
    });
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->x, pointer.x);
    EXPECT_EQ(opened->y, pointer.y);
    Pump();
}

// From the keyboard (the menu key, Shift+F10) the menu opens beside the
// selected row when the list has the focus, even when the list has scrolled
// away from that row, and on the board otherwise.
TEST_F(GameTest, TheMenuKeyOpensItBesideTheSelectedRowOrOnTheBoard) {
    HWND view = View().Handle();
    HWND list = View().Control(IDC_MOVE_LIST);
    for (int i = 0; i < 40; ++i) {
        View().AddMoveRow(i, i % 2 == 0 ? 1 : -1, Move{1 + i % 8, 1 + i / 8});
    }
    View().SelectMoveRow(2);
    ::SendMessageW(list, LVM_ENSUREVISIBLE, 39, FALSE);
    ASSERT_GT(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 2) << "the row has scrolled away";
    const std::optional<POINT> fromList = MenuOpenedBy(view, [&] {
        // The list leaves the message to its parent, as every control does.
        ::SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
    });
    ASSERT_TRUE(fromList.has_value());
    EXPECT_TRUE(Inside(ShownRows(list), *fromList)) << fromList->x << "," << fromList->y;
    EXPECT_LE(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 2) << "the row brought into view";
    Pump();

    // No row selected: at the top of the list's rows.
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(&clear));
    ::SetFocus(list);
    const std::optional<POINT> fromEmptyList = MenuOpenedBy(view, [&] {
        ::SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
    });
    ASSERT_TRUE(fromEmptyList.has_value());
    EXPECT_TRUE(Inside(ShownRows(list), *fromEmptyList));
    Pump();

    const std::optional<POINT> fromBoard = MenuOpenedBy(view, [&] {
        ::SendMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(-1, -1));
    });
    ASSERT_TRUE(fromBoard.has_value());
    POINT middle{216, 216};
    ::ClientToScreen(view, &middle);
    EXPECT_EQ(fromBoard->x, middle.x);
    EXPECT_EQ(fromBoard->y, middle.y);
    Pump();
}

// Dropped as Explorer drops it: a DROPFILES block of UTF-16 names.
void Drop(HWND window, const std::vector<std::wstring>& names) {
    std::size_t characters = 1;
    for (const std::wstring& name : names) {
        characters += name.size() + 1;
    }
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(::GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(files + 1);
    for (const std::wstring& name : names) {
        std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        text += name.size() + 1;
    }
    ::GlobalUnlock(memory);
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

TEST_F(GameTest, ARecordDroppedOnTheWindowOpensUnlessAGameRuns) {
    const std::string path = m_folder.Path("落とした棋譜.dat");
    WriteRecord(path, "f5d6c3", Black);
    NewGame("PLAYER");
    Drop(Frame().Handle(), {Wide(path)});
    EXPECT_EQ(Document().m_moveCount, 0) << "refused during a game";

    Command(ID_GAME_STOP);
    Drop(Frame().Handle(), {Wide(path), Wide(path)});
    EXPECT_EQ(Document().m_moveCount, 0) << "one file at a time";
    Drop(Frame().Handle(), {Wide(path)});
    EXPECT_EQ(Document().m_moveCount, 3);
    EXPECT_EQ(Document().GetPathName(), path);
    EXPECT_EQ(View().FirstPlayerText(), "COMPUTER");
    EXPECT_EQ(ListRows(), 3);
}

}  // namespace
