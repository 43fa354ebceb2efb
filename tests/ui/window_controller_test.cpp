// The window's shared logic on a fake window and a fake system: which
// commands may run in each state of the game, New, Open, Save and Save As with
// their dialogs and the recent files, the command line, the context menu, the
// game on the clipboard, a dropped record and the options.
#include <future>

#include "flow/shared_state.h"
#include "record/transcript.h"
#include "ui/command_ids.h"
#include "window_controller_support.h"

namespace {

TEST_F(WindowControllerTest, CommandsFollowTheStateOfTheGame) {
    ASSERT_TRUE(Start());
    UseQuickComputer();
    struct Expected {
        bool newGame, stop, record, open, save, takeBack, hint, copy, paste;
    };
    const auto check = [this](const char* state, const Expected& e) {
        SCOPED_TRACE(state);
        EXPECT_EQ(Enabled(ID_GAME_NEW), e.newGame);
        EXPECT_EQ(Enabled(ID_GAME_STOP), e.stop);
        EXPECT_EQ(Enabled(ID_GAME_RECORD), e.record);
        EXPECT_EQ(Enabled(ID_FILE_OPEN), e.open);
        EXPECT_EQ(Enabled(ID_FILE_NEW), e.open);
        EXPECT_EQ(Enabled(ID_FILE_SAVE), e.save);
        EXPECT_EQ(Enabled(ID_FILE_SAVE_AS), e.save);
        EXPECT_EQ(Enabled(ID_CONTEXT_TAKE_BACK), e.takeBack);
        EXPECT_EQ(Enabled(ID_CONTEXT_HINT), e.hint);
        EXPECT_EQ(Enabled(ID_CONTEXT_COPY_RECORD), e.copy);
        EXPECT_EQ(Enabled(ID_CONTEXT_PASTE_RECORD), e.paste);
        // Always: the exit, the about box, the bar, the options; never: the
        // edit and pane commands, which have keys but no handler.
        for (const int id : {ID_APP_EXIT, ID_APP_ABOUT, ID_VIEW_STATUS_BAR, ID_CONTEXT_LEGAL_MOVES,
                             ID_CONTEXT_LEVEL1 + 5}) {
            EXPECT_TRUE(Enabled(id)) << id;
        }
        for (const int id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_NEXT_PANE,
                             ID_PREV_PANE, ID_FILE_MRU_FILE1}) {
            EXPECT_FALSE(Enabled(id)) << id;
        }
    };
    check("before a game", {true, false, false, true, true, false, false, false, true});

    NewGame("PLAYER");
    check("the player's first turn", {false, true, false, false, true, false, true, false, false});

    // The computer holds at its start until the test lets it go on.
    std::promise<void> letGo;
    std::shared_future<void> goOn = letGo.get_future().share();
    Controller().Play().SetThinkFunction([goOn](ComputerPlayer& computer, Board& board) {
        goOn.wait();
        return computer.Think(board);
    });
    Click({4, 3});
    check("the computer deciding", {false, true, false, false, false, false, false, true, false});
    letGo.set_value();
    WaitForTurnEnd();
    check("the player's turn", {false, true, false, false, true, true, true, true, false});

    Controller().Play().SetThinkFunction({});
    PlayToTheEnd();
    check("after the end", {true, false, true, true, true, true, false, true, true});
    EXPECT_EQ(Window().m_messages.back().text, "ゲーム終了    ");

    Controller().OnCommand(ID_GAME_RECORD);
    check("record mode", {true, false, true, true, true, false, false, true, true});
    EXPECT_EQ(g_modeText.Get(), "棋譜モード");
}

