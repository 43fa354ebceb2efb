# Runs `larkstonefold-cli bench` and compares the total it prints last with
# the expected one: cmake -DCLI=... [-DEMULATOR=...] -DEXPECTED=FILE -P this.
execute_process(COMMAND ${EMULATOR} ${CLI} bench
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "larkstonefold-cli bench failed (${status}):\n${output}${errors}")
endif()
string(REPLACE "\r" "" output "${output}")
if(NOT output MATCHES "nodes\t([0-9]+)\n*$")
  message(FATAL_ERROR "no total on the last line of larkstonefold-cli bench:\n${output}")
endif()
set(found ${CMAKE_MATCH_1})
file(STRINGS ${EXPECTED} lines REGEX "^[0-9]+$")
list(GET lines 0 expected)
message("${output}")
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "the bench visited ${found} nodes, ${EXPECTED} expects ${expected}: "
                      "the search changed")
endif()
