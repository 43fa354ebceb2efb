// The game between the player and the computer, without any window toolkit:
// whole games, the mapping of clicks, passes and the end, and a stop or a
// close at every point of a computer turn.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "play_test_support.h"
#include "record/archive.h"
#include "record/record_replay.h"

namespace {

// Black to move; A1 (over A2), B1 (over B2) and H8 (over H7) are legal, A3 is
// taken and D5 flips nothing.
const std::string kCornerPosition =
    "--------"
    "OO------"
    "XX------"
    "--------"
    "--------"
    "-------X"
    "-------O"
    "-------- X";

std::string SwapColours(std::string position) {
    for (char& c : position) {
        c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
    }
    return position;
}

TEST_F(PlayControllerTest, WholeGamesEndAnnouncedAndRecorded) {
    UseQuickComputer();
    // The computer first, then a new game after the finished one.
    for (const std::string firstPlayer : {"COMPUTER", "PLAYER"}) {
        SCOPED_TRACE(firstPlayer);
        const bool computerFirst = firstPlayer == "COMPUTER";
        m_window.m_messages.clear();
        NewGame(firstPlayer);

        EXPECT_TRUE(m_game.m_gameRunning);
        EXPECT_FALSE(m_window.m_gameSetUp);
        EXPECT_FALSE(m_play.CanStartNewGame());
        EXPECT_TRUE(m_play.CanStopGame());
        EXPECT_FALSE(m_window.m_replayButtons);
        EXPECT_EQ(g_modeText.Get(), "プレイモード");
        EXPECT_EQ(m_play.ComputerTurnRunning(), computerFirst);
        if (!computerFirst) {
            EXPECT_EQ(g_statusText.Get(), kYourTurn);
            EXPECT_EQ(m_window.m_counts, (std::array<int, 3>{0, 2, 2}));
            EXPECT_TRUE(m_window.m_rows.empty());
            EXPECT_EQ(m_document.m_moveCount, 0);
        }

        PlayToTheEnd();
        ASSERT_FALSE(HasFatalFailure());

        ASSERT_FALSE(m_window.m_messages.empty());
        EXPECT_EQ(m_window.m_messages.back().text, kGameOver);
        for (const ShownMessage& message : m_window.m_messages) {
            EXPECT_EQ(message.icon, MessageIcon::Information);
            EXPECT_EQ(message.buttons, MessageButtons::Ok);
        }
        for (std::size_t i = 0; i + 1 < m_window.m_messages.size(); ++i) {
            const std::string& text = m_window.m_messages[i].text;
            EXPECT_TRUE(text == kWhitePasses || text == kBlackPasses) << text;
        }
        EXPECT_EQ(g_statusText.Get(), "ゲーム終了...");
        EXPECT_EQ(g_modeText.Get(), " ");
        EXPECT_TRUE(m_window.m_gameSetUp);
        EXPECT_TRUE(m_play.CanStartNewGame());
        EXPECT_FALSE(m_play.CanStopGame());

        const Board& board = m_game.m_board;
        EXPECT_TRUE(board.IsGameOver());
        EXPECT_EQ(m_window.m_drawn.back(), board.ToText());
        EXPECT_EQ(m_window.m_counts,
                  (std::array<int, 3>{board.m_moveNumber, board.m_discCounts[Black + 1],
                                      board.m_discCounts[White + 1]}));
        EXPECT_EQ(m_document.m_firstPlayer, computerFirst ? Black : White);
        ASSERT_EQ(m_document.m_moveCount, board.m_moveNumber);
        ASSERT_EQ(m_window.MoveRowCount(), m_document.m_moveCount);
        EXPECT_EQ(m_document.m_moveColor[0], Black);
        int computerStones = 0;
        for (int i = 0; i < m_document.m_moveCount; ++i) {
            EXPECT_EQ(m_document.m_moveIndex[i], i);
            EXPECT_EQ(m_window.m_rows[i],
                      (MoveRow{i, m_document.m_moveColor[i],
                               Move{m_document.m_moveX[i], m_document.m_moveY[i]}}));
            computerStones += m_document.m_moveColor[i] == board.m_computerColor;
        }
        // Only the computer's stones sound.
        EXPECT_EQ(m_window.m_sounds, computerStones);
        m_window.m_sounds = 0;
        Board replayed;
        ReplayRecord(replayed, m_document);
        EXPECT_EQ(replayed.ToText(), board.ToText());
    }
}

TEST_F(PlayControllerTest, FirstPlayerTextIsComparedExactly) {
    UseQuickComputer();
    const struct {
        int before;
        const char* text;
        int after;
    } cases[] = {
        {Black, "PLAYER", White}, {White, "COMPUTER", Black},  {White, "Computer", White},
        {Black, "player", Black}, {White, "COMPUTER ", White}, {Black, "", Black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_game.m_gameRunning = false;
        m_game.m_firstPlayer = c.before;
        NewGame(c.text);
        EXPECT_EQ(m_game.m_firstPlayer, c.after);
        EXPECT_EQ(m_game.m_board.m_computerColor, c.after);
        ASSERT_TRUE(WaitForTurnEnd());
        // The computer, playing black, has moved at once.
        EXPECT_EQ(m_document.m_moveCount, c.after == Black ? 1 : 0);
        if (c.after == Black) {
            EXPECT_EQ(m_document.m_moveColor[0], Black);
            EXPECT_EQ(m_document.m_moveIndex[0], 0);
        }
    }
}

TEST_F(PlayControllerTest, ClicksMapToSquaresAndTheRestAreIgnored) {
    UseQuickComputer();
    const struct {
        const char* name;
        int px, py;
        std::optional<Move> square;
        std::string position = kCornerPosition;
    } cases[] = {
        {"top left of A1", 24, 24, Move{1, 1}},
        {"bottom right of A1", 71, 71, Move{1, 1}},
        {"top left of B1", 72, 24, Move{2, 1}},
        {"bottom right of H8", 407, 407, Move{8, 8}},
        {"left of the board", 23, 24, std::nullopt},
        {"above the board", 24, 23, std::nullopt},
        {"right of the board", 408, 407, std::nullopt},
        {"below the board", 407, 408, std::nullopt},
        {"occupied square", 40, 130, std::nullopt},
        {"square that flips nothing", 190, 230, std::nullopt},
        {"the computer's turn", 30, 30, std::nullopt, kCornerPosition.substr(0, 65) + "O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpGame(c.position, White);
        ASSERT_FALSE(HasFatalFailure());
        const std::size_t drawn = m_window.m_drawn.size();
        m_play.OnLButtonDown(c.px, c.py);
        if (c.square) {
            ASSERT_EQ(m_document.m_moveCount, 1);
            EXPECT_EQ(m_window.m_rows.at(0).square, *c.square);
            EXPECT_EQ(m_window.m_rows.at(0).color, Black);
            EXPECT_TRUE(m_play.ComputerTurnRunning());
            ASSERT_TRUE(WaitForTurnEnd());
        } else {
            EXPECT_FALSE(m_play.ComputerTurnRunning());
            EXPECT_EQ(m_game.m_board.ToText(), c.position);
            EXPECT_EQ(m_window.m_drawn.size(), drawn);
            EXPECT_EQ(m_document.m_moveCount, 0);
            EXPECT_TRUE(m_window.m_rows.empty());
            EXPECT_TRUE(m_window.m_messages.empty());
        }
    }
}

TEST_F(PlayControllerTest, ClicksBeforeAGameAndDuringTheComputersTurnAreIgnored) {
    const std::string start = m_game.m_board.ToText();
    Click({4, 3});
    EXPECT_EQ(m_game.m_board.ToText(), start);
    EXPECT_FALSE(m_play.ComputerTurnRunning());

    ThinkGate gate;
    m_play.SetThinkFunction(gate.At(GatePoint::BeforeSearch));
    SetUpGame(kCornerPosition, White);
    Click({1, 1});
    ASSERT_TRUE(gate.WaitUntilReached());
    const std::string afterClick = m_game.m_board.ToText();
    Click({2, 1});
    Click({8, 8});
    EXPECT_EQ(m_game.m_board.ToText(), afterClick);
    EXPECT_EQ(m_document.m_moveCount, 1);
    gate.Release();
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(m_document.m_moveCount, 2);
}

// Positions found by random play, black to move as the player:
// after g5 white has no move while the game goes on;
constexpr const char* kComputerMustPass =
    "-XXXXXXX--OOOXXX--OOOXXX--OOOOXX--OXOX-X-OOOO-O-O-OOO-------O--- X";
// after a5 white has one move, then black none, then white one, then black
// can move again;
constexpr const char* kPlayerMustPass =
    "---XXXXX--XXXXXX--XXXXXX--XXXXXX-OXXXXXXO--XX-X---XXXXXX--X----- X";
// g1 ends the game;
constexpr const char* kPlayerEndsGame =
    "XXXOOO-OXXXXOOOOXOXXXOOOXOXXXXOOXXXOXXOOXXXOXXXOXXXXXXX-XXXXXXXX X";
// after g8 white has one move, black none, and white's last move ends it.
constexpr const char* kComputerEndsAfterPass =
    "OOOOOOO-OOOOOOO-OOOXOOOXOOOOOOXXOOOOOOXXOOOOXOXXXOOXXOXXOOOOXO-- X";

TEST_F(PlayControllerTest, PassesNameTheRightColourAndTheGameEndsOnce) {
    const struct {
        const char* name;
        const char* position;
        Move click;
        std::vector<std::string> messages;
        int entries;
        bool running;
    } cases[] = {
        {"computer passes", kComputerMustPass, {7, 5}, {kWhitePasses}, 1, true},
        {"player passes", kPlayerMustPass, {1, 5}, {kBlackPasses}, 3, true},
        {"player's move ends the game", kPlayerEndsGame, {7, 1}, {kGameOver}, 1, false},
        {"ends after the player's pass",
         kComputerEndsAfterPass,
         {7, 8},
         {kBlackPasses, kGameOver},
         3,
         false},
    };
    // Written for the player as black; each runs again with the colours
    // swapped, the player then white.
    for (const bool swapped : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? ", player white" : ", player black"));
            const int computer = swapped ? Black : White;
            SetUpGame(swapped ? SwapColours(c.position) : c.position, computer);
            ASSERT_FALSE(HasFatalFailure());
            Click(c.click);
            ASSERT_TRUE(WaitForTurnEnd());

            std::vector<std::string> expected = c.messages;
            for (std::string& text : expected) {
                if (swapped && text == kWhitePasses) {
                    text = kBlackPasses;
                } else if (swapped && text == kBlackPasses) {
                    text = kWhitePasses;
                }
            }
            EXPECT_EQ(m_window.MessageTexts(), expected);
            EXPECT_EQ(m_game.m_gameRunning, c.running);
            EXPECT_EQ(g_statusText.Get(), c.running ? kYourTurn : "ゲーム終了...");
            ASSERT_EQ(m_document.m_moveCount, c.entries);
            EXPECT_EQ(m_window.MoveRowCount(), c.entries);
            EXPECT_EQ(m_document.m_moveColor[0], -computer);
            if (c.entries == 3) {
                // The player's pass between the computer's two stones.
                EXPECT_EQ(m_document.m_moveColor[1], computer);
                EXPECT_EQ(m_document.m_moveColor[2], computer);
            }
            if (c.running) {
                EXPECT_EQ(m_game.m_board.m_sideToMove, -computer);
            } else {
                // After the end a click is ignored.
                const std::string final = m_game.m_board.ToText();
                for (Move square : {Move{1, 8}, Move{8, 7}, Move{8, 8}, Move{7, 1}}) {
                    Click(square);
                }
                EXPECT_FALSE(m_play.ComputerTurnRunning());
                EXPECT_EQ(m_game.m_board.ToText(), final);
                EXPECT_EQ(m_document.m_moveCount, c.entries);
            }
        }
    }
}

