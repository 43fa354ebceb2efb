# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread and std::mutex need) and runs what it builds, test
# discovery and ctest included, under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LARKSTONEFOLD_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LARKSTONEFOLD_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LARKSTONEFOLD_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LARKSTONEFOLD_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LARKSTONEFOLD_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is one .exe that needs none of the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian's wine64 package alone puts its loader here; the wine package adds
# /usr/bin/wine in front of it.
find_program(LARKSTONEFOLD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
# Programs run through scripts/wine-run.sh, which starts again one that Wine
# ended before it printed anything.
if(LARKSTONEFOLD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ${LARKSTONEFOLD_WINE})
endif()
