// The computer's levels of strength played against each other: each level
// against the standard one (4) and the weakest against the next (1 against
// 2), from fixed balanced openings, each opening once with either colour.
// Prints every game, then for each match the first level's score (a win 1, a
// draw 1/2) and for each level the median and the worst time of its
// decisions (moves with a choice).
//
//   strength_bench [--openings FILE] [--count N] [--match A-B]... [--wall] [--moves]
//   strength_bench --generate
//
// --count plays only the first N openings; --match replaces the default
// matches. Times are the searching thread's processor time, which is also
// what the strongest level's budget is measured in here, so that other work
// on a shared machine changes neither; --wall measures both on the wall
// clock, as the game does. --moves prints each game's moves after its
// result (passes left out), to replay a lost game. --generate prints a fresh
// opening list (the checked-in openings.txt was made this way) instead of
// playing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <time.h>
#endif

#include "board/board.h"
#include "board/random_play.h"
#include "engine/computer_player.h"
#include "engine/fast/engine.h"
#include "engine/strength.h"

namespace {

using std::chrono::nanoseconds;

nanoseconds ThreadTime() {
#if defined(__unix__) || defined(__APPLE__)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + nanoseconds(t.tv_nsec);
#else
    return std::chrono::duration_cast<nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
#endif
}

nanoseconds WallTime() {
    return std::chrono::duration_cast<nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Openings: a few random moves, kept when the position after them is about
// even for a ten-move search with the game's evaluation and it was not kept
// before. std::mt19937 is fixed by the standard: the same list everywhere.
constexpr int kOpeningMoves = 8;
constexpr int kOpeningCount = 20;
constexpr int kBalancedWithin = 10;

void Generate() {
    std::mt19937 rng(20260611);
    std::cout << "# Balanced openings for strength_bench, made by strength_bench --generate:\n"
                 "# "
              << kOpeningMoves
              << " random moves from the start, kept when a ten-move search with the\n"
                 "# game's evaluation values the position within "
              << kBalancedWithin
              << " points of even (a corner is\n"
                 "# worth 50). One transcript a line.\n";
    std::set<std::string> seen;
    fast::Engine engine;
    while (static_cast<int>(seen.size()) < kOpeningCount) {
        Board board;
        std::string transcript;
        while (board.m_moveNumber < kOpeningMoves) {
            const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
            if (moves.empty()) {
                break;
            }
            const Move m = moves[rng() % moves.size()];
            transcript += MoveToText(m);
            board.PlayMove(m);
        }
        if (board.m_moveNumber < kOpeningMoves || seen.count(board.ToText()) != 0 ||
            board.m_legalMoves[board.m_moveNumber].empty()) {
            continue;
        }
        const fast::LeafSettings leaf = fast::GameMiddleLeaf(0);
        const int value = engine.Value(board, 10, -kSearchBound, kSearchBound, leaf).value;
        if (std::abs(value) <= kBalancedWithin) {
            seen.insert(board.ToText());
            std::cout << transcript << "\n";
        }
    }
}

struct Opening {
    std::string transcript;
    Board board;
};

bool ReadOpenings(const std::string& path, std::vector<Opening>& openings) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << "strength_bench: cannot open " << path << "\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Opening opening{line, Board()};
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            Move m;
            if (!ParseMove(line.substr(i, 2), m) || !opening.board.PlayMove(m)) {
                std::cerr << "strength_bench: " << path << " line " << number
                          << ": not a game from the start: " << line << "\n";
                return false;
            }
        }
        openings.push_back(opening);
    }
    return true;
}

struct Match {
    int first;
    int second;
};

struct Options {
    std::string openings = LARKSTONEFOLD_STRENGTH_OPENINGS;
    std::size_t count = 0;
    std::vector<Match> matches;
    bool wall = false;
    bool moves = false;
};

// Decision times of every level, in milliseconds, across all matches.
std::map<int, std::vector<double>> g_times;

