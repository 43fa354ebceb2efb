#include "ui/review_controller.h"

#include <utility>

#include "engine/fast/engine.h"
#include "record/document.h"

ReviewController::ReviewController(GameWindow& poster, ReviewWindow& window,
                                   std::function<void(int)> goToPosition,
                                   std::chrono::milliseconds budget)
    : m_poster(poster),
      m_window(window),
      m_goToPosition(std::move(goToPosition)),
      m_budget(budget) {}

ReviewController::~ReviewController() {
    m_job.Cancel();
}

bool ReviewController::Start(const CLarkstonefoldDoc& document, std::string& why) {
    if (!CheckReviewable(document, why)) {
        return false;
    }
    m_job.Cancel();
    m_positions = ReviewPositions(document);
    m_stones.clear();
    if (!m_engine) {
        // Made at the first review: a program that never reviews keeps no
        // second table.
        m_engine = std::make_unique<fast::Engine>(fast::Engine::kDefaultTableBytes, 1);
    }
    m_open = true;
    m_window.ShowReview();
    ReviewNext();
    m_window.UpdateReview();
    return true;
}

void ReviewController::ReviewNext() {
    if (Done() >= Total()) {
        return;
    }
    m_job.Start([this, position = m_positions[static_cast<std::size_t>(Done())]](unsigned number) {
        SearchControl control;
        control.stop = &m_stop;
        ReviewedStone stone = ReviewStone(*m_engine, position, m_budget, control);
        m_poster.Post([this, number, stone] {
            // A stone cut short by a cancel is dropped here with its numbers.
            if (!m_job.Finish(number)) {
                return;
            }
            m_stones.push_back(stone);
            ReviewNext();
            m_window.UpdateReview();
        });
    });
}

void ReviewController::Cancel() {
    m_job.Cancel();
    if (m_open) {
        m_window.UpdateReview();
    }
}

void ReviewController::Close() {
    m_job.Cancel();
    m_positions.clear();
    m_stones.clear();
    if (m_open) {
        m_open = false;
        m_window.CloseReview();
    }
}

void ReviewController::GoToPosition(int stones) {
    if (!m_open || stones < 0 || stones > Total()) {
        return;
    }
    m_goToPosition(stones);
    m_window.UpdateReview();
}