TEST_F(WindowControllerTest, FirstInitialUpdateSetsUpTheControlsOnce) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().ControlsReady());
    EXPECT_EQ(Window().m_firstPlayerText, "PLAYER");
    EXPECT_EQ(m_system.m_countTexts, (std::vector<std::string>{"0 ", "2 ", "2 "}));
    EXPECT_EQ(m_system.m_columns, (std::vector<std::string>{"手", "色", "横", "縦"}));
    EXPECT_EQ(m_system.m_columnWidth, 30);
    EXPECT_EQ(g_modeText.Get(), " ");

    Window().m_firstPlayerText = "COMPUTER";
    m_system.m_countTexts.clear();
    g_modeText.Set("x");
    // Ctrl+N runs New although no menu item says so; the controls stay.
    Controller().OnCommand(ID_FILE_NEW);
    EXPECT_EQ(Window().m_firstPlayerText, "COMPUTER");
    EXPECT_TRUE(m_system.m_countTexts.empty());
    EXPECT_EQ(g_modeText.Get(), "x");
}

TEST_F(WindowControllerTest, SaveAsksForANameOnceAndAddsTheExtension) {
    ASSERT_TRUE(Start());
    m_system.m_saveAnswers = {InFolder("game")};
    Controller().OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_system.m_saveCalls, 1);
    EXPECT_EQ(m_system.m_proposedNames.back(), "棋譜.dat");
    EXPECT_EQ(ReadFile(InFolder("game.dat")).size(), 33u);
    EXPECT_EQ(m_document.GetPathName(), Kept("game.dat"));

    // Now it has a path: Save writes there without asking.
    m_document.AddMove(-1, 0, 1, 4, 3);
    Controller().OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_system.m_saveCalls, 1);
    EXPECT_EQ(ReadFile(InFolder("game.dat")), OneMoveRecord());

    // Gone from the disk: Save asks again, proposing the old path.
    std::filesystem::remove(m_folder / "game.dat");
    m_system.m_saveAnswers = {InFolder("棋譜 その2.")};
    Controller().OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_system.m_saveCalls, 2);
    EXPECT_EQ(m_system.m_proposedNames.back(), Kept("game.dat"));
    EXPECT_EQ(ReadFile(InFolder("棋譜 その2.dat")), OneMoveRecord());

    // Save As always asks; a name with an extension keeps it.
    m_system.m_saveAnswers = {InFolder("third.kifu")};
    Controller().OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(ReadFile(InFolder("third.kifu")), OneMoveRecord());
    EXPECT_TRUE(m_messages.empty());

    // Cancelled dialogs change nothing.
    Controller().OnCommand(ID_FILE_SAVE_AS);
    Controller().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(m_document.GetPathName(), Kept("third.kifu"));
    EXPECT_EQ(m_system.m_recent.size(), 3u);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(WindowControllerTest, FailedSaveAndDamagedRecordsShowTheirMessagesAndLoseNothing) {
    ASSERT_TRUE(Start());
    std::filesystem::create_directory(m_folder / "taken.dat");
    m_system.m_saveAnswers = {InFolder("taken.dat")};
    Controller().OnCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].rfind(kSaveFailedMessage, 0), 0u) << m_messages[0];
    EXPECT_TRUE(m_document.GetPathName().empty());
    EXPECT_TRUE(m_system.m_recent.empty());

    Window().AddMoveRow(0, 1, Move{4, 3});
    std::string wrongHeader = OneMoveRecord();
    wrongHeader[3] = '#';
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        bool opened;
    };
    const Case cases[] = {
        {"header.dat", wrongHeader, kWrongHeaderMessage, true},
        {"short.dat", OneMoveRecord().substr(0, 40), kUnexpectedFormatMessage, false},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        WriteFile(InFolder(c.name), c.bytes);
        m_system.m_openAnswers = {InFolder(c.name)};
        Controller().OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(m_messages.size(), 1u) << c.name;
        EXPECT_EQ(m_messages[0], c.message) << c.name;
        EXPECT_EQ(m_document.m_moveCount, 0) << c.name;
        EXPECT_EQ(m_document.GetPathName().empty(), !c.opened) << c.name;
        EXPECT_EQ(Window().MoveRowCount(), 1) << c.name;
    }
}

