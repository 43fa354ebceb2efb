#include "cli/position_lines.h"

#include <istream>
#include <ostream>
#include <sstream>

PositionLineReader::PositionLineReader(std::istream& in, std::size_t maxExtra,
                                       std::string extraUsage)
    : m_in(in), m_maxExtra(maxExtra), m_extraUsage(std::move(extraUsage)) {}

PositionLineReader::Status PositionLineReader::Next(PositionLine& line) {
    std::string text;
    while (std::getline(m_in, text)) {
        ++m_number;
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (text.find_first_not_of(" \t") == std::string::npos || text.front() == '#') {
            continue;
        }
        std::istringstream fields(text);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        line = PositionLine{};
        line.number = m_number;
        if (words.size() < 2 || words.size() > 2 + m_maxExtra) {
            m_error = "expected POSITION SIDE" + (m_extraUsage.empty() ? "" : " " + m_extraUsage) +
                      ", found " + std::to_string(words.size()) + " fields";
            return Status::Malformed;
        }
        if (!line.board.SetUpFromText(words[0] + " " + words[1], m_error)) {
            return Status::Malformed;
        }
        line.extra.assign(words.begin() + 2, words.end());
        return Status::Read;
    }
    return Status::End;
}

bool PositionLineReader::Next(PositionLine& line, std::ostream& err, const char* command,
                              const char* usage) {
    switch (Next(line)) {
        case Status::Read:
            return true;
        case Status::End:
            return false;
        case Status::Malformed:
            break;
    }
    m_failed = true;
    err << "larkstonefold-cli " << command << ": line " << line.number << ": " << m_error << "\n"
        << usage;
    return false;
}
