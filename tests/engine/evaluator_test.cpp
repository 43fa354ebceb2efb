#include "engine/evaluator.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/edge_patterns.h"
#include "engine_test_support.h"

// Counts every allocation of the test program, so a test can show that a
// stretch of code allocates nothing. The replacements pair malloc with free,
// which GCC cannot see through once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The library's own forms (stable_sort's buffer asks without throwing) must
// come from the same malloc as the deletes above free into.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using engine_test::FromText;

using Weights = MiddleWeights;

MiddleEvaluator WithWeights(const Weights& w) {
    MiddleEvaluator e;
    e.SetWeights(w);
    return e;
}

// The weights the computer plays with, written out here so that a slip in the
// engine's one statement of them shows.
constexpr Weights kPlayedWeights{1, -3, 12, 12, 50, 12, 5};
// One feature at a time, so a failure names the feature.
constexpr std::array<std::pair<const char*, Weights>, 8> kWeightSets = {{
    {"mobility", {1, 0, 0, 0, 0, 0, 0}},
    {"openness", {0, 1, 0, 0, 0, 0, 0}},
    {"corner access", {0, 0, 1, 0, 0, 0, 0}},
    {"x-squares", {0, 0, 0, 1, 0, 0, 0}},
    {"corners", {0, 0, 0, 0, 1, 0, 0}},
    {"stable", {0, 0, 0, 0, 0, 1, 0}},
    {"patterns", {0, 0, 0, 0, 0, 0, 1}},
    {"game weights", kPlayedWeights},
}};

}  // namespace

