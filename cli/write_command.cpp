#include <iostream>

#include "cli/commands.h"

// Not built yet.
int RunWrite(const Arguments&, std::istream&, std::ostream&, std::ostream& err) {
    err << "larkstonefold-cli write: not available in this build\n";
    return kUsageError;
}