// The worker reports its progress in the status text as it goes, then the
// player's turn; the pass message waits for the computer's stone.
TEST_F(PlayControllerTest, TheComputersProgressShowsWhileItThinks) {
    ShownStatus shown;
    NewGame("PLAYER");
    m_game.m_computer.m_midgameDepth = 1;
    shown.Clear();
    Click({6, 5});  // White: d6, e6? f4, f6 -- three answers
    ASSERT_TRUE(WaitForTurnEnd());
    const std::vector<std::string> expected = {
        "コンピュータ思考中...D : 6 残り : 3", "コンピュータ思考中...F : 4 残り : 2",
        "コンピュータ思考中...F : 6 残り : 1", kYourTurn, kYourTurn};
    EXPECT_EQ(shown.Texts(), expected);
    EXPECT_EQ(m_document.m_moveCount, 2);
}

TEST_F(PlayControllerTest, StopInThePlayersTurnAsksAndKeepsTheGame) {
    UseQuickComputer();
    NewGame("PLAYER");
    Click({4, 3});
    ASSERT_TRUE(WaitForTurnEnd());
    const std::string position = m_game.m_board.ToText();
    m_window.m_messages.clear();

    m_window.m_answer = MessageAnswer::Cancel;
    m_play.OnStopGame();
    ASSERT_EQ(m_window.m_messages.size(), 1u);
    EXPECT_EQ(m_window.m_messages[0],
              (ShownMessage{kStopQuestion, MessageIcon::Question, MessageButtons::OkCancel}));
    EXPECT_TRUE(m_game.m_gameRunning);
    EXPECT_FALSE(g_stopRequested);
    EXPECT_EQ(g_statusText.Get(), kYourTurn);
    EXPECT_EQ(g_modeText.Get(), "プレイモード");
    EXPECT_FALSE(m_window.m_gameSetUp);

    m_window.m_answer = MessageAnswer::Ok;
    const std::size_t drawn = m_window.m_drawn.size();
    m_play.OnStopGame();
    EXPECT_FALSE(m_game.m_gameRunning);
    // Drawn again once the game no longer runs: the marks of the player's
    // legal moves, which go with a running game, go with it.
    ASSERT_EQ(m_window.m_drawn.size(), drawn + 1);
    EXPECT_FALSE(m_window.m_drawnWhileRunning.back());
    EXPECT_EQ(g_statusText.Get(), " ");
    EXPECT_EQ(g_modeText.Get(), " ");
    EXPECT_TRUE(m_window.m_gameSetUp);
    EXPECT_TRUE(m_play.CanStartNewGame());
    EXPECT_FALSE(m_play.CanStopGame());

    // The stopped game stays, and clicks are ignored.
    const std::vector<Move> legal = m_game.m_board.m_legalMoves[m_game.m_board.m_moveNumber];
    ASSERT_FALSE(legal.empty());
    Click(legal.front());
    EXPECT_FALSE(m_play.ComputerTurnRunning());
    EXPECT_EQ(m_game.m_board.ToText(), position);
    EXPECT_EQ(m_document.m_moveCount, 2);

    NewGame("PLAYER");
    EXPECT_EQ(m_window.m_counts, (std::array<int, 3>{0, 2, 2}));
    EXPECT_TRUE(m_window.m_rows.empty());
    EXPECT_EQ(m_document.m_moveCount, 0);
    EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());
}

