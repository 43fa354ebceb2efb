#include "record/archive.h"

#include <algorithm>
#include <cstring>
#include <istream>

namespace {

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Little-endian UTF-16 code units to UTF-8.
std::string Utf16ToUtf8(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return static_cast<std::uint32_t>(bytes[2 * i]) |
               static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            out += '?';
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

Archive::Archive() : m_storing(true) {}

Archive::Archive(std::span<const unsigned char> bytes)
    : m_storing(false), m_bytes(bytes), m_left(bytes.size()) {}

Archive::Archive(std::istream& stream, std::uint64_t size)
    : m_storing(false), m_stream(&stream), m_left(size) {}

bool Archive::WriteInt32(std::int32_t value) {
    if (!m_storing) {
        return false;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        m_stored.push_back(static_cast<unsigned char>(bits >> shift));
    }
    return true;
}

bool Archive::WriteString(std::string_view text) {
    if (!m_storing) {
        return false;
    }
    if (text.size() >= 0xFF) {
        SetError(ArchiveError::BadFormat);
        return false;
    }
    m_stored.push_back(static_cast<unsigned char>(text.size()));
    m_stored.insert(m_stored.end(), text.begin(), text.end());
    return true;
}

void Archive::SetError(ArchiveError error) {
    if (m_error == ArchiveError::None) {
        m_error = error;
    }
}

bool Archive::CanTake(std::uint64_t count) {
    if (m_storing || Failed()) {
        return false;
    }
    if (count > m_left) {
        SetError(ArchiveError::EndOfFile);
        return false;
    }
    return true;
}

bool Archive::Take(void* out, std::uint64_t count) {
    if (!CanTake(count)) {
        return false;
    }
    if (m_stream != nullptr) {
        m_stream->read(static_cast<char*>(out), static_cast<std::streamsize>(count));
        if (static_cast<std::uint64_t>(m_stream->gcount()) != count) {
            // The file shrank under us or could not be read: to the reader that
            // is a file that ends early.
            m_left = 0;
            SetError(ArchiveError::EndOfFile);
            return false;
        }
    } else {
        if (count > 0) {
            std::memcpy(out, m_bytes.data(), count);
        }
        m_bytes = m_bytes.subspan(count);
    }
    m_left -= count;
    return true;
}

bool Archive::ReadUnsigned(std::uint64_t& value, int bytes) {
    unsigned char raw[8];
    if (!Take(raw, static_cast<std::uint64_t>(bytes))) {
        return false;
    }
    std::uint64_t result = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        result = result << 8 | raw[i];
    }
    value = result;
    return true;
}

bool Archive::ReadInt32(std::int32_t& value) {
    std::uint64_t raw = 0;
    if (!ReadUnsigned(raw, 4)) {
        return false;
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    return true;
}

bool Archive::ReadLength(std::uint64_t& length, bool& wide) {
    wide = false;
    std::uint64_t value = 0;
    for (;;) {
        if (!ReadUnsigned(value, 1)) {
            return false;
        }
        if (value < 0xFF) {
            length = value;
            return true;
        }
        if (!ReadUnsigned(value, 2)) {
            return false;
        }
        // The wide marker appears once and the length follows it in the same
        // scheme; after it a 16-bit 0xFFFE is a length.
        if (value != 0xFFFE || wide) {
            break;
        }
        wide = true;
    }
    if (value < 0xFFFF) {
        length = value;
        return true;
    }
    if (!ReadUnsigned(value, 4)) {
        return false;
    }
    if (value < 0xFFFFFFFF) {
        length = value;
        return true;
    }
    return ReadUnsigned(length, 8);
}

bool Archive::Skip(std::uint64_t count) {
    if (!CanTake(count)) {
        return false;
    }
    if (m_stream != nullptr) {
        // A stream that cannot seek is read through instead.
        const std::istream::pos_type before = m_stream->tellg();
        if (before != std::istream::pos_type(-1) &&
            m_stream->seekg(static_cast<std::streamoff>(count), std::ios::cur)) {
            m_left -= count;
            return true;
        }
        m_stream->clear();
        char piece[4096];
        while (count > 0) {
            const std::uint64_t size = std::min<std::uint64_t>(count, sizeof piece);
            if (!Take(piece, size)) {
                return false;
            }
            count -= size;
        }
        return true;
    }
    m_bytes = m_bytes.subspan(count);
    m_left -= count;
    return true;
}

bool Archive::ReadString(std::string& text, std::uint64_t keep) {
    std::uint64_t length = 0;
    bool wide = false;
    if (!ReadLength(length, wide)) {
        return false;
    }
    // Checked before anything is read: the claim is bounded by what is really
    // there.
    const std::uint64_t unitSize = wide ? 2 : 1;
    if (length > m_left / unitSize) {
        SetError(ArchiveError::EndOfFile);
        return false;
    }
    const std::uint64_t kept = std::min(length, keep);
    std::vector<unsigned char> raw(static_cast<std::size_t>(kept * unitSize));
    if (!Take(raw.data(), raw.size()) || !Skip((length - kept) * unitSize)) {
        return false;
    }
    if (wide) {
        text = Utf16ToUtf8(raw);
    } else {
        text.assign(raw.begin(), raw.end());
    }
    return true;
}
