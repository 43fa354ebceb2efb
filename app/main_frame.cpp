#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/larkstonefold_app.h"
#include "app/larkstonefold_view.h"
#include "app/resource_ids.h"
#include "app/user_interface_thread.h"
#include "flow/shared_state.h"

namespace {

constexpr const char* kCommandIdProperty = "commandId";

CMainFrame* g_mainFrame = nullptr;

// The panes' widths until the first idle pass: their indicator texts.
const QString kStatusIndicator = QStringLiteral("       ");
const QString kModeIndicator = QStringLiteral("     ");

bool IsRecentFileCommand(int id) {
    return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + RecentFileList::kMaxFiles;
}

}  // namespace

CMainFrame::CMainFrame(CLarkstonefoldApp& application, CLarkstonefoldDoc& document)
    : m_application(application) {
    g_mainFrame = this;
    PreCreateWindow();
    OnCreate(document);
    CreateMenus();
    CreateAccelerators();

    // The client area is the form, 604 x 432, with the menu bar above it and
    // a status bar of one menu-bar height below.
    const int barHeight = menuBar()->sizeHint().height();
    statusBar()->setFixedHeight(barHeight);
    setFixedSize(CLarkstonefoldView::kFormWidth,
                 barHeight + CLarkstonefoldView::kFormHeight + barHeight);

    setAcceptDrops(true);
    qApp->installEventFilter(this);
    // A worker changes the status texts and wakes this thread for the panes.
    SetUserInterfaceWakeUp([] {
        PostToUserInterfaceThread(nullptr, [] {
            if (CMainFrame* frame = CMainFrame::Instance()) {
                frame->RunIdlePass();
            }
        });
    });
}

CMainFrame::~CMainFrame() {
    SetUserInterfaceWakeUp({});
    qApp->removeEventFilter(this);
    if (g_mainFrame == this) {
        g_mainFrame = nullptr;
    }
}

CMainFrame* CMainFrame::Instance() {
    return g_mainFrame;
}

void CMainFrame::PreCreateWindow() {
    // Caption, system menu and minimise box: no sizing border, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The document's name never joins the caption.
    setWindowTitle(QStringLiteral("Larkstonefold"));
    move(100, 100);
}

void CMainFrame::OnCreate(CLarkstonefoldDoc& document) {
    m_view = new CLarkstonefoldView(document, this);
    setCentralWidget(m_view);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    const auto pane = [bar](const QString& indicator, int id) {
        auto* label = new QLabel(indicator, bar);
        label->setProperty(kCommandIdProperty, id);
        label->setFrameShape(QFrame::NoFrame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(indicator));
        bar->addWidget(label);
        return label;
    };
    m_statusPane = pane(kStatusIndicator, ID_INDICATOR_STATUS);
    m_modePane = pane(kModeIndicator, ID_INDICATOR_MODE);
}