// A new game is a new record: it forgets the file the last one was opened
// from or saved to, so that its first save asks for a name instead of
// writing the new game over that file.
TEST_F(PlayControllerTest, ANewGameForgetsTheFileOfTheLastRecord) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("larkstonefold-new-game-" + std::to_string(std::random_device()()) + ".dat"))
            .string();
    m_document.AddMove(White, 0, Black, 4, 3);
    ASSERT_TRUE(m_document.OnSaveDocument(path));
    std::filesystem::remove(path);
    ASSERT_FALSE(m_document.GetPathName().empty());

    NewGame("PLAYER");
    EXPECT_EQ(m_document.m_moveCount, 0);
    EXPECT_TRUE(m_document.GetPathName().empty());
    EXPECT_EQ(m_document.GetTitle(), m_document.GetDocumentName());
}

// A computer turn stopped at each point: before its search starts, while it
// searches, and after it has decided but before its move is shown. Answered
// Cancel, the turn goes on as if nothing happened; answered OK, it places no
// stone and nothing shows one, and its search (deep enough that nothing else
// would end it) ends at once.
TEST_F(PlayControllerTest, StopAtEveryPointOfTheComputersTurn) {
    enum class Point { BeforeSearch, WhileSearching, Decided };
    for (const Point point : {Point::BeforeSearch, Point::WhileSearching, Point::Decided}) {
        for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
            const bool stopped = answer == MessageAnswer::Ok;
            SCOPED_TRACE(std::to_string(static_cast<int>(point)) + (stopped ? " OK" : " Cancel"));
            m_game.m_gameRunning = false;
            m_window.m_sounds = 0;
            m_game.m_computer.m_wldFromMove = 61;
            m_game.m_computer.m_perfectFromMove = 61;
            m_game.m_computer.m_midgameDepth = point == Point::Decided ? 1 : stopped ? 60 : 2;
            ThinkGate gate;
            if (point != Point::Decided) {
                m_play.SetThinkFunction(gate.At(point == Point::BeforeSearch
                                                    ? GatePoint::BeforeSearch
                                                    : GatePoint::FirstCandidate));
            }
            NewGame("COMPUTER");
            if (point == Point::Decided) {
                // The result waits, posted, for this thread.
                while (m_window.PendingTasks() == 0) {
                    std::this_thread::yield();
                }
            } else {
                ASSERT_TRUE(gate.WaitUntilReached());
                // The worker goes on while the question is open.
                m_window.m_onMessage = [&gate](const std::string&) { gate.Release(); };
            }

            m_window.m_messages.clear();
            m_window.m_answer = answer;
            m_play.OnStopGame();
            m_window.m_onMessage = nullptr;
            m_window.m_answer = MessageAnswer::Ok;
            ASSERT_EQ(m_window.MessageTexts(), std::vector<std::string>{kStopQuestion});
            EXPECT_EQ(m_game.m_gameRunning, !stopped);
            if (stopped) {
                // Over at once: nothing runs, and whatever was posted is dropped.
                EXPECT_FALSE(m_play.ComputerTurnRunning());
                m_window.RunPostedTasks();
                EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());
                EXPECT_EQ(m_document.m_moveCount, 0);
                EXPECT_TRUE(m_window.m_rows.empty());
                EXPECT_EQ(m_window.m_counts, (std::array<int, 3>{0, 2, 2}));
                EXPECT_EQ(m_window.m_sounds, 0);
                EXPECT_EQ(g_statusText.Get(), " ");
                EXPECT_EQ(g_modeText.Get(), " ");
                EXPECT_TRUE(m_window.m_gameSetUp);
                EXPECT_TRUE(m_play.CanStartNewGame());
            } else {
                ASSERT_TRUE(WaitForTurnEnd());
                EXPECT_TRUE(m_game.m_gameRunning);
                ASSERT_EQ(m_document.m_moveCount, 1);
                EXPECT_EQ(m_document.m_moveColor[0], Black);
                EXPECT_EQ(m_window.m_rows.size(), 1u);
                EXPECT_EQ(m_window.m_counts[0], 1);
                EXPECT_EQ(m_window.m_sounds, 1);
                EXPECT_EQ(g_statusText.Get(), kYourTurn);
            }
            m_play.SetThinkFunction(
                [](ComputerPlayer& computer, Board& board) { return computer.Think(board); });
        }
    }
}

