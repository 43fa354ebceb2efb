#include <charconv>
#include <iostream>

#include "board/board.h"
#include "board/perft.h"
#include "cli/commands.h"

namespace {

int UsageError(std::ostream& err, const std::string& why) {
    err << "larkstonefold-cli perft: " << why << "\n"
        << "usage: larkstonefold-cli perft DEPTH [POSITION SIDE]\n";
    return kUsageError;
}

}  // namespace

int RunPerft(const Arguments& args, std::istream&, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 && args.size() != 3) {
        return UsageError(err, "expected a depth, optionally followed by a position and a side");
    }
    int depth = 0;
    const std::string& text = args[0];
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), depth);
    if (ec != std::errc{} || end != text.data() + text.size() || depth < 0 || depth > 60) {
        return UsageError(err, "DEPTH must be a whole number from 0 to 60, not '" + text + "'");
    }
    Board board;
    if (args.size() == 3) {
        std::string error;
        if (!board.SetUpFromText(args[1] + " " + args[2], error)) {
            return UsageError(err, "bad position: " + error);
        }
    }
    out << Perft(board, depth) << "\n";
    return 0;
}
