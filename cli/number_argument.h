// Numbers given on the command line.
#pragma once

#include <string>

// A whole number written in decimal digits only, within [low, high]; false
// for anything else, value unchanged.
bool ParseNumberArgument(const std::string& text, long long low, long long high, long long& value);

// The most threads a command may search with; more would only wait for each
// other.
inline constexpr long long kMostThreads = 64;
