#include "cli/commands.h"

std::string UsageText() {
    return "usage: larkstonefold-cli COMMAND [ARGUMENTS]\n"
           "\n"
           "  perft DEPTH [POSITION SIDE]\n"
           "      leaves of the game tree DEPTH half-moves deep (passes count)\n"
           "  think\n"
           "      reads 'POSITION SIDE [COMPUTER]' lines; prints the computer's move,\n"
           "      root value, searched nodes and milliseconds\n"
           "  solve [--threads N]\n"
           "      reads 'POSITION SIDE' lines; prints a best move, the exact final disc\n"
           "      difference, nodes and milliseconds; N threads (the machine's cores by\n"
           "      default) share each solve\n"
           "  record FILE\n"
           "      prints the game held in a .dat record file\n"
           "  write FILE [--computer-first] TRANSCRIPT\n"
           "      writes the game of TRANSCRIPT (f5d6c3...) as a .dat record file\n"
           "\n"
           "A position is 64 characters A1..H1, A2..H8 (X black, O white, - empty);\n"
           "SIDE is X or O.\n";
}