TEST(MiddleEvaluator, PlaysWithTheGameWeightsUnlessToldOtherwise) {
    EXPECT_EQ(kGameWeights, kPlayedWeights);
    EXPECT_EQ(MiddleEvaluator().Weights(), kPlayedWeights);
    MiddleEvaluator changed;
    changed.SetWeights({0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(changed.Weights(), (Weights{0, 0, 0, 0, 0, 0, 1}));
}

namespace {

// The edge pattern table as published, sequence and reverse, kept apart from
// the engine's copy so that a slip in either shows.
struct PublishedRow {
    int value;
    const char* sequence;
    const char* reverse;
};
constexpr PublishedRow kPublished[] = {
    {12, ".OOOOOOX", "XOOOOOO."},  {12, ".OOOOOXX", "XXOOOOO."}, {12, "X.OOOOOX", "XOOOOO.X"},
    {12, "XXXXXXXX", "XXXXXXXX"},  {10, ".OOOOXO.", ".OXOOOO."}, {10, ".OOOXOO.", ".OOXOOO."},
    {10, ".OOOXXO.", ".OXXOOO."},  {10, ".OOXXOO.", ".OOXXOO."}, {10, ".OOXXXO.", ".OXXXOO."},
    {10, ".OXXXXO.", ".OXXXXO."},  {9, "..OOOOOX", "XOOOOO.."},  {9, ".OOOOOX.", ".XOOOOO."},
    {9, ".XXXXXXX", "XXXXXXX."},   {8, ".OXXXXXO", "OXXXXXO."},  {8, ".XXXXXX.", ".XXXXXX."},
    {8, "OXXXXXXX", "XXXXXXXO"},   {6, "..XXXX..", "..XXXX.."},  {6, "OXXXXXXO", "OXXXXXXO"},
    {5, "OOXXXXXO", "OXXXXXOO"},   {4, ".XXXXX.O", "O.XXXXX."},  {-4, "..XXXXX.", ".XXXXX.."},
    {-8, "..O.O.XX", "XX.O.O.."},  {-8, "..OXO..X", "X..OXO.."}, {-12, ".X.XXXX.", ".XXXX.X."},
    {-12, ".XX.XXX.", ".XXX.XX."},
};

// A second reading of the midgame evaluation, written term by term from its
// definition, per colour, on (x, y) coordinates.
class Reference {
  public:
    explicit Reference(const Board& board) : m_board(board) {}

    int Value(const Weights& w) const {
        const int t = m_board.m_sideToMove;
        int value =
            w.mobility * static_cast<int>(m_board.m_legalMoves[m_board.m_moveNumber].size());
        value += w.openness * (Openness(t) - Openness(-t));
        value += w.cornerAccess * (CornerAccess(t) - CornerAccess(-t));
        value += w.xSquare * (XSquares(-t) - XSquares(t));
        value += w.corner * (Corners(t) - Corners(-t));
        value += w.stable * (Stable(t) - Stable(-t));
        value += w.pattern * (Patterns(t) - Patterns(-t));
        const int k = m_board.m_computerColor;
        bool any = false;
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 8; ++y) {
                any = any || At(x, y) == k;
            }
        }
        if (!any) {
            value += t == k ? -1000 : 1000;
        }
        return value;
    }

  private:
    using Line = std::vector<std::pair<int, int>>;

    int At(int x, int y) const { return m_board.m_cells[SquareIndex(x, y)]; }
    int At(const std::pair<int, int>& s) const { return At(s.first, s.second); }

    static std::vector<Line> Edges() {
        std::vector<Line> edges(4);
        for (int i = 1; i <= 8; ++i) {
            edges[0].push_back({i, 1});
            edges[1].push_back({i, 8});
            edges[2].push_back({1, i});
            edges[3].push_back({8, i});
        }
        return edges;
    }
    static std::vector<Line> Diagonals() {
        std::vector<Line> diagonals(2);
        for (int i = 1; i <= 8; ++i) {
            diagonals[0].push_back({i, i});
            diagonals[1].push_back({9 - i, i});
        }
        return diagonals;
    }
    // The line read from each of its ends.
    static std::vector<Line> BothWays(const std::vector<Line>& lines) {
        std::vector<Line> out;
        for (const Line& line : lines) {
            out.push_back(line);
            out.push_back(Line(line.rbegin(), line.rend()));
        }
        return out;
    }

    int Openness(int c) const {
        int sum = 0;
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 8; ++y) {
                if (At(x, y) != c) {
                    continue;
                }
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if ((dx != 0 || dy != 0) && nx >= 1 && nx <= 8 && ny >= 1 && ny <= 8 &&
                            At(nx, ny) == Empty) {
                            ++sum;
                        }
                    }
                }
            }
        }
        return sum;
    }

    int CornerAccess(int c) const {
        int a = 0;
        for (const Line& l : BothWays(Edges())) {
            if (At(l[0]) != Empty || At(l[1]) != c) {
                continue;
            }
            int i = 2;
            while (i < 8 && At(l[i]) == c) {
                ++i;
            }
            if (i == 8) {
                a += 1;
            } else if (At(l[i]) == -c) {
                a -= 1;
            }
        }
        return a;
    }

    int XSquares(int c) const {
        int b = 0;
        for (const Line& l : BothWays(Diagonals())) {
            if (At(l[0]) != Empty || At(l[1]) != c) {
                continue;
            }
            bool allOwn = true;
            for (int i = 2; i < 8; ++i) {
                allOwn = allOwn && At(l[i]) == c;
            }
            b += allOwn ? 0 : 1;
        }
        return b;
    }

    int Corners(int c) const {
        return (At(1, 1) == c) + (At(8, 1) == c) + (At(1, 8) == c) + (At(8, 8) == c);
    }

    int Stable(int c) const {
        int s = 0;
        for (const Line& l : Edges()) {
            std::array<bool, 8> inRun{};
            int front = 0;
            while (front < 8 && At(l[front]) == c) {
                inRun[front++] = true;
            }
            if (front < 8 && At(l[7]) == c) {
                for (int i = 7; i >= 0 && At(l[i]) == c; --i) {
                    inRun[i] = true;
                }
            }
            bool full = true;
            for (const auto& square : l) {
                full = full && At(square) != Empty;
            }
            for (int i = 0; i < 8; ++i) {
                if (inRun[i] || (full && At(l[i]) == c)) {
                    ++s;
                }
            }
        }
        return s - Corners(c);
    }

    int Patterns(int c) const {
        int p = 0;
        for (const Line& l : Edges()) {
            std::string text;
            for (const auto& square : l) {
                const int cell = At(square);
                text += cell == c ? 'X' : cell == -c ? 'O' : '.';
            }
            for (const PublishedRow& row : kPublished) {
                if (text == row.sequence || text == row.reverse) {
                    p += row.value;
                    break;
                }
            }
        }
        return p;
    }

    const Board& m_board;
};

void ExpectAgreesWithReference(const Board& board) {
    const Reference reference(board);
    for (const auto& [name, weights] : kWeightSets) {
        ASSERT_EQ(WithWeights(weights).Evaluate(board), reference.Value(weights))
            << name << " on " << board.ToText() << " computer " << board.m_computerColor;
    }
}