TEST_F(WindowControllerTest, RecentFilesAreMostRecentFirstAndSurviveARestart) {
    ASSERT_TRUE(Start());
    for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"}) {
        m_system.m_saveAnswers = {InFolder(name)};
        Controller().OnCommand(ID_FILE_SAVE_AS);
    }
    // Opening one already listed moves it to the top.
    m_system.m_openAnswers = {InFolder("c.dat")};
    Controller().OnCommand(ID_FILE_OPEN);
    const std::vector<std::string> expected = {Kept("c.dat"), Kept("e.dat"), Kept("d.dat"),
                                               Kept("b.dat")};
    EXPECT_EQ(m_system.m_recent, expected);

    ASSERT_TRUE(Start());
    EXPECT_EQ(m_recentStore.Read("Recent File List", "File1"), expected[0]);
    EXPECT_EQ(m_recentStore.Read("Recent File List", "File4"), expected[3]);
    EXPECT_EQ(m_system.m_recent, expected);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Enabled(ID_FILE_MRU_FILE1 + i)) << i;
    }

    // Choosing one opens it; one that has gone gives the file error and
    // leaves the list.
    Controller().OnCommand(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(m_document.GetPathName(), expected[2]);
    EXPECT_EQ(m_system.m_recent.front(), expected[2]);
    std::filesystem::remove(m_folder / "c.dat");
    Controller().OnCommand(ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(expected[0]), std::string::npos);
    EXPECT_EQ(m_system.m_recent, (std::vector<std::string>{expected[2], expected[1], expected[3]}));
    EXPECT_FALSE(Enabled(ID_FILE_MRU_FILE1 + 3));
}

TEST_F(WindowControllerTest, CommandLineOpensTheRecordIntoRecordModeOrFails) {
    WriteFile(InFolder("棋譜.dat"), OneMoveRecord());
    ASSERT_TRUE(Start(ParseCommandLine({InFolder("棋譜.dat")})));
    EXPECT_EQ(m_system.m_windowShows, 1);
    EXPECT_EQ(m_document.m_moveCount, 1);
    EXPECT_TRUE(Game().m_recordMode);
    EXPECT_EQ(Window().m_rows.size(), 1u);
    EXPECT_TRUE(Window().m_replayButtons);
    EXPECT_EQ(m_system.m_recent, std::vector<std::string>{Kept("棋譜.dat")});

    EXPECT_FALSE(Start(ParseCommandLine({InFolder("missing.dat")})));
    EXPECT_EQ(m_system.m_windowShows, 1) << "the window is never shown";
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("missing.dat"), std::string::npos);

    // A header that is not a record's is no failure: the program starts.
    WriteFile(InFolder("other.txt"), "\x05hello, not a record");
    EXPECT_TRUE(Start(ParseCommandLine({InFolder("other.txt")})));
}

// Outside Windows a file's name is any bytes: one that is not UTF-8 reaches
// the file layer byte for byte from the command line, from the recent files
// (also after a restart) and from a drop.
TEST_F(WindowControllerTest, ANameThatIsNotUtf8OpensFromEveryWayIn) {
#if defined(_WIN32)
    GTEST_SKIP() << "names are UTF-16 here, and UTF-8 inside the program";
#else
    const std::string path = m_folder.string() + "/\xFF\xFE-棋譜.dat";
    WriteFile(path, OneMoveRecord());
    ASSERT_TRUE(Start(ParseCommandLine({path})));
    EXPECT_EQ(m_document.GetPathName(), path);
    EXPECT_EQ(m_system.m_recent, std::vector<std::string>{path});

    ASSERT_TRUE(Start());
    ASSERT_EQ(m_system.m_recent, std::vector<std::string>{path});
    Controller().OnCommand(ID_FILE_MRU_FILE1);
    EXPECT_EQ(m_document.m_moveCount, 1);
    EXPECT_EQ(m_document.GetPathName(), path);

    Controller().OnCommand(ID_FILE_NEW);
    EXPECT_TRUE(Controller().OnDropFiles({path}));
    EXPECT_EQ(m_document.m_moveCount, 1);
    EXPECT_EQ(m_document.GetPathName(), path);
    EXPECT_TRUE(m_messages.empty());
#endif
}

