#include "ui/window_controller.h"

#include "engine/fast/learned_value.h"
#include "flow/shared_state.h"
#include "record/document.h"
#include "record/file_io.h"
#include "ui/form_layout.h"

namespace {

bool IsRecentFileCommand(int id) {
    return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + RecentFileList::kMaxFiles;
}

bool IsLevelCommand(int id) {
    return id >= ID_CONTEXT_LEVEL1 && id < ID_CONTEXT_LEVEL1 + 6;
}

}  // namespace

std::string PasteProblemText(const TranscriptProblem& problem) {
    const std::string move =
        "貼り付けた棋譜の " + std::to_string(problem.moveNumber) + " 手目「" + problem.move + "」";
    return problem.kind == TranscriptProblem::Kind::NotASquare
               ? move + "はマスの名前ではありません。"
               : move + "はその局面では打てません。";
}

std::string UnreviewableRecordText(const CLarkstonefoldDoc& document, int entry) {
    const std::size_t index = static_cast<std::size_t>(entry);
    const Move square{document.m_moveX[index], document.m_moveY[index]};
    const bool onBoard = square.x >= 1 && square.x <= 8 && square.y >= 1 && square.y <= 8;
    return "棋譜の " + std::to_string(entry + 1) + " 手目" +
           (onBoard ? "「" + MoveToText(square) + "」はその局面では打てない" : "は盤の外の") +
           "ため、この棋譜は検討できません。";
}

std::string WithRecordExtension(const std::string& name) {
#if defined(_WIN32)
    const std::size_t separator = name.find_last_of("/\\");
#else
    // A backslash is a character of a name here like any other.
    const std::size_t separator = name.find_last_of('/');
#endif
    const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < start) {
        return name + ".dat";
    }
    if (dot + 1 == name.size()) {
        return name + "dat";
    }
    return name;
}

std::string CountText(int count) {
    return std::to_string(count) + " ";
}

WindowController::WindowController(CLarkstonefoldDoc& document, GameWindow& window,
                                   WindowSystem& system, SettingsStore& recentStore,
                                   SettingsStore& optionsStore)
    : m_document(document),
      m_window(window),
      m_system(system),
      m_recentStore(recentStore),
      m_optionsStore(optionsStore),
      m_options(ProgramOptions::Load(optionsStore)),
      m_play(m_game, document, m_optionsWindow),
      m_replay(m_game, document, m_optionsWindow) {
    m_game.m_computer.m_midgameDepth = 8;
    m_game.m_computer.m_wldFromMove = 43;
    m_game.m_computer.m_perfectFromMove = 49;
    m_game.m_level = m_options.level;
}

WindowController::~WindowController() {
    m_review.reset();
    m_play.CancelHint();
    m_play.AbandonComputerTurn();
}

bool WindowController::Start(const CommandLineInfo& commandLine) {
    // The recent files are known before the record is opened.
    m_recentFiles.Load(m_recentStore);
    m_system.ShowRecentFiles(m_recentFiles.Files());
    if (commandLine.m_action == CommandLineInfo::Action::FileOpen) {
        if (!OpenDocumentFile(commandLine.m_fileName)) {
            return false;
        }
    } else {
        OnFileNew();
    }
    m_system.ShowMainWindow();
    // The program still plays with the midgame features in their place, but
    // 上級, 最強 and the hints are weaker and their values differ: the player
    // hears it once, when the window opens.
    if (fast::TheLearnedValue() == nullptr) {
        m_window.Message(kDamagedWeightsMessage, MessageIcon::Warning, MessageButtons::Ok);
    }
    return true;
}

void WindowController::SaveRecentFiles() {
    m_recentFiles.Save(m_recentStore);
}

bool WindowController::FileCommandsAvailable() const {
    // While a game greys the File popup, New, Open, the recent files and a
    // drop stay out of reach by their keys too: a record opened or renewed
    // mid-game would mix games.
    return m_system.FileMenuEnabled();
}

