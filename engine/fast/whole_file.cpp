#include "engine/fast/whole_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fast {

bool ReadWholeFile(const std::string& path, std::uintmax_t mostBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot open " + path + (ec ? ": " + ec.message() : "");
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = path + ": not a regular file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot open " + path + ": " + ec.message();
        return false;
    }
    if (size > mostBytes) {
        error = path + ": " + std::to_string(size) + " bytes, more than such a file holds (" +
                std::to_string(mostBytes) + " at most)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that changed size meanwhile is read as far as it goes; what is
    // read is checked by its reader.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace fast