// Closing the window ends the controller while a turn may be at any point;
// it waits for the worker, which ends at once, and nothing more happens.
TEST(PlayControllerClose, EndsATurnAtEveryPointAndWaitsForIt) {
    for (const GatePoint point : {GatePoint::BeforeSearch, GatePoint::FirstCandidate}) {
        SCOPED_TRACE(static_cast<int>(point));
        g_stopRequested = false;
        GameState game;
        game.m_computer.m_midgameDepth = 60;
        CLarkstonefoldDoc document;
        FakeWindow window(game);
        ThinkGate gate;
        {
            PlayController play(game, document, window);
            play.SetThinkFunction(gate.At(point));
            window.m_firstPlayerText = "COMPUTER";
            play.OnNewGame();
            ASSERT_TRUE(gate.WaitUntilReached());
            // As the window's close does: the flag, then the controller goes.
            g_stopRequested = true;
            gate.Release();
        }
        EXPECT_FALSE(g_gameStepLock.IsLocked());
        EXPECT_EQ(game.m_board.ToText(), Board().ToText());
        EXPECT_EQ(document.m_moveCount, 0);
        EXPECT_TRUE(window.m_messages.empty());
        EXPECT_EQ(window.m_sounds, 0);
    }
    g_stopRequested = false;
}

