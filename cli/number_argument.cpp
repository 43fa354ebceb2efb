#include "cli/number_argument.h"

bool ParseNumberArgument(const std::string& text, long long low, long long high, long long& value) {
    // Eighteen digits cannot overflow a long long.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long long parsed = std::stoll(text);
    if (parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}