QAction* CMainFrame::AddCommand(QMenu* menu, const QString& text, int id) {
    // The text after a tab is shown at the right as the shortcut; none of
    // these items has a key of its own (the accelerators do).
    QAction* action = menu->addAction(text);
    action->setProperty(kCommandIdProperty, id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return action;
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    AddCommand(file, QStringLiteral("開く(&O)...\tCtrl+O"), ID_FILE_OPEN);
    AddCommand(file, QStringLiteral("上書き保存(&S)\tCtrl+S"), ID_FILE_SAVE);
    AddCommand(file, QStringLiteral("名前を付けて保存(&A)..."), ID_FILE_SAVE_AS);
    file->addSeparator();
    m_recentPlaceholder = AddCommand(file, QStringLiteral("最近使ったファイル"), ID_FILE_MRU_FILE1);
    for (int i = 0; i < RecentFileList::kMaxFiles; ++i) {
        QAction* recent = AddCommand(file, QString(), ID_FILE_MRU_FILE1 + i);
        recent->setVisible(false);
        m_recentFileActions.append(recent);
    }
    file->addSeparator();
    AddCommand(file, QStringLiteral("アプリケーションの終了(&X)"), ID_APP_EXIT);

    // The game commands carry their prompts, though no prompt is ever shown:
    // the status bar has no pane for them.
    QMenu* game = bar->addMenu(QStringLiteral("ゲーム(&G)"));
    AddCommand(game, QStringLiteral("新規ゲームの開始(&S)\tCtrl+S"), ID_GAME_NEW)
        ->setStatusTip(QStringLiteral("盤面をクリアして、新規ゲームを開始"));
    game->addSeparator();
    AddCommand(game, QStringLiteral("ゲームの中止(&P)\tCtrl+P"), ID_GAME_STOP)
        ->setStatusTip(QStringLiteral("現在プレイ中のゲームを中断"));
    game->addSeparator();
    AddCommand(game, QStringLiteral("棋譜（ゲーム開始前の状態に設定）(&K)\tCtrl+K"), ID_GAME_RECORD)
        ->setStatusTip(QStringLiteral("棋譜モード、盤面をクリアしてゲーム開始前の状態に設定"));

    QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
    AddCommand(view, QStringLiteral("ステータス バー(&S)"), ID_VIEW_STATUS_BAR)->setCheckable(true);

    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    AddCommand(help, QStringLiteral("バージョン情報 Larkstonefold(&A)..."), ID_APP_ABOUT);

    // Like the idle pass before a menu drops down: items show the truth.
    for (QMenu* menu : {file, game, view, help}) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RunIdlePass);
    }
}

