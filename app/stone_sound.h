// The stone sound: a short wave played whole every time, through one audio
// output that the player opens at its first sound and keeps.
//
// Qt's QSoundEffect closes its stream as soon as it has handed the last bytes
// to the sound server, and the server drops what it has not played yet: on
// PulseAudio the first click after start-up kept only its first 10 ms and
// every later one lost its last third. Here nothing is closed while a sound
// is queued; the output is only paused once it has been silent for a while.
#pragma once

#include <QAudio>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QAudioSink;
class QIODevice;

// The samples of a RIFF wave file and their format.
struct PcmWave {
    QAudioFormat format;
    // Interleaved, whole frames only.
    std::vector<std::int16_t> samples;
};

// Empty unless bytes hold a 16-bit PCM wave with at least one whole frame. A
// data chunk that claims more than the file holds keeps what is there.
std::optional<PcmWave> ReadPcmWave(const QByteArray& bytes);

// The plays of one sound that overlap in time, added up as the device will
// hear them.
class OverlappingPlays {
  public:
    // More plays at once than this are not heard apart; beyond it the oldest
    // is dropped, so a held key cannot make the mixing grow without bound.
    static constexpr std::size_t kMostAtOnce = 8;

    // samples: interleaved frames of channels samples each.
    OverlappingPlays(std::vector<std::int16_t> samples, int channels);

    // A play that begins with the next frame rendered.
    void Start();
    // Fills out with the sum of the plays that sound there, clipped to 16
    // bits, and silence where none does; then moves on. A last partial
    // frame is silence.
    void Render(std::span<std::int16_t> out);
    bool Sounding() const { return !m_positions.empty(); }

  private:
    std::vector<std::int16_t> m_samples;
    int m_channels;
    // The next sample of each play, oldest first.
    std::vector<std::size_t> m_positions;
    std::vector<std::int32_t> m_sum;
};

// Plays one wave, whole, each time Play is called, overlapping the plays
// still sounding. Silent, with no message, when there is no audio output or
// the wave cannot be read. Lives on the thread that made it, which must run
// an event loop; Play may be called from any thread.
class StoneSoundPlayer : public QObject {
    Q_OBJECT

  public:
    // wavePath: a file or resource path of a 16-bit PCM wave.
    explicit StoneSoundPlayer(const QString& wavePath, QObject* parent = nullptr);
    ~StoneSoundPlayer() override;

    // Starts one play and returns at once.
    void Play();

  private:
    void PlayHere();
    bool OpenOutput();
    void CloseOutput();
    // Fills the output's whole buffer, sound or silence.
    void Feed();
    void OnStateChanged(QAudio::State state);

    std::optional<PcmWave> m_wave;
    std::optional<OverlappingPlays> m_plays;
    QAudioSink* m_sink = nullptr;
    // Owned by m_sink; valid while m_sink is open.
    QIODevice* m_output = nullptr;
    std::vector<std::int16_t> m_block;
    QTimer m_feedTimer;
    QTimer m_pauseTimer;
};