TEST_F(PlayControllerTest, ANewGameAfterAStopStartsClean) {
    ThinkGate gate;
    m_game.m_computer.m_midgameDepth = 60;
    m_play.SetThinkFunction(gate.At(GatePoint::FirstCandidate));
    NewGame("COMPUTER");
    ASSERT_TRUE(gate.WaitUntilReached());
    m_window.m_onMessage = [&gate](const std::string&) { gate.Release(); };
    m_play.OnStopGame();
    m_window.m_onMessage = nullptr;

    UseQuickComputer();
    m_play.SetThinkFunction(
        [](ComputerPlayer& computer, Board& board) { return computer.Think(board); });
    NewGame("COMPUTER");
    EXPECT_FALSE(g_stopRequested) << "a new turn starts with the flag ready";
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(m_document.m_moveCount, 1);
    EXPECT_EQ(m_game.m_board.m_moveNumber, 1);
    EXPECT_EQ(g_statusText.Get(), kYourTurn);
}

}  // namespace

namespace {

// After a take-back the Board, the record, the list, the counts and the
// picture all show the game as it was before the player's last stone.
void ExpectAllAgree(const GameState& game, const CLarkstonefoldDoc& document,
                    const FakeWindow& window) {
    Board replayed;
    ReplayRecord(replayed, document);
    EXPECT_EQ(replayed.ToText(), game.m_board.ToText());
    EXPECT_EQ(window.MoveRowCount(), document.m_moveCount);
    EXPECT_EQ(window.m_drawn.back(), game.m_board.ToText());
    EXPECT_EQ(window.m_counts[0], game.m_board.m_moveNumber);
    EXPECT_EQ(g_statusText.Get(), kYourTurn);
    EXPECT_EQ(game.m_board.m_sideToMove, -game.m_board.m_computerColor);
}

TEST_F(PlayControllerTest, TakeBackRemovesThePlayersLastStoneAndWhatFollowed) {
    UseQuickComputer();
    NewGame("PLAYER");
    EXPECT_FALSE(m_play.CanTakeBack()) << "nothing of the player's yet";
    Click({4, 3});
    ASSERT_TRUE(WaitForTurnEnd());
    const std::string afterFirstTurn = m_game.m_board.ToText();
    Click(m_game.m_board.m_legalMoves[m_game.m_board.m_moveNumber].front());
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_EQ(m_document.m_moveCount, 4);

    ASSERT_TRUE(m_play.CanTakeBack());
    m_play.OnTakeBack();
    ASSERT_EQ(m_document.m_moveCount, 2);
    EXPECT_EQ(m_game.m_board.ToText(), afterFirstTurn);
    ExpectAllAgree(m_game, m_document, m_window);
    // A save writes the shortened game.
    Archive archive;
    m_document.WriteRecord(archive);
    EXPECT_EQ(archive.StoredBytes().size(), 33u + 2 * 16u);

    m_play.OnTakeBack();
    EXPECT_EQ(m_document.m_moveCount, 0);
    EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());
    ExpectAllAgree(m_game, m_document, m_window);
    EXPECT_FALSE(m_play.CanTakeBack());
    // The game goes on from there.
    Click({6, 5});
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(m_document.m_moveCount, 2);
}

