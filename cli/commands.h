// The commands of larkstonefold-cli. Each takes the arguments after its name
// and the three standard streams, and returns the exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int RunPerft(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunThink(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunSolve(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunRecord(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunWrite(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunHint(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunBench(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunAnalyze(const Arguments& args, std::istream& in, std::ostream& out, std::ostream& err);

// The usage text of every command, as --help prints it.
std::string UsageText();

// Exit status for a wrong argument.
inline constexpr int kUsageError = 2;
