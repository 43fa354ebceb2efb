/*
 * Pins down the archive's byte format from both directions: integers and counted strings are
 * written and compared byte for byte, and hand-built byte sequences are read back from memory or
 * from a stream with a promised size. The small helpers produce raw text bytes, so each string
 * form is spelled out as marker, length and text. Two rules run through the failure tests: a
 * refused read leaves the caller's variable alone, and the first error stays, so later reads on
 * that archive fail too.
 */
#include "record/archive.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "record_test_support.h"

namespace {

using record_test::AppendText;
using record_test::Bytes;

TEST(ArchiveTest, WritesLittleEndianInt32AndOneByteCountedStrings) {
    Archive archive;
    ASSERT_TRUE(archive.IsStoring());
    EXPECT_TRUE(archive.WriteInt32(0x12345678));
    EXPECT_TRUE(archive.WriteInt32(-1));
    EXPECT_TRUE(archive.WriteInt32(std::numeric_limits<std::int32_t>::min()));
    EXPECT_TRUE(archive.WriteString("ab"));
    EXPECT_TRUE(archive.WriteString(""));
    EXPECT_TRUE(archive.WriteString(std::string(254, 'x')));
    // Integers go lowest byte first, so the minimum value ends in 0x80. A string is its length and
    // then its bytes: "ab" gives 2, a, b and the empty string gives a single 0. 254 is the longest
    // length that one byte holds.
    Bytes expected{0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
                   0x00, 0x00, 0x80, 2,    'a',  'b',  0,    254};
    expected.insert(expected.end(), 254, 'x');
    EXPECT_EQ(archive.StoredBytes(), expected);
    EXPECT_FALSE(archive.Failed());

    // 255 bytes would need a longer prefix; refused, nothing written.
    EXPECT_FALSE(archive.WriteString(std::string(255, 'x')));
    EXPECT_EQ(archive.StoredBytes(), expected);
    EXPECT_EQ(archive.Error(), ArchiveError::BadFormat);
}

TEST(ArchiveTest, EachDirectionRefusesTheOther) {
    Archive storing;
    std::int32_t value = 7;
    std::string text = "kept";
    EXPECT_FALSE(storing.ReadInt32(value));
    EXPECT_FALSE(storing.ReadString(text));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(text, "kept");

    const Bytes bytes{1, 0, 0, 0};
    Archive loading(bytes);
    EXPECT_TRUE(loading.IsLoading());
    EXPECT_FALSE(loading.WriteInt32(1));
    EXPECT_FALSE(loading.WriteString("x"));
    EXPECT_TRUE(loading.StoredBytes().empty());
    // The refused writes must not put the archive into its failed state, or this read would be
    // refused as well.
    EXPECT_TRUE(loading.ReadInt32(value));
    EXPECT_EQ(value, 1);
}

TEST(ArchiveTest, ReadsInt32AndFailsAtTheEndForGood) {
    // FE FF FF FF is -2 in two's complement. The two bytes after it are only half an integer, so
    // the second read runs out of input.
    const Bytes bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x02};
    Archive archive(bytes);
    std::int32_t value = 0;
    ASSERT_TRUE(archive.ReadInt32(value));
    EXPECT_EQ(value, -2);
    EXPECT_EQ(archive.BytesLeft(), 2u);
    value = 99;
    EXPECT_FALSE(archive.ReadInt32(value));
    EXPECT_EQ(value, 99);
    EXPECT_EQ(archive.Error(), ArchiveError::EndOfFile);
    // By themselves the leftover bytes 01 02 would be a valid string, length 1 and one byte of
    // text, so it is the earlier failure that has to refuse this read.
    std::string text;
    EXPECT_FALSE(archive.ReadString(text)) << "a failed archive stays failed";
}

// Low byte first for each code unit, with neither marker nor length. A character beyond 16 bits
// arrives as two units and gives four bytes.
Bytes Utf16(const std::u16string& text) {
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// A part in braces such as {24} is one byte of value 24, while Bytes(254, 'z') is 254 copies of
// one byte.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes Narrow(const std::string& text) {
    Bytes bytes;
    AppendText(bytes, text);
    return bytes;
}

// Exactly 24 characters; the tables below write that length by hand, so a change of the text means
// changing each 24 as well.
const std::string kHeader = "## Larkstonefold data ##";
const std::u16string kWideHeader = u"## Larkstonefold data ##";

struct StringForm {
    const char* name;
    Bytes bytes;
    std::string text;
};

