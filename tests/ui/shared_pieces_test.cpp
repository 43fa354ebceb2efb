// The small shared pieces: the command line, names given to Save As, the
// recent-file list and its menu texts, the form's layout in dialog units, the
// hint labels, and the stone sound's reading and mixing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/board_overlay.h"
#include "ui/command_line.h"
#include "ui/form_layout.h"
#include "ui/menus.h"
#include "ui/recent_file_list.h"
#include "ui/sound_mix.h"
#include "ui/window_controller.h"

namespace {

TEST(CommandLine, OneRecordAtMostAndNoUnknownOptions) {
    using Action = CommandLineInfo::Action;
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        const char* fileName;
    };
    const Case cases[] = {
        {{}, Action::FileNew, ""},
        {{"game.dat"}, Action::FileOpen, "game.dat"},
        {{"C:\\棋譜\\対局.dat"}, Action::FileOpen, "C:\\棋譜\\対局.dat"},
        {{"-"}, Action::FileOpen, "-"},
        {{"--help"}, Action::ShowHelp, ""},
        {{"a.dat", "b.dat"}, Action::Wrong, ""},
        {{"--bogus"}, Action::Wrong, ""},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.arguments);
        EXPECT_EQ(info.m_action, c.action) << c.arguments.size();
        if (c.action == Action::FileOpen) {
            EXPECT_EQ(info.m_fileName, c.fileName);
        }
        EXPECT_EQ(info.m_error.empty(), c.action != Action::Wrong);
    }
}

TEST(SaveAsNames, AnExtensionIsAddedOnlyWhereThereIsNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"game", "game.dat"},
        {"game.", "game.dat"},
        {"game.dat", "game.dat"},
        {"game.kifu", "game.kifu"},
        {"/tmp/a.b/c", "/tmp/a.b/c.dat"},
#if defined(_WIN32)
        {"C:\\棋譜.d\\対局", "C:\\棋譜.d\\対局.dat"},
#else
        // A backslash is part of a name.
        {"/tmp/棋譜.d\\対局", "/tmp/棋譜.d\\対局"},
#endif
    };
    for (const auto& [typed, saved] : cases) {
        EXPECT_EQ(WithRecordExtension(typed), saved) << typed;
    }
}

TEST(RecentFiles, KeepsFourMostRecentFirstAndReadsBackWhatItWrote) {
    RecentFileList list;
    for (const char* path : {"a", "b", "c", "d", "e", "c"}) {
        list.Add(path);
    }
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"c", "e", "d", "b"}));
    list.Remove(7);
    list.Remove(1);
    MemorySettingsStore store;
    store.Write(RecentFileList::kSection, "File4", "stale");
    list.Save(store);
    EXPECT_EQ(store.Read(RecentFileList::kSection, "File3"), "b");
    EXPECT_FALSE(store.Read(RecentFileList::kSection, "File4"));

    // Empty entries and repeats left by another program are skipped.
    store.Write(RecentFileList::kSection, "File2", "");
    store.Write(RecentFileList::kSection, "File4", "c");
    RecentFileList read;
    read.Load(store);
    EXPECT_EQ(read.Files(), (std::vector<std::string>{"c", "b"}));

    EXPECT_EQ(RecentFileMenuText(0, "C:\\R&D\\棋譜.dat"), "&1 C:\\R&&D\\棋譜.dat");
    EXPECT_EQ(RecentFileMenuText(3, "x"), "&4 x");
}

TEST(Menus, ThirteenKeysAndNoneForTheGameCommands) {
    ASSERT_EQ(Accelerators().size(), 13u);
    for (const Accelerator& key : Accelerators()) {
        EXPECT_NE(key.id, ID_GAME_NEW);
        EXPECT_NE(key.id, ID_GAME_STOP);
        EXPECT_NE(key.id, ID_GAME_RECORD);
    }
    ASSERT_EQ(MainMenu().size(), 4u);
    EXPECT_EQ(MainMenu()[0].items[4].id, ID_FILE_MRU_FILE1);
}

