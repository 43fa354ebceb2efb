// Archive: the binary stream a document is written to and read from. One
// direction per archive: storing collects the bytes in memory (the caller puts
// them in a file); loading reads them from memory or from a stream whose length
// is known. Integers are 32-bit signed little-endian; texts are counted strings.
//
// A read that runs past the end fails: it returns false, leaves its output
// untouched, and the archive keeps the end-of-file error, so every later read
// fails too. Nothing is thrown. A length prefix larger than the bytes left is
// that failure at once, so a damaged length can never make the reader allocate
// more than the input holds.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ArchiveError {
    None,
    // A read ran past the end of the input (or the stream delivered less than
    // it promised).
    EndOfFile,
    // The bytes are complete but describe something impossible; set by the
    // reader of the data, not by the archive itself.
    BadFormat,
};

class Archive {
  public:
    // A storing archive.
    Archive();
    // A loading archive over bytes that must outlive it.
    explicit Archive(std::span<const unsigned char> bytes);
    // A loading archive over the next `size` bytes of stream.
    Archive(std::istream& stream, std::uint64_t size);

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Storing. Both refuse (false, nothing written) on a loading archive.
    bool WriteInt32(std::int32_t value);
    // Writes the one-byte counted form: a length byte, then the bytes. Texts of
    // 255 bytes or more are refused and mark the archive BadFormat, since they
    // would need a longer prefix that nothing here ever writes.
    bool WriteString(std::string_view text);
    const std::vector<unsigned char>& StoredBytes() const { return m_stored; }

    // Loading. On failure the output is untouched.
    bool ReadInt32(std::int32_t& value);
    // Reads a counted string in every form the format allows: a length byte
    // below 0xFF; else a 16-bit length below 0xFFFF; else a 32-bit length below
    // 0xFFFFFFFF; else a 64-bit length. A 16-bit 0xFFFE in place of the length
    // marks UTF-16 text, followed by its length in 2-byte units in the same
    // scheme; such text is handed back as UTF-8 (an unpaired surrogate becomes
    // '?'). Only the first `keep` bytes (or 2-byte units) are kept; the rest
    // is passed over in bounded pieces, so no length, however large, costs more
    // memory than that.
    static constexpr std::uint64_t kKeepAll = UINT64_MAX;
    bool ReadString(std::string& text, std::uint64_t keep = kKeepAll);
    std::uint64_t BytesLeft() const { return m_left; }

    ArchiveError Error() const { return m_error; }
    bool Failed() const { return m_error != ArchiveError::None; }
    // Records an error found by the reader of the data. The first error stays.
    void SetError(ArchiveError error);

  private:
    // False, and the end-of-file error when the input is too short, unless
    // count bytes can be read.
    bool CanTake(std::uint64_t count);
    bool Take(void* out, std::uint64_t count);
    // Passes over count bytes, as Take would read them.
    bool Skip(std::uint64_t count);
    bool ReadUnsigned(std::uint64_t& value, int bytes);
    bool ReadLength(std::uint64_t& length, bool& wide);

    bool m_storing;
    std::vector<unsigned char> m_stored;
    std::span<const unsigned char> m_bytes;
    std::istream* m_stream = nullptr;
    std::uint64_t m_left = 0;
    ArchiveError m_error = ArchiveError::None;
};
