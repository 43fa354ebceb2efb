#include <iostream>

#include "cli/commands.h"

// Not built yet.
int RunRecord(const Arguments&, std::istream&, std::ostream&, std::ostream& err) {
    err << "larkstonefold-cli record: not available in this build\n";
    return kUsageError;
}
