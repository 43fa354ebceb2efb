// Everything the main window does that is the same in every toolkit: start-up
// with the command line, the document's New, Open, Save and Save As with the
// recent-file list, which commands may run and which are checked, the game
// and replay commands, the context menu with its take-back, hints, legal-move
// marks, strengths, turning stones, sound, the game as text on the clipboard
// and the review of the game, a dropped record, and the close. The window
// only shows and asks: it is the GameWindow of the controllers and the
// WindowSystem of this class, and routes every command, click and drop here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/game_state.h"
#include "flow/game_window.h"
#include "flow/play_controller.h"
#include "record/replay_controller.h"
#include "record/transcript.h"
#include "ui/command_line.h"
#include "ui/command_state.h"
#include "ui/flip_animation.h"
#include "ui/menus.h"
#include "ui/program_options.h"
#include "ui/recent_file_list.h"
#include "ui/review_controller.h"
#include "ui/settings_store.h"
#include "ui/window_system.h"

class CLarkstonefoldDoc;

// Shown once, as the window opens, when the built-in learned weights could
// not be read.
inline constexpr const char* kDamagedWeightsMessage =
    "組み込みの学習済み評価が壊れているため読み込めませんでした。"
    "強さ「上級」「最強」とヒントは、代わりに中盤の評価で考えます（弱くなります）。";
// Shown when the clipboard holds no moves to paste.
inline constexpr const char* kNothingToPasteMessage = "クリップボードに棋譜がありません。";
// "棋譜の N 手目「m」は..." for a record that cannot be reviewed because entry
// (from 0) is not a legal move where it stands.
std::string UnreviewableRecordText(const CLarkstonefoldDoc& document, int entry);
// "貼り付けた棋譜の N 手目「m」は..." for a pasted text that is not a game.
std::string PasteProblemText(const TranscriptProblem& problem);
// A name typed without an extension gets the record's ("game" -> "game.dat",
// "game." -> "game.dat"); one with an extension keeps it. Only the name after
// the last folder separator counts ("/", and on Windows "\\" too).
std::string WithRecordExtension(const std::string& name);
// The move number or a disc count as the count boxes show it: "12 ".
std::string CountText(int count);

class WindowController {
  public:
    // recentStore keeps the recent-file list (the framework's settings key),
    // optionsStore the program's own options. The controller reads the
    // options at once; nothing else happens until Start.
    WindowController(CLarkstonefoldDoc& document, GameWindow& window, WindowSystem& system,
                     SettingsStore& recentStore, SettingsStore& optionsStore);
    // Stops a hint and a computer turn still running and waits for them.
    ~WindowController();
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // After the window exists: the recent files, then the record named on the
    // command line opened (false when it could not be, its message shown, and
    // the window never shown) or a new, empty one; then the window shown, and
    // over it what the player must know at once (damaged learned weights).
    bool Start(const CommandLineInfo& commandLine);
    // Writes the recent-file list back; the window calls it as it goes.
    void SaveRecentFiles();

    // --- Commands by number, from the menus, the keys and the context menu.
    // Runs command id if its update rule lets it; a hint still being worked
    // out gives way first.
    void OnCommand(int id);
    CommandState UpdateCommand(int id) const;
    // The player asks for the context menu: a right click is a click, so
    // stones still turning end and a hint still being worked out gives way. The window calls it
    // before it builds the menu it shows.
    void OnContextMenu() {
        FinishFlips();
        m_play.CancelHint();
    }
    // The context menu with the states of the moment.
    std::vector<ContextMenuEntry> ContextMenu() const;

    // --- The document framework.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOpenRecentFile(int index);
    // Opens the record at path into the document and the view; false, with
    // the document's message shown, when it could not be read.
    bool OpenDocumentFile(const std::string& path);
    // Saves to path, or asks for a name when path is empty; false when
    // cancelled or failed (the failure's message shown).
    bool DoSave(const std::string& path);
    // Runs when the view is first shown and after every New, Open and paste.
    void OnInitialUpdate();

    // --- Input on the form.
    void OnLButtonDown(int px, int py) {
        FinishFlips();
        m_play.OnLButtonDown(px, py);
    }
    void OnNextClicked();
    void OnBackClicked();
    // Files dropped on the window: one record file opens as Open opens it,
    // and like Open not during a game. True when it was taken.
    bool CanDropFiles() const { return FileCommandsAvailable(); }
    bool OnDropFiles(const std::vector<std::string>& paths);
    // The window is closing: the stop flag first, then the computer's turn
    // and any hint end before the view and the document go.
    void OnClose();

    // --- The context menu's commands.
    void OnTakeBack();
    void OnHint() { m_play.OnHint(); }
    void SetShowLegalMoves(bool show);
    void SetLevel(int level);
    void SetAnimateFlips(bool animate);
    void SetSoundOn(bool on);
    // The moves of the game (in record mode those up to the position shown)
    // as f5d6c3..., onto the clipboard.
    void OnCopyRecord();
    // A move list from the clipboard taken up as a new, untitled record at
    // its start, as if a record file holding it had been opened; a text that
    // is not a legal game is named in a message and changes nothing.
    void OnPasteRecord();

