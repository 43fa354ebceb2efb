// The strongest level (最強) against another Reversi program, from balanced
// openings, each opening once with either colour. Every move the other
// program plays is checked with our own rules; a move it cannot play ends
// the run. Prints each game, then for each of our colours the wins, draws
// and losses and the average disc difference (ours minus the peer's), and
// the time each side took a move.
//
//   peers_bench --peer KIND:PATH [--peer-depth D] [--budget MS] [--threads N]
//               [--openings FILE] [--count N] [--moves]
//   peers_bench --peer zebra:PATH --generate N [--peer-depth D]
//
// --generate prints N balanced openings instead of playing (the checked-in
// bench/strength/openings.txt was made so): eight random moves from the
// start, kept when both our learned evaluation searched kOurDepth moves ahead
// and Zebra searching D moves value the position within kBalancedWithin
// discs of even.
//
// KIND is how the peer is asked for a move:
//   zebra   Zebra (github lk16/zebra, built with its coefficients beside it,
//           no opening book): `zebra -evalone -seq MOVES` searching D moves
//           ahead and solving the last D empty squares. Zebra's sources
//           need `make zebra OPTS="-O2 -fno-strict-aliasing -fwrapv"`: with
//           -O2 alone the build crashes in its endgame search.
//   think   a program that reads "POSITION SIDE" on standard input and prints
//           its move first on the line, as `larkstonefold-cli think` does
//           (at --peer-level, 1 to 6): another build of this program.
// Our side thinks --budget milliseconds a move (default 1000, as the game's
// 最強) on --threads threads (default 1, as the peers search on one).
// Without --peer it says so and plays nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "engine/computer_player.h"
#include "engine/fast/engine.h"
#include "engine/strength.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string kind;
    std::string path;
    int peerDepth = 16;
    int peerLevel = 5;
    long budget = 1000;
    int threads = 1;
    std::string openings = LARKSTONEFOLD_PEER_OPENINGS;
    std::size_t count = 0;
    bool moves = false;
};

// A word for the shell, whatever it holds.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Openings: kOpeningMoves random moves, kept when both searches value the
// position within kBalancedWithin discs of even. std::mt19937 is fixed by
// the standard: the same candidates everywhere.
constexpr int kOpeningMoves = 8;
constexpr int kOurDepth = 12;
constexpr double kBalancedWithin = 2.0;

// Runs command, giving it input on standard input; its standard output.
bool Run(const std::string& command, const std::string& input, std::string& output) {
    const std::string withInput =
        input.empty() ? command : "printf '%s\\n' " + Quoted(input) + " | " + command;
    FILE* pipe = popen(withInput.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char buffer[4096];
    output.clear();
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    return pclose(pipe) == 0;
}

std::string ZebraCommand(const Options& options, const std::string& transcript) {
    const std::string depth = std::to_string(options.peerDepth);
    const std::string side = depth + " " + depth + " " + depth;
    // Zebra reads its coefficients from the folder it is started in.
    return "cd " + Quoted(Folder(options.path)) + " && " + Quoted(options.path) +
           " -quiet -b 0 -slack 0 -l " + side + " " + side + " -evalone -seq " +
           Quoted(transcript) + " 2>&1";
}

// Zebra's answer: its last line "-->  16  +1.05   460130  f4 f6 ...", the
// depth, the value for the side to move in discs, the nodes and the
// principal line (earlier such lines are shallower searches on the way).
bool ZebraLine(const std::string& output, double& value, std::string& move) {
    std::istringstream lines(output);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string arrow, depth, number;
        fields >> arrow >> depth >> number;
        if (arrow != "-->") {
            continue;
        }
        for (std::string field; fields >> field;) {
            Move m;
            if (field.size() == 2 && ParseMove(field, m)) {
                value = std::atof(number.c_str());
                move = field;
                found = true;
                break;
            }
        }
    }
    return found;
}

// The peer's move for the position reached by transcript (moves from the
// start, passes left out); false with why when it gave none.
bool PeerMove(const Options& options, const Board& board, const std::string& transcript, Move& move,
              std::string& why) {
    std::string output;
    std::string word;
    if (options.kind == "zebra") {
        double value = 0;
        if (!Run(ZebraCommand(options, transcript), "", output) ||
            !ZebraLine(output, value, word)) {
            why = "zebra gave no move: " + output;
            return false;
        }
    } else {
        const std::string command = Quoted(options.path) + " think --level " +
                                    std::to_string(options.peerLevel) + " --threads 1";
        if (!Run(command, board.ToText(), output)) {
            why = "the peer failed: " + output;
            return false;
        }
        std::istringstream(output) >> word;
    }
    if (!ParseMove(word, move)) {
        why = "no move in the peer's answer: " + output;
        return false;
    }
    return true;
}

struct Opening {
    std::string transcript;
    Board board;
};

