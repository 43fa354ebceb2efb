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
#include <QTimer>
#include <QTreeWidget>
#include <map>
#include <optional>

#include "app/pixel_rect.h"
#include "app/review_window.h"
#include "app/stone_sound.h"
#include "app/user_interface_thread.h"
#include "flow/board_geometry.h"
#include "record/move_rows.h"
#include "ui/form_layout.h"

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

constexpr const char* kControlIdProperty = "controlId";

}  // namespace

CLarkstonefoldView::CLarkstonefoldView(CLarkstonefoldDoc& document, WindowSystem& system,
                                       SettingsStore& recentStore, SettingsStore& optionsStore,
                                       QWidget* parent)
    : QWidget(parent),
      m_document(&document),
      m_controller(document, *this, system, recentStore, optionsStore) {
    setMinimumSize(kFormWidth, kFormHeight);
    resize(kFormWidth, kFormHeight);
    CreateForm();
    m_flipTimer = new QTimer(this);
    m_flipTimer->setInterval(kFlipFrameMilliseconds);
    connect(m_flipTimer, &QTimer::timeout, this, [this] { m_controller.OnFlipTimer(); });
    m_reviewWindow = new CReviewWindow(m_controller, this, this);
    m_controller.SetReviewWindow(m_reviewWindow);
}

// The shared logic goes first (a member before the widget's children): a
// computer turn or a hint still running ends, and what it posted meanwhile is
// dropped, before the controls go.
CLarkstonefoldView::~CLarkstonefoldView() = default;

void CLarkstonefoldView::CreateForm() {
    // The form's font: the original dialog font where it exists, else a
    // Japanese face of the same pixel size.
    QFont formFont;
    formFont.setFamilies({QString::fromUtf8(kDialogFontFace), QStringLiteral("Noto Sans CJK JP")});
    formFont.setPixelSize(kDialogFontPixels);
    setFont(formFont);

    // The controls with a number, for the tab order.
    std::map<int, QWidget*> numbered;
    const auto place = [&](QWidget* control, int id, QRect rect) {
        control->setGeometry(rect);
        if (id != 0) {
            control->setProperty(kControlIdProperty, id);
            numbered[id] = control;
        }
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
        place(box, id, rect);
    };
    const auto moveList = [&](int id, QRect rect) {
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
        // The list leaves its context menu events to the view
        // (contextMenuEvent), which places the menu.
        place(list, id, rect);
    };
    const auto button = [&](const QString& text, int id, QRect rect) {
        auto* control = new QPushButton(text, this);
        control->setEnabled(false);
        control->setAutoDefault(false);
        place(control, id, rect);
        connect(control, &QPushButton::clicked, this, [this, id] {
            if (id == IDC_BACK) {
                OnBackClicked();
            } else {
                OnNextClicked();
            }
        });
    };
    const auto comboBox = [&](int id, QRect rect) {
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        // Typing chooses nothing and adds nothing: the text is read as typed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        for (const char* item : kFirstPlayerItems) {
            combo->addItem(QString::fromUtf8(item));
        }
        combo->model()->sort(0);
        combo->setEditText(QString());
        // The layout's height is the height with the list dropped down;
        // closed, the box is as tall as the count boxes.
        rect.setHeight(kComboClosedHeight);
        place(combo, id, rect);
    };

    // In the template's order, which is also the tab order.
    for (const FormControl& control : kFormControls) {
        const QRect rect = ToQRect(control.Pixels());
        const QString text = QString::fromUtf8(control.text);
        switch (control.kind) {
            case FormControlKind::Label:
                label(text, rect);
                break;
            case FormControlKind::CountBox:
                countBox(control.id, rect);
                break;
            case FormControlKind::MoveList:
                moveList(control.id, rect);
                break;
            case FormControlKind::Button:
                button(text, control.id, rect);
                break;
            case FormControlKind::ComboBox:
                comboBox(control.id, rect);
                break;
            case FormControlKind::Icon:
                break;
        }
    }
    setTabOrder(numbered[IDC_MOVE_LIST], numbered[IDC_BACK]);
    setTabOrder(numbered[IDC_BACK], numbered[IDC_NEXT]);
    setTabOrder(numbered[IDC_NEXT], numbered[IDC_FIRST_PLAYER]);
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
    m_controller.OnInitialUpdate();
}

void CLarkstonefoldView::SetCountTexts(const std::string& moves, const std::string& black,
                                       const std::string& white) {
    m_editMoveCount->setText(QString::fromStdString(moves));
    m_editBlackCount->setText(QString::fromStdString(black));
    m_editWhiteCount->setText(QString::fromStdString(white));
}

void CLarkstonefoldView::SetUpMoveListColumns(const std::vector<std::string>& titles, int width) {
    m_listMoves->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList labels;
    for (const std::string& title : titles) {
        labels.append(QString::fromStdString(title));
    }
    m_listMoves->setHeaderLabels(labels);
    for (int column = 0; column < labels.size(); ++column) {
        m_listMoves->setColumnWidth(column, width);
    }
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
    const Board& board = m_controller.Game().m_board;
    SetCountTexts(CountText(board.m_moveNumber), CountText(board.m_discCounts[Black + 1]),
                  CountText(board.m_discCounts[White + 1]));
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
    const Board& board = m_controller.Game().m_board;
    const int scale = PictureScaleFor(devicePixelRatio());
    QImage picture = BoardPicture(scale).copy();
    const QImage& stones = StoneFrames(scale);
    QPainter painter(&picture);
    const auto drawStone = [&](int x, int y, int frame) {
        painter.drawImage(StoneOrigin(x, y, scale), stones, StoneFrame(frame, scale));
    };
    const FlipAnimation& flips = m_controller.Flips();
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            const int cell = board.m_cells[SquareIndex(x, y)];
            if (const std::optional<StoneShape> shape = flips.ShapeAt({x, y})) {
                // The whole stone squeezed into its width about its middle;
                // the field of the board picture shows either side.
                const QPoint origin = StoneOrigin(x, y, scale);
                const QRect squeezed(origin.x() + (kStoneSize - shape->width) / 2 * scale,
                                     origin.y(), shape->width * scale, kStoneSize * scale);
                painter.drawImage(
                    squeezed, stones,
                    StoneFrame(shape->color == White ? kWhiteFrame : kBlackFrame, scale));
            } else if (cell == White) {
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
    const FlipAnimation& flips = m_controller.Flips();
    if (!flips.Running()) {
        m_flipTimer->stop();
    } else if (flips.Frame() == 0 || !m_flipTimer->isActive()) {
        // A new turning gets its frames' full time from now.
        m_flipTimer->start();
    }
}

bool CLarkstonefoldView::FlipTimerRunning() const {
    return m_flipTimer->isActive();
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
