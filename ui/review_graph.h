// What the review window draws, worked out once for both windows: the graph
// of the game's value for Black move by move in a rectangle of pixels, which
// point a click chose, and the texts of the losses and the worst moves. The
// windows only paint it.
#pragma once

#include <string>
#include <vector>

#include "record/game_review.h"

struct GraphPoint {
    int x = 0;
    int y = 0;
    // The position after this many stones.
    int stones = 0;
};

struct ReviewGraph {
    // The plot area inside the window's rectangle (margins for the scale).
    int left = 0, top = 0, right = 0, bottom = 0;
    // The line of value 0, and the scale's bound in discs (the graph shows
    // -scale .. +scale, Black above).
    int zeroY = 0;
    int scale = 0;
    // One point per position reviewed: the start (its best value) and after
    // each reviewed stone. Empty before the first result.
    std::vector<GraphPoint> points;
    // Exactness of the segment ending at each point (points[0] has none).
    std::vector<bool> exact;
    // The point the main window shows, -1 for none; drawn marked.
    int current = -1;
};

// The graph of stones (reviewed so far, of total) in a width x height area,
// with the position shown at currentStones marked (-1 for none).
ReviewGraph LayOutReviewGraph(const std::vector<ReviewedStone>& stones, int total, int width,
                              int height, int currentStones);
// The position a click at (x, y) chose: the stones of the point nearest
// along the game (by x, as on a timeline; the earlier of two as near), or -1
// when the click is outside the plot or there are no points.
int ReviewGraphHit(const ReviewGraph& graph, int x, int y);

// The position a listed worst move takes the main window to: the one it was
// played in, where the better move was there to be played.
inline int WorstStonePosition(const ReviewedStone& stone) {
    return stone.number - 1;
}

// The review window's caption and its cancel button.
inline constexpr const char* kReviewCaption = "対局の検討";
inline constexpr const char* kReviewCancelText = "中止";

// A row of a side's list of worst moves: its text and the position a click
// on it takes the main window to, -1 for a note that goes nowhere.
struct WorstStoneRow {
    std::string text;
    int position = -1;
};
// The rows of colour's list: its worst moves, or, once the whole game is
// reviewed and the side lost nothing, a note saying so (part-way a loss may
// still come, so nothing is said then).
std::vector<WorstStoneRow> WorstStoneRows(const std::vector<ReviewedStone>& stones, int colour,
                                          bool wholeGameReviewed);

// "黒の損失 12 石", "白の損失 3 石".
std::string SideLossText(int colour, int loss);
// A listed worst move: "23 手目 黒 c4 (最善 d3, -8 石)".
std::string WorstStoneText(const ReviewedStone& stone);
// "検討中 12/58 手", or "検討済み 58 手" when done, or "中止 12/58 手" when
// cancelled before the end.
std::string ReviewProgressText(int done, int total, bool running);