TEST(ArchiveTest, ReadsEveryCountedStringForm) {
    // 0xFFFE stored as 16 bits looks just like the marker for wide text. Where a length is
    // expected it has to count as 65534 characters instead, which takes a text of that size to
    // show.
    const Bytes wideLong(2 * 0xFFFE, 'a');  // 0xFFFE 'a' units as 0x6161
    std::string wideLongText;
    for (int i = 0; i < 0xFFFE; ++i) {
        wideLongText += "\xE6\x85\xA1";  // U+6161
    }
    // Lengths grow in steps: one byte, then FF and 16 bits, then FF FF FF and 32 bits, then seven
    // FF bytes and 64 bits. FF FE FF announces UTF-16, after which the same steps start again. A
    // wide length counts code units, not characters: the four characters of the text beyond ASCII
    // need 5, because the last one is a surrogate pair. The result is UTF-8, with a question mark
    // for each unpaired surrogate.
    const StringForm forms[] = {
        {"one byte", Concat({{24}, Narrow(kHeader)}), kHeader},
        {"empty", {0}, ""},
        {"254 bytes", Concat({{254}, Bytes(254, 'z')}), std::string(254, 'z')},
        {"0xFF + 16-bit", Concat({{0xFF, 24, 0}, Narrow(kHeader)}), kHeader},
        {"UTF-16, one-byte length", Concat({{0xFF, 0xFE, 0xFF, 24}, Utf16(kWideHeader)}), kHeader},
        {"0xFFFF + 32-bit", Concat({{0xFF, 0xFF, 0xFF, 24, 0, 0, 0}, Narrow(kHeader)}), kHeader},
        {"0xFFFFFFFF + 64-bit",
         Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 0, 0, 0, 0, 0, 0},
                 Narrow(kHeader)}),
         kHeader},
        {"UTF-16, 16-bit length", Concat({{0xFF, 0xFE, 0xFF, 0xFF, 24, 0}, Utf16(kWideHeader)}),
         kHeader},
        {"UTF-16, 32-bit length",
         Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 0, 0}, Utf16(kWideHeader)}), kHeader},
        {"UTF-16, 64-bit length",
         Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                 {24, 0, 0, 0, 0, 0, 0, 0},
                 Utf16(kWideHeader)}),
         kHeader},
        {"UTF-16, 16-bit length 0xFFFE after the marker",
         Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}, wideLong}), wideLongText},
        {"UTF-16 beyond ASCII", Concat({{0xFF, 0xFE, 0xFF, 5}, Utf16(u"棋譜é\U0001F600")}),
         "棋譜é\xF0\x9F\x98\x80"},
        {"UTF-16 unpaired surrogates", Concat({{0xFF, 0xFE, 0xFF, 3}, Utf16(u"\xD800x\xDC00")}),
         "?x?"},
    };
    for (const StringForm& form : forms) {
        SCOPED_TRACE(form.name);
        Bytes bytes = form.bytes;
        bytes.push_back(0x5A);  // whatever follows is left for the next read
        for (bool fromStream : {false, true}) {
            std::istringstream stream(std::string(bytes.begin(), bytes.end()));
            Archive memory(bytes);
            Archive streamed(stream, bytes.size());
            Archive& archive = fromStream ? streamed : memory;
            std::string text;
            ASSERT_TRUE(archive.ReadString(text));
            EXPECT_EQ(text, form.text);
            // Only the added byte may remain, which shows that prefix and text were consumed
            // exactly.
            EXPECT_EQ(archive.BytesLeft(), 1u);
            EXPECT_FALSE(archive.Failed());
        }
    }
}

TEST(ArchiveTest, LengthsBeyondTheInputFailAtOnce) {
    // The sizes are chosen to catch careless arithmetic. Three wide characters need 6 bytes where
    // 5 are left, although 3 itself would fit. 2^63 characters, doubled to bytes, wrap to 0 in 64
    // bits and would then seem to fit.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"nothing at all", {}},
        {"one-byte length, text short", Concat({{24}, Narrow("## Larkstonefold")})},
        {"0xFF without its 16-bit length", {0xFF, 24}},
        {"16-bit length, text short", {0xFF, 3, 0, 'a', 'b'}},
        {"0xFFFF without its 32-bit length", {0xFF, 0xFF, 0xFF, 1, 0}},
        {"32-bit length of 4 GB", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a'}},
        {"64-bit length of 2^63",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x80, 'a'}},
        {"64-bit length of 2^64-1",
         Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes(8, 0xFF), Bytes(8, 'a')})},
        {"UTF-16 marker alone", {0xFF, 0xFE, 0xFF}},
        {"UTF-16 length fits bytes, not characters", {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 'c'}},
        {"UTF-16 64-bit length of 2^63 characters",
         Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                 {0, 0, 0, 0, 0, 0, 0, 0x80},
                 Bytes(8, 'a')})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Archive archive(bytes);
        std::string text = "untouched";
        EXPECT_FALSE(archive.ReadString(text));
        EXPECT_EQ(text, "untouched");
        EXPECT_EQ(archive.Error(), ArchiveError::EndOfFile);
    }
}

TEST(ArchiveTest, AStreamShorterThanPromisedEndsTheFile) {
    // The explicit size 6 keeps the zero bytes in the string. The archive is promised 8 bytes, so
    // the second integer lies within the promise but the stream ends after two of its four bytes.
    std::istringstream stream(std::string("\x01\x00\x00\x00\x02\x00", 6));
    Archive archive(stream, 8);
    std::int32_t value = 0;
    ASSERT_TRUE(archive.ReadInt32(value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(archive.ReadInt32(value));
    EXPECT_EQ(archive.Error(), ArchiveError::EndOfFile);
}

TEST(ArchiveTest, TheFirstErrorStays) {
    // These bytes form a complete integer, so only the recorded error can make the final read
    // fail.
    const Bytes bytes{1, 0, 0, 0};
    Archive archive(bytes);
    archive.SetError(ArchiveError::BadFormat);
    archive.SetError(ArchiveError::EndOfFile);
    EXPECT_EQ(archive.Error(), ArchiveError::BadFormat);
    std::int32_t value = 0;
    EXPECT_FALSE(archive.ReadInt32(value)) << "nothing is read after a failure";
}

}  // namespace