// Plays one game; returns black's disc count minus white's. moves gets the
// moves played after the opening.
int PlayGame(const Opening& opening, int blackLevel, int whiteLevel, std::uint32_t seed,
             const Options& options, std::string& moves) {
    Board board = opening.board;
    // Each side searches on an engine of its own, as a program of its own
    // would.
    fast::Engine blackEngine(fast::Engine::kDefaultTableBytes, fast::HardwareThreads());
    fast::Engine whiteEngine(fast::Engine::kDefaultTableBytes, fast::HardwareThreads());
    ComputerPlayer black;
    ComputerPlayer white;
    black.m_engine = &blackEngine;
    white.m_engine = &whiteEngine;
    std::mt19937 random(seed);
    const BudgetClock clock = options.wall ? BudgetClock(WallTime) : BudgetClock(ThreadTime);
    while (!board.IsGameOver()) {
        const bool blackToMove = board.m_sideToMove == Black;
        const int level = blackToMove ? blackLevel : whiteLevel;
        ComputerPlayer& player = blackToMove ? black : white;
        board.m_computerColor = board.m_sideToMove;
        const bool choice = board.m_legalMoves[board.m_moveNumber].size() > 1;
        const nanoseconds start = clock();
        const bool placed = ThinkAtLevel(player, board, level, random, clock);
        const nanoseconds spent = clock() - start;
        if (placed) {
            moves += MoveToText(player.m_chosenMove);
        }
        if (choice) {
            g_times[level].push_back(std::chrono::duration<double, std::milli>(spent).count());
        }
    }
    return board.m_discCounts[2] - board.m_discCounts[0];
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--openings" && i + 1 < argc) {
            options.openings = argv[++i];
        } else if (arg == "--count" && i + 1 < argc) {
            options.count = static_cast<std::size_t>(std::atoi(argv[++i]));
        } else if (arg == "--match" && i + 1 < argc) {
            Match match{};
            if (std::sscanf(argv[++i], "%d-%d", &match.first, &match.second) != 2 ||
                match.first < kWeakestLevel || match.first > kStrongestLevel ||
                match.second < kWeakestLevel || match.second > kStrongestLevel) {
                return false;
            }
            options.matches.push_back(match);
        } else if (arg == "--wall") {
            options.wall = true;
        } else if (arg == "--moves") {
            options.moves = true;
        } else if (arg.rfind("--benchmark", 0) == 0) {
            // Options meant for Google Benchmark programs run by the same script.
        } else {
            return false;
        }
    }
    if (options.matches.empty()) {
        options.matches = {{1, 4}, {2, 4}, {3, 4}, {5, 4}, {6, 4}, {1, 2}};
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--generate") {
        Generate();
        return 0;
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: strength_bench [--openings FILE] [--count N] [--match A-B]... "
                     "[--wall] [--moves]\n"
                     "       strength_bench --generate\n";
        return 2;
    }
    std::vector<Opening> openings;
    if (!ReadOpenings(options.openings, openings)) {
        return 1;
    }
    if (options.count > 0 && options.count < openings.size()) {
        openings.resize(options.count);
    }
    std::printf("# times: %s\n", options.wall ? "wall clock" : "the searching thread's processor");

    struct Score {
        Match match;
        int wins = 0;
        int draws = 0;
        int losses = 0;
    };
    std::vector<Score> scores;
    for (const Match& match : options.matches) {
        Score score{match};
        for (std::size_t i = 0; i < openings.size(); ++i) {
            for (int firstIsBlack = 1; firstIsBlack >= 0; --firstIsBlack) {
                const int blackLevel = firstIsBlack ? match.first : match.second;
                const int whiteLevel = firstIsBlack ? match.second : match.first;
                const std::uint32_t seed = static_cast<std::uint32_t>(1000 * i + firstIsBlack);
                std::string moves;
                const int difference =
                    PlayGame(openings[i], blackLevel, whiteLevel, seed, options, moves);
                const int forFirst = firstIsBlack ? difference : -difference;
                if (forFirst > 0) {
                    ++score.wins;
                } else if (forFirst < 0) {
                    ++score.losses;
                } else {
                    ++score.draws;
                }
                std::printf("%d-%d  opening %2zu  black %d white %d  %+3d\n", match.first,
                            match.second, i + 1, blackLevel, whiteLevel, difference);
                if (options.moves) {
                    std::printf("    %s%s\n", openings[i].transcript.c_str(), moves.c_str());
                }
                std::fflush(stdout);
            }
        }
        scores.push_back(score);
    }

    std::printf("\nmatch   games   wins  draws losses   score of the first\n");
    for (const Score& s : scores) {
        const int games = s.wins + s.draws + s.losses;
        std::printf("%d-%d  %7d %6d %6d %6d %9.1f %%\n", s.match.first, s.match.second, games,
                    s.wins, s.draws, s.losses,
                    games == 0 ? 0.0 : 100.0 * (s.wins + 0.5 * s.draws) / games);
    }
    std::printf("\nlevel   decisions   median ms    worst ms\n");
    for (const auto& [level, times] : g_times) {
        std::printf("%5d %11zu %11.1f %11.1f\n", level, times.size(), Median(times),
                    *std::max_element(times.begin(), times.end()));
    }
    return 0;
}
