// The stone sound: a short wave played whole every time, through one audio
// output that the player opens at its first sound and keeps.
//
// Qt's QSoundEffect closes its stream as soon as it has handed the last bytes
// to the sound server, and the server drops what it has not played yet: on
// PulseAudio the first click after start-up kept only its first 10 ms and
// every later one lost its last third. Here nothing is closed while a sound
// is queued; the output is only paused once it has been silent for a while.
// The wave is read and its overlapping plays mixed by the shared sound_mix.
#pragma once

#include <QAudio>
#include <QAudioFormat>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/sound_mix.h"

class QAudioSink;
class QIODevice;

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

    QAudioFormat m_format;
    std::optional<OverlappingPlays> m_plays;
    QAudioSink* m_sink = nullptr;
    // Owned by m_sink; valid while m_sink is open.
    QIODevice* m_output = nullptr;
    std::vector<std::int16_t> m_block;
    QTimer m_feedTimer;
    QTimer m_pauseTimer;
};
