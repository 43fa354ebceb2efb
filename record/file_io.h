// Opening a file for reading and replacing a file's contents safely, with the
// cause of a failure kept as an errno value so that the message box and the
// command line can each describe it in their own words.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

// Stands in for an errno value when the path names something that is neither
// a regular file nor a directory (a device, a pipe, a socket).
inline constexpr int kNotRegularFile = -1;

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

// The cause in English, for the command line.
std::string DescribeFileError(int error);
// The cause in Japanese, for message boxes; ends with "。".
std::string DescribeFileErrorJapanese(int error);