CommandState WindowController::UpdateCommand(int id) const {
    CommandState state(id);
    switch (id) {
        case ID_GAME_NEW:
            state.Enable(m_play.CanStartNewGame());
            break;
        case ID_GAME_STOP:
            state.Enable(m_play.CanStopGame());
            break;
        case ID_GAME_RECORD:
            state.Enable(m_replay.CanEnterRecordMode());
            break;
        case ID_FILE_NEW:
        case ID_FILE_OPEN:
            state.Enable(FileCommandsAvailable());
            break;
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
            // The record is whole whenever the computer is not deciding, in
            // the player's turn too (by Ctrl+S: the popup is greyed).
            state.Enable(!m_play.ComputerTurnRunning());
            break;
        case ID_VIEW_STATUS_BAR:
            state.SetCheck(m_system.StatusBarVisible());
            break;
        case ID_APP_EXIT:
        case ID_APP_ABOUT:
            break;
        case ID_CONTEXT_TAKE_BACK:
            state.Enable(m_play.CanTakeBack());
            break;
        case ID_CONTEXT_HINT:
            state.Enable(m_play.CanHint());
            break;
        case ID_CONTEXT_LEGAL_MOVES:
            state.SetCheck(m_options.showLegalMoves);
            break;
        case ID_CONTEXT_ANIMATION:
            state.SetCheck(m_options.animateFlips);
            break;
        case ID_CONTEXT_SOUND:
            state.SetCheck(m_options.soundOn);
            break;
        case ID_CONTEXT_COPY_RECORD:
            state.Enable(m_document.m_moveCount > 0);
            break;
        case ID_CONTEXT_PASTE_RECORD:
            state.Enable(!m_game.m_gameRunning);
            break;
        case ID_CONTEXT_REVIEW:
            state.Enable(CanReview());
            break;
        default:
            if (IsRecentFileCommand(id)) {
                state.Enable(FileCommandsAvailable() &&
                             id - ID_FILE_MRU_FILE1 <
                                 static_cast<int>(m_recentFiles.Files().size()));
            } else if (IsLevelCommand(id)) {
                state.SetCheck(id - ID_CONTEXT_LEVEL1 + 1 == m_options.level);
            } else {
                // The edit and pane commands have keys but no handler.
                state.Enable(false);
            }
            break;
    }
    return state;
}

void WindowController::OnCommand(int id) {
    // Stones still turning and a hint still being worked out give way to
    // whatever was asked.
    FinishFlips();
    m_play.CancelHint();
    if (!UpdateCommand(id).IsEnabled()) {
        return;
    }
    switch (id) {
        case ID_GAME_NEW:
            CloseReview();
            m_play.OnNewGame();
            return;
        case ID_GAME_STOP:
            m_play.OnStopGame();
            return;
        case ID_GAME_RECORD:
            m_replay.OnRecordMode();
            UpdateReviewMark();
            return;
        case ID_FILE_NEW:
            OnFileNew();
            return;
        case ID_FILE_OPEN:
            OnFileOpen();
            return;
        case ID_FILE_SAVE:
            OnFileSave();
            return;
        case ID_FILE_SAVE_AS:
            OnFileSaveAs();
            return;
        case ID_APP_EXIT:
            m_system.CloseMainWindow();
            return;
        case ID_APP_ABOUT:
            m_system.ShowAboutBox();
            return;
        case ID_VIEW_STATUS_BAR:
            m_system.SetStatusBarVisible(!m_system.StatusBarVisible());
            return;
        case ID_CONTEXT_TAKE_BACK:
            OnTakeBack();
            return;
        case ID_CONTEXT_HINT:
            OnHint();
            return;
        case ID_CONTEXT_LEGAL_MOVES:
            SetShowLegalMoves(!m_options.showLegalMoves);
            return;
        case ID_CONTEXT_ANIMATION:
            SetAnimateFlips(!m_options.animateFlips);
            return;
        case ID_CONTEXT_SOUND:
            SetSoundOn(!m_options.soundOn);
            return;
        case ID_CONTEXT_COPY_RECORD:
            OnCopyRecord();
            return;
        case ID_CONTEXT_PASTE_RECORD:
            OnPasteRecord();
            return;
        case ID_CONTEXT_REVIEW:
            OnReview();
            return;
        default:
            if (IsRecentFileCommand(id)) {
                OnOpenRecentFile(id - ID_FILE_MRU_FILE1);
            } else if (IsLevelCommand(id)) {
                SetLevel(id - ID_CONTEXT_LEVEL1 + 1);
            }
            return;
    }
}

