// The stone sound's wave reader and mixer, and its player where there is no
// audio output. What a sound server plays is checked by
// scripts/check-sound.sh, which records it.
#include <gtest/gtest.h>

#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/stone_sound.h"

namespace {

const QString kStoneWave = QStringLiteral(":/larkstonefold/stone.wav");

QByteArray LittleEndian(std::uint32_t value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

QByteArray Chunk(const char* id, const QByteArray& body,
                 std::optional<std::uint32_t> declared = {}) {
    QByteArray chunk(id, 4);
    chunk += LittleEndian(declared.value_or(static_cast<std::uint32_t>(body.size())), 4);
    chunk += body;
    if (body.size() % 2 != 0) {
        chunk.append('\0');
    }
    return chunk;
}

QByteArray Format(int tag, int channels, int bits) {
    const int blockAlign = channels * bits / 8;
    return Chunk("fmt ", LittleEndian(tag, 2) + LittleEndian(channels, 2) + LittleEndian(44100, 4) +
                             LittleEndian(44100 * blockAlign, 4) + LittleEndian(blockAlign, 2) +
                             LittleEndian(bits, 2));
}

QByteArray Riff(const QByteArray& chunks) {
    return "RIFF" + LittleEndian(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" +
           chunks;
}

// Four stereo frames: (1, -1), (2, -2), (3, -3), (4, -4).
QByteArray FourFrames() {
    QByteArray data;
    for (int i = 1; i <= 4; ++i) {
        data += LittleEndian(static_cast<std::uint16_t>(i), 2);
        data += LittleEndian(static_cast<std::uint16_t>(-i), 2);
    }
    return data;
}

TEST(StoneSoundTest, TheProgramsWaveIsReadWhole) {
    QFile file(kStoneWave);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<PcmWave> wave = ReadPcmWave(file.readAll());
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.sampleFormat(), QAudioFormat::Int16);
    EXPECT_EQ(wave->format.channelCount(), 2);
    EXPECT_EQ(wave->format.sampleRate(), 44100);
    EXPECT_EQ(wave->samples.size(), 3703u * 2);
}

TEST(StoneSoundTest, ReadsWavesTheWayTheyAreWritten) {
    struct Case {
        std::string what;
        QByteArray bytes;
        std::vector<std::int16_t> samples;
    };
    const std::vector<std::int16_t> all = {1, -1, 2, -2, 3, -3, 4, -4};
    const std::vector<Case> cases = {
        {"plain", Riff(Format(1, 2, 16) + Chunk("data", FourFrames())), all},
        {"an odd-sized chunk before, padded",
         Riff(Chunk("LIST", "abc") + Format(1, 2, 16) + Chunk("data", FourFrames())), all},
        {"data cut short keeps its whole frames",
         Riff(Format(1, 2, 16) + Chunk("data", FourFrames().left(10), 1000)),
         {1, -1, 2, -2}},
        {"mono", Riff(Format(1, 1, 16) + Chunk("data", FourFrames())), all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PcmWave> wave = ReadPcmWave(c.bytes);
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->samples, c.samples);
    }
}

TEST(StoneSoundTest, RefusesWhatItCannotPlay) {
    const QByteArray data = Chunk("data", FourFrames());
    const std::vector<std::pair<std::string, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"only the RIFF tag", "RIFF"},
        {"not a wave", "RIFF" + LittleEndian(4, 4) + "AVI "},
        {"no format before the data", Riff(data + Format(1, 2, 16))},
        {"no data", Riff(Format(1, 2, 16))},
        {"8 bits", Riff(Format(1, 2, 8) + data)},
        {"floating point", Riff(Format(3, 2, 16) + data)},
        {"no channels", Riff(Format(1, 0, 16) + data)},
        {"format cut short", Riff(Chunk("fmt ", LittleEndian(1, 2)) + data)},
        {"less than a frame", Riff(Format(1, 2, 16) + Chunk("data", "abc"))},
        {"a chunk claiming 4 GiB",
         Riff(Chunk("LIST", "ab", 0xFFFFFFFFu) + Format(1, 2, 16) + data)},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(ReadPcmWave(bytes)) << what;
    }
}

std::vector<std::int16_t> RenderFrames(OverlappingPlays& plays, std::size_t samples) {
    std::vector<std::int16_t> out(samples, 12345);
    plays.Render(out);
    return out;
}

TEST(StoneSoundTest, APlayComesOutOnceWholeThenSilence) {
    OverlappingPlays plays({1, -1, 2, -2, 3, -3, 4, -4, 5, -5}, 2);
    EXPECT_FALSE(plays.Sounding());
    EXPECT_EQ(RenderFrames(plays, 4), std::vector<std::int16_t>({0, 0, 0, 0}));
    plays.Start();
    EXPECT_TRUE(plays.Sounding());
    std::vector<std::int16_t> heard;
    // Blocks that end mid-sound and one that runs past its end.
    for (std::size_t samples : {4u, 2u, 6u, 4u}) {
        const std::vector<std::int16_t> block = RenderFrames(plays, samples);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_EQ(heard,
              std::vector<std::int16_t>({1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(plays.Sounding());
}

TEST(StoneSoundTest, OverlappingPlaysAddUpAndClip) {
    OverlappingPlays plays({30000, -30000, 20000, -20000, 5, -5}, 2);
    plays.Start();
    EXPECT_EQ(RenderFrames(plays, 2), std::vector<std::int16_t>({30000, -30000}));
    plays.Start();
    EXPECT_EQ(RenderFrames(plays, 4), std::vector<std::int16_t>({32767, -32768, 20005, -20005}));
    EXPECT_EQ(RenderFrames(plays, 4), std::vector<std::int16_t>({5, -5, 0, 0}));
    EXPECT_FALSE(plays.Sounding());
}

TEST(StoneSoundTest, AHeldKeyMixesOnlyTheLatestPlays) {
    OverlappingPlays plays({1}, 1);
    for (std::size_t i = 0; i < OverlappingPlays::kMostAtOnce + 3; ++i) {
        plays.Start();
    }
    EXPECT_EQ(
        RenderFrames(plays, 2),
        std::vector<std::int16_t>({static_cast<std::int16_t>(OverlappingPlays::kMostAtOnce), 0}));
}

TEST(StoneSoundTest, WithoutAnAudioOutputThePlayerOpensNothing) {
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        GTEST_SKIP() << "this machine has an audio output";
    }
    StoneSoundPlayer player(kStoneWave);
    std::thread worker([&] { player.Play(); });
    worker.join();
    player.Play();
    QCoreApplication::processEvents();
    EXPECT_EQ(player.findChild<QAudioSink*>(), nullptr);
}

TEST(StoneSoundTest, APlayPostedToAPlayerThatIsGoneIsDropped) {
    auto player = std::make_unique<StoneSoundPlayer>(kStoneWave);
    std::thread worker([&] { player->Play(); });
    worker.join();
    player.reset();
    QCoreApplication::processEvents();
}

TEST(StoneSoundTest, AWaveThatCannotBeReadIsSilent) {
    StoneSoundPlayer player(QStringLiteral(":/larkstonefold/no-such.wav"));
    player.Play();
    QCoreApplication::processEvents();
    EXPECT_EQ(player.findChild<QAudioSink*>(), nullptr);
}

}  // namespace
