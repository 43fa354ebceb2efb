#include "app/stone_sound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <utility>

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

}  // namespace

StoneSoundPlayer::StoneSoundPlayer(const QString& wavePath, QObject* parent)
    : QObject(parent), m_feedTimer(this), m_pauseTimer(this) {
    QFile file(wavePath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (std::optional<PcmWave> wave =
                ReadPcmWave({reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())})) {
            m_format.setSampleFormat(QAudioFormat::Int16);
            m_format.setChannelCount(wave->channels);
            m_format.setSampleRate(wave->sampleRate);
            m_plays.emplace(std::move(wave->samples), wave->channels);
        }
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
    if (device.isNull() || !device.isFormatSupported(m_format)) {
        return false;
    }
    m_sink = new QAudioSink(device, m_format, this);
    m_sink->setBufferSize(m_format.bytesForDuration(kBufferMilliseconds * 1000));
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
    const int frameBytes = m_format.bytesPerFrame();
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
