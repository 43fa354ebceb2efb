// Board: the whole state of one game of Reversi on a 10x10 mailbox, with the
// legal moves and flip directions of every stage reached, so moves and passes
// can be played and taken back without regenerating anything.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Cell and colour codes. The opponent of colour c is -c; code + 1 indexes the
// disc counts (0 white, 1 empty, 2 black).
enum : int { Empty = 0, Black = 1, White = -1, Wall = 2 };

// A square: x is the column 1..8 (A..H), y the row 1..8 (top to bottom).
struct Move {
    int x;
    int y;
    friend bool operator==(const Move&, const Move&) = default;
};

// One square changed by a half-move; color is the colour it holds afterwards.
struct FlipRecord {
    int x;
    int y;
    int color;
    friend bool operator==(const FlipRecord&, const FlipRecord&) = default;
};

// The squares changed by one half-move: the placed stone first, then the
// flipped stones direction by direction. Empty for a pass. A move flips at
// most six discs on each of the four lines through its square, so the records
// live inline and playing a move never allocates.
class FlipList {
  public:
    static constexpr std::size_t kCapacity = 32;

    void push_back(const FlipRecord& record) { m_records[m_size++] = record; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const FlipRecord& operator[](std::size_t i) const { return m_records[i]; }
    const FlipRecord& front() const { return m_records[0]; }
    const FlipRecord* begin() const { return m_records.data(); }
    const FlipRecord* end() const { return m_records.data() + m_size; }

  private:
    std::array<FlipRecord, kCapacity> m_records{};
    std::size_t m_size = 0;
};

// Direction bits of a flip mask, and the mailbox index step of each.
namespace direction {
inline constexpr int kUp = 0x01;
inline constexpr int kUpLeft = 0x02;
inline constexpr int kLeft = 0x04;
inline constexpr int kDownLeft = 0x08;
inline constexpr int kDown = 0x10;
inline constexpr int kDownRight = 0x20;
inline constexpr int kRight = 0x40;
inline constexpr int kUpRight = 0x80;
}  // namespace direction

inline constexpr int SquareIndex(int x, int y) {
    return 10 * x + y;
}
inline constexpr int SquareIndex(Move m) {
    return 10 * m.x + m.y;
}

class Board {
  public:
    static constexpr int kStages = 61;
    static constexpr int kCells = 100;

    Board();
    // Deliberately not virtual: PutStone is the one virtual operation.
    ~Board() = default;
    Board(const Board&) = default;
    Board& operator=(const Board&) = default;

    // Direction mask of square for colour: the directions in which a stone of
    // that colour put there would flip. 0 for an occupied square.
    int FlipMask(Move square, int color) const;
    // Rebuilds the mask table and move list of the current stage for the side
    // to move.
    void GenerateMoves();
    // The starting position, Black to move; m_computerColor is kept.
    void Reset();

    // Plays the move for the side to move if it is legal; false and no change
    // otherwise.
    bool PlayMove(Move move);
    // Puts a stone of the side to move with its flips. The caller has checked
    // that the square's mask at the current stage is not 0. Does not hand over
    // the turn.
    virtual void PutStone(Move move);
    // Hands the turn over when the side to move has no move and the game goes
    // on; false and no change otherwise.
    bool Pass();
    bool IsGameOver() const;
    // Undoes the last half-move; false when there is nothing to undo.
    bool TakeBack();
    void RefreshEmptyNeighbours(Move square);
    // The placed stone of every half-move in the history, oldest first.
    std::vector<FlipRecord> PlacedStones() const;

    // Sets the board up from a position written as 64 squares A1..H1, A2..H8
    // ('X' black, 'O' white, '-' empty), a blank and the side to move. The
    // move number becomes the number of discs less 4 and the history is
    // empty. On malformed text returns false with a message in error and
    // leaves the board unchanged.
    bool SetUpFromText(std::string_view text, std::string& error);
    // The position in the same notation.
    std::string ToText() const;

    // The mailbox, indexed 10*x + y; the border ring holds Wall.
    std::array<int, kCells> m_cells;
    // For each playing square, how many of its eight neighbours are Empty.
    std::array<int, kCells> m_emptyNeighbours;
    int m_computerColor = White;
    int m_sideToMove = Black;
    // Stones placed since the start, 0..60; passes do not count.
    int m_moveNumber = 0;
    std::vector<FlipList> m_history;
    std::array<std::array<int, kCells>, kStages> m_flipMasks;
    std::array<std::vector<Move>, kStages> m_legalMoves;
    // [0] white, [1] empty, [2] black.
    std::array<int, 3> m_discCounts;

  private:
    int CountEmptyNeighbours(int index) const;
};

// "d3" for column 4, row 3.
std::string MoveToText(Move move);
// Accepts "d3" or "D3"; false for anything else.
bool ParseMove(std::string_view text, Move& move);
