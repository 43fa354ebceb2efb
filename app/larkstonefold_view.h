// CLarkstonefoldView: the form view that fills the window above the status
// bar, with the board picture at its origin and the record controls to its
// right. It holds the game's state, and its game and record commands hand over
// to the play controller and the replay controller, whose effects it shows
// (it is their GameWindow). Everything here runs on the user-interface thread;
// see play_controller.h for the computer's worker.
#pragma once

#include <QImage>
#include <QWidget>

#include "app/command_state.h"
#include "app/program_options.h"
#include "board/board.h"
#include "flow/game_state.h"
#include "flow/game_window.h"
#include "flow/play_controller.h"
#include "record/replay_controller.h"

class CLarkstonefoldDoc;
class QComboBox;
class QMenu;
class QLineEdit;
class QPainter;
class QPushButton;
class QTreeWidget;
class StoneSoundPlayer;

class CLarkstonefoldView : public QWidget, public GameWindow {
    Q_OBJECT

  public:
    // The form's size in pixels: the 432 x 432 board and the controls.
    static constexpr int kFormWidth = 604;
    static constexpr int kFormHeight = 432;

    // The view shows document and is its only view.
    explicit CLarkstonefoldView(CLarkstonefoldDoc& document, QWidget* parent = nullptr);
    ~CLarkstonefoldView() override;

    CLarkstonefoldDoc* GetDocument() const { return m_document; }

    // --- Game flow: new game, the player's click, the computer's turn, stop.
    void OnNewGame() { m_play.OnNewGame(); }
    void OnUpdateNewGame(CommandState& state) { state.Enable(m_play.CanStartNewGame()); }
    // A left click at (px, py) in the view's own coordinates.
    void OnLButtonDown(int px, int py) { m_play.OnLButtonDown(px, py); }
    void OnStopGame() { m_play.OnStopGame(); }
    void OnUpdateStopGame(CommandState& state) { state.Enable(m_play.CanStopGame()); }
    void UpdateMenuState() { m_play.UpdateMenuState(); }
    // Whether the computer is deciding a move.
    bool ComputerTurnRunning() const { return m_play.ComputerTurnRunning(); }
    // Whether the record may be saved now: not while the computer decides.
    bool CanSaveRecord() const { return !ComputerTurnRunning(); }

    // --- Record replay.
    void OnRecordMode() { m_replay.OnRecordMode(); }
    void OnUpdateRecordMode(CommandState& state) { state.Enable(m_replay.CanEnterRecordMode()); }
    void OnNextClicked() { m_replay.OnNextClicked(); }
    void OnBackClicked() { m_replay.OnBackClicked(); }

    // --- Form, move list, count boxes and drawing.
    // Runs when the view is first shown and after every New and every
    // successful Open.
    void OnInitialUpdate();
    // Attaches the form's controls to the control members.
    void DoDataExchange();
    // The view's painting.
    void OnDraw(QPainter& painter);
    // The picture of the Board as it is now, on a fresh copy of the board
    // image, at the screen's device pixel ratio: 432 x 432 in the window's
    // pixels, with twice as many device pixels each way on a high-density
    // screen.
    QImage ComposeBoardImage() const;
    // The picture last handed to the widget by DrawBoard.
    QImage LastComposedImage() const { return m_shownImage; }

    // --- The context menu of the board and the move list, beyond the game's
    // own menus: take-back, hints, legal-move marks, strength, transcripts.
    // Made afresh for each showing, with the states of the moment; parent owns
    // it.
    QMenu* CreateContextMenu(QWidget* parent);
    void OnTakeBack() { m_play.OnTakeBack(); }
    // The value of each of the player's moves, shown over the board picture
    // once known (about a second).
    void OnHint() { m_play.OnHint(); }
    void CancelHint() { m_play.CancelHint(); }
    bool HintRunning() const { return m_play.HintRunning(); }
    const std::vector<MoveValue>& Hints() const { return m_play.Hints(); }
    // The player's turn of a running game: the player may move now.
    bool PlayersTurn() const;
    void SetShowLegalMoves(bool show);
    void SetLevel(int level);
    // The moves of the game (in record mode those up to the position shown)
    // as f5d6c3..., onto the clipboard.
    void OnCopyRecord();
    // A move list from the clipboard taken up as a new, untitled record at its
    // start, as if a record file holding it had been opened; a text that is
    // not a legal game is named in a message and changes nothing.
    void OnPasteRecord();
    bool CanPasteRecord() const { return !m_game.m_gameRunning; }
    const ProgramOptions& Options() const { return m_options; }

    // --- Commands, routed here by the frame by number. Both return false for
    // a number the view does not handle.
    bool OnCommand(int id);
    bool OnUpdateCommand(int id, CommandState& state);

    // --- What the controllers have the window do.
    void DrawBoard() override;
    void ShowCounts() override;
    void AddMoveRow(int moveIndex, int color, Move square) override;
    void DeleteAllMoveRows() override;
    void DeleteMoveRowsFrom(int row) override;
    int MoveRowCount() const override;
    void SelectMoveRow(int row) override;
    void ScrollMoveListToTop() override;
    void EnableReplayButtons(bool enabled) override;
    std::string FirstPlayerText() const override;
    void SetFirstPlayerText(const std::string& text) override;
    // Greys (false) or enables the whole File popup, the first of the menu
    // bar, and the first-player box.
    void EnableGameSetUp(bool enabled) override;
    // The stone sound, started asynchronously; silent when there is no audio
    // device.
    void PlayStoneSound() override;
    MessageAnswer Message(const std::string& text, MessageIcon icon,
                          MessageButtons buttons) override;
    void Post(std::function<void()> task) override;

    // Ends a computer turn that is still deciding and waits for it: the window
    // is closing.
    void AbandonComputerTurn() { m_play.AbandonComputerTurn(); }

    // --- State, in construction order.
    GameState m_game;
    bool m_controlsReady = false;
    // The form's controls, owned by the form; null until DoDataExchange.
    QComboBox* m_comboFirstPlayer = nullptr;
    QLineEdit* m_editMoveCount = nullptr;
    QLineEdit* m_editBlackCount = nullptr;
    QLineEdit* m_editWhiteCount = nullptr;
    QTreeWidget* m_listMoves = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnNext = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Builds the form's controls from the layout table (not yet attached).
    void CreateForm();
    void ShowContextMenu(const QPoint& globalPosition);
    // Where the menu opens when asked for from the keyboard, on the screen.
    QPoint KeyboardMenuPosition();
    // Small marks on the player's legal squares, over the board picture.
    void DrawLegalMoveMarks(QPainter& painter) const;
    // The last hint's values on their squares: exact ones boxed in gold,
    // estimates in grey italics.
    void DrawHints(QPainter& painter) const;

    // Never null: the view is made for one document.
    CLarkstonefoldDoc* m_document;
    PlayController m_play;
    ReplayController m_replay;
    QImage m_shownImage;
    ProgramOptions m_options;
    // Made at the first stone: a program that never sounds opens no device.
    StoneSoundPlayer* m_stoneSound = nullptr;
};
