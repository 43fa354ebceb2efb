// The input of the commands that read positions (think, solve, ...): one
// "POSITION SIDE" per line, perhaps with more fields after it. Blank lines and
// lines starting with '#' are passed over; a line ending in "\r\n" is read as
// one ending in "\n".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "board/board.h"

struct PositionLine {
    // From 1, counting every line of the input.
    int number = 0;
    Board board;
    // The fields after POSITION SIDE.
    std::vector<std::string> extra;
};

class PositionLineReader {
  public:
    // Lines may carry up to maxExtra fields after POSITION SIDE; extraUsage
    // names them in a refusal (e.g. "[COMPUTER]").
    PositionLineReader(std::istream& in, std::size_t maxExtra = 0, std::string extraUsage = "");

    enum class Status { Read, End, Malformed };
    // The next position; Malformed with m_error (and line.number) set when a
    // line is not one.
    Status Next(PositionLine& line);
    const std::string& Error() const { return m_error; }

    // The next position, or false at the end of the input and at a line that
    // is not one; such a line is named on err as "larkstonefold-cli COMMAND:
    // line N: ...", followed by usage, and Failed() then holds.
    bool Next(PositionLine& line, std::ostream& err, const char* command, const char* usage);
    bool Failed() const { return m_failed; }

  private:
    std::istream& m_in;
    std::size_t m_maxExtra;
    std::string m_extraUsage;
    int m_number = 0;
    std::string m_error;
    bool m_failed = false;
};
