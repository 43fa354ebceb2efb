#include "tools/train/data_files.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/fast/whole_file.h"

namespace train {
namespace {

constexpr char kGamesMagic[8] = {'L', 'K', 'S', 'F', 'G', 'A', 'M', 'E'};
constexpr char kLabelsMagic[8] = {'L', 'K', 'S', 'F', 'L', 'A', 'B', 'L'};
constexpr std::uint32_t kVersion = 1;

std::uint32_t Checksum(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    // FNV-1a, folded to 32 bits: enough to notice a damaged file.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ bytes[i]) * 0x100000001B3ULL;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return value;
}

bool WriteFile(const std::string& path, std::vector<std::uint8_t> bytes, std::string& error) {
    PutU32(bytes, Checksum(bytes, bytes.size()));
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    // Renamed into place whole, so a stopped run never leaves half a file.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path;
        return false;
    }
    return true;
}

// Reads the file, checks magic, version and checksum; the body starts at 12.
bool ReadFile(const std::string& path, const char (&magic)[8], std::vector<std::uint8_t>& bytes,
              std::string& error) {
    // Far more than a chunk of games or labels holds.
    constexpr std::uintmax_t kMostBytes = std::uintmax_t{1} << 30;
    if (!fast::ReadWholeFile(path, kMostBytes, bytes, error)) {
        return false;
    }
    if (bytes.size() < 16 || std::memcmp(bytes.data(), magic, 8) != 0) {
        error = path + ": not a file of this kind";
        return false;
    }
    if (GetU32(bytes, bytes.size() - 4) != Checksum(bytes, bytes.size() - 4)) {
        error = path + ": checksum mismatch, the file is damaged";
        return false;
    }
    if (GetU32(bytes, 8) != kVersion) {
        error = path + ": unknown version";
        return false;
    }
    bytes.resize(bytes.size() - 4);
    return true;
}

}  // namespace

bool WriteGames(const std::string& path, const std::vector<Game>& games, std::string& error) {
    std::vector<std::uint8_t> out(kGamesMagic, kGamesMagic + 8);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(games.size()));
    for (const Game& game : games) {
        out.push_back(static_cast<std::uint8_t>(game.moves.size()));
        out.insert(out.end(), game.moves.begin(), game.moves.end());
    }
    return WriteFile(path, std::move(out), error);
}

bool ReadGames(const std::string& path, std::vector<Game>& games, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, kGamesMagic, bytes, error)) {
        return false;
    }
    const std::uint32_t count = GetU32(bytes, 12);
    std::size_t at = 16;
    games.clear();
    for (std::uint32_t g = 0; g < count; ++g) {
        if (at >= bytes.size() || at + 1 + bytes[at] > bytes.size() || bytes[at] > 60) {
            error = path + ": truncated game list";
            return false;
        }
        Game game;
        game.moves.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + bytes[at]));
        at += 1 + bytes[at];
        games.push_back(std::move(game));
    }
    if (at != bytes.size()) {
        error = path + ": data after the last game";
        return false;
    }
    return true;
}

bool WriteLabels(const std::string& path, const Labels& labels, std::string& error) {
    std::vector<std::uint8_t> out(kLabelsMagic, kLabelsMagic + 8);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(labels.values.size() / labels.Width()));
    out.push_back(static_cast<std::uint8_t>(labels.firstEmpties));
    out.push_back(static_cast<std::uint8_t>(labels.lastEmpties));
    for (std::int8_t value : labels.values) {
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return WriteFile(path, std::move(out), error);
}

bool ReadLabels(const std::string& path, Labels& labels, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, kLabelsMagic, bytes, error)) {
        return false;
    }
    const std::uint32_t games = GetU32(bytes, 12);
    labels.firstEmpties = bytes[16];
    labels.lastEmpties = bytes[17];
    if (labels.lastEmpties < labels.firstEmpties || labels.lastEmpties > 60 ||
        bytes.size() != 18 + static_cast<std::size_t>(games) * labels.Width()) {
        error = path + ": inconsistent sizes";
        return false;
    }
    labels.values.resize(bytes.size() - 18);
    std::memcpy(labels.values.data(), bytes.data() + 18, labels.values.size());
    return true;
}

bool Replay(const Game& game, const std::function<void(const fast::Position&, int)>& visit) {
    using namespace fast;
    // Black to move at the start: D5 and E4 black, D4 and E5 white.
    Position p{BitMask(BitOf(4, 5)) | BitMask(BitOf(5, 4)),
               BitMask(BitOf(4, 4)) | BitMask(BitOf(5, 5))};
    for (std::uint8_t bit : game.moves) {
        if (Moves(p.own, p.opponent) == 0) {
            p = Passed(p);
        }
        if (bit >= 64 || (Moves(p.own, p.opponent) & BitMask(bit)) == 0) {
            return false;
        }
        visit(p, p.Empties());
        p = Play(p, bit, Flips(p.own, p.opponent, bit));
    }
    return true;
}

}  // namespace train
