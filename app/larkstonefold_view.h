// CLarkstonefoldView: the form view that fills the window above the status
// bar, with the board picture at its origin and the record controls to its
// right. It owns the window's shared logic (WindowController), which holds the
// game's state and decides everything; the view is that logic's GameWindow and
// shows what the play and replay controllers have it show, and its specified
// handlers hand over to the logic. Everything here runs on the user-interface
// thread; see play_controller.h for the computer's worker.
#pragma once

#include <QImage>
#include <QWidget>

#include "board/board.h"
#include "flow/game_window.h"
#include "ui/command_ids.h"
#include "ui/command_state.h"
#include "ui/settings_store.h"
#include "ui/window_controller.h"
#include "ui/window_system.h"

class CLarkstonefoldDoc;
class CReviewWindow;
class QComboBox;
class QMenu;
class QLineEdit;
class QPainter;
class QPushButton;
class QTimer;
class QTreeWidget;
class StoneSoundPlayer;

class CLarkstonefoldView : public QWidget, public GameWindow {
    Q_OBJECT

  public:
    // The view shows document and is its only view; system is the frame
    // (dialogs, clipboard, menus), the stores keep the recent files and the
    // options.
    CLarkstonefoldView(CLarkstonefoldDoc& document, WindowSystem& system,
                       SettingsStore& recentStore, SettingsStore& optionsStore,
                       QWidget* parent = nullptr);
    ~CLarkstonefoldView() override;

    CLarkstonefoldDoc* GetDocument() const { return m_document; }
    WindowController& Controller() { return m_controller; }
    const WindowController& Controller() const { return m_controller; }

    // --- Game flow and record replay, handed to the shared logic.
    void OnNewGame() { m_controller.Play().OnNewGame(); }
    void OnUpdateNewGame(CommandState& state) { state = m_controller.UpdateCommand(ID_GAME_NEW); }
    // A left click at (px, py) in the view's own coordinates.
    void OnLButtonDown(int px, int py) { m_controller.OnLButtonDown(px, py); }
    void OnStopGame() { m_controller.Play().OnStopGame(); }
    void OnUpdateStopGame(CommandState& state) { state = m_controller.UpdateCommand(ID_GAME_STOP); }
    void UpdateMenuState() { m_controller.Play().UpdateMenuState(); }
    void OnRecordMode() { m_controller.Replay().OnRecordMode(); }
    void OnUpdateRecordMode(CommandState& state) {
        state = m_controller.UpdateCommand(ID_GAME_RECORD);
    }
    void OnNextClicked() { m_controller.OnNextClicked(); }
    void OnBackClicked() { m_controller.OnBackClicked(); }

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
    // Whether the frames of turning stones are being shown.
    bool FlipTimerRunning() const;

    // The review of the game (対局の検討), hidden until asked for.
    CReviewWindow* ReviewWindowWidget() const { return m_reviewWindow; }

    // The context menu of the board and the move list as it would show now,
    // its actions running the shared logic's commands; parent owns it.
    QMenu* CreateContextMenu(QWidget* parent);

    // --- For the frame's WindowSystem.
    void SetCountTexts(const std::string& moves, const std::string& black,
                       const std::string& white);
    void SetUpMoveListColumns(const std::vector<std::string>& titles, int width);
    void RedrawBoardOverlay();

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

    // --- The form's controls, owned by the form; null until DoDataExchange.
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
    WindowController m_controller;
    QImage m_shownImage;
    // Made at the first stone: a program that never sounds opens no device.
    StoneSoundPlayer* m_stoneSound = nullptr;
    // Runs only while stones turn, one tick a frame.
    QTimer* m_flipTimer = nullptr;
    // A window of its own, owned as a child so that it goes after the shared
    // logic, which uses it.
    CReviewWindow* m_reviewWindow = nullptr;
};