TEST_F(WindowControllerTest, ContextMenuShowsItsItemsWithTheirStates) {
    ASSERT_TRUE(Start());
    const std::vector<ContextMenuEntry> menu = Controller().ContextMenu();
    std::vector<std::string> texts;
    for (const ContextMenuEntry& entry : menu) {
        texts.push_back(entry.IsSeparator() ? "-" : entry.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"待った(&U)", "ヒント(&H)", "-", "合法手を表示(&L)",
                                               "強さ(&T)", "石が返る動きを表示(&A)", "効果音(&S)",
                                               "-", "棋譜をコピー(&C)", "棋譜を貼り付け(&V)", "-",
                                               "対局の検討(&R)"}));
    ASSERT_EQ(menu[4].submenu.size(), 6u);
    for (int level = 1; level <= 6; ++level) {
        const ContextMenuEntry& item = menu[4].submenu[static_cast<std::size_t>(level - 1)];
        EXPECT_EQ(item.text, LevelNames()[static_cast<std::size_t>(level - 1)]);
        EXPECT_EQ(item.id, ID_CONTEXT_LEVEL1 + level - 1);
        EXPECT_EQ(item.checked, level == 4);
    }
    EXPECT_TRUE(menu[3].checkable);
    EXPECT_FALSE(menu[3].checked);
    // Stones turn at once and sound, as the game's own window has them.
    EXPECT_EQ(menu[5].id, ID_CONTEXT_ANIMATION);
    EXPECT_EQ(menu[5].name, "animation");
    EXPECT_TRUE(menu[5].checkable);
    EXPECT_FALSE(menu[5].checked);
    EXPECT_EQ(menu[6].id, ID_CONTEXT_SOUND);
    EXPECT_EQ(menu[6].name, "sound");
    EXPECT_TRUE(menu[6].checkable);
    EXPECT_TRUE(menu[6].checked);
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_TRUE(menu[9].enabled);
    EXPECT_EQ(menu[11].id, ID_CONTEXT_REVIEW);
    EXPECT_EQ(menu[11].name, "review");
    EXPECT_FALSE(menu[11].enabled) << "no record to review";
}

TEST_F(WindowControllerTest, TakeBackInThePlayersTurn) {
    ASSERT_TRUE(Start());
    UseQuickComputer();
    NewGame("PLAYER");
    Click({4, 3});
    WaitForTurnEnd();
    ASSERT_EQ(Window().m_rows.size(), 2u);
    Controller().OnCommand(ID_CONTEXT_TAKE_BACK);
    EXPECT_TRUE(Window().m_rows.empty());
    EXPECT_EQ(Game().m_board.ToText(), Board().ToText());
    EXPECT_EQ(g_statusText.Get(), "あなたの手番...");
}

