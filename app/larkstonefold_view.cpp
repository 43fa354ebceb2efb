#include "app/larkstonefold_view.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include "app/dialog_units.h"
#include "app/resource_ids.h"
#include "app/stone_sound.h"
#include "app/user_interface_thread.h"
#include "flow/board_geometry.h"
#include "flow/shared_state.h"
#include "record/move_rows.h"

namespace {

constexpr int kStoneSize = board_geometry::kStoneSize;
constexpr int kWhiteFrame = 1;
constexpr int kBlackFrame = 2;
constexpr int kMarkedWhiteFrame = 3;
constexpr int kMarkedBlackFrame = 4;

// The pictures come at two scales: at the size the window was laid out for,
// and drawn anew at twice that size for screens with a device pixel ratio
// above 1, where the first would be enlarged and every edge blurred or jagged.
int PictureScaleFor(qreal devicePixelRatio) {
    return devicePixelRatio > 1.0 ? 2 : 1;
}

// Composed in device pixels: the reader would give an "@2x" file a ratio of 2,
// which a painter would apply to every place and size drawn on it.
QImage LoadPicture(const char* path) {
    QImage picture = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    return picture;
}

// Loaded once; every drawing starts from a copy, never from the last result.
const QImage& BoardPicture(int scale) {
    if (scale == 2) {
        static const QImage picture = LoadPicture(":/larkstonefold/board@2x.png");
        return picture;
    }
    static const QImage picture = LoadPicture(":/larkstonefold/board.png");
    return picture;
}

const QImage& StoneFrames(int scale) {
    if (scale == 2) {
        static const QImage frames = LoadPicture(":/larkstonefold/stones@2x.png");
        return frames;
    }
    static const QImage frames = LoadPicture(":/larkstonefold/stones.png");
    return frames;
}

QPoint StoneOrigin(int x, int y, int scale) {
    return QPoint(board_geometry::StoneStart(x), board_geometry::StoneStart(y)) * scale;
}

QRect StoneFrame(int frame, int scale) {
    return QRect(0, kStoneSize * frame * scale, kStoneSize * scale, kStoneSize * scale);
}

QString CountText(int count) {
    return QString::number(count) + QStringLiteral(" ");
}

constexpr const char* kControlIdProperty = "controlId";

}  // namespace

CLarkstonefoldView::CLarkstonefoldView(CLarkstonefoldDoc& document, QWidget* parent)
    : QWidget(parent),
      m_document(&document),
      m_play(m_game, document, *this),
      m_replay(m_game, document, *this) {
    m_game.m_computer.m_midgameDepth = 8;
    m_game.m_computer.m_wldFromMove = 43;
    m_game.m_computer.m_perfectFromMove = 49;
    setMinimumSize(kFormWidth, kFormHeight);
    resize(kFormWidth, kFormHeight);
    CreateForm();
    m_options = ProgramOptions::Load();
    m_game.m_level = m_options.level;
}

CLarkstonefoldView::~CLarkstonefoldView() {
    // Before the controls go: a turn's or a hint's result posted meanwhile is
    // dropped.
    m_play.CancelHint();
    m_play.AbandonComputerTurn();
}