std::vector<ContextMenuEntry> WindowController::ContextMenu() const {
    const auto entry = [this](const std::string& text, int id, const char* name,
                              bool checkable = false) {
        const CommandState state = UpdateCommand(id);
        ContextMenuEntry item;
        item.text = text;
        item.id = id;
        item.name = name;
        item.enabled = state.IsEnabled();
        item.checkable = checkable;
        item.checked = state.IsChecked();
        return item;
    };
    ContextMenuEntry strength;
    strength.text = "強さ(&T)";
    strength.name = "strength";
    for (int level = 1; level <= 6; ++level) {
        const std::string name = "level" + std::to_string(level);
        strength.submenu.push_back(entry(LevelNames()[static_cast<std::size_t>(level - 1)],
                                         ID_CONTEXT_LEVEL1 + level - 1, name.c_str(), true));
    }
    return {
        entry("待った(&U)", ID_CONTEXT_TAKE_BACK, "takeBack"),
        entry("ヒント(&H)", ID_CONTEXT_HINT, "hint"),
        ContextMenuEntry{},
        entry("合法手を表示(&L)", ID_CONTEXT_LEGAL_MOVES, "legalMoves", true),
        strength,
        entry("石が返る動きを表示(&A)", ID_CONTEXT_ANIMATION, "animation", true),
        entry("効果音(&S)", ID_CONTEXT_SOUND, "sound", true),
        ContextMenuEntry{},
        entry("棋譜をコピー(&C)", ID_CONTEXT_COPY_RECORD, "copyRecord"),
        entry("棋譜を貼り付け(&V)", ID_CONTEXT_PASTE_RECORD, "pasteRecord"),
        ContextMenuEntry{},
        entry("対局の検討(&R)", ID_CONTEXT_REVIEW, "review"),
    };
}

void WindowController::OnFileNew() {
    if (!m_document.OnNewDocument()) {
        return;
    }
    OnInitialUpdate();
}

void WindowController::OnFileOpen() {
    const std::string path = m_system.AskOpenFileName();
    if (!path.empty()) {
        OpenDocumentFile(path);
    }
}

bool WindowController::OpenDocumentFile(const std::string& path) {
    if (!m_document.OnOpenDocument(path)) {
        // A file that was read but is no record leaves the document empty.
        if (m_document.m_moveCount == 0) {
            CloseReview();
        }
        return false;
    }
    AddToRecentFileList(m_document.GetPathName());
    OnInitialUpdate();
    return true;
}

void WindowController::OnOpenRecentFile(int index) {
    const std::vector<std::string>& files = m_recentFiles.Files();
    if (index < 0 || index >= static_cast<int>(files.size())) {
        return;
    }
    const std::string path = files[static_cast<std::size_t>(index)];
    if (!OpenDocumentFile(path)) {
        // A file that can no longer be read leaves the list.
        m_recentFiles.Remove(m_recentFiles.IndexOf(path));
        m_system.ShowRecentFiles(m_recentFiles.Files());
    }
}

void WindowController::OnFileSave() {
    const std::string path = m_document.GetPathName();
    // Gone or not ours to write: ask for a name, as Save As does.
    DoSave(IsWritableFile(path) ? path : std::string());
}

void WindowController::OnFileSaveAs() {
    DoSave(std::string());
}

bool WindowController::DoSave(const std::string& path) {
    std::string name = path;
    if (name.empty()) {
        std::string proposed = m_document.GetPathName();
        if (proposed.empty()) {
            proposed = m_document.GetTitle() + ".dat";
        }
        name = m_system.AskSaveFileName(proposed);
        if (name.empty()) {
            return false;
        }
        name = WithRecordExtension(name);
    }
    // A failed save leaves whatever file was there; the message is shown.
    if (!m_document.OnSaveDocument(name)) {
        return false;
    }
    AddToRecentFileList(m_document.GetPathName());
    return true;
}

void WindowController::AddToRecentFileList(const std::string& path) {
    m_recentFiles.Add(path);
    m_system.ShowRecentFiles(m_recentFiles.Files());
}

void WindowController::OnInitialUpdate() {
    // The window is made for the form at its fixed size, so there is nothing
    // to recalculate or shrink here.
    if (!m_controlsReady) {
        m_controlsReady = true;
        m_window.SetFirstPlayerText("PLAYER");
        m_system.SetCountTexts(CountText(0), CountText(2), CountText(2));
        m_system.SetUpMoveListColumns({kMoveListColumns.begin(), kMoveListColumns.end()},
                                      kMoveListColumnWidth);
        g_modeText.Set(" ");
    }
    // New, Open, a paste or a drop: whatever was reviewed is gone.
    CloseReview();
    m_replay.TakeUpOpenedRecord();
}

bool WindowController::OnDropFiles(const std::vector<std::string>& paths) {
    FinishFlips();
    if (!FileCommandsAvailable() || paths.size() != 1 || paths.front().empty()) {
        return false;
    }
    OpenDocumentFile(paths.front());
    return true;
}

void WindowController::OnClose() {
    g_stopRequested = true;
    CloseReview();
    // The record is never marked modified, so nothing asks about saving; a
    // computer turn still deciding must end before the view and the document
    // go.
    m_play.CancelHint();
    m_play.AbandonComputerTurn();
}