TEST_F(WindowControllerTest, OptionsAreKeptAndMarksShowInThePlayersTurnOnly) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().LegalMoveMarks().empty());
    Controller().OnCommand(ID_CONTEXT_LEGAL_MOVES);
    EXPECT_EQ(m_system.m_overlayRedraws, 1);
    EXPECT_TRUE(Controller().LegalMoveMarks().empty()) << "no game runs";
    NewGame("PLAYER");
    EXPECT_EQ(Controller().LegalMoveMarks(), (std::vector<Move>{{3, 4}, {4, 3}, {5, 6}, {6, 5}}));
    Controller().OnCommand(ID_CONTEXT_LEVEL1 + 1);
    EXPECT_EQ(Game().m_level, 2);
    EXPECT_TRUE(Checked(ID_CONTEXT_LEVEL1 + 1));

    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().Options().showLegalMoves);
    EXPECT_TRUE(Checked(ID_CONTEXT_LEGAL_MOVES));
    EXPECT_EQ(Game().m_level, 2);
    // An options file edited by hand: blanks and a plus sign around the
    // level are allowed, anything else out of range reads as the standard
    // level; a switch is on unless it says no.
    const std::pair<const char*, int> levels[] = {
        {"0", 4},   {"7", 4},   {"two", 4},  {"3x", 4}, {"", 4},
        {"+-3", 4}, {"3.0", 4}, {" 3\t", 3}, {"+5", 5}, {"06", 6},
    };
    for (const auto& [stored, level] : levels) {
        m_optionsStore.Write("computer", "level", stored);
        EXPECT_EQ(ProgramOptions::Load(m_optionsStore).level, level) << stored;
    }
    const std::pair<const char*, bool> switches[] = {
        {"true", true}, {"false", false}, {"FALSE", false}, {"0", false},
        {"", false},    {"1", true},      {"yes", true},
    };
    for (const auto& [stored, on] : switches) {
        m_optionsStore.Write("board", "showLegalMoves", stored);
        EXPECT_EQ(ProgramOptions::Load(m_optionsStore).showLegalMoves, on) << stored;
    }
}

TEST_F(WindowControllerTest, TurningAndSoundAreOptionsKeptAcrossARestart) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Checked(ID_CONTEXT_ANIMATION));
    EXPECT_TRUE(Checked(ID_CONTEXT_SOUND));
    Controller().OnCommand(ID_CONTEXT_ANIMATION);
    Controller().OnCommand(ID_CONTEXT_SOUND);
    EXPECT_TRUE(Checked(ID_CONTEXT_ANIMATION));
    EXPECT_FALSE(Checked(ID_CONTEXT_SOUND));
    EXPECT_EQ(m_optionsStore.Read("board", "animateFlips"), "true");
    EXPECT_EQ(m_optionsStore.Read("sound", "soundOn"), "false");

    ASSERT_TRUE(Start());
    EXPECT_TRUE(Controller().Options().animateFlips);
    EXPECT_FALSE(Controller().Options().soundOn);
    EXPECT_TRUE(Controller().ContextMenu()[5].checked);
    EXPECT_FALSE(Controller().ContextMenu()[6].checked);
    Controller().OnCommand(ID_CONTEXT_ANIMATION);
    Controller().OnCommand(ID_CONTEXT_SOUND);
    EXPECT_EQ(ProgramOptions::Load(m_optionsStore).animateFlips, false);
    EXPECT_EQ(ProgramOptions::Load(m_optionsStore).soundOn, true);

    // Missing, each reads as its default; written by hand, as every switch
    // reads. Saving one option keeps the others.
    MemorySettingsStore fresh;
    EXPECT_FALSE(ProgramOptions::Load(fresh).animateFlips);
    EXPECT_TRUE(ProgramOptions::Load(fresh).soundOn);
    fresh.Write("board", "animateFlips", "YES");
    fresh.Write("sound", "soundOn", "False");
    fresh.Write("computer", "level", "2");
    const ProgramOptions edited = ProgramOptions::Load(fresh);
    EXPECT_TRUE(edited.animateFlips);
    EXPECT_FALSE(edited.soundOn);
    EXPECT_EQ(edited.level, 2);
}

TEST_F(WindowControllerTest, SoundOffSilencesEveryStoneAndChangesNothingElse) {
    // The same game, its computer's moves and a replay of it, with the sound
    // on and off: only the sounds differ.
    const auto play = [this](bool soundOn) {
        m_optionsStore.Write("sound", "soundOn", soundOn ? "true" : "false");
        EXPECT_TRUE(Start());
        UseQuickComputer();
        // The computer without its random choices: the same game twice.
        Controller().Play().SetThinkFunction(
            [](ComputerPlayer& computer, Board& board) { return computer.Think(board); });
        NewGame("COMPUTER");
        WaitForTurnEnd();
        Click(Game().m_board.m_legalMoves[Game().m_board.m_moveNumber].front());
        WaitForTurnEnd();
        Controller().OnCommand(ID_GAME_STOP);
        Controller().OnCommand(ID_GAME_RECORD);
        Controller().OnNextClicked();
        Controller().OnNextClicked();
        Controller().OnBackClicked();
        return std::pair(Window().m_sounds, Window().m_drawn);
    };
    const auto [soundsOn, drawnOn] = play(true);
    const auto [soundsOff, drawnOff] = play(false);
    EXPECT_EQ(soundsOn, 5);
    EXPECT_EQ(soundsOff, 0);
    EXPECT_EQ(drawnOn, drawnOff);
}