TEST_F(PlayControllerTest, TakeBackOverPassesAndAfterTheEnd) {
    // The player's a5 is followed by white, black's pass and white again.
    SetUpGame(kPlayerMustPass, White);
    Click({1, 5});
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_EQ(m_document.m_moveCount, 3);
    m_play.OnTakeBack();
    EXPECT_EQ(m_document.m_moveCount, 0);
    EXPECT_EQ(m_game.m_board.ToText(), kPlayerMustPass);

    // The player's g1 ends the game; taken back, the game runs again.
    SetUpGame(kPlayerEndsGame, White);
    Click({7, 1});
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_FALSE(m_game.m_gameRunning);
    EXPECT_TRUE(m_window.m_gameSetUp);
    ASSERT_TRUE(m_play.CanTakeBack());
    m_play.OnTakeBack();
    EXPECT_TRUE(m_game.m_gameRunning);
    EXPECT_EQ(m_game.m_board.ToText(), kPlayerEndsGame);
    EXPECT_EQ(g_modeText.Get(), "プレイモード");
    EXPECT_EQ(g_statusText.Get(), kYourTurn);
    EXPECT_FALSE(m_window.m_gameSetUp);
    Click({7, 1});
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(m_window.MessageTexts().back(), kGameOver);
}

TEST_F(PlayControllerTest, NoTakeBackWhileTheComputerThinksOrAfterAStop) {
    ThinkGate gate;
    m_play.SetThinkFunction(gate.At(GatePoint::BeforeSearch));
    NewGame("PLAYER");
    m_game.m_computer.m_midgameDepth = 1;
    Click({4, 3});
    ASSERT_TRUE(gate.WaitUntilReached());
    EXPECT_FALSE(m_play.CanTakeBack());
    m_play.OnTakeBack();
    EXPECT_EQ(m_document.m_moveCount, 1);
    gate.Release();
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_TRUE(m_play.CanTakeBack());

    m_play.OnStopGame();
    EXPECT_FALSE(m_play.CanTakeBack());
}

