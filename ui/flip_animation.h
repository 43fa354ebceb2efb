// The stones a move turns over, shown turning: each one squeezed to a thin
// line about its vertical middle and opened out again in its new colour, over
// kFlipFrames frames of kFlipFrameMilliseconds. Only the drawing takes time:
// the game has already moved on, and anything the player does ends the
// turning at once. Each window runs the frames on a timer of its own and
// draws the stones as Shape says; everything else here is the same for both.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/board.h"

inline constexpr int kFlipFrames = 6;
inline constexpr int kFlipFrameMilliseconds = 40;
// The narrowest a turning stone gets: a line, never nothing.
inline constexpr int kFlipLineWidth = 2;

// One stone of a move that changed colour.
struct FlippedStone {
    Move square;
    int fromColor;
    int toColor;
    friend bool operator==(const FlippedStone&, const FlippedStone&) = default;
};

// The stones that turned between two boards, when after is before with one
// stone put on an empty square and only stones of the other colour turned to
// its colour, at least one; nullopt for anything else (a new game, a take
// back, a record stepped backwards, no change).
std::optional<std::vector<FlippedStone>> FlippedStones(const Board& before, const Board& after);

// How a turning stone is drawn: in color, width pixels of its 46 wide
// (squeezed from the full picture of the stone), centred on the stone's
// place, at its full height.
struct StoneShape {
    int color;
    int width;
    friend bool operator==(const StoneShape&, const StoneShape&) = default;
};

// Frame 0 .. kFlipFrames - 1: the old colour narrowing, the new one past the
// middle widening; the last frame is the stone as it is drawn at rest.
StoneShape FlipShape(const FlippedStone& stone, int frame);

// The turning under way, if any, from the boards the window is asked to draw.
class FlipAnimation {
  public:
    // Every board the game draws passes here. One move past the last board
    // starts a turning when animate is set; a board that differs in any other
    // way, or animate unset, ends the one under way; the same board again
    // leaves it as it is.
    void BoardDrawn(const Board& board, bool animate);
    bool Running() const { return !m_stones.empty(); }
    // 0 .. kFlipFrames - 1 while running.
    int Frame() const { return m_frame; }
    // The next frame; false, and no longer running, once the last is past.
    bool Advance();
    // Ends at once; false when nothing was running.
    bool Finish();
    // How the stone at square is drawn in this frame; nullopt when it is not
    // turning (drawn as the board says).
    std::optional<StoneShape> ShapeAt(Move square) const;

  private:
    std::array<int, Board::kCells> m_lastDrawn{};
    bool m_anyDrawn = false;
    std::vector<FlippedStone> m_stones;
    int m_frame = 0;
};