bool WindowController::PlayersTurn() const {
    const Board& board = m_game.m_board;
    return m_game.m_gameRunning && !m_play.ComputerTurnRunning() &&
           board.m_sideToMove == -board.m_computerColor;
}

std::vector<Move> WindowController::LegalMoveMarks() const {
    if (!m_options.showLegalMoves || !PlayersTurn()) {
        return {};
    }
    return m_game.m_board.m_legalMoves[m_game.m_board.m_moveNumber];
}

void WindowController::SetShowLegalMoves(bool show) {
    m_options.showLegalMoves = show;
    m_options.Save(m_optionsStore);
    m_system.RedrawBoardOverlay();
}

void WindowController::SetLevel(int level) {
    m_options.level = level;
    m_options.Save(m_optionsStore);
    m_game.m_level = level;
}

void WindowController::SetAnimateFlips(bool animate) {
    m_options.animateFlips = animate;
    m_options.Save(m_optionsStore);
}

void WindowController::SetSoundOn(bool on) {
    m_options.soundOn = on;
    m_options.Save(m_optionsStore);
}

void WindowController::OnFlipTimer() {
    // The last frame's drawing tells the window to stop its timer.
    if (m_flips.Running()) {
        m_flips.Advance();
        m_window.DrawBoard();
    }
}

void WindowController::FinishFlips() {
    if (m_flips.Finish()) {
        m_window.DrawBoard();
    }
}

void WindowController::OptionsWindow::DrawBoard() {
    m_owner.m_flips.BoardDrawn(m_owner.m_game.m_board, m_owner.m_options.animateFlips);
    m_owner.m_window.DrawBoard();
}

void WindowController::OptionsWindow::PlayStoneSound() {
    if (m_owner.m_options.soundOn) {
        m_owner.m_window.PlayStoneSound();
    }
}

void WindowController::OnCopyRecord() {
    const int count = m_game.m_replaying ? m_game.m_replayPos : m_document.m_moveCount;
    m_system.SetClipboardText(TranscriptOf(m_document, count));
}

void WindowController::OnPasteRecord() {
    if (m_game.m_gameRunning) {
        return;
    }
    const std::string text = m_system.ClipboardText();
    // Read once to know that it is a game, then again into the record, so that
    // a text that is not one changes nothing.
    CLarkstonefoldDoc game;
    TranscriptProblem problem;
    if (!RecordTranscript(text, White, game, problem)) {
        m_window.Message(PasteProblemText(problem), MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    if (game.m_moveCount == 0) {
        m_window.Message(kNothingToPasteMessage, MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    if (!m_document.OnNewDocument()) {
        return;
    }
    RecordTranscript(text, White, m_document, problem);
    OnInitialUpdate();
}

void WindowController::OnNextClicked() {
    FinishFlips();
    m_replay.OnNextClicked();
    UpdateReviewMark();
}

void WindowController::OnBackClicked() {
    FinishFlips();
    m_replay.OnBackClicked();
    UpdateReviewMark();
}

void WindowController::OnTakeBack() {
    // A take-back changes the game only when it is allowed.
    if (m_play.CanTakeBack()) {
        CloseReview();
    }
    m_play.OnTakeBack();
}

void WindowController::SetReviewWindow(ReviewWindow* window, std::chrono::milliseconds budget) {
    m_review.reset();
    m_reviewWindow = window;
    if (window != nullptr) {
        m_review = std::make_unique<ReviewController>(
            m_window, *window, [this](int stones) { m_replay.GoToPosition(stones); }, budget);
    }
}

bool WindowController::CanReview() const {
    return m_review != nullptr && !m_game.m_gameRunning && m_document.m_moveCount > 0;
}

void WindowController::OnReview() {
    if (!CanReview()) {
        return;
    }
    const int entry = FirstUnreviewableEntry(m_document);
    if (entry >= 0) {
        m_window.Message(UnreviewableRecordText(m_document, entry), MessageIcon::Warning,
                         MessageButtons::Ok);
        return;
    }
    std::string why;
    m_review->Start(m_document, why);
}

int WindowController::ShownPosition() const {
    if (m_game.m_gameRunning) {
        return -1;
    }
    return m_game.m_replaying ? m_game.m_replayPos : m_document.m_moveCount;
}

void WindowController::CloseReview() {
    if (m_review) {
        m_review->Close();
    }
}

void WindowController::UpdateReviewMark() {
    if (m_review && m_review->Open()) {
        m_reviewWindow->UpdateReview();
    }
}
