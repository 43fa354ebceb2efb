#include "board/board.h"

namespace {

struct Direction {
    int bit;
    int step;
};

// The order in which PutStone walks the directions, which fixes the order of
// the flipped stones in a FlipList.
constexpr std::array<Direction, 8> kFlipOrder = {{
    {direction::kUp, -1},
    {direction::kDown, +1},
    {direction::kLeft, -10},
    {direction::kRight, +10},
    {direction::kUpRight, +9},
    {direction::kUpLeft, -11},
    {direction::kDownLeft, -9},
    {direction::kDownRight, +11},
}};

constexpr std::array<int, 8> kNeighbourSteps = {-11, -10, -9, -1, +1, +9, +10, +11};

bool IsPlayingIndex(int index) {
    const int x = index / 10;
    const int y = index % 10;
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

}  // namespace

Board::Board() {
    m_cells.fill(Wall);
    m_emptyNeighbours.fill(0);
    for (auto& stage : m_flipMasks) {
        stage.fill(0);
    }
    m_discCounts = {0, 0, 0};
    Reset();
}

int Board::FlipMask(Move square, int color) const {
    const int s = SquareIndex(square);
    if (m_cells[s] != Empty) {
        return 0;
    }
    int mask = 0;
    for (const Direction& d : kFlipOrder) {
        int t = s + d.step;
        if (m_cells[t] != -color) {
            continue;
        }
        do {
            t += d.step;
        } while (m_cells[t] == -color);
        if (m_cells[t] == color) {
            mask |= d.bit;
        }
    }
    return mask;
}

void Board::GenerateMoves() {
    std::vector<Move>& moves = m_legalMoves[m_moveNumber];
    std::array<int, kCells>& masks = m_flipMasks[m_moveNumber];
    moves.clear();
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int mask = FlipMask({x, y}, m_sideToMove);
            if (mask != 0) {
                moves.push_back({x, y});
            }
            masks[SquareIndex(x, y)] = mask;
        }
    }
}

int Board::CountEmptyNeighbours(int index) const {
    int count = 0;
    for (int step : kNeighbourSteps) {
        if (m_cells[index + step] == Empty) {
            ++count;
        }
    }
    return count;
}

void Board::Reset() {
    for (int i = 0; i < kCells; ++i) {
        m_cells[i] = IsPlayingIndex(i) ? Empty : Wall;
    }
    m_cells[SquareIndex(4, 4)] = White;
    m_cells[SquareIndex(5, 5)] = White;
    m_cells[SquareIndex(4, 5)] = Black;
    m_cells[SquareIndex(5, 4)] = Black;
    m_discCounts = {2, 60, 2};
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            m_emptyNeighbours[SquareIndex(x, y)] = CountEmptyNeighbours(SquareIndex(x, y));
        }
    }
    m_moveNumber = 0;
    m_sideToMove = Black;
    m_history.clear();
    GenerateMoves();
}

bool Board::PlayMove(Move move) {
    if (move.x < 1 || move.x > 8 || move.y < 1 || move.y > 8) {
        return false;
    }
    if (m_flipMasks[m_moveNumber][SquareIndex(move)] == 0) {
        return false;
    }
    PutStone(move);
    m_moveNumber += 1;
    m_sideToMove = -m_sideToMove;
    GenerateMoves();
    return true;
}

void Board::PutStone(Move move) {
    const int c = m_sideToMove;
    const int s = SquareIndex(move);
    const int mask = m_flipMasks[m_moveNumber][s];

    FlipList flips;
    flips.push_back({move.x, move.y, c});
    m_cells[s] = c;
    for (const Direction& d : kFlipOrder) {
        if ((mask & d.bit) == 0) {
            continue;
        }
        for (int t = s + d.step; m_cells[t] == -c; t += d.step) {
            m_cells[t] = c;
            flips.push_back({t / 10, t % 10, c});
        }
    }
    RefreshEmptyNeighbours(move);

    const int n = static_cast<int>(flips.size());
    m_discCounts[c + 1] += n;
    m_discCounts[-c + 1] -= n - 1;
    m_discCounts[1] -= 1;
    m_history.push_back(flips);
}

bool Board::Pass() {
    if (!m_legalMoves[m_moveNumber].empty()) {
        return false;
    }
    if (IsGameOver()) {
        return false;
    }
    m_sideToMove = -m_sideToMove;
    m_history.emplace_back();
    GenerateMoves();
    return true;
}

bool Board::IsGameOver() const {
    if (m_moveNumber == 60) {
        return true;
    }
    if (!m_legalMoves[m_moveNumber].empty()) {
        return false;
    }
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            if (FlipMask({x, y}, -m_sideToMove) != 0) {
                return false;
            }
        }
    }
    return true;
}

