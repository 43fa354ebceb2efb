// The computer's strengths, from a beginner's opponent to the strongest this
// program plays at about a second a move. The standard level is the game's
// own computer, exactly.
//
//   1 入門  one move ahead, a random move among those near the best
//   2 初級  two moves ahead, a random move among those near the best;
//           the last 6 empty squares solved
//   3 中級  four moves ahead; win/loss/draw from 12 empty squares, exact from 10
//   4 標準  ComputerPlayer::Think: eight moves ahead; win/loss/draw from 17
//           empty squares, exact from 11
//   5 上級  the fast search ten moves ahead; win/loss/draw from 18 empty
//           squares, exact from 16
//   6 最強  the fast search deepening until its budget (about a second) is
//           spent; the end solved as soon as the budget allows
#pragma once

#include <chrono>
#include <random>

#include "board/board.h"
#include "engine/computer_player.h"
#include "engine/search_budget.h"

inline constexpr int kWeakestLevel = 1, kStandardLevel = 4, kStrongestLevel = 6;

// What the strongest level may spend on a move.
inline constexpr std::chrono::milliseconds kStrongestBudget{1000};

// The decision for the side to move at level (kWeakestLevel to
// kStrongestLevel; others are taken as the nearest), searched on the engine
// lent to computer (on one of its own for this decision when none is).
// Progress goes through computer.m_control as Think reports it (each
// candidate's text, then finished, neither for a pass or a single legal
// move), and its stop flag ends the decision early with the best move found
// so far. The standard level is exactly computer.Decide(board). random
// decides among near-best moves at the levels that pick at random. clock
// measures the strongest level's budget (the wall clock when empty), which
// is strongestBudget. The board is left as it was found.
Decision DecideAtLevel(ComputerPlayer& computer, Board& board, int level, std::mt19937& random,
                       const BudgetClock& clock = {},
                       std::chrono::nanoseconds strongestBudget = kStrongestBudget);

// DecideAtLevel, then the decision played with Think's contract: true when
// a stone was placed (computer.m_chosenMove holds it), false after a pass.
// The standard level is exactly computer.Think(board).
bool ThinkAtLevel(ComputerPlayer& computer, Board& board, int level, std::mt19937& random,
                  const BudgetClock& clock = {});