bool ReadOpenings(const std::string& path, std::vector<Opening>& openings) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << "peers_bench: cannot open " << path << "\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Opening opening{line.substr(0, line.find_first_of(" \t")), Board()};
        for (std::size_t i = 0; i + 1 < opening.transcript.size(); i += 2) {
            Move m;
            if (!ParseMove(opening.transcript.substr(i, 2), m) || !opening.board.PlayMove(m)) {
                std::cerr << "peers_bench: " << path << " line " << number
                          << ": not a game from the start: " << line << "\n";
                return false;
            }
        }
        openings.push_back(opening);
    }
    return true;
}

struct Times {
    double ours = 0;
    int oursMoves = 0;
    double peer = 0;
    int peerMoves = 0;
};

// Plays one game from the opening; ours minus the peer's discs at the end.
// False when the peer failed or played a move our rules refuse.
bool PlayGame(const Options& options, const Opening& opening, int ourColour, fast::Engine& engine,
              Times& times, int& difference, std::string& moves) {
    Board board = opening.board;
    std::string transcript = opening.transcript;
    ComputerPlayer computer;
    computer.m_engine = &engine;
    std::mt19937 random(1);
    while (!board.IsGameOver()) {
        const std::vector<Move>& legal = board.m_legalMoves[board.m_moveNumber];
        if (legal.empty()) {
            board.Pass();
            continue;
        }
        const bool ours = board.m_sideToMove == ourColour;
        Move move = legal.front();
        const auto start = Clock::now();
        if (ours) {
            board.m_computerColor = ourColour;
            const Decision decision = DecideAtLevel(computer, board, kStrongestLevel, random, {},
                                                    std::chrono::milliseconds(options.budget));
            move = decision.move;
        } else if (legal.size() > 1) {
            std::string why;
            if (!PeerMove(options, board, transcript, move, why)) {
                std::cerr << "peers_bench: after " << transcript << ": " << why << "\n";
                return false;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (legal.size() > 1) {
            (ours ? times.ours : times.peer) += seconds;
            ++(ours ? times.oursMoves : times.peerMoves);
        }
        if (!board.PlayMove(move)) {
            std::cerr << "peers_bench: after " << transcript << ": " << MoveToText(move)
                      << " is not a legal move\n";
            return false;
        }
        transcript += MoveToText(move);
        moves += MoveToText(move);
    }
    const int blackMinusWhite = board.m_discCounts[2] - board.m_discCounts[0];
    difference = ourColour == Black ? blackMinusWhite : -blackMinusWhite;
    return true;
}

// Prints count balanced openings, one transcript a line with both values.
int Generate(const Options& options, int count) {
    std::mt19937 random(20260611);
    fast::Engine engine;
    std::printf(
        "# Balanced openings, made by peers_bench --generate %d --peer-depth %d: %d random moves "
        "from\n# the start, kept when our learned evaluation searched %d moves ahead and Zebra "
        "searching\n# %d moves both value the position within %.0f discs of even. A "
        "transcript a line,\n# then the two values for the side to move, ours and Zebra's.\n",
        count, options.peerDepth, kOpeningMoves, kOurDepth, options.peerDepth, kBalancedWithin);
    std::vector<std::string> seen;
    int tried = 0;
    while (static_cast<int>(seen.size()) < count) {
        Board board;
        std::string transcript;
        while (board.m_moveNumber < kOpeningMoves) {
            const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
            if (moves.empty()) {
                break;
            }
            const Move m = moves[random() % moves.size()];
            transcript += MoveToText(m);
            board.PlayMove(m);
        }
        if (board.m_moveNumber < kOpeningMoves || board.m_legalMoves[board.m_moveNumber].empty() ||
            std::find(seen.begin(), seen.end(), board.ToText()) != seen.end()) {
            continue;
        }
        ++tried;
        const int ours = engine.Estimate(fast::PositionOf(board), kOurDepth, -65, 65);
        if (std::abs(ours) > kBalancedWithin) {
            continue;
        }
        std::string output;
        std::string move;
        double zebra = 0;
        if (!Run(ZebraCommand(options, transcript), "", output) ||
            !ZebraLine(output, zebra, move)) {
            std::cerr << "peers_bench: zebra gave no value for " << transcript << ": " << output
                      << "\n";
            return 1;
        }
        if (std::abs(zebra) <= kBalancedWithin) {
            seen.push_back(board.ToText());
            std::printf("%s\t%+d\t%+.2f\n", transcript.c_str(), ours, zebra);
            std::fflush(stdout);
        }
    }
    std::fprintf(stderr, "peers_bench: %d of %d openings kept\n", count, tried);
    return 0;
}

bool ParseOptions(int argc, char** argv, Options& options, int& generate) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--moves") {
            options.moves = true;
        } else if (!hasValue) {
            return false;
        } else if (arg == "--peer") {
            const std::string value = argv[++i];
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos) {
                return false;
            }
            options.kind = value.substr(0, colon);
            options.path = value.substr(colon + 1);
            if ((options.kind != "zebra" && options.kind != "think") || options.path.empty()) {
                return false;
            }
        } else if (arg == "--peer-depth") {
            options.peerDepth = std::atoi(argv[++i]);
        } else if (arg == "--peer-level") {
            options.peerLevel = std::atoi(argv[++i]);
        } else if (arg == "--budget") {
            options.budget = std::atol(argv[++i]);
        } else if (arg == "--threads") {
            options.threads = std::atoi(argv[++i]);
        } else if (arg == "--openings") {
            options.openings = argv[++i];
        } else if (arg == "--generate") {
            generate = std::atoi(argv[++i]);
            if (generate <= 0) {
                return false;
            }
        } else if (arg == "--count") {
            options.count = static_cast<std::size_t>(std::atol(argv[++i]));
        } else {
            return false;
        }
    }
    return options.peerDepth > 0 && options.peerDepth <= 60 && options.peerLevel >= 1 &&
           options.peerLevel <= 6 && options.budget > 0 && options.threads >= 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int generate = 0;
    if (!ParseOptions(argc, argv, options, generate)) {
        std::cerr << "usage: peers_bench --peer zebra:PATH|think:PATH [--peer-depth D] "
                     "[--peer-level L] [--budget MS] [--threads N] [--openings FILE] "
                     "[--count N] [--moves]\n"
                     "       peers_bench --peer zebra:PATH --generate N [--peer-depth D]\n";
        return 2;
    }
    if (options.path.empty()) {
        std::cout << "peers_bench: no peer engine given (--peer zebra:PATH or think:PATH); "
                     "nothing played\n";
        return 0;
    }
    if (generate > 0) {
        if (options.kind != "zebra") {
            std::cerr << "peers_bench: --generate asks Zebra's value (--peer zebra:PATH)\n";
            return 2;
        }
        return Generate(options, generate);
    }
    std::vector<Opening> openings;
    if (!ReadOpenings(options.openings, openings)) {
        return 2;
    }
    if (options.count > 0 && options.count < openings.size()) {
        openings.resize(options.count);
    }
    std::printf("最強 (%ld ms a move, %d thread%s) against %s %s\n", options.budget,
                options.threads, options.threads == 1 ? "" : "s", options.kind.c_str(),
                options.kind == "zebra"
                    ? ("searching " + std::to_string(options.peerDepth) + " moves").c_str()
                    : ("level " + std::to_string(options.peerLevel)).c_str());
    struct Tally {
        int wins = 0, draws = 0, losses = 0, difference = 0;
    };
    Tally asColour[2];
    Times times;
    for (std::size_t o = 0; o < openings.size(); ++o) {
        for (const int colour : {Black, White}) {
            // A new engine each game, as a new game of the window would have.
            fast::Engine engine(fast::Engine::kDefaultTableBytes, options.threads);
            int difference = 0;
            std::string moves;
            if (!PlayGame(options, openings[o], colour, engine, times, difference, moves)) {
                return 1;
            }
            Tally& tally = asColour[colour == Black ? 0 : 1];
            tally.difference += difference;
            (difference > 0 ? tally.wins : difference < 0 ? tally.losses : tally.draws) += 1;
            std::printf("opening %2zu %s  ours as %s: %+3d%s%s\n", o + 1,
                        openings[o].transcript.c_str(), colour == Black ? "black" : "white",
                        difference, options.moves ? "  " : "", options.moves ? moves.c_str() : "");
            std::fflush(stdout);
        }
    }
    const int games = static_cast<int>(openings.size());
    Tally all;
    for (int c = 0; c < 2; ++c) {
        const Tally& t = asColour[c];
        std::printf("ours as %s: %d won, %d drawn, %d lost, %+.1f discs a game\n",
                    c == 0 ? "black" : "white", t.wins, t.draws, t.losses,
                    games > 0 ? static_cast<double>(t.difference) / games : 0.0);
        all.wins += t.wins;
        all.draws += t.draws;
        all.losses += t.losses;
        all.difference += t.difference;
    }
    std::printf("all: %d won, %d drawn, %d lost, %+.1f discs a game, score %.1f %%\n", all.wins,
                all.draws, all.losses,
                games > 0 ? static_cast<double>(all.difference) / (2 * games) : 0.0,
                games > 0 ? 100.0 * (all.wins + 0.5 * all.draws) / (2 * games) : 0.0);
    std::printf("seconds a move (moves with a choice): ours %.2f, the peer's %.2f\n",
                times.oursMoves ? times.ours / times.oursMoves : 0.0,
                times.peerMoves ? times.peer / times.peerMoves : 0.0);
    return 0;
}
