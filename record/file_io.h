// Opening a file for reading and replacing a file's contents safely, with the
// cause of a failure kept as an errno value so that the message box and the
// command line can each describe it in their own words.
//
// Paths are UTF-8 everywhere in the program. Only this layer turns them into
// what the system takes (on Windows, UTF-16), so that the rest never meets a
// code page. Its POSIX half is file_io_posix.cpp, its Windows half
// file_io_windows.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#if defined(_WIN32)
#include <string_view>
#endif

// Stands in for an errno value when the path names something that is neither
// a regular file nor a directory (a device, a pipe, a socket).
inline constexpr int kNotRegularFile = -1;
// Stands in for an errno value when a name cannot be handed to the system: it
// is not UTF-8, or holds characters the system does not allow in a name.
inline constexpr int kBadFileName = -2;

// The system's path for a UTF-8 path. False with kBadFileName in error when it
// has none. On POSIX systems every byte string is a path and this never fails.
bool PathFromUtf8(const std::string& text, std::filesystem::path& path, int& error);
// A path of the system's as UTF-8, for messages and for keeping.
std::string Utf8FromPath(const std::filesystem::path& path);

#if defined(_WIN32)
// UTF-16 text as UTF-8; false when it holds an unpaired surrogate, which has
// no UTF-8 form.
bool Utf8FromUtf16(std::wstring_view text, std::string& utf8);
#endif

// Opens a regular file for binary reading and tells its size. False with an
// errno value in error (ENOENT, EACCES, EISDIR, kNotRegularFile, ...) when it
// cannot.
bool OpenForReading(const std::string& path, std::ifstream& stream, std::uint64_t& size,
                    int& error);

// Replaces the contents of path with bytes so that the old file survives any
// failure: the bytes go to a new file beside the target, which is flushed to
// disk and only then renamed over it. An existing target that we may not write
// is refused, as is a directory. On failure nothing at path has changed, no
// temporary file is left, and error holds the errno value.
bool ReplaceFileContents(const std::string& path, std::span<const unsigned char> bytes, int& error);

// True when path names an existing file that we may write to; false when it
// is gone, read-only, or cannot be named to the system. (Save asks for a new
// name then.)
bool IsWritableFile(const std::string& path);

// Makes a write beyond the user's file size limit (ulimit -f) fail with
// EFBIG, as a full disk does, instead of ending the program with SIGXFSZ
// before the save can clean up or say why. ReplaceFileContents does it
// itself; the programs also do it at start, for every other file they write.
// Nothing on systems without the signal.
void IgnoreFileSizeSignal();

// The cause in English, for the command line.
std::string DescribeFileError(int error);
// The cause in Japanese, for message boxes; ends with "。".
std::string DescribeFileErrorJapanese(int error);
