// Reading a whole file that a user named (weights, training data) into
// memory, refusing what is not a regular file or is larger than such a file
// can plausibly be: a folder would otherwise throw from the stream, and a
// device such as /dev/zero would be read until memory ran out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fast {

// False, with the reason naming path in error, unless path is a regular file
// of at most mostBytes bytes that could be read whole into bytes.
bool ReadWholeFile(const std::string& path, std::uintmax_t mostBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace fast
