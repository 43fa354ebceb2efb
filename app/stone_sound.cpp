#include "app/stone_sound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <algorithm>
#include <limits>

#include "app/user_interface_thread.h"

namespace {

// What the output may hold ahead of the device. PulseAudio counts the
// device's own latency in it and keeps about two thirds for the stream (80 ms
// on a null sink): most of a sound is handed over at once, so a late timer
// cannot break it up, and a sound that starts while others are still queued
// waits about that long.
constexpr int kBufferMilliseconds = 120;
// How often a sound longer than the buffer, or several overlapping ones, are
// topped up: well inside the buffer, so a busy event loop does not starve it.
constexpr int kFeedMilliseconds = 10;
// Silent this long, the output is paused: the sound server may then suspend
// the device, and Qt stops its own polling. Long after the device has played
// the last queued sample.
constexpr int kPauseMilliseconds = 2000;

std::uint32_t ReadLittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

}  // namespace

std::optional<PcmWave> ReadPcmWave(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<QAudioFormat> format;
    qint64 at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 declared = ReadLittleEndian(bytes, at + 4, 4);
        const qint64 body = at + 8;
        const qint64 present = std::min(declared, bytes.size() - body);
        if (id == "fmt ") {
            if (present < 16) {
                return std::nullopt;
            }
            const auto tag = ReadLittleEndian(bytes, body, 2);
            const auto channels = static_cast<int>(ReadLittleEndian(bytes, body + 2, 2));
            const auto rate = ReadLittleEndian(bytes, body + 4, 4);
            const auto blockAlign = static_cast<int>(ReadLittleEndian(bytes, body + 12, 2));
            const auto bits = ReadLittleEndian(bytes, body + 14, 2);
            constexpr std::uint32_t kPcm = 1;
            if (tag != kPcm || bits != 16 || channels < 1 || channels > 8 ||
                blockAlign != 2 * channels || rate == 0 ||
                rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
                return std::nullopt;
            }
            format.emplace();
            format->setSampleFormat(QAudioFormat::Int16);
            format->setChannelCount(channels);
            format->setSampleRate(static_cast<int>(rate));
        } else if (id == "data") {
            if (!format) {
                return std::nullopt;
            }
            const qint64 frameBytes = format->bytesPerFrame();
            const qint64 frames = present / frameBytes;
            if (frames == 0) {
                return std::nullopt;
            }
            PcmWave wave{*format, std::vector<std::int16_t>(frames * format->channelCount())};
            for (std::size_t i = 0; i < wave.samples.size(); ++i) {
                wave.samples[i] = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(ReadLittleEndian(bytes, body + 2 * i, 2)));
            }
            return wave;
        }
        // Chunks are padded to an even length.
        at = body + declared + (declared & 1);
    }
    return std::nullopt;
}

OverlappingPlays::OverlappingPlays(std::vector<std::int16_t> samples, int channels)
    : m_samples(std::move(samples)), m_channels(channels) {}

void OverlappingPlays::Start() {
    if (m_positions.size() == kMostAtOnce) {
        m_positions.erase(m_positions.begin());
    }
    m_positions.push_back(0);
}

void OverlappingPlays::Render(std::span<std::int16_t> out) {
    const std::size_t count = out.size() - out.size() % m_channels;
    m_sum.assign(count, 0);
    for (std::size_t& position : m_positions) {
        const std::size_t n = std::min(count, m_samples.size() - position);
        for (std::size_t i = 0; i < n; ++i) {
            m_sum[i] += m_samples[position + i];
        }
        position += n;
    }
    std::erase_if(m_positions,
                  [this](std::size_t position) { return position == m_samples.size(); });
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(m_sum[i], std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max()));
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::int16_t{0});
}

StoneSoundPlayer::StoneSoundPlayer(const QString& wavePath, QObject* parent)
    : QObject(parent), m_feedTimer(this), m_pauseTimer(this) {
    QFile file(wavePath);
    if (file.open(QIODevice::ReadOnly)) {
        m_wave = ReadPcmWave(file.readAll());
    }
    if (m_wave) {
        m_plays.emplace(m_wave->samples, m_wave->format.channelCount());
    }
    m_feedTimer.setTimerType(Qt::PreciseTimer);
    m_feedTimer.setInterval(kFeedMilliseconds);
    connect(&m_feedTimer, &QTimer::timeout, this, &StoneSoundPlayer::Feed);
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setInterval(kPauseMilliseconds);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] {
        if (m_sink != nullptr) {
            m_sink->suspend();
        }
    });
}

StoneSoundPlayer::~StoneSoundPlayer() {
    CloseOutput();
}

void StoneSoundPlayer::Play() {
    if (QThread::currentThread() == thread()) {
        PlayHere();
    } else {
        PostToUserInterfaceThread(this, [this] { PlayHere(); });
    }
}

void StoneSoundPlayer::PlayHere() {
    if (!m_plays || (m_sink == nullptr && !OpenOutput())) {
        return;
    }
    if (m_sink->state() == QAudio::SuspendedState) {
        m_sink->resume();
    }
    m_pauseTimer.stop();
    m_plays->Start();
    Feed();
}

bool StoneSoundPlayer::OpenOutput() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(m_wave->format)) {
        return false;
    }
    m_sink = new QAudioSink(device, m_wave->format, this);
    m_sink->setBufferSize(m_wave->format.bytesForDuration(kBufferMilliseconds * 1000));
    // Pushed rather than pulled: what is written, and when, is decided here,
    // and a pulled sink goes idle, and its stream with it, the moment the
    // source has nothing to give.
    m_output = m_sink->start();
    if (m_output == nullptr) {
        CloseOutput();
        return false;
    }
    connect(m_sink, &QAudioSink::stateChanged, this, &StoneSoundPlayer::OnStateChanged);
    return true;
}

void StoneSoundPlayer::CloseOutput() {
    m_feedTimer.stop();
    m_pauseTimer.stop();
    if (m_sink != nullptr) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink->deleteLater();
    }
    m_sink = nullptr;
    m_output = nullptr;
}

void StoneSoundPlayer::Feed() {
    if (m_sink == nullptr) {
        return;
    }
    // The whole free space, silence after the sound included: a stream that
    // has run dry starts again only once its buffer is nearly full, and so a
    // last sound never waits there for a next one.
    const int frameBytes = m_wave->format.bytesPerFrame();
    const qsizetype freeBytes = m_sink->bytesFree() / frameBytes * frameBytes;
    if (freeBytes > 0) {
        m_block.resize(static_cast<std::size_t>(freeBytes) / sizeof(std::int16_t));
        m_plays->Render(m_block);
        m_output->write(reinterpret_cast<const char*>(m_block.data()), freeBytes);
    }
    if (m_plays->Sounding()) {
        if (!m_feedTimer.isActive()) {
            m_feedTimer.start();
        }
    } else {
        m_feedTimer.stop();
        m_pauseTimer.start();
    }
}

void StoneSoundPlayer::OnStateChanged(QAudio::State state) {
    // The server went away or the device failed: the next sound opens the
    // output again, on whatever device is the default then.
    if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
        CloseOutput();
    }
}