void CLarkstonefoldView::CreateForm() {
    // The form's font: the original dialog font where it exists, else a
    // Japanese face of the same pixel size.
    QFont formFont;
    formFont.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP")});
    formFont.setPixelSize(12);
    setFont(formFont);

    const auto place = [this](QWidget* control, int id, QRect rect) {
        control->setGeometry(rect);
        if (id != 0) {
            control->setProperty(kControlIdProperty, id);
        }
        return control;
    };
    // A label keeps the width the layout gives it, next to the control it
    // names; where the font here runs wider than the one the layout was made
    // for (a face with only full-width characters, say), the label's text is
    // drawn a pixel smaller at a time until it fits.
    const auto label = [&](const QString& text, QRect rect) {
        auto* control = new QLabel(text, this);
        control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font = control->font();
        while (QFontMetrics(font).horizontalAdvance(text) > rect.width() && font.pixelSize() > 8) {
            font.setPixelSize(font.pixelSize() - 1);
        }
        control->setFont(font);
        rect.setHeight(std::max(rect.height(), QFontMetrics(font).height()));
        place(control, 0, rect);
    };
    const auto countBox = [&](int id, QRect rect) {
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFocusPolicy(Qt::ClickFocus);
        box->setTextMargins(0, 0, 0, 0);
        return place(box, id, rect);
    };

    // In the template's order, which is also the tab order.
    label(QStringLiteral("先手・黒"), DialogUnitsToPixels(259, 11, 25, 8));
    label(QStringLiteral("手数"), DialogUnitsToPixels(259, 26, 15, 8));
    countBox(IDC_MOVE_COUNT, DialogUnitsToPixels(257, 38, 21, 14));

    auto* list = new QTreeWidget(this);
    list->setColumnCount(0);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectItems);
    list->setFocusPolicy(Qt::StrongFocus);
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0);
    list->header()->setSectionsMovable(false);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The selection shows only while the list has the focus.
    QPalette listPalette = list->palette();
    listPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         listPalette.color(QPalette::Inactive, QPalette::Base));
    listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         listPalette.color(QPalette::Inactive, QPalette::Text));
    list->setPalette(listPalette);
    place(list, IDC_MOVE_LIST, DialogUnitsToPixels(253, 62, 87, 196));
    // The list leaves its context menu events to the view (contextMenuEvent),
    // which places the menu.

    label(QStringLiteral("黒"), DialogUnitsToPixels(293, 26, 8, 8));
    countBox(IDC_BLACK_COUNT, DialogUnitsToPixels(286, 38, 21, 14));
    label(QStringLiteral("白"), DialogUnitsToPixels(322, 26, 8, 8));
    countBox(IDC_WHITE_COUNT, DialogUnitsToPixels(317, 38, 21, 14));

    auto* back = new QPushButton(QStringLiteral("BACK"), this);
    back->setEnabled(false);
    back->setAutoDefault(false);
    place(back, IDC_BACK, DialogUnitsToPixels(257, 266, 38, 14));
    auto* next = new QPushButton(QStringLiteral("NEXT"), this);
    next->setEnabled(false);
    next->setAutoDefault(false);
    place(next, IDC_NEXT, DialogUnitsToPixels(298, 266, 38, 14));

    auto* combo = new QComboBox(this);
    combo->setEditable(true);
    // Typing chooses nothing and adds nothing: the text is read as typed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->addItem(QStringLiteral("PLAYER"));
    combo->addItem(QStringLiteral("COMPUTER"));
    combo->model()->sort(0);
    combo->setEditText(QString());
    // 46 units is the height with the list dropped down; closed, the box is
    // as tall as the count boxes.
    QRect comboRect = DialogUnitsToPixels(286, 8, 52, 46);
    comboRect.setHeight(DialogUnitsToPixels(0, 0, 0, 14).height());
    place(combo, IDC_FIRST_PLAYER, comboRect);

    setTabOrder(list, back);
    setTabOrder(back, next);
    setTabOrder(next, combo);

    connect(back, &QPushButton::clicked, this, [this] { OnBackClicked(); });
    connect(next, &QPushButton::clicked, this, [this] { OnNextClicked(); });
}

void CLarkstonefoldView::DoDataExchange() {
    const auto bind = [this](int id, auto*& member) {
        if (member != nullptr) {
            return;
        }
        using Control = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        for (Control* control : findChildren<Control*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->property(kControlIdProperty).toInt() == id) {
                member = control;
                return;
            }
        }
    };
    bind(IDC_MOVE_COUNT, m_editMoveCount);
    bind(IDC_MOVE_LIST, m_listMoves);
    bind(IDC_BLACK_COUNT, m_editBlackCount);
    bind(IDC_WHITE_COUNT, m_editWhiteCount);
    bind(IDC_FIRST_PLAYER, m_comboFirstPlayer);
    bind(IDC_BACK, m_btnBack);
    bind(IDC_NEXT, m_btnNext);
}

void CLarkstonefoldView::OnInitialUpdate() {
    DoDataExchange();
    // The frame is made for the form at its fixed size, so there is nothing
    // to recalculate or shrink here.
    if (!m_controlsReady) {
        m_controlsReady = true;
        m_comboFirstPlayer->setEditText(QStringLiteral("PLAYER"));
        m_editMoveCount->setText(CountText(0));
        m_editBlackCount->setText(CountText(2));
        m_editWhiteCount->setText(CountText(2));
        m_listMoves->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_listMoves->setHeaderLabels({QStringLiteral("手"), QStringLiteral("色"),
                                      QStringLiteral("横"), QStringLiteral("縦")});
        for (int column = 0; column < 4; ++column) {
            m_listMoves->setColumnWidth(column, 30);
        }
        g_modeText.Set(" ");
    }
    m_replay.TakeUpOpenedRecord();
}

void CLarkstonefoldView::AddMoveRow(int moveIndex, int color, Move square) {
    QStringList texts;
    for (const std::string& text : MoveRowTexts(moveIndex, color, square)) {
        texts.append(QString::fromStdString(text));
    }
    auto* row = new QTreeWidgetItem(texts);
    m_listMoves->addTopLevelItem(row);
    m_listMoves->scrollToItem(row);
}

void CLarkstonefoldView::DeleteAllMoveRows() {
    m_listMoves->clear();
}

void CLarkstonefoldView::DeleteMoveRowsFrom(int row) {
    while (m_listMoves->topLevelItemCount() > row && row >= 0) {
        delete m_listMoves->takeTopLevelItem(m_listMoves->topLevelItemCount() - 1);
    }
}

int CLarkstonefoldView::MoveRowCount() const {
    return m_listMoves != nullptr ? m_listMoves->topLevelItemCount() : 0;
}

