// The review of the game in the window (対局の検討): a window of its own
// beside the main one, showing the game's value move by move as a graph,
// each side's total loss and its worst moves with the better move there.
// The stones are reviewed one by one on a thread of their own, with an engine
// of their own, so play goes on; the window is shown at once and fills in as
// each stone's result is posted back. The review goes (cancelled and its
// window closed) when the record it shows changes.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/background_job.h"
#include "flow/game_window.h"
#include "record/game_review.h"

class CLarkstonefoldDoc;

// What a toolkit's review window does; every call on the user-interface
// thread.
class ReviewWindow {
  public:
    virtual ~ReviewWindow() = default;
    // Shows the window (or raises it) beside the main one.
    virtual void ShowReview() = 0;
    // Draws the review again as the controller holds it now.
    virtual void UpdateReview() = 0;
    virtual void CloseReview() = 0;
};

class ReviewController {
  public:
    // poster carries results from the review's thread back to the
    // user-interface thread; goToPosition takes the main window's record mode
    // to the position after that many stones.
    ReviewController(GameWindow& poster, ReviewWindow& window,
                     std::function<void(int)> goToPosition,
                     std::chrono::milliseconds budget = kReviewBudget);
    // Cancels running work and waits for it.
    ~ReviewController();
    ReviewController(const ReviewController&) = delete;
    ReviewController& operator=(const ReviewController&) = delete;

    // Reviews the document's game from its first stone, the last review
    // cancelled; false, with why, when the record is not a whole game.
    bool Start(const CLarkstonefoldDoc& document, std::string& why);
    // Stops the work and closes the window (the record changed).
    void Close();
    // Stops the work, keeping what is done (the window's cancel button).
    void Cancel();

    bool Open() const { return m_open; }
    bool Running() const { return m_job.Running(); }
    // Stones reviewed so far, out of Total().
    int Done() const { return static_cast<int>(m_stones.size()); }
    int Total() const { return static_cast<int>(m_positions.size()); }
    const std::vector<ReviewedStone>& Stones() const { return m_stones; }

    // A point of the graph or a listed move was chosen: the main window shows
    // the position after that many stones.
    void GoToPosition(int stones);

  private:
    void ReviewNext();

    GameWindow& m_poster;
    ReviewWindow& m_window;
    std::function<void(int)> m_goToPosition;
    std::chrono::milliseconds m_budget;
    std::vector<ReviewPosition> m_positions;
    std::vector<ReviewedStone> m_stones;
    bool m_open = false;
    std::atomic<bool> m_stop{false};
    BackgroundJob m_job{m_stop};
    // Its own engine, one thread: the game's engine stays free for play.
    std::unique_ptr<fast::Engine> m_engine;
};
