#include "cli/learned_weights_notice.h"

#include <ostream>

#include "engine/fast/learned_value.h"

bool NoteMissingLearnedWeights(std::ostream& err, std::string_view command,
                               std::string_view consequence) {
    if (fast::TheLearnedValue() != nullptr) {
        return false;
    }
    err << "larkstonefold-cli " << command << ": " << fast::LearnedValueStatus() << "; "
        << consequence << "\n";
    return true;
}