void CLarkstonefoldView::SelectMoveRow(int row) {
    QTreeWidgetItem* item = m_listMoves->topLevelItem(row);
    if (item == nullptr) {
        return;
    }
    m_listMoves->setCurrentItem(item, 0,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_listMoves->setFocus(Qt::OtherFocusReason);
    m_listMoves->scrollToItem(item);
}

void CLarkstonefoldView::ScrollMoveListToTop() {
    m_listMoves->scrollToTop();
}

void CLarkstonefoldView::ShowCounts() {
    const Board& board = m_game.m_board;
    m_editMoveCount->setText(CountText(board.m_moveNumber));
    m_editBlackCount->setText(CountText(board.m_discCounts[Black + 1]));
    m_editWhiteCount->setText(CountText(board.m_discCounts[White + 1]));
}

void CLarkstonefoldView::EnableReplayButtons(bool enabled) {
    m_btnBack->setEnabled(enabled);
    m_btnNext->setEnabled(enabled);
}

std::string CLarkstonefoldView::FirstPlayerText() const {
    return m_comboFirstPlayer->currentText().toStdString();
}

void CLarkstonefoldView::SetFirstPlayerText(const std::string& text) {
    m_comboFirstPlayer->setEditText(QString::fromStdString(text));
}

QImage CLarkstonefoldView::ComposeBoardImage() const {
    const Board& board = m_game.m_board;
    const int scale = PictureScaleFor(devicePixelRatio());
    QImage picture = BoardPicture(scale).copy();
    const QImage& stones = StoneFrames(scale);
    QPainter painter(&picture);
    const auto drawStone = [&](int x, int y, int frame) {
        painter.drawImage(StoneOrigin(x, y, scale), stones, StoneFrame(frame, scale));
    };
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            const int cell = board.m_cells[SquareIndex(x, y)];
            if (cell == White) {
                drawStone(x, y, kWhiteFrame);
            } else if (cell == Black) {
                drawStone(x, y, kBlackFrame);
            }
        }
    }
    if (board.m_moveNumber > 0) {
        // The last entry is entry m_moveNumber - 1 whenever the history is
        // the game's; a board set up from a position has none to mark.
        const std::vector<FlipRecord> placed = board.PlacedStones();
        if (!placed.empty()) {
            const FlipRecord& last = placed.back();
            if (last.color == White) {
                drawStone(last.x, last.y, kMarkedWhiteFrame);
            } else if (last.color == Black) {
                drawStone(last.x, last.y, kMarkedBlackFrame);
            }
        }
    }
    painter.end();
    // Shown at its size in the window's own pixels, 432 x 432 at any scale.
    picture.setDevicePixelRatio(scale);
    return picture;
}

void CLarkstonefoldView::DrawBoard() {
    m_shownImage = ComposeBoardImage();
    update(0, 0, board_geometry::kPictureSize, board_geometry::kPictureSize);
}

void CLarkstonefoldView::OnDraw(QPainter& painter) {
    // The Board is this thread's alone (a computer turn searches a copy), so
    // every paint shows it as it is.
    m_shownImage = ComposeBoardImage();
    // Between whole scales (150 %) the picture is reduced smoothly, not by
    // dropping pixels; at 100 % and 200 % it is copied pixel for pixel.
    if (painter.device()->devicePixelRatio() != m_shownImage.devicePixelRatio()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(0, 0, m_shownImage);
    DrawLegalMoveMarks(painter);
    DrawHints(painter);
}

void CLarkstonefoldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

void CLarkstonefoldView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        OnLButtonDown(point.x(), point.y());
        return;
    }
    QWidget::mousePressEvent(event);
}

bool CLarkstonefoldView::OnCommand(int id) {
    switch (id) {
        case ID_GAME_NEW:
            OnNewGame();
            return true;
        case ID_GAME_STOP:
            OnStopGame();
            return true;
        case ID_GAME_RECORD:
            OnRecordMode();
            return true;
        default:
            return false;
    }
}

bool CLarkstonefoldView::OnUpdateCommand(int id, CommandState& state) {
    switch (id) {
        case ID_GAME_NEW:
            OnUpdateNewGame(state);
            return true;
        case ID_GAME_STOP:
            OnUpdateStopGame(state);
            return true;
        case ID_GAME_RECORD:
            OnUpdateRecordMode(state);
            return true;
        default:
            return false;
    }
}

MessageAnswer CLarkstonefoldView::Message(const std::string& text, MessageIcon icon,
                                          MessageButtons buttons) {
    return ShowMessage(text, icon, buttons);
}

void CLarkstonefoldView::Post(std::function<void()> task) {
    PostToUserInterfaceThread(this, std::move(task));
}

void CLarkstonefoldView::PlayStoneSound() {
    if (m_stoneSound == nullptr) {
        m_stoneSound = new StoneSoundPlayer(QStringLiteral(":/larkstonefold/stone.wav"), this);
    }
    m_stoneSound->Play();
}

void CLarkstonefoldView::EnableGameSetUp(bool enabled) {
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window())) {
        const QList<QAction*> popups = mainWindow->menuBar()->actions();
        if (!popups.isEmpty()) {
            popups.front()->setEnabled(enabled);
        }
    }
    if (m_comboFirstPlayer != nullptr) {
        m_comboFirstPlayer->setEnabled(enabled);
    }
}