// A board with arbitrary cells (not necessarily reachable in a game): random
// interior, and edges often filled from the pattern table or completely.
std::string SyntheticPosition(std::mt19937& rng) {
    std::string squares(64, '-');
    const char symbols[] = {'X', 'O', '-'};
    for (char& square : squares) {
        square = symbols[rng() % 3];
    }
    auto put = [&](int x, int y, char symbol) { squares[(y - 1) * 8 + (x - 1)] = symbol; };
    for (int edge = 0; edge < 4; ++edge) {
        std::string line(8, '-');
        switch (rng() % 4) {
            case 0: {
                const PublishedRow& row = kPublished[rng() % std::size(kPublished)];
                line = rng() % 2 ? row.sequence : row.reverse;
                for (char& s : line) {
                    s = s == '.' ? '-' : s;
                }
                if (rng() % 2) {
                    for (char& s : line) {
                        s = s == 'X' ? 'O' : s == 'O' ? 'X' : s;
                    }
                }
                break;
            }
            case 1:
                for (char& s : line) {
                    s = rng() % 2 ? 'X' : 'O';
                }
                break;
            case 2:
                for (char& s : line) {
                    s = rng() % 4 == 0 ? 'O' : 'X';
                }
                if (rng() % 2) {
                    line[rng() % 8] = '-';
                }
                break;
            default:
                for (char& s : line) {
                    s = symbols[rng() % 3];
                }
        }
        for (int i = 0; i < 8; ++i) {
            const int x = edge == 0 || edge == 1 ? i + 1 : edge == 2 ? 1 : 8;
            const int y = edge == 2 || edge == 3 ? i + 1 : edge == 0 ? 1 : 8;
            put(x, y, line[i]);
        }
    }
    // Some positions with one colour wiped out, for the wipe-out term.
    if (rng() % 8 == 0) {
        const char gone = rng() % 2 ? 'X' : 'O';
        for (char& s : squares) {
            s = s == gone ? '-' : s;
        }
        squares[27] = squares[28] = squares[35] = squares[36] = gone == 'X' ? 'O' : 'X';
    }
    return squares + (rng() % 2 ? " X" : " O");
}

TEST(MiddleEvaluator, StartPositionIsWorthFour) {
    const Board board;
    EXPECT_EQ(WithWeights(kPlayedWeights).Evaluate(board), 4);
    EXPECT_EQ(MiddleEvaluator().Evaluate(board), 4);
}

TEST(MiddleEvaluator, AgreesWithTermByTermReadingOnGamePositions) {
    std::mt19937 rng(2024);
    for (int n = 0; n < 300; ++n) {
        const Board board = engine_test::RandomPosition(rng, static_cast<int>(rng() % 61), 0);
        ExpectAgreesWithReference(board);
    }
}

TEST(MiddleEvaluator, AgreesWithTermByTermReadingOnArbitraryBoards) {
    std::mt19937 rng(77);
    for (int n = 0; n < 1500; ++n) {
        const Board board = FromText(SyntheticPosition(rng), rng() % 2 ? Black : White);
        ExpectAgreesWithReference(board);
    }
}

// Row 1 reading A1 empty, B1..G1 white, H1 black, the centre as at the start.
TEST(MiddleEvaluator, RowOneExample) {
    const std::string rest = std::string(19, '-') + "OX------XO" + std::string(27, '-');
    const std::string squares = ".OOOOOOX";
    std::string row1;
    for (char s : squares) {
        row1 += s == '.' ? '-' : s;
    }
    ASSERT_EQ((row1 + rest).size(), 64u);
    for (int side : {Black, White}) {
        const Board board = FromText(row1 + rest + (side == Black ? " X" : " O"));
        // Black's view: white lost corner access at A1 (A = -1), black owns
        // the corner H1 (K = 1, S = 1 after its double count), and black
        // scores 12 for the pattern.
        const struct {
            Weights weights;
            int blackView;
        } cases[] = {
            {{0, 0, 1, 0, 0, 0, 0}, 1},  {{0, 0, 0, 0, 1, 0, 0}, 1}, {{0, 0, 0, 0, 0, 1, 0}, 1},
            {{0, 0, 0, 0, 0, 0, 1}, 12}, {{0, 0, 0, 1, 0, 0, 0}, 0},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(WithWeights(c.weights).Evaluate(board), side * c.blackView)
                << "side " << side << " pattern weight " << c.weights.pattern;
        }
    }
}

