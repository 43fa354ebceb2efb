# Writes the learned weights file into a C++ source as an array of bytes:
#   cmake -DINPUT=learned_weights.bin -DOUTPUT=learned_weights_data.cpp -P embed_weights.cmake
# A missing file gives an empty array; the program then orders its moves as
# it did before it had learned weights.
if(EXISTS "${INPUT}")
  file(READ "${INPUT}" hex HEX)
else()
  set(hex "")
endif()
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes to a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
if(size EQUAL 0)
  set(bytes "0")
endif()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <cstddef>

namespace fast {
extern const unsigned char kEmbeddedWeights[];
extern const std::size_t kEmbeddedWeightsSize;
const unsigned char kEmbeddedWeights[] = {
${bytes}};
const std::size_t kEmbeddedWeightsSize = ${size};
}  // namespace fast
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