TEST(FormLayout, TheFormIs604By432WithEveryControlRightOfTheBoard) {
    EXPECT_EQ(DialogUnitsToPixels(0, 0, 346, 288), (PixelRect{0, 0, 606, 432}));
    for (const FormControl& control : kFormControls) {
        const PixelRect place = control.Pixels();
        const int height =
            control.kind == FormControlKind::ComboBox ? kComboClosedHeight : place.height;
        EXPECT_GE(place.x, 432) << control.text;
        EXPECT_LE(place.Right(), kFormWidth) << control.id;
        EXPECT_LE(place.y + height, kFormHeight) << control.id;
    }
    EXPECT_EQ(kFormControls[9].Pixels(), (PixelRect{522, 399, 67, 21}));
    // Labels above their boxes; the first-player label left of the box.
    EXPECT_LE(kFormControls[1].Pixels().Bottom(), kFormControls[2].Pixels().y);
    EXPECT_LE(kFormControls[0].Pixels().Right(), kFormControls[10].Pixels().x);
}

// The review window opens beside the main one and never off the screen.
TEST(FormLayout, AWindowBesideTheMainOneStaysOnTheScreen) {
    const PixelRect work{0, 0, 1200, 800};
    struct Case {
        PixelRect main;
        PixelPoint expected;
    };
    const Case cases[] = {
        {{100, 100, 604, 470}, {1200 - 540, 100}},  // no room either side: on the screen
        {{10, 50, 604, 470}, {622, 50}},            // room on the right
        {{596, 50, 604, 470}, {48, 50}},            // room on the left only
        {{20, 700, 604, 470}, {632, 400}},          // pushed up onto the screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BesideMainWindow(c.main, 540, 400, work, 8), c.expected)
            << c.main.x << "," << c.main.y;
    }
}

TEST(BoardOverlay, HintsSayTheValueWithItsSignInTheirSquare) {
    EXPECT_EQ(HintText(6), "+6");
    EXPECT_EQ(HintText(0), "0");
    EXPECT_EQ(HintText(-12), "-12");
    const HintLabel label = HintLabelFor(MoveValue{{8, 8}, -3, true});
    EXPECT_EQ(label.box, (PixelRect{365, 372, 37, 23}));
    EXPECT_LE(label.box.Right(), 406);
    const LegalMark mark = LegalMarkOn({4, 3});
    EXPECT_EQ(mark.centreX2, 2 * (24 + 3 * 48 + 24) - 1);
    EXPECT_EQ(mark.centreY2, 2 * (24 + 2 * 48 + 24) - 1);
}

using Bytes = std::vector<unsigned char>;

Bytes LittleEndian(std::uint32_t value, int bytes) {
    Bytes out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

Bytes operator+(Bytes left, const Bytes& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A chunk padded to an even length, claiming its size or declared.
Bytes Chunk(const char* id, const Bytes& body, std::optional<std::uint32_t> declared = {}) {
    Bytes chunk = Text(id) +
                  LittleEndian(declared.value_or(static_cast<std::uint32_t>(body.size())), 4) +
                  body;
    if (body.size() % 2 != 0) {
        chunk.push_back(0);
    }
    return chunk;
}

Bytes Format(int tag, int channels, int bits) {
    const int blockAlign = channels * bits / 8;
    return Chunk("fmt ", LittleEndian(tag, 2) + LittleEndian(channels, 2) + LittleEndian(44100, 4) +
                             LittleEndian(44100 * blockAlign, 4) + LittleEndian(blockAlign, 2) +
                             LittleEndian(bits, 2));
}

Bytes Riff(const Bytes& chunks) {
    return Text("RIFF") + LittleEndian(static_cast<std::uint32_t>(4 + chunks.size()), 4) +
           Text("WAVE") + chunks;
}

Bytes Samples(const std::vector<std::int16_t>& samples) {
    Bytes data;
    for (const std::int16_t sample : samples) {
        data = data + LittleEndian(static_cast<std::uint16_t>(sample), 2);
    }
    return data;
}

TEST(StoneSoundMix, ReadsSixteenBitPcmWavesAsTheyAreWritten) {
    const std::vector<std::int16_t> frames = {1, -1, 2, -2, 3, -3};
    const auto read = ReadPcmWave(Riff(Format(1, 2, 16) + Chunk("data", Samples(frames))));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->channels, 2);
    EXPECT_EQ(read->sampleRate, 44100);
    EXPECT_EQ(read->samples, frames);

    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::int16_t> samples;
    };
    const Bytes data = Samples(frames);
    const Case cases[] = {
        {"an odd-sized chunk before, padded",
         Riff(Chunk("LIST", Text("abc")) + Format(1, 2, 16) + Chunk("data", data)), frames},
        {"a data chunk that claims more than the file holds keeps what is there",
         Riff(Format(1, 2, 16) +
              Chunk("data", data, static_cast<std::uint32_t>(data.size() + 400))),
         frames},
        {"a half frame at the end is dropped",
         Riff(Format(1, 2, 16) + Chunk("data", Samples({1, -1, 2}))),
         {1, -1}},
        {"data cut short keeps its whole frames",
         Riff(Format(1, 2, 16) + Chunk("data", Bytes(data.begin(), data.begin() + 10), 1000)),
         {1, -1, 2, -2}},
        {"mono", Riff(Format(1, 1, 16) + Chunk("data", data)), frames},
    };
    for (const Case& c : cases) {
        const auto wave = ReadPcmWave(c.bytes);
        ASSERT_TRUE(wave) << c.what;
        EXPECT_EQ(wave->samples, c.samples) << c.what;
    }
}

