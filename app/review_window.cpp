#include "app/review_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/form_layout.h"
#include "ui/review_graph.h"
#include "ui/window_controller.h"

namespace {

constexpr int kGraphWidth = 520;
constexpr int kGraphHeight = 260;
constexpr int kWorstMoveRows = 3;
// Between the main window's frame and this one's.
constexpr int kGapBesideMainWindow = 8;
constexpr int kCurrentMarkRadius = 5;

const QColor kPlotBackground(255, 255, 255);
const QColor kPlotFrame(160, 160, 160);
const QColor kZeroLine(120, 120, 120);
const QColor kExactLine(0, 0, 0);
const QColor kEstimateLine(90, 110, 200);
const QColor kCurrentMark(220, 40, 40);

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

CReviewGraph::CReviewGraph(WindowController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("reviewGraph"));
    setMinimumSize(kGraphWidth, kGraphHeight);
    setCursor(Qt::PointingHandCursor);
}

ReviewGraph CReviewGraph::Layout() const {
    const ReviewController* review = m_controller.Review();
    if (review == nullptr || !review->Open()) {
        return LayOutReviewGraph({}, 0, width(), height(), -1);
    }
    return LayOutReviewGraph(review->Stones(), review->Total(), width(), height(),
                             m_controller.ShownPosition());
}

void CReviewGraph::paintEvent(QPaintEvent*) {
    const ReviewGraph graph = Layout();
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect plot(QPoint(graph.left, graph.top), QPoint(graph.right, graph.bottom));
    painter.fillRect(plot, kPlotBackground);
    painter.setPen(kPlotFrame);
    painter.drawRect(plot);

    // The scale: Black's advantage above the zero line, White's below.
    const int labelWidth = graph.left - 4;
    const auto label = [&](int y, const QString& text) {
        painter.drawText(QRect(0, y - 8, labelWidth, 16), Qt::AlignRight | Qt::AlignVCenter, text);
    };
    painter.setPen(palette().color(QPalette::WindowText));
    label(graph.top, QStringLiteral("黒+%1").arg(graph.scale));
    label(graph.zeroY, QStringLiteral("0"));
    label(graph.bottom, QStringLiteral("白+%1").arg(graph.scale));
    painter.setPen(QPen(kZeroLine, 1, Qt::DashLine));
    painter.drawLine(graph.left, graph.zeroY, graph.right, graph.zeroY);

    if (graph.points.empty()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (graph.current >= 0) {
        const GraphPoint& point = graph.points[static_cast<std::size_t>(graph.current)];
        painter.setPen(QPen(kCurrentMark, 1, Qt::DotLine));
        painter.drawLine(point.x, graph.top, point.x, graph.bottom);
    }
    // Solved stretches solid and black, estimated ones thinner, blue and
    // dashed.
    for (std::size_t i = 1; i < graph.points.size(); ++i) {
        const bool exact = graph.exact[i];
        painter.setPen(exact ? QPen(kExactLine, 2, Qt::SolidLine)
                             : QPen(kEstimateLine, 1.5, Qt::DashLine));
        painter.drawLine(graph.points[i - 1].x, graph.points[i - 1].y, graph.points[i].x,
                         graph.points[i].y);
    }
    if (graph.current >= 0) {
        const GraphPoint& point = graph.points[static_cast<std::size_t>(graph.current)];
        painter.setPen(QPen(kCurrentMark, 2));
        painter.setBrush(kCurrentMark);
        painter.drawEllipse(QPoint(point.x, point.y), kCurrentMarkRadius, kCurrentMarkRadius);
    }
}

void CReviewGraph::mousePressEvent(QMouseEvent* event) {
    ReviewController* review = m_controller.Review();
    if (event->button() != Qt::LeftButton || review == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int stones = ReviewGraphHit(Layout(), point.x(), point.y());
    if (stones >= 0) {
        review->GoToPosition(stones);
    }
}

CReviewWindow::CReviewWindow(WindowController& controller, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), m_controller(controller), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("reviewWindow"));
    setWindowTitle(Text(kReviewCaption));
    auto* layout = new QVBoxLayout(this);
    m_graph = new CReviewGraph(controller, this);
    layout->addWidget(m_graph, 1);

    auto* progressRow = new QHBoxLayout;
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_cancel = new QPushButton(Text(kReviewCancelText), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (ReviewController* review = Review()) {
            review->Cancel();
        }
    });
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_cancel);
    layout->addLayout(progressRow);

    auto* sides = new QHBoxLayout;
    for (int side = 0; side < 2; ++side) {
        auto* column = new QVBoxLayout;
        m_sideLoss[side] = new QLabel(this);
        m_sideLoss[side]->setObjectName(side == 0 ? QStringLiteral("blackLoss")
                                                  : QStringLiteral("whiteLoss"));
        m_worst[side] = new QListWidget(this);
        m_worst[side]->setObjectName(side == 0 ? QStringLiteral("blackWorst")
                                               : QStringLiteral("whiteWorst"));
        m_worst[side]->setSelectionMode(QAbstractItemView::SingleSelection);
        const int rowHeight = m_worst[side]->fontMetrics().height() + 4;
        m_worst[side]->setFixedHeight(rowHeight * kWorstMoveRows + 2 * m_worst[side]->frameWidth() +
                                      4);
        connect(m_worst[side], &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            const QVariant position = item->data(Qt::UserRole);
            ReviewController* review = Review();
            if (review != nullptr && position.isValid()) {
                review->GoToPosition(position.toInt());
            }
        });
        column->addWidget(m_sideLoss[side]);
        column->addWidget(m_worst[side]);
        sides->addLayout(column);
    }
    layout->addLayout(sides);
}

