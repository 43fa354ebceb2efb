#include <iostream>

#include "cli/commands.h"

// Not built yet.
int RunSolve(const Arguments&, std::istream&, std::ostream&, std::ostream& err) {
    err << "larkstonefold-cli solve: not available in this build\n";
    return kUsageError;
}
