#include "ui/review_graph.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Room for the scale's numbers at the left and a little air elsewhere.
constexpr int kLeftMargin = 52;
constexpr int kRightMargin = 10;
constexpr int kTopMargin = 10;
constexpr int kBottomMargin = 10;
// The scale grows in steps of this many discs, up to the whole board.
constexpr int kScaleStep = 8;
constexpr int kMostDiscs = 64;

const char* ColourName(int colour) {
    return colour == Black ? "黒" : "白";
}

}  // namespace

ReviewGraph LayOutReviewGraph(const std::vector<ReviewedStone>& stones, int total, int width,
                              int height, int currentStones) {
    ReviewGraph graph;
    graph.left = kLeftMargin;
    graph.top = kTopMargin;
    graph.right = std::max(graph.left + 1, width - kRightMargin);
    graph.bottom = std::max(graph.top + 2, height - kBottomMargin);
    graph.zeroY = (graph.top + graph.bottom) / 2;

    std::vector<int> values;
    if (!stones.empty()) {
        const ReviewedStone& first = stones.front();
        values.push_back(first.colour == Black ? first.bestValue : -first.bestValue);
    }
    for (const ReviewedStone& stone : stones) {
        values.push_back(stone.ValueForBlack());
    }
    int largest = 0;
    for (const int value : values) {
        largest = std::max(largest, std::abs(value));
    }
    graph.scale =
        std::clamp((largest + kScaleStep - 1) / kScaleStep * kScaleStep, kScaleStep, kMostDiscs);

    const int steps = std::max({total, static_cast<int>(stones.size()), 1});
    const int halfHeight = graph.zeroY - graph.top;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int stonesPlayed = static_cast<int>(i);
        GraphPoint point;
        point.stones = stonesPlayed;
        point.x = graph.left + (graph.right - graph.left) * stonesPlayed / steps;
        point.y = graph.zeroY -
                  std::clamp(values[i], -graph.scale, graph.scale) * halfHeight / graph.scale;
        graph.points.push_back(point);
        graph.exact.push_back(i > 0 && stones[i - 1].exact);
        if (stonesPlayed == currentStones) {
            graph.current = stonesPlayed;
        }
    }
    return graph;
}

int ReviewGraphHit(const ReviewGraph& graph, int x, int y) {
    if (graph.points.empty() || x < graph.left || x > graph.right || y < graph.top ||
        y > graph.bottom) {
        return -1;
    }
    // The nearest along the game: a click anywhere above or below a move
    // chooses it, as on a timeline.
    const GraphPoint* nearest = &graph.points.front();
    for (const GraphPoint& point : graph.points) {
        if (std::abs(point.x - x) < std::abs(nearest->x - x)) {
            nearest = &point;
        }
    }
    return nearest->stones;
}

std::string SideLossText(int colour, int loss) {
    return std::string(ColourName(colour)) + "の損失 " + std::to_string(loss) + " 石";
}

std::string WorstStoneText(const ReviewedStone& stone) {
    return std::to_string(stone.number) + " 手目 " + ColourName(stone.colour) + " " +
           MoveToText(stone.played) + " (最善 " + MoveToText(stone.best) + ", " +
           std::to_string(-stone.Loss()) + " 石)";
}

std::string ReviewProgressText(int done, int total, bool running) {
    const std::string counted = std::to_string(done) + "/" + std::to_string(total) + " 手";
    if (running) {
        return "検討中 " + counted;
    }
    if (done >= total) {
        return "検討済み " + std::to_string(total) + " 手";
    }
    return "中止 " + counted;
}

std::vector<WorstStoneRow> WorstStoneRows(const std::vector<ReviewedStone>& stones, int colour,
                                          bool wholeGameReviewed) {
    std::vector<WorstStoneRow> rows;
    for (const ReviewedStone& stone : WorstStones(stones, colour)) {
        rows.push_back({WorstStoneText(stone), WorstStonePosition(stone)});
    }
    if (rows.empty() && wholeGameReviewed && !stones.empty()) {
        rows.push_back({"損失のある手はありません", -1});
    }
    return rows;
}
