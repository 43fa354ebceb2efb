#!/usr/bin/env python3
"""Positions of 20 empty squares from strong play, solved: the games of the
training data are played by a 4-move search, so its held-out positions
(heldout.tsv) say how the evaluation does where it was trained; these say how
it does where a strong player goes.

Game g opens with 8 + g % 13 random moves (seeded by g), then 上級 (level 5,
ten moves ahead) plays both sides until 20 empty squares are left; the
position (with a move for the side to move) is solved with `solve`. The output
is in heldout.tsv's form: empty squares, position, side to move, exact score
for the side to move, a best move.

    python3 bench/eval/strong_positions.py CLI [GAMES [JOBS]] > FILE

CLI is larkstonefold-cli; GAMES 280 and JOBS 7 by default (280 games made
the 279 positions of strong20.tsv in 90 seconds on seven cores).
"""
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

DIRECTIONS = [(-1, -1), (-1, 0), (-1, 1), (0, -1), (0, 1), (1, -1), (1, 0), (1, 1)]


def flips(board, square, side):
    if board[square] != "-":
        return []
    other = "O" if side == "X" else "X"
    row, column = divmod(square, 8)
    flipped = []
    for dr, dc in DIRECTIONS:
        r, c, run = row + dr, column + dc, []
        while 0 <= r < 8 and 0 <= c < 8 and board[r * 8 + c] == other:
            run.append(r * 8 + c)
            r, c = r + dr, c + dc
        if run and 0 <= r < 8 and 0 <= c < 8 and board[r * 8 + c] == side:
            flipped += run
    return flipped


def legal(board, side):
    return [s for s in range(64) if flips(board, s, side)]


def play(board, square, side):
    board = list(board)
    for f in flips(board, square, side):
        board[f] = side
    board[square] = side
    return board


def opponent(side):
    return "O" if side == "X" else "X"


def position_of(game, think):
    """The position of 20 empty squares of game number game, or None when
    the game ends before."""
    rng = random.Random(1000 + game)
    board = list("-" * 64)
    board[27], board[28], board[35], board[36] = "O", "X", "X", "O"
    side, ply, opening = "X", 0, 8 + game % 13
    while board.count("-") > 20:
        moves = legal(board, side)
        if not moves:
            side = opponent(side)
            if not legal(board, side):
                return None
            continue
        if ply < opening:
            square = rng.choice(moves)
        else:
            think.stdin.write("".join(board) + " " + side + "\n")
            think.stdin.flush()
            move = think.stdout.readline().split("\t")[0]
            square = ord(move[0]) - ord("a") + 8 * (int(move[1]) - 1)
            if square not in moves:
                raise RuntimeError(f"think played {move}, not a legal move")
        board = play(board, square, side)
        side = opponent(side)
        ply += 1
    if not legal(board, side):
        side = opponent(side)
        if not legal(board, side):
            return None
    return "".join(board) + " " + side


def worker(cli, games):
    think = subprocess.Popen([cli, "think", "--level", "5", "--threads", "1"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    rows = []
    for game in games:
        position = position_of(game, think)
        if position is None:
            continue
        solved = subprocess.run([cli, "solve", "--threads", "1"], input=position + "\n",
                                capture_output=True, text=True, check=True).stdout.split("\t")
        squares, side = position.split()
        rows.append((game, f"20\t{squares}\t{side}\t{solved[1]}\t{solved[0]}"))
    think.stdin.close()
    think.wait()
    return rows


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: strong_positions.py CLI [GAMES [JOBS]]")
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 280
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    with ThreadPoolExecutor(jobs) as pool:
        parts = pool.map(lambda j: worker(cli, range(j, count, jobs)), range(jobs))
        rows = sorted(row for part in parts for row in part)
    print("# Positions of 20 empty squares from games of 上級 against itself after 8 to 20 random"
          " moves, solved (bench/eval/strong_positions.py): empty squares, position, side to move,"
          " exact score for the side to move, a best move.")
    for _, row in rows:
        print(row)


if __name__ == "__main__":
    main()