// With only the stable weight: a full edge counts every disc, corners once;
// an edge with a gap counts only the runs from its corners.
TEST(MiddleEvaluator, StableEdgeDiscs) {
    const std::string centre = std::string(19, '-') + "OX------XO" + std::string(27, '-');
    const struct {
        const char* row1;
        int blackView;  // S(black) - S(white)
    } cases[] = {
        // A1 black, H1 white; columns A and H add one run disc each, taken
        // back by the corner rule.
        {"XOOXXXXO", 5 - 3},
        {"XOXOXOXO", 0},
        {"XXXXXXXX", 8},
        {"OOOOOOOO", -8},
        {"XOOXXXX-", 1},
        {"XXX-XOOO", 3 - 3},
        {"XX-XXXXX", 2 + 5 + 1 + 1 - 2},
        {"--------", 0},
    };
    for (const auto& c : cases) {
        const Board board = FromText(std::string(c.row1) + centre + " X");
        EXPECT_EQ(WithWeights({0, 0, 0, 0, 0, 1, 0}).Evaluate(board), c.blackView) << c.row1;
    }
}

TEST(MiddleEvaluator, EmptyEdgesAddNothing) {
    // Discs only inside the ring of edge squares.
    const std::string squares = "---------XOXOXO--OXOXOX--XOXOXO--OXOXOX--XOXOXO--OXOXOX---------";
    const Board board = FromText(squares + " X");
    for (const Weights& w : {Weights{0, 0, 1, 0, 0, 0, 0}, Weights{0, 0, 0, 0, 0, 1, 0},
                             Weights{0, 0, 0, 0, 0, 0, 1}, Weights{0, 0, 0, 0, 1, 0, 0}}) {
        EXPECT_EQ(WithWeights(w).Evaluate(board), 0);
    }
}

// Each corner is examined once, with its own diagonal neighbour; a diagonal
// of own discs through to the far corner excuses the disc.
TEST(MiddleEvaluator, XSquaresAtEveryCorner) {
    const struct {
        int x, y;  // the X-square
        int cornerX, cornerY;
    } squares[] = {{2, 2, 1, 1}, {7, 2, 8, 1}, {2, 7, 1, 8}, {7, 7, 8, 8}};
    const MiddleEvaluator xOnly = WithWeights({0, 0, 0, 1, 0, 0, 0});
    // The computer plays black, which never loses all its discs here.
    const auto FromText = [](const std::string& text) {
        return engine_test::FromText(text, Black);
    };
    for (const auto& s : squares) {
        std::string text(64, '-');
        auto at = [&](int x, int y) -> char& { return text[(y - 1) * 8 + (x - 1)]; };
        at(4, 4) = at(5, 5) = 'O';
        at(4, 5) = at(5, 4) = 'X';
        at(s.x, s.y) = 'X';
        EXPECT_EQ(xOnly.Evaluate(FromText(text + " X")), -1) << s.x << "," << s.y;
        EXPECT_EQ(xOnly.Evaluate(FromText(text + " O")), 1) << s.x << "," << s.y;

        at(s.cornerX, s.cornerY) = 'O';
        EXPECT_EQ(xOnly.Evaluate(FromText(text + " X")), 0) << "occupied corner";
        at(s.cornerX, s.cornerY) = '-';

        // The whole diagonal beyond, up to the far corner, black.
        const int dx = s.x > s.cornerX ? 1 : -1;
        const int dy = s.y > s.cornerY ? 1 : -1;
        for (int x = s.x, y = s.y; x >= 1 && x <= 8 && y >= 1 && y <= 8; x += dx, y += dy) {
            at(x, y) = 'X';
        }
        EXPECT_EQ(xOnly.Evaluate(FromText(text + " X")), 0) << "own diagonal";
        at(9 - s.cornerX, 9 - s.cornerY) = 'O';
        EXPECT_EQ(xOnly.Evaluate(FromText(text + " X")), -1) << "far corner white";
    }
}

TEST(MiddleEvaluator, WipeOutCountsForTheComputerOnly) {
    const MiddleEvaluator wipeOutOnly = WithWeights({0, 0, 0, 0, 0, 0, 0});
    const std::string noWhite = std::string(27, '-') + "XX------XX" + std::string(27, '-');
    const std::string noBlack = std::string(27, '-') + "OO------OO" + std::string(27, '-');
    EXPECT_EQ(wipeOutOnly.Evaluate(FromText(noWhite + " O", White)), -1000);
    EXPECT_EQ(wipeOutOnly.Evaluate(FromText(noWhite + " X", White)), 1000);
    EXPECT_EQ(wipeOutOnly.Evaluate(FromText(noBlack + " X", Black)), -1000);
    EXPECT_EQ(wipeOutOnly.Evaluate(FromText(noBlack + " O", Black)), 1000);
    // The human wiped out: nothing.
    EXPECT_EQ(wipeOutOnly.Evaluate(FromText(noWhite + " O", Black)), 0);
    EXPECT_EQ(wipeOutOnly.Evaluate(FromText(noBlack + " X", White)), 0);
}