    // --- The review of the game (対局の検討).
    // The toolkit's review window, set once after the controller exists;
    // until it is, the context menu's review stays greyed. The window must
    // outlive the controller or be set back to null first. budget: what each
    // position may take (tests give less).
    void SetReviewWindow(ReviewWindow* window, std::chrono::milliseconds budget = kReviewBudget);
    // Null while no review window is set.
    ReviewController* Review() { return m_review.get(); }
    const ReviewController* Review() const { return m_review.get(); }
    // Reviews the document's game in the review window; a record that is
    // not a whole game is named in a message instead.
    void OnReview();
    bool CanReview() const;
    // The position the main window shows, in stones of the record, for the
    // review's graph to mark: the replayed one in record mode, the whole
    // record after a game; -1 while a game runs.
    int ShownPosition() const;

    // --- What the window draws and asks.
    const GameState& Game() const { return m_game; }
    GameState& Game() { return m_game; }
    const ProgramOptions& Options() const { return m_options; }
    const RecentFileList& RecentFiles() const { return m_recentFiles; }
    PlayController& Play() { return m_play; }
    ReplayController& Replay() { return m_replay; }
    bool ControlsReady() const { return m_controlsReady; }
    // The player's turn of a running game: the player may move now.
    bool PlayersTurn() const;
    // The squares to mark: the player's legal moves when marks are wanted
    // and it is the player's turn, else none.
    std::vector<Move> LegalMoveMarks() const;
    const std::vector<MoveValue>& Hints() const { return m_play.Hints(); }
    // The stones turning in the board picture, if any. While it runs, the
    // window calls OnFlipTimer every kFlipFrameMilliseconds; it is drawn
    // again (DrawBoard) at every frame and once more at the end, when the
    // window stops its timer.
    const FlipAnimation& Flips() const { return m_flips; }
    void OnFlipTimer();
    void CancelHint() { m_play.CancelHint(); }
    bool FileCommandsAvailable() const;

  private:
    // The window as the play and replay controllers see it: every effect
    // handed on to the window, but the stone sound only while it is on, and
    // every board drawn shown first to the turning stones.
    class OptionsWindow : public GameWindow {
      public:
        explicit OptionsWindow(WindowController& owner) : m_owner(owner) {}

        void DrawBoard() override;
        void PlayStoneSound() override;
        void ShowCounts() override { m_owner.m_window.ShowCounts(); }
        void AddMoveRow(int moveIndex, int color, Move square) override {
            m_owner.m_window.AddMoveRow(moveIndex, color, square);
        }
        void DeleteAllMoveRows() override { m_owner.m_window.DeleteAllMoveRows(); }
        void DeleteMoveRowsFrom(int row) override { m_owner.m_window.DeleteMoveRowsFrom(row); }
        int MoveRowCount() const override { return m_owner.m_window.MoveRowCount(); }
        void SelectMoveRow(int row) override { m_owner.m_window.SelectMoveRow(row); }
        void ScrollMoveListToTop() override { m_owner.m_window.ScrollMoveListToTop(); }
        void EnableReplayButtons(bool enabled) override {
            m_owner.m_window.EnableReplayButtons(enabled);
        }
        std::string FirstPlayerText() const override { return m_owner.m_window.FirstPlayerText(); }
        void SetFirstPlayerText(const std::string& text) override {
            m_owner.m_window.SetFirstPlayerText(text);
        }
        void EnableGameSetUp(bool enabled) override { m_owner.m_window.EnableGameSetUp(enabled); }
        MessageAnswer Message(const std::string& text, MessageIcon icon,
                              MessageButtons buttons) override {
            return m_owner.m_window.Message(text, icon, buttons);
        }
        void Post(std::function<void()> task) override { m_owner.m_window.Post(std::move(task)); }

      private:
        WindowController& m_owner;
    };

    void AddToRecentFileList(const std::string& path);
    // Whatever the player does ends the turning at once, the stones drawn
    // as they lie.
    void FinishFlips();
    // The record is about to change: a review of it goes.
    void CloseReview();
    // The shown position moved: the review's graph marks it.
    void UpdateReviewMark();

    CLarkstonefoldDoc& m_document;
    GameWindow& m_window;
    WindowSystem& m_system;
    SettingsStore& m_recentStore;
    SettingsStore& m_optionsStore;
    GameState m_game;
    bool m_controlsReady = false;
    ProgramOptions m_options;
    RecentFileList m_recentFiles;
    FlipAnimation m_flips;
    OptionsWindow m_optionsWindow{*this};
    PlayController m_play;
    ReplayController m_replay;
    ReviewWindow* m_reviewWindow = nullptr;
    // Last, so it goes first: its worker ends before the game state does.
    std::unique_ptr<ReviewController> m_review;
};