TEST_F(WindowControllerTest, StonesTurnAfterAMoveWithoutHoldingUpTheGame) {
    ASSERT_TRUE(Start());
    UseQuickComputer();
    // Off, as a new player has it: no move ever starts a turning.
    NewGame("PLAYER");
    Click({4, 3});
    EXPECT_FALSE(Controller().Flips().Running());
    WaitForTurnEnd();
    EXPECT_FALSE(Controller().Flips().Running());

    Controller().OnCommand(ID_GAME_STOP);
    Controller().OnCommand(ID_CONTEXT_ANIMATION);
    NewGame("PLAYER");
    EXPECT_FALSE(Controller().Flips().Running()) << "a new game is no move";
    const std::size_t drawnBefore = Window().m_drawn.size();
    Click({4, 3});
    ASSERT_TRUE(Controller().Flips().Running());
    EXPECT_EQ(Controller().Flips().ShapeAt({4, 4}), FlipShape({{4, 4}, White, Black}, 0));
    // The computer is already deciding: the game did not wait.
    EXPECT_TRUE(Controller().Play().ComputerTurnRunning());
    // Every frame is drawn, the last as the board lies, and then it ends.
    for (int frame = 1; frame < kFlipFrames; ++frame) {
        Controller().OnFlipTimer();
        EXPECT_EQ(Controller().Flips().Frame(), frame);
    }
    Controller().OnFlipTimer();
    EXPECT_FALSE(Controller().Flips().Running());
    EXPECT_EQ(Window().m_drawn.size(), drawnBefore + 1 + kFlipFrames);
    Controller().OnFlipTimer();
    EXPECT_EQ(Window().m_drawn.size(), drawnBefore + 1 + kFlipFrames)
        << "a late tick draws nothing";

    // The computer's stone turns too; the player's next click ends that at
    // once and starts its own.
    WaitForTurnEnd();
    ASSERT_TRUE(Controller().Flips().Running());
    const Board& board = Game().m_board;
    const Move next = board.m_legalMoves[board.m_moveNumber].front();
    const std::string beforeClick = board.ToText();
    const std::size_t drawnBeforeClick = Window().m_drawn.size();
    Click(next);
    ASSERT_EQ(Window().m_drawn.size(), drawnBeforeClick + 2);
    EXPECT_EQ(Window().m_drawn[drawnBeforeClick], beforeClick) << "finished as it lay";
    EXPECT_TRUE(Controller().Flips().Running());
    EXPECT_EQ(Controller().Flips().Frame(), 0);

    // A command, or the context menu, ends it too.
    Controller().OnContextMenu();
    EXPECT_FALSE(Controller().Flips().Running());
    WaitForTurnEnd();
    ASSERT_TRUE(Controller().Flips().Running());
    Controller().OnCommand(ID_CONTEXT_SOUND);
    EXPECT_FALSE(Controller().Flips().Running());
}