void CMainFrame::CreateAccelerators() {
    struct Accelerator {
        QKeyCombination keys;
        int id;
    };
    // Exactly these: the game menu's "Ctrl+S", "Ctrl+P" and "Ctrl+K" are
    // labels only, and Ctrl+S saves.
    const Accelerator table[] = {
        {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},         {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
        {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
        {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},         {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
        {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},       {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
        {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},   {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
        {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE}, {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
        {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    };
    for (const Accelerator& entry : table) {
        auto* shortcut = new QShortcut(QKeySequence(entry.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setProperty(kCommandIdProperty, entry.id);
        const int id = entry.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
        m_accelerators.append(shortcut);
    }
}

QAction* CMainFrame::CommandAction(int id) const {
    if (IsRecentFileCommand(id)) {
        const int index = id - ID_FILE_MRU_FILE1;
        if (m_recentFileActions[index]->isVisible()) {
            return m_recentFileActions[index];
        }
        return index == 0 ? m_recentPlaceholder : nullptr;
    }
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->property(kCommandIdProperty).toInt() == id) {
                return action;
            }
        }
    }
    return nullptr;
}

bool CMainFrame::FileCommandsAvailable() const {
    // While a game greys the File popup, New, Open and the recent files stay
    // out of reach by their keys too: a record opened or renewed mid-game
    // would mix games.
    const QList<QAction*> popups = menuBar()->actions();
    return popups.isEmpty() || popups.front()->isEnabled();
}

void CMainFrame::UpdateCommand(int id, CommandState& state) {
    if (m_view->OnUpdateCommand(id, state)) {
        return;
    }
    switch (id) {
        case ID_FILE_NEW:
        case ID_FILE_OPEN:
            state.Enable(FileCommandsAvailable());
            return;
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
            // The record is whole whenever the computer is not deciding, in
            // the player's turn too (by Ctrl+S: the popup is greyed).
            state.Enable(m_view->CanSaveRecord());
            return;
        case ID_VIEW_STATUS_BAR:
            state.SetCheck(!statusBar()->isHidden());
            return;
        case ID_APP_EXIT:
        case ID_APP_ABOUT:
            return;
        default:
            break;
    }
    if (IsRecentFileCommand(id)) {
        const int index = id - ID_FILE_MRU_FILE1;
        state.Enable(FileCommandsAvailable() && m_recentFileActions[index]->isVisible());
        return;
    }
    // The edit and pane commands have keys but no handler.
    state.Enable(false);
}

void CMainFrame::OnCommand(int id) {
    // A hint still being worked out gives way to whatever was asked.
    m_view->CancelHint();
    CommandState state(id);
    UpdateCommand(id, state);
    if (state.IsEnabled() && !m_view->OnCommand(id)) {
        switch (id) {
            case ID_FILE_NEW:
                m_application.OnFileNew();
                break;
            case ID_FILE_OPEN:
                m_application.OnFileOpen();
                break;
            case ID_FILE_SAVE:
                m_application.OnFileSave();
                break;
            case ID_FILE_SAVE_AS:
                m_application.OnFileSaveAs();
                break;
            case ID_APP_EXIT:
                close();
                break;
            case ID_APP_ABOUT:
                m_application.OnAppAbout();
                break;
            case ID_VIEW_STATUS_BAR:
                statusBar()->setVisible(statusBar()->isHidden());
                break;
            default:
                if (IsRecentFileCommand(id)) {
                    m_application.OnOpenRecentFile(id - ID_FILE_MRU_FILE1);
                }
                break;
        }
    }
    ScheduleIdlePass();
}

void CMainFrame::SetRecentFiles(const std::vector<std::string>& files) {
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction* action = m_recentFileActions[i];
        if (i < static_cast<int>(files.size())) {
            // A name that is not UTF-8 shows its other bytes as replacement
            // characters; it still opens, by its bytes.
            QString shown = QDir::toNativeSeparators(
                QFile::decodeName(QByteArray::fromStdString(files[static_cast<std::size_t>(i)])));
            shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    m_recentPlaceholder->setVisible(files.empty());
}

void CMainFrame::OnUpdateStatusText() {
    m_statusPane->setEnabled(true);
    const QString text = QString::fromStdString(g_statusText.Get());
    if (m_statusPane->text() != text) {
        m_statusPane->setText(text);
    }
    m_statusPane->setFixedWidth(kStatusPaneWidth);
}

void CMainFrame::OnUpdateModeText() {
    m_modePane->setEnabled(true);
    const QString text = QString::fromStdString(g_modeText.Get());
    if (m_modePane->text() != text) {
        m_modePane->setText(text);
    }
    m_modePane->setFixedWidth(kModePaneWidth);
}

void CMainFrame::RunIdlePass() {
    OnUpdateStatusText();
    OnUpdateModeText();
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            const QVariant id = action->property(kCommandIdProperty);
            if (!id.isValid()) {
                continue;
            }
            CommandState state(id.toInt());
            UpdateCommand(id.toInt(), state);
            if (action == m_recentPlaceholder) {
                state.Enable(false);
            }
            action->setEnabled(state.IsEnabled());
            if (action->isCheckable()) {
                action->setChecked(state.IsChecked());
            }
        }
    }
}

void CMainFrame::ScheduleIdlePass() {
    if (m_idlePassPending) {
        return;
    }
    m_idlePassPending = true;
    QTimer::singleShot(0, this, [this] {
        m_idlePassPending = false;
        RunIdlePass();
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            ScheduleIdlePass();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
    // No prompts: the status bar has no message pane to show them in.
    if (event->type() == QEvent::StatusTip) {
        return true;
    }
    return QMainWindow::event(event);
}

std::string CMainFrame::DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return std::string();
    }
    // The name's bytes from the address itself: as text (toLocalFile) a name
    // that is not UTF-8 would lose its other bytes.
    const QUrl& url = data->urls().front();
    if (!url.host().isEmpty()) {
        return QFile::encodeName(url.toLocalFile()).toStdString();
    }
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (FileCommandsAvailable() && !DroppedFile(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const std::string path = DroppedFile(event->mimeData());
    if (!FileCommandsAvailable() || path.empty()) {
        return;
    }
    event->acceptProposedAction();
    m_application.OpenDocumentFile(path);
    ScheduleIdlePass();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    g_stopRequested = true;
    // The record is never marked modified, so nothing asks about saving; a
    // computer turn still deciding must end before the view and the document
    // go.
    m_view->AbandonComputerTurn();
    event->accept();
}
