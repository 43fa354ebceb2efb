// What the game flow and the replay need of the window: the effects they have
// on it and the little they read from it. Every call is made on the
// user-interface thread, except Post, which any thread may call.
#pragma once

#include <functional>
#include <string>

#include "board/board.h"
#include "flow/message.h"

class GameWindow {
  public:
    virtual ~GameWindow() = default;

    // The board picture, from the Board as it is now.
    virtual void DrawBoard() = 0;
    // The move number and the two disc counts, "%d " each.
    virtual void ShowCounts() = 0;

    // The move list.
    virtual void AddMoveRow(int moveIndex, int color, Move square) = 0;
    virtual void DeleteAllMoveRows() = 0;
    // Deletes the rows from `row` on.
    virtual void DeleteMoveRowsFrom(int row) = 0;
    virtual int MoveRowCount() const = 0;
    // Selects row, makes it the anchor of the selection, gives the list the
    // keyboard focus and scrolls the row into view.
    virtual void SelectMoveRow(int row) = 0;
    virtual void ScrollMoveListToTop() = 0;

    // BACK and NEXT.
    virtual void EnableReplayButtons(bool enabled) = 0;
    // The first-player box's text ("PLAYER", "COMPUTER" or whatever was typed).
    virtual std::string FirstPlayerText() const = 0;
    virtual void SetFirstPlayerText(const std::string& text) = 0;
    // The File popup and the first-player box: enabled only while no game runs.
    virtual void EnableGameSetUp(bool enabled) = 0;

    virtual void PlayStoneSound() = 0;
    virtual MessageAnswer Message(const std::string& text, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok) = 0;

    // Runs task on the user-interface thread soon. A task still waiting when
    // the window goes is dropped.
    virtual void Post(std::function<void()> task) = 0;
};

// Greys the File popup and the first-player box while a game runs.
inline void UpdateMenuState(bool gameRunning, GameWindow& window) {
    window.EnableGameSetUp(!gameRunning);
}
