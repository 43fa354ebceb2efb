// The context menu of the board picture and the move list, with what its
// items do in the window: a take-back, hints, legal-move marks, the computer's
// strength, and the game as a move list to and from the clipboard.
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

#include "app/larkstonefold_view.h"
#include "flow/board_geometry.h"
#include "record/document.h"
#include "record/transcript.h"

namespace {

constexpr const char* kLevelNames[] = {"入門(&1)", "初級(&2)", "中級(&3)",
                                       "標準(&4)", "上級(&5)", "最強(&6)"};

std::string PasteProblemText(const TranscriptProblem& problem) {
    const std::string move =
        "貼り付けた棋譜の " + std::to_string(problem.moveNumber) + " 手目「" + problem.move + "」";
    return problem.kind == TranscriptProblem::Kind::NotASquare
               ? move + "はマスの名前ではありません。"
               : move + "はその局面では打てません。";
}

}  // namespace

bool CLarkstonefoldView::PlayersTurn() const {
    const Board& board = m_game.m_board;
    return m_game.m_gameRunning && !m_play.ComputerTurnRunning() &&
           board.m_sideToMove == -board.m_computerColor;
}

QMenu* CLarkstonefoldView::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto item = [menu](const char* name, const QString& text, bool enabled, auto handler) {
        QAction* action = menu->addAction(text, handler);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    item("takeBack", QStringLiteral("待った(&U)"), m_play.CanTakeBack(), [this] { OnTakeBack(); });
    item("hint", QStringLiteral("ヒント(&H)"), m_play.CanHint(), [this] { OnHint(); });
    menu->addSeparator();
    QAction* legal = item("legalMoves", QStringLiteral("合法手を表示(&L)"), true,
                          [this](bool checked) { SetShowLegalMoves(checked); });
    legal->setCheckable(true);
    legal->setChecked(m_options.showLegalMoves);

    QMenu* strength = menu->addMenu(QStringLiteral("強さ(&T)"));
    strength->setObjectName(QStringLiteral("strength"));
    auto* levels = new QActionGroup(strength);
    for (int level = 1; level <= 6; ++level) {
        QAction* action = strength->addAction(QString::fromUtf8(kLevelNames[level - 1]),
                                              [this, level] { SetLevel(level); });
        action->setObjectName(QStringLiteral("level%1").arg(level));
        action->setCheckable(true);
        action->setChecked(level == m_options.level);
        levels->addAction(action);
    }
    menu->addSeparator();
    item("copyRecord", QStringLiteral("棋譜をコピー(&C)"), GetDocument()->m_moveCount > 0,
         [this] { OnCopyRecord(); });
    item("pasteRecord", QStringLiteral("棋譜を貼り付け(&V)"), CanPasteRecord(),
         [this] { OnPasteRecord(); });
    return menu;
}

void CLarkstonefoldView::ShowContextMenu(const QPoint& globalPosition) {
    // A right click is a click: a hint still being worked out gives way.
    CancelHint();
    QMenu* menu = CreateContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

QPoint CLarkstonefoldView::KeyboardMenuPosition() {
    // Below the selected row, brought into view, when the list has the focus;
    // else at the middle of the board. (Where the toolkit would put it, the
    // row's place, is off the list, even off the screen, once the list has
    // scrolled away from it.)
    if (m_listMoves->hasFocus()) {
        QWidget* rows = m_listMoves->viewport();
        QTreeWidgetItem* item = m_listMoves->currentItem();
        if (item == nullptr) {
            return rows->mapToGlobal(QPoint(0, 0));
        }
        m_listMoves->scrollToItem(item);
        const QRect row = m_listMoves->visualItemRect(item).intersected(rows->rect());
        return rows->mapToGlobal(QPoint(row.left() + row.height(), row.bottom()));
    }
    const int middle = board_geometry::kPictureSize / 2;
    return mapToGlobal(QPoint(middle, middle));
}

void CLarkstonefoldView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        ShowContextMenu(KeyboardMenuPosition());
        return;
    }
    // A right click on the board or on the move list (whose own events come
    // here): the menu opens at the pointer.
    const QRect picture(0, 0, board_geometry::kPictureSize, board_geometry::kPictureSize);
    if (picture.contains(event->pos()) || m_listMoves->geometry().contains(event->pos())) {
        ShowContextMenu(event->globalPos());
        return;
    }
    QWidget::contextMenuEvent(event);
}

void CLarkstonefoldView::SetShowLegalMoves(bool show) {
    m_options.showLegalMoves = show;
    m_options.Save();
    update(0, 0, board_geometry::kPictureSize, board_geometry::kPictureSize);
}

void CLarkstonefoldView::SetLevel(int level) {
    m_options.level = level;
    m_options.Save();
    m_game.m_level = level;
}

void CLarkstonefoldView::OnCopyRecord() {
    const CLarkstonefoldDoc& document = *GetDocument();
    const int count = m_game.m_replaying ? m_game.m_replayPos : document.m_moveCount;
    QGuiApplication::clipboard()->setText(QString::fromStdString(TranscriptOf(document, count)));
}

void CLarkstonefoldView::OnPasteRecord() {
    if (!CanPasteRecord()) {
        return;
    }
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    // Read once to know that it is a game, then again into the record, so that
    // a text that is not one changes nothing.
    CLarkstonefoldDoc game;
    TranscriptProblem problem;
    if (!RecordTranscript(text, White, game, problem)) {
        Message(PasteProblemText(problem), MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    if (game.m_moveCount == 0) {
        Message("クリップボードに棋譜がありません。", MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    CLarkstonefoldDoc& document = *GetDocument();
    if (!document.OnNewDocument()) {
        return;
    }
    RecordTranscript(text, White, document, problem);
    OnInitialUpdate();
}

void CLarkstonefoldView::DrawLegalMoveMarks(QPainter& painter) const {
    if (!m_options.showLegalMoves || !PlayersTurn()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 110));
    const int half = board_geometry::kPitch / 2;
    for (const Move move : m_game.m_board.m_legalMoves[m_game.m_board.m_moveNumber]) {
        const QPointF centre(board_geometry::SquareStart(move.x) + half - 0.5,
                             board_geometry::SquareStart(move.y) + half - 0.5);
        painter.drawEllipse(centre, 6, 6);
    }
    painter.restore();
}

void CLarkstonefoldView::DrawHints(QPainter& painter) const {
    const std::vector<MoveValue>& hints = Hints();
    if (hints.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    const int pitch = board_geometry::kPitch;
    for (const MoveValue& hint : hints) {
        const QRectF square(board_geometry::SquareStart(hint.move.x) + 5,
                            board_geometry::SquareStart(hint.move.y) + 12, pitch - 11, pitch - 25);
        const QString text =
            hint.value > 0 ? QStringLiteral("+%1").arg(hint.value) : QString::number(hint.value);
        font.setItalic(!hint.exact);
        painter.setFont(font);
        painter.setPen(hint.exact ? QPen(QColor(230, 190, 40), 2) : Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, hint.exact ? 170 : 110));
        painter.drawRoundedRect(square, 4, 4);
        painter.setPen(hint.exact ? QColor(255, 225, 90) : QColor(225, 225, 225));
        painter.drawText(square, Qt::AlignCenter, text);
    }
    painter.restore();
}