bool Board::TakeBack() {
    // From the starting position the history is empty exactly at move 0; a
    // board set up from text has no history below its first position, which
    // may lie at move 0 with the side to move passing.
    if (m_history.empty()) {
        return false;
    }
    m_sideToMove = -m_sideToMove;
    const FlipList& last = m_history.back();
    if (last.empty()) {
        m_legalMoves[m_moveNumber].clear();
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 8; ++y) {
                m_flipMasks[m_moveNumber][SquareIndex(x, y)] = 0;
            }
        }
    } else {
        const int c = m_sideToMove;
        const int n = static_cast<int>(last.size());
        m_moveNumber -= 1;
        const FlipRecord& placed = last.front();
        m_cells[SquareIndex(placed.x, placed.y)] = Empty;
        for (std::size_t i = 1; i < last.size(); ++i) {
            m_cells[SquareIndex(last[i].x, last[i].y)] = -last[i].color;
        }
        RefreshEmptyNeighbours({placed.x, placed.y});
        m_discCounts[c + 1] -= n;
        m_discCounts[-c + 1] += n - 1;
        m_discCounts[1] += 1;
    }
    m_history.pop_back();
    return true;
}

void Board::RefreshEmptyNeighbours(Move square) {
    const int s = SquareIndex(square);
    if (IsPlayingIndex(s)) {
        m_emptyNeighbours[s] = CountEmptyNeighbours(s);
    }
    for (int step : kNeighbourSteps) {
        if (IsPlayingIndex(s + step)) {
            m_emptyNeighbours[s + step] = CountEmptyNeighbours(s + step);
        }
    }
}

std::vector<FlipRecord> Board::PlacedStones() const {
    std::vector<FlipRecord> placed;
    placed.reserve(m_history.size());
    for (const FlipList& list : m_history) {
        if (!list.empty()) {
            placed.push_back(list.front());
        }
    }
    return placed;
}

bool Board::SetUpFromText(std::string_view text, std::string& error) {
    if (text.size() != 66) {
        error = "a position is 64 squares, a blank and the side to move (66 characters), not " +
                std::to_string(text.size());
        return false;
    }
    int discs = 0;
    for (std::size_t i = 0; i < 64; ++i) {
        const char ch = text[i];
        if (ch == 'X' || ch == 'O') {
            ++discs;
        } else if (ch != '-') {
            error = "square " +
                    MoveToText({static_cast<int>(i % 8) + 1, static_cast<int>(i / 8) + 1}) +
                    " is '" + std::string(1, ch) + "', not X, O or -";
            return false;
        }
    }
    if (text[64] != ' ') {
        error = "a blank must separate the squares from the side to move";
        return false;
    }
    if (text[65] != 'X' && text[65] != 'O') {
        error = "the side to move is '" + std::string(1, text[65]) + "', not X or O";
        return false;
    }
    if (discs < 4) {
        error = "a position holds at least 4 discs, this one " + std::to_string(discs);
        return false;
    }

    for (int i = 0; i < kCells; ++i) {
        m_cells[i] = IsPlayingIndex(i) ? Empty : Wall;
    }
    m_discCounts = {0, 0, 0};
    for (std::size_t i = 0; i < 64; ++i) {
        const int x = static_cast<int>(i % 8) + 1;
        const int y = static_cast<int>(i / 8) + 1;
        const int cell = text[i] == 'X' ? Black : text[i] == 'O' ? White : Empty;
        m_cells[SquareIndex(x, y)] = cell;
        m_discCounts[cell + 1] += 1;
    }
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            m_emptyNeighbours[SquareIndex(x, y)] = CountEmptyNeighbours(SquareIndex(x, y));
        }
    }
    m_moveNumber = discs - 4;
    m_sideToMove = text[65] == 'X' ? Black : White;
    m_history.clear();
    GenerateMoves();
    return true;
}

std::string Board::ToText() const {
    std::string text;
    text.reserve(66);
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            const int cell = m_cells[SquareIndex(x, y)];
            text.push_back(cell == Black ? 'X' : cell == White ? 'O' : '-');
        }
    }
    text.push_back(' ');
    text.push_back(m_sideToMove == Black ? 'X' : 'O');
    return text;
}

std::string MoveToText(Move move) {
    if (move.x < 1 || move.x > 8 || move.y < 1 || move.y > 8) {
        return "??";
    }
    return std::string{static_cast<char>('a' + move.x - 1), static_cast<char>('0' + move.y)};
}

bool ParseMove(std::string_view text, Move& move) {
    if (text.size() != 2) {
        return false;
    }
    char column = text[0];
    if (column >= 'A' && column <= 'H') {
        column = static_cast<char>(column - 'A' + 'a');
    }
    if (column < 'a' || column > 'h' || text[1] < '1' || text[1] > '8') {
        return false;
    }
    move = {column - 'a' + 1, text[1] - '0'};
    return true;
}