TEST(MiddleEvaluator, EveryPublishedPatternOnEveryEdge) {
    const MiddleEvaluator patternOnly = WithWeights({0, 0, 0, 0, 0, 0, 1});
    for (int edge = 0; edge < 4; ++edge) {
        for (const PublishedRow& row : kPublished) {
            for (const char* sequence : {row.sequence, row.reverse}) {
                for (int scored : {Black, White}) {
                    std::string text(64, '-');
                    for (int i = 0; i < 8; ++i) {
                        const int x = edge < 2 ? i + 1 : edge == 2 ? 1 : 8;
                        const int y = edge >= 2 ? i + 1 : edge == 0 ? 1 : 8;
                        const char s = sequence[i];
                        const char own = scored == Black ? 'X' : 'O';
                        const char other = scored == Black ? 'O' : 'X';
                        text[(y - 1) * 8 + (x - 1)] = s == 'X' ? own : s == 'O' ? other : '-';
                    }
                    text[27] = text[36] = 'O';
                    text[28] = text[35] = 'X';
                    // No other edge holds anything but its corners, which
                    // match no row alone.
                    const Board board = FromText(text + " X");
                    EXPECT_EQ(patternOnly.Evaluate(board), scored * row.value)
                        << "edge " << edge << " " << sequence << " scored " << scored;
                }
            }
        }
    }
}

TEST(EdgePatterns, KeyedTablesAsDescribed) {
    int black = 0;
    int white = 0;
    for (int key = 0; key < edge_patterns::kKeys; ++key) {
        black += edge_patterns::kBlack[key] != 0;
        white += edge_patterns::kWhite[key] != 0;
        EXPECT_FALSE(edge_patterns::kBlack[key] != 0 && edge_patterns::kWhite[key] != 0) << key;
        // Swapping colours maps digit d to 2 - d, that is key k to 6560 - k.
        EXPECT_EQ(edge_patterns::kWhite[key], edge_patterns::kBlack[6560 - key]) << key;
    }
    EXPECT_EQ(black, 44);
    EXPECT_EQ(white, 44);
    EXPECT_EQ(edge_patterns::kBlack[3280], 0);
    // ".OOOOOOX" with black as X: digits 1 0 0 0 0 0 0 2.
    EXPECT_EQ(edge_patterns::kBlack[2187 + 2], 12);
    EXPECT_EQ(edge_patterns::kBlack[2 * 2187 + 1], 12);
}

TEST(EndgameEvaluators, DiscDifferenceAndItsSign) {
    const struct {
        int black, white;
        int perfect;  // black to move
        int wld;
    } cases[] = {{40, 24, 16, 1}, {32, 32, 0, 0}, {20, 21, -1, -1}, {64, 0, 64, 1}};
    for (const auto& c : cases) {
        const std::string squares = std::string(c.black, 'X') + std::string(c.white, 'O') +
                                    std::string(64 - c.black - c.white, '-');
        const Board blackToMove = FromText(squares + " X");
        const Board whiteToMove = FromText(squares + " O");
        EXPECT_EQ(PerfectEvaluator().Evaluate(blackToMove), c.perfect);
        EXPECT_EQ(PerfectEvaluator().Evaluate(whiteToMove), -c.perfect);
        EXPECT_EQ(WldEvaluator().Evaluate(blackToMove), c.wld);
        EXPECT_EQ(WldEvaluator().Evaluate(whiteToMove), -c.wld);
    }
}

TEST(Evaluators, AllocateNothing) {
    std::mt19937 rng(5);
    std::vector<Board> boards;
    for (int n = 0; n < 50; ++n) {
        boards.push_back(engine_test::RandomPosition(rng, static_cast<int>(rng() % 61), 0));
    }
    const MiddleEvaluator middle;
    const WldEvaluator wld;
    const PerfectEvaluator perfect;
    const Evaluator* evaluators[] = {&middle, &wld, &perfect};
    long sum = 0;
    const long before = g_allocations.load();
    for (const Board& board : boards) {
        for (const Evaluator* e : evaluators) {
            sum += e->Evaluate(board);
        }
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_NE(sum, 0x7fffffff);  // keeps the calls
}

}  // namespace