TEST_F(WindowControllerTest, CopyAndPasteTheGameAsAMoveList) {
    ASSERT_TRUE(Start());
    UseQuickComputer();
    NewGame("PLAYER");
    PlayToTheEnd();
    const std::string whole = TranscriptOf(m_document, m_document.m_moveCount);
    Controller().OnCommand(ID_CONTEXT_COPY_RECORD);
    EXPECT_EQ(m_system.m_clipboard, whole);

    // In record mode, up to the position shown.
    Controller().OnCommand(ID_GAME_RECORD);
    for (int i = 0; i < 5; ++i) {
        Controller().OnNextClicked();
    }
    Controller().OnCommand(ID_CONTEXT_COPY_RECORD);
    EXPECT_EQ(m_system.m_clipboard, whole.substr(0, 10));

    // Pasted back with other letters and line breaks: a new, untitled record
    // at its start.
    m_system.m_clipboard = " F5 d6\r\nC3 d3 c4 ";
    Controller().OnCommand(ID_CONTEXT_PASTE_RECORD);
    EXPECT_EQ(m_document.m_moveCount, 5);
    EXPECT_EQ(m_document.GetTitle(), "棋譜");
    EXPECT_TRUE(m_document.GetPathName().empty());
    EXPECT_EQ(Window().m_rows.size(), 5u);
    EXPECT_EQ(Game().m_replayPos, 0);
    EXPECT_EQ(g_modeText.Get(), "棋譜モード");

    // A text that is not a game names its first bad move and changes nothing.
    struct Case {
        const char* clipboard;
        const char* message;
    };
    const Case cases[] = {
        {"f5d6c3a1", "貼り付けた棋譜の 4 手目「a1」はその局面では打てません。"},
        {"f5 z9", "貼り付けた棋譜の 2 手目「z9」はマスの名前ではありません。"},
        {"  ", "クリップボードに棋譜がありません。"},
    };
    for (const Case& c : cases) {
        Window().m_messages.clear();
        m_system.m_clipboard = c.clipboard;
        Controller().OnCommand(ID_CONTEXT_PASTE_RECORD);
        ASSERT_EQ(Window().m_messages.size(), 1u) << c.clipboard;
        EXPECT_EQ(Window().m_messages[0].text, c.message);
        EXPECT_EQ(m_document.m_moveCount, 5);
    }
}

TEST_F(WindowControllerTest, ADroppedRecordOpensUnlessAGameRuns) {
    const std::string path = InFolder("落とした棋譜.dat");
    {
        CLarkstonefoldDoc written;
        TranscriptProblem problem;
        ASSERT_TRUE(RecordTranscript("f5d6c3", Black, written, problem));
        ASSERT_TRUE(written.OnSaveDocument(path));
    }
    ASSERT_TRUE(Start());
    UseQuickComputer();
    NewGame("PLAYER");
    EXPECT_FALSE(Controller().OnDropFiles({path}));
    EXPECT_EQ(m_document.m_moveCount, 0) << "refused during a game";

    Controller().OnCommand(ID_GAME_STOP);
    EXPECT_FALSE(Controller().OnDropFiles({path, path})) << "one file at a time";
    EXPECT_TRUE(Controller().OnDropFiles({path}));
    EXPECT_EQ(m_document.m_moveCount, 3);
    EXPECT_EQ(m_document.GetPathName(), Kept("落とした棋譜.dat"));
    EXPECT_EQ(Window().m_firstPlayerText, "COMPUTER");
    EXPECT_EQ(Window().m_rows.size(), 3u);
}

TEST_F(WindowControllerTest, FrameCommandsReachTheSystem) {
    ASSERT_TRUE(Start());
    Controller().OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_system.m_statusBar);
    EXPECT_FALSE(Checked(ID_VIEW_STATUS_BAR));
    Controller().OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(Checked(ID_VIEW_STATUS_BAR));
    Controller().OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(m_system.m_aboutBoxes, 1);
    // The edit and pane keys reach nothing.
    for (const int id : {ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE}) {
        Controller().OnCommand(id);
    }
    EXPECT_EQ(m_system.m_clipboard, "");
    Controller().OnCommand(ID_APP_EXIT);
    EXPECT_EQ(m_system.m_closes, 1);
    Controller().OnClose();
    EXPECT_TRUE(g_stopRequested);
}

}  // namespace