TEST_F(PlayControllerTest, AHintValuesEveryMoveOfThePlayersUntilTheNextMove) {
    EXPECT_FALSE(m_play.CanHint()) << "no game";
    SetUpGame(kComputerEndsAfterPass, White);
    ASSERT_TRUE(m_play.CanHint());
    m_play.OnHint();
    EXPECT_FALSE(m_play.CanHint()) << "one hint at a time";
    ASSERT_TRUE(m_window.RunTasksUntil([this] { return !m_play.HintRunning(); }));

    const Board& board = m_game.m_board;
    const std::vector<MoveValue>& hints = m_play.Hints();
    ASSERT_EQ(hints.size(), board.m_legalMoves[board.m_moveNumber].size());
    for (const MoveValue& hint : hints) {
        EXPECT_TRUE(hint.exact) << "four empty squares are solved";
    }
    EXPECT_EQ(m_window.m_drawn.back(), board.ToText()) << "redrawn to show them";

    Click({7, 8});
    EXPECT_TRUE(m_play.Hints().empty());
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_FALSE(m_play.CanHint()) << "the game is over";
}

TEST_F(PlayControllerTest, AClickOrACommandCancelsAHintBeingWorkedOut) {
    // A hint that works until it is stopped, and says whether it was.
    std::atomic<int> stopped{0};
    m_play.SetHintFunction([&stopped](const Board&, const SearchControl& control) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!control.StopRequested() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopped += control.StopRequested() ? 1 : 0;
        return std::vector<MoveValue>{{Move{4, 3}, 1, false}};
    });
    UseQuickComputer();
    NewGame("PLAYER");
    const struct {
        const char* name;
        std::function<void()> act;
        int moveCount;
    } cases[] = {
        {"a move",
         [this] {
             Click({4, 3});
         },
         2},
        {"a take-back", [this] { m_play.OnTakeBack(); }, 0},
        {"a stop", [this] { m_play.OnStopGame(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_play.OnHint();
        ASSERT_TRUE(m_play.HintRunning());
        c.act();
        EXPECT_FALSE(m_play.HintRunning());
        ASSERT_TRUE(WaitForTurnEnd());
        EXPECT_EQ(m_document.m_moveCount, c.moveCount);
        EXPECT_TRUE(m_play.Hints().empty());
    }
    EXPECT_EQ(stopped, 3);
    // Nothing the cancelled hints posted shows up later.
    m_window.RunPostedTasks();
    EXPECT_TRUE(m_play.Hints().empty());
}

}  // namespace
