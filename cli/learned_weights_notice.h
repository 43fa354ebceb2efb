// Damaged or missing built-in learned weights change the values and moves of
// the commands that lean on them; each such command says so once, on its
// error stream, and goes on with what the engine falls back to.
#pragma once

#include <iosfwd>
#include <string_view>

// Writes "larkstonefold-cli COMMAND: WHY; CONSEQUENCE" when the built-in
// weights could not be loaded. True when it wrote it.
bool NoteMissingLearnedWeights(std::ostream& err, std::string_view command,
                               std::string_view consequence);

// The consequence for the commands whose values are estimates.
inline constexpr std::string_view kEstimatesFromMidgameFeatures =
    "estimates come from the midgame features instead (less accurate)";
