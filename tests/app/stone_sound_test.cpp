// The stone sound: the program's own wave, and its player where there is no
// audio output. (Reading waves and mixing plays is tested with the shared
// pieces, in tests/ui.) What a sound server plays is checked by
// scripts/check-sound.sh, which records it.
#include <gtest/gtest.h>

#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <cstddef>
#include <memory>
#include <optional>
#include <thread>

#include "app/stone_sound.h"

namespace {

const QString kStoneWave = QStringLiteral(":/larkstonefold/stone.wav");

TEST(StoneSoundTest, TheProgramsWaveIsReadWhole) {
    QFile file(kStoneWave);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::optional<PcmWave> wave =
        ReadPcmWave({reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size())});
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->sampleRate, 44100);
    EXPECT_EQ(wave->samples.size(), 3703u * 2);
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
