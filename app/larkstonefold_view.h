// CLarkstonefoldView: the form view that fills the window above the status
// bar, with the board picture at its origin and the record controls to its
// right. It owns the one Board and the computer player, and receives the game
// commands, the clicks on the board and the record buttons.
//
// Threads: the view lives on the user-interface thread. A game step runs on a
// worker thread that owns m_board and m_computer while it holds
// g_gameStepLock; it hands everything that touches a widget to the
// user-interface thread through RunOnUserInterfaceThread (AddMoveRow,
// ShowCounts and DrawBoard do that themselves).
#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "app/command_state.h"
#include "board/board.h"
#include "engine/computer_player.h"

class CLarkstonefoldDoc;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QPainter;
class QPushButton;
class QSoundEffect;
class QTreeWidget;

class CLarkstonefoldView : public QWidget {
    Q_OBJECT

  public:
    // The form's size in pixels: the 432 x 432 board and the controls.
    static constexpr int kFormWidth = 604;
    static constexpr int kFormHeight = 432;
    static constexpr int kBoardPixels = 432;

    // The view shows document and is its only view.
    explicit CLarkstonefoldView(CLarkstonefoldDoc& document, QWidget* parent = nullptr);
    ~CLarkstonefoldView() override;

    CLarkstonefoldDoc* GetDocument() const { return m_document; }

    // --- Game flow: new game, the player's click, the computer's turn, stop.
    void OnNewGame();
    void OnUpdateNewGame(CommandState& state);
    // A left click at (px, py) in the view's own coordinates.
    void OnLButtonDown(int px, int py);
    void OnStopGame();
    void OnUpdateStopGame(CommandState& state);
    // The worker's procedure: one game step under g_gameStepLock.
    static unsigned GameStepThreadProc(CLarkstonefoldView* view);
    void GameStep();
    // Greys or enables the File menu and the first-player box by
    // m_gameRunning.
    void UpdateMenuState();

    // --- Record replay.
    void OnRecordMode();
    void OnUpdateRecordMode(CommandState& state);
    void OnNextClicked();
    void OnBackClicked();
    void RewindRecord();
    // The part of the initial update that takes up a record just opened.
    void TakeUpOpenedRecord();

    // --- Form, move list, count boxes and drawing.
    // Runs when the view is first shown and after every New and every
    // successful Open.
    void OnInitialUpdate();
    // Appends the row "index+1, colour, column letter, row" to the move list.
    void AddMoveRow(int moveIndex, int color, Move square);
    // Writes the move number and both disc counts, "%d " each.
    void ShowCounts();
    // Composes the board picture from m_board on a fresh copy of the board
    // image and hands it to the widget in one piece. Callable from the
    // worker while it holds the game-step lock.
    void DrawBoard();
    // The view's painting: a fresh picture unless a game step holds the
    // Board, else the last composed one.
    void OnDraw(QPainter& painter);
    // Attaches the form's controls to the control members.
    void DoDataExchange();

    // --- Commands, routed here by the frame by number. Both return false for
    // a number the view does not handle.
    bool OnCommand(int id);
    bool OnUpdateCommand(int id, CommandState& state);

    // --- Plumbing for the game flow.
    // Runs effect on the user-interface thread and returns once it has run;
    // on that thread it runs at once. The user-interface thread must never
    // block on a worker without processing events, or both wait forever.
    void RunOnUserInterfaceThread(const std::function<void()>& effect);
    // A worker calls this right after taking g_gameStepLock and before it
    // touches m_board: a paint that tested the lock just before it was taken
    // may still be reading the Board, and this waits for it to finish.
    void WaitForPaintsReadingBoard();
    // The stone sound, started asynchronously from any thread; silent when
    // there is no audio device.
    void PlayStoneSound();
    // Greys (false) or enables the whole File popup, the first of the menu
    // bar, and the commands in it.
    void EnableFileMenu(bool enabled);
    // Waits until a running game step has ended, processing the hand-offs it
    // makes to this thread meanwhile. Called on close, after the stop flag.
    void WaitForRunningStep();

    // The picture that DrawBoard composes from the Board as it is now, at
    // the screen's device pixel ratio: 432 x 432 in the window's pixels, with
    // twice as many device pixels each way on a high-density screen.
    QImage ComposeBoardImage() const;
    // The picture last handed to the widget.
    QImage LastComposedImage() const;

    // --- State, in construction order.
    Board m_board;
    ComputerPlayer m_computer;
    bool m_controlsReady;
    // Read by the worker at the end of a step while the stop command may
    // write it, hence atomic.
    std::atomic<bool> m_gameRunning;
    int m_firstPlayer;
    bool m_recordMode;
    int m_replayPos;
    // The form's controls, owned by the form; null until DoDataExchange.
    QComboBox* m_comboFirstPlayer = nullptr;
    QLineEdit* m_editMoveCount = nullptr;
    QLineEdit* m_editBlackCount = nullptr;
    QLineEdit* m_editWhiteCount = nullptr;
    QTreeWidget* m_listMoves = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnNext = nullptr;

    // The worker of the running (or last) game step.
    std::thread m_gameStepThread;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Builds the form's controls from the layout table (not yet attached).
    void CreateForm();
    // Shows image, composed on any thread, at the view's origin.
    void ShowComposedImage(QImage image);

    // Never null: the view is made for one document.
    CLarkstonefoldDoc* m_document;
    // Held by a paint while it tests the lock and reads the Board.
    std::mutex m_boardReadMutex;
    mutable std::mutex m_imageMutex;
    QImage m_shownImage;
    // 1, or 2 on a high-density screen: which pictures a drawing starts from.
    // Found on the user-interface thread, read also by a game step's worker.
    mutable std::atomic<int> m_pictureScale = 1;
    QSoundEffect* m_stoneSound = nullptr;
};
