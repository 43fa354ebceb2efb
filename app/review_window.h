// CReviewWindow: the review of the game (対局の検討), a window of its own
// beside the main one. It paints what the shared review holds: the graph of
// the game's value for Black move by move, the progress with a button that
// stops the work, each side's total loss and its worst moves. A click on the
// graph or on a listed move shows that position in the main window's record
// mode. Everything it shows is worked out below it (ui/review_graph.h).
#pragma once

#include <QWidget>

#include "ui/review_controller.h"
#include "ui/review_graph.h"

class QLabel;
class QListWidget;
class QPushButton;
class WindowController;

// The graph, painted from LayOutReviewGraph at the widget's size.
class CReviewGraph : public QWidget {
    Q_OBJECT

  public:
    CReviewGraph(WindowController& controller, QWidget* parent);
    // The layout as it would be painted now.
    ReviewGraph Layout() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    WindowController& m_controller;
};

class CReviewWindow : public QWidget, public ReviewWindow {
    Q_OBJECT

  public:
    // Shown beside mainWindow; parent owns it (it is a window of its own all
    // the same). controller outlives every call but the destructor's.
    CReviewWindow(WindowController& controller, QWidget* mainWindow, QWidget* parent);

    void ShowReview() override;
    void UpdateReview() override;
    void CloseReview() override;

    CReviewGraph* Graph() const { return m_graph; }
    QLabel* Progress() const { return m_progress; }
    QPushButton* CancelButton() const { return m_cancel; }
    // The side losses and the worst moves of Black (0) and White (1).
    QLabel* SideLoss(int side) const { return m_sideLoss[side]; }
    QListWidget* WorstMoves(int side) const { return m_worst[side]; }

  protected:
    // Closed by the player: the work stops.
    void closeEvent(QCloseEvent* event) override;

  private:
    ReviewController* Review() const;

    WindowController& m_controller;
    QWidget* m_mainWindow;
    CReviewGraph* m_graph = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_sideLoss[2] = {nullptr, nullptr};
    QListWidget* m_worst[2] = {nullptr, nullptr};
    // Set while the controller closes the window, so that the close does not
    // go back to it.
    bool m_closingFromController = false;
};
