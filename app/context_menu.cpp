// The context menu of the board picture and the move list, where it opens,
// and what its items leave over the board: the legal-move marks and the
// hints. What the items do is the window's shared logic's.
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>
#include <algorithm>

#include "app/larkstonefold_view.h"
#include "app/pixel_rect.h"
#include "flow/board_geometry.h"
#include "ui/board_overlay.h"

namespace {

QColor QtColor(const OverlayColor& color) {
    return QColor(color.red, color.green, color.blue, color.alpha);
}

}  // namespace

QMenu* CLarkstonefoldView::CreateContextMenu(QWidget* parent) {
    const auto fill = [this](const auto& self, QMenu* menu,
                             const std::vector<ContextMenuEntry>& entries) -> void {
        // A popup of checkable items only (the strengths) is one choice among
        // them, and shows as such.
        QActionGroup* choice = nullptr;
        if (std::all_of(entries.begin(), entries.end(),
                        [](const ContextMenuEntry& entry) { return entry.checkable; })) {
            choice = new QActionGroup(menu);
        }
        for (const ContextMenuEntry& entry : entries) {
            if (entry.IsSeparator()) {
                menu->addSeparator();
                continue;
            }
            const QString text = QString::fromStdString(entry.text);
            if (!entry.submenu.empty()) {
                QMenu* popup = menu->addMenu(text);
                popup->setObjectName(QString::fromStdString(entry.name));
                self(self, popup, entry.submenu);
                continue;
            }
            const int id = entry.id;
            QAction* action = menu->addAction(text, [this, id] { m_controller.OnCommand(id); });
            action->setObjectName(QString::fromStdString(entry.name));
            action->setEnabled(entry.enabled);
            action->setCheckable(entry.checkable);
            action->setChecked(entry.checked);
            if (choice != nullptr) {
                choice->addAction(action);
            }
        }
    };
    auto* menu = new QMenu(parent);
    fill(fill, menu, m_controller.ContextMenu());
    return menu;
}

void CLarkstonefoldView::ShowContextMenu(const QPoint& globalPosition) {
    m_controller.OnContextMenu();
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
        const PixelPoint at =
            KeyboardMenuPointBesideRow({row.x(), row.y(), row.width(), row.height()});
        return rows->mapToGlobal(QPoint(at.x, at.y));
    }
    return mapToGlobal(QPoint(kKeyboardMenuPointOnBoard.x, kKeyboardMenuPointOnBoard.y));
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

void CLarkstonefoldView::RedrawBoardOverlay() {
    update(0, 0, board_geometry::kPictureSize, board_geometry::kPictureSize);
}

void CLarkstonefoldView::DrawLegalMoveMarks(QPainter& painter) const {
    const std::vector<Move> marks = m_controller.LegalMoveMarks();
    if (marks.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QtColor(kLegalMarkColor));
    for (const Move move : marks) {
        const LegalMark mark = LegalMarkOn(move);
        painter.drawEllipse(QPointF(mark.centreX2 / 2.0, mark.centreY2 / 2.0), kLegalMarkRadius,
                            kLegalMarkRadius);
    }
    painter.restore();
}

void CLarkstonefoldView::DrawHints(QPainter& painter) const {
    const std::vector<MoveValue>& hints = m_controller.Hints();
    if (hints.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(kHintFontPixels);
    font.setBold(true);
    for (const MoveValue& hint : hints) {
        const HintLabel label = HintLabelFor(hint);
        const QRectF box(ToQRect(label.box));
        font.setItalic(!label.exact);
        painter.setFont(font);
        painter.setPen(label.exact ? QPen(QtColor(kHintFrameColor), kHintFrameWidth) : Qt::NoPen);
        painter.setBrush(QtColor(label.exact ? kExactHintFill : kEstimateHintFill));
        painter.drawRoundedRect(box, kHintCornerRadius, kHintCornerRadius);
        painter.setPen(QtColor(label.exact ? kExactHintText : kEstimateHintText));
        painter.drawText(box, Qt::AlignCenter, QString::fromStdString(label.text));
    }
    painter.restore();
}
