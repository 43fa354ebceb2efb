// The moves of one node with their flips, each given a score by the search
// that tries them, and handed out best first. Every node of the midgame and
// endgame searches and the root of a solve build their lists here.
#pragma once

#include <algorithm>

#include "engine/fast/bitboard.h"

namespace fast {

struct Candidate {
    Bitboard flips;
    // The opponent's moves after this one, where the search that scores the
    // moves finds them; the search of the move then need not look again.
    Bitboard replies;
    int bit;
    int score;
};

class MoveList {
  public:
    // The moves (a set of legal squares of p) in A1, B1 .. H8 bit order,
    // each scored 0.
    MoveList(const Position& p, Bitboard moves) : m_position(p) {
        for (Bitboard rest = moves; rest != 0; rest &= rest - 1) {
            const int bit = LowestBit(rest);
            m_list[m_count++] = {Flips(p.own, p.opponent, bit), 0, bit, 0};
        }
    }

    int Size() const { return m_count; }
    Candidate& operator[](int i) { return m_list[i]; }
    const Candidate& operator[](int i) const { return m_list[i]; }
    Candidate* begin() { return m_list; }
    Candidate* end() { return m_list + m_count; }

    // The position after move i.
    Position Child(int i) const { return Play(m_position, m_list[i].bit, m_list[i].flips); }

    // Brings the best-scored of the moves from i on to i (the first of
    // equals in the list): a node cut off after a few moves never sorts the
    // rest.
    void SelectNext(int i) {
        int best = i;
        for (int j = i + 1; j < m_count; ++j) {
            if (m_list[j].score > m_list[best].score) {
                best = j;
            }
        }
        std::swap(m_list[i], m_list[best]);
    }
    // Sorts the moves from i on, best first (equals in any order).
    void SortFrom(int i) { std::sort(m_list + i, m_list + m_count, BetterFirst); }
    // Sorts the whole list best first, equals kept in list order.
    void SortStable() { std::stable_sort(m_list, m_list + m_count, BetterFirst); }

  private:
    static bool BetterFirst(const Candidate& a, const Candidate& b) { return a.score > b.score; }

    Position m_position;
    Candidate m_list[64];
    int m_count = 0;
};

}  // namespace fast