TEST(StoneSoundMix, RefusesWhatItCannotPlay) {
    const Bytes data = Chunk("data", Samples({1, -1, 2, -2}));
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes()},
        {"only the RIFF tag", Text("RIFF")},
        {"not a wave", Text("RIFF") + LittleEndian(4, 4) + Text("AVI ")},
        {"no format before the data", Riff(data + Format(1, 2, 16))},
        {"no data", Riff(Format(1, 2, 16))},
        {"8 bits", Riff(Format(1, 2, 8) + data)},
        {"not PCM", Riff(Format(3, 2, 16) + data)},
        {"no channels", Riff(Format(1, 0, 16) + data)},
        {"format cut short", Riff(Chunk("fmt ", LittleEndian(1, 2)) + data)},
        {"no frame", Riff(Format(1, 2, 16) + Chunk("data", {}))},
        {"less than a frame", Riff(Format(1, 2, 16) + Chunk("data", Text("abc")))},
        {"a chunk claiming 4 GiB",
         Riff(Chunk("LIST", Text("ab"), 0xFFFFFFFFu) + Format(1, 2, 16) + data)},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(ReadPcmWave(bytes)) << what;
    }
}

TEST(StoneSoundMix, APlayComesOutOnceWholeThenSilence) {
    const auto render = [](OverlappingPlays& plays, std::size_t samples) {
        // What the buffer held before is never heard.
        std::vector<std::int16_t> out(samples, 12345);
        plays.Render(out);
        return out;
    };
    OverlappingPlays plays({1, -1, 2, -2, 3, -3, 4, -4, 5, -5}, 2);
    EXPECT_FALSE(plays.Sounding());
    EXPECT_EQ(render(plays, 4), (std::vector<std::int16_t>{0, 0, 0, 0}));
    plays.Start();
    EXPECT_TRUE(plays.Sounding());
    std::vector<std::int16_t> heard;
    // Blocks that end mid-sound and one that runs past its end.
    for (const std::size_t samples : {4u, 2u, 6u, 4u}) {
        const std::vector<std::int16_t> block = render(plays, samples);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_EQ(heard,
              (std::vector<std::int16_t>{1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(plays.Sounding());
}

TEST(StoneSoundMix, OverlappingPlaysAreAddedWholeAndClipped) {
    OverlappingPlays plays({1000, 30000, 5}, 1);
    plays.Start();
    std::vector<std::int16_t> out(2);
    plays.Render(out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1000, 30000}));
    plays.Start();
    out.assign(3, 0);
    plays.Render(out);
    // The first play's last sample with the second's first, then its rest.
    EXPECT_EQ(out, (std::vector<std::int16_t>{1005, 30000, 5}));
    EXPECT_FALSE(plays.Sounding());
    for (std::size_t i = 0; i < OverlappingPlays::kMostAtOnce + 2; ++i) {
        plays.Start();
    }
    out.assign(2, 0);
    plays.Render(out);
    EXPECT_EQ(out[1], 32767);
    EXPECT_EQ(out[0], static_cast<std::int16_t>(1000 * OverlappingPlays::kMostAtOnce));

    // Both ways.
    OverlappingPlays loud({30000, -30000, 20000, -20000}, 2);
    loud.Start();
    out.assign(2, 0);
    loud.Render(out);
    loud.Start();
    out.assign(4, 0);
    loud.Render(out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, -32768, 20000, -20000}));

    // A play asked for later begins later, even within one block.
    OverlappingPlays stereo({1, -1, 2, -2}, 2);
    stereo.Start();
    stereo.Start(1);
    stereo.Start(4);
    out.assign(8, 0);
    stereo.Render(out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1, -1, 3, -3, 2, -2, 0, 0}));
    EXPECT_TRUE(stereo.Sounding());
    stereo.Render(out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1, -1, 2, -2, 0, 0, 0, 0}));
    EXPECT_FALSE(stereo.Sounding());
}

}  // namespace
