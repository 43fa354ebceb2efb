#include <iostream>

#include "cli/commands.h"

// Not built yet.
int RunThink(const Arguments&, std::istream&, std::ostream&, std::ostream& err) {
    err << "larkstonefold-cli think: not available in this build\n";
    return kUsageError;
}
