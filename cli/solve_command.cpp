// solve: each position read from standard input played out perfectly to the
// end: a best move, the final disc difference, and what it cost.
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "cli/commands.h"
#include "engine/fast/fast_search.h"

namespace {

constexpr const char* kUsage =
    "usage: larkstonefold-cli solve < LINES   (each line: POSITION SIDE)\n";

struct Line {
    int number;
    Board board;
};

// Parses "POSITION SIDE"; false with a reason on anything else.
bool SetUpFromLine(const std::string& line, Board& board, std::string& error) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) {
        words.push_back(word);
    }
    if (words.size() != 2) {
        error = "expected POSITION SIDE, found " + std::to_string(words.size()) + " fields";
        return false;
    }
    return board.SetUpFromText(words[0] + " " + words[1], error);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunSolve(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "larkstonefold-cli solve: takes no arguments, reads positions from standard "
               "input\n"
            << kUsage;
        return kUsageError;
    }
    // Every line is checked before the first (possibly long) solve starts.
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (text.find_first_not_of(" \t") == std::string::npos || text.front() == '#') {
            continue;
        }
        Line line{number, Board()};
        std::string error;
        if (!SetUpFromLine(text, line.board, error)) {
            err << "larkstonefold-cli solve: line " << number << ": " << error << "\n" << kUsage;
            return kUsageError;
        }
        lines.push_back(std::move(line));
    }

    fast::FastSearch search;
    for (const Line& line : lines) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t nodesBefore = search.Nodes();
        auto lastReport = start;
        SearchControl control;
        control.nodes = [&](std::uint64_t nodes) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastReport >= std::chrono::seconds(1)) {
                lastReport = now;
                err << "solve: line " << line.number << ": " << nodes - nodesBefore << " nodes, "
                    << static_cast<long long>(SecondsSince(start)) << " s\n"
                    << std::flush;
            }
        };
        const fast::SolveResult result = search.Solve(line.board, control);
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);

        switch (result.kind) {
            case fast::SolveResult::Kind::kMove:
                out << MoveToText(result.move);
                break;
            case fast::SolveResult::Kind::kPass:
                out << "pass";
                break;
            case fast::SolveResult::Kind::kGameOver:
                out << "none";
                break;
        }
        out << '\t' << result.score << '\t' << search.Nodes() - nodesBefore << '\t'
            << milliseconds.count() << "\n"
            << std::flush;
    }
    return 0;
}
