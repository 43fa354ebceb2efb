// Before a release: plays random games (new ones on every run unless a seed
// is given) and at every position with a choice lets the computer decide with
// the plain search and with the fast one; any difference in the move, the
// root value or the progress texts is reported, and the exit status is 1.
//
//   search_verify [--games N] [--seed S] [--depth D] [--wld-from M]
//                 [--perfect-from M]
//
// The defaults are the computer's own settings (depth 8, win/loss/draw from
// move 43, exact from move 49); one game then takes a few minutes, almost all
// of it in the plain search. A smaller depth or later thresholds cover many
// more positions in the same time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/computer_player.h"
#include "engine/fast/engine.h"

namespace {

struct Settings {
    int games = 1;
    unsigned seed = 0;
    int depth = 8;
    int wldFrom = 43;
    int perfectFrom = 49;
};

struct Outcome {
    Move move;
    int rootValue;
    std::vector<std::string> shown;
    double milliseconds;
};

Outcome Decide(ComputerPlayer& player, const Board& position) {
    Board board = position;
    std::vector<std::string> shown;
    player.m_control.candidate = [&shown](const std::string& text) { shown.push_back(text); };
    player.m_control.finished = [&shown] { shown.push_back("(finished)"); };
    const auto start = std::chrono::steady_clock::now();
    const Decision decision = player.Decide(board);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    player.m_control = {};
    return {decision.move, decision.value, shown, elapsed.count()};
}

bool ParseArguments(int argc, char** argv, Settings& settings) {
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const long value = std::strtol(argv[++i], nullptr, 10);
        if (arg == "--games" && value > 0) {
            settings.games = static_cast<int>(value);
        } else if (arg == "--seed") {
            settings.seed = static_cast<unsigned>(value);
            seeded = true;
        } else if (arg == "--depth" && value >= 1 && value <= 60) {
            settings.depth = static_cast<int>(value);
        } else if (arg == "--wld-from" && value >= 0 && value <= 61) {
            settings.wldFrom = static_cast<int>(value);
        } else if (arg == "--perfect-from" && value >= 0 && value <= 61) {
            settings.perfectFrom = static_cast<int>(value);
        } else {
            return false;
        }
    }
    if (!seeded) {
        settings.seed = std::random_device{}();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArguments(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: search_verify [--games N] [--seed S] [--depth D] [--wld-from M] "
                     "[--perfect-from M]\n");
        return 2;
    }
    std::printf("seed %u, %d games, depth %d, win/loss/draw from move %d, exact from move %d\n",
                settings.seed, settings.games, settings.depth, settings.wldFrom,
                settings.perfectFrom);
    fast::Engine engine(fast::Engine::kDefaultTableBytes, fast::HardwareThreads());
    auto configure = [&](ComputerPlayer& player, bool reference) {
        player.m_engine = reference ? nullptr : &engine;
        player.m_midgameDepth = settings.depth;
        player.m_wldFromMove = settings.wldFrom;
        player.m_perfectFromMove = settings.perfectFrom;
    };
    ComputerPlayer fastPlayer;
    ComputerPlayer referencePlayer;
    configure(fastPlayer, false);
    configure(referencePlayer, true);

    std::mt19937 random(settings.seed);
    int compared = 0;
    int differences = 0;
    double referenceTotal = 0;
    double fastTotal = 0;
    for (int game = 0; game < settings.games; ++game) {
        Board board;
        while (!board.IsGameOver()) {
            const std::vector<Move> moves = board.m_legalMoves[board.m_moveNumber];
            if (moves.empty()) {
                board.Pass();
                continue;
            }
            if (moves.size() >= 2) {
                board.m_computerColor = random() % 2 ? Black : White;
                const Outcome fast = Decide(fastPlayer, board);
                const Outcome reference = Decide(referencePlayer, board);
                ++compared;
                referenceTotal += reference.milliseconds;
                fastTotal += fast.milliseconds;
                if (fast.move != reference.move || fast.rootValue != reference.rootValue ||
                    fast.shown != reference.shown) {
                    ++differences;
                    std::printf("DIFFERENT at %s (computer %s): plain %s %d, fast %s %d\n",
                                board.ToText().c_str(), board.m_computerColor == Black ? "X" : "O",
                                MoveToText(reference.move).c_str(), reference.rootValue,
                                MoveToText(fast.move).c_str(), fast.rootValue);
                }
            }
            board.PlayMove(moves[random() % moves.size()]);
        }
        std::printf(
            "game %d done: %d positions compared, %d different; plain %.1f s, fast %.1f s\n",
            game + 1, compared, differences, referenceTotal / 1000, fastTotal / 1000);
        std::fflush(stdout);
    }
    return differences == 0 ? 0 : 1;
}