ReviewController* CReviewWindow::Review() const {
    return m_controller.Review();
}

void CReviewWindow::ShowReview() {
    if (!isVisible()) {
        const QRect frame = m_mainWindow->window()->frameGeometry();
        const QRect work = m_mainWindow->window()->screen()->availableGeometry();
        // The frame this window will have, whose decorations are not known
        // before it is first shown: taken as the main window's.
        const QSize size = sizeHint() + (frame.size() - m_mainWindow->window()->size());
        const PixelPoint place = BesideMainWindow(
            {frame.x(), frame.y(), frame.width(), frame.height()}, size.width(), size.height(),
            {work.x(), work.y(), work.width(), work.height()}, kGapBesideMainWindow);
        move(place.x, place.y);
    }
    UpdateReview();
    show();
    raise();
    activateWindow();
}

void CReviewWindow::UpdateReview() {
    const ReviewController* review = Review();
    if (review == nullptr) {
        return;
    }
    m_progress->setText(
        Text(ReviewProgressText(review->Done(), review->Total(), review->Running())));
    m_cancel->setEnabled(review->Running());
    for (int side = 0; side < 2; ++side) {
        const int colour = side == 0 ? Black : White;
        m_sideLoss[side]->setText(
            Text(SideLossText(colour, ReviewSide(review->Stones(), colour).loss)));
        QListWidget* list = m_worst[side];
        list->clear();
        const bool whole = !review->Running() && review->Done() == review->Total();
        for (const WorstStoneRow& row : WorstStoneRows(review->Stones(), colour, whole)) {
            auto* item = new QListWidgetItem(Text(row.text), list);
            if (row.position >= 0) {
                item->setData(Qt::UserRole, row.position);
            } else {
                item->setFlags(Qt::NoItemFlags);
            }
        }
    }
    m_graph->update();
}

void CReviewWindow::CloseReview() {
    if (m_closingFromController) {
        return;
    }
    m_closingFromController = true;
    hide();
    m_closingFromController = false;
}

void CReviewWindow::closeEvent(QCloseEvent* event) {
    if (!m_closingFromController) {
        m_closingFromController = true;
        if (ReviewController* review = Review()) {
            review->Close();
        }
        m_closingFromController = false;
    }
    event->accept();
}
