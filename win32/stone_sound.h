// The stone sound: the wave from the program's resources, played whole every
// time through one wave output that opens with the player and stays open.
// PlaySound would cut a sound still playing when the next one starts; here
// the plays that overlap are mixed (OverlappingPlays) and handed to the
// device in short blocks by a thread of the player's own.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "ui/sound_mix.h"

class StoneSound {
  public:
    // waveFile: the bytes of a 16-bit PCM wave file. Silent for anything else.
    explicit StoneSound(std::span<const unsigned char> waveFile);
    // Lets the sounds still queued finish, for at most a second, then closes.
    ~StoneSound();
    StoneSound(const StoneSound&) = delete;
    StoneSound& operator=(const StoneSound&) = delete;

    // Starts one play and returns at once; from any thread. Silent, with no
    // message, when there is no wave output.
    void Play();
    // Whether the wave could be read.
    bool HasWave() const { return m_wave.has_value(); }
    // Plays started so far, heard or not.
    int PlaysStarted() const;

  private:
    // Short blocks, handed over as the device plays, never much more than
    // kAheadMilliseconds before it: a sound started now is heard within that
    // long, however eagerly the system takes the blocks it is given.
    static constexpr int kBlockMilliseconds = 10;
    static constexpr int kAheadMilliseconds = 120;
    static constexpr std::size_t kBlocks = 24;
    // How long the device is fed silence after the last sound.
    // Long enough that the sounds of one game keep the stream running
    // between them: every start of a stream is a chance for the sound
    // server to lose its first milliseconds.
    static constexpr std::chrono::milliseconds kSilenceAfter{3000};
    // Silence handed over before the first sound of a stream, so that the
    // stream is running when the sound comes.
    static constexpr int kPreRollMilliseconds = 60;

    void Run();
    bool OpenOutput();
    void CloseOutput();
    // The frames the device has played since it opened.
    std::uint64_t PlayedFrames() const;
    // Hands the plays asked for to the mixer, each at its frame of the stream
    // (the frame the device played when it was asked for, and the lead the
    // feeding keeps): so plays keep their times however late this thread
    // comes to them.
    void StartWaitingPlays();
    // Feeds the device up to kAheadMilliseconds ahead of what it has played;
    // false once the sounds and the silence after them are all played.
    bool Feed();

    std::optional<PcmWave> m_wave;
    std::optional<OverlappingPlays> m_plays;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // The frame of the device's stream at which each play not yet handed to
    // the mixer is to begin; 0: as soon as a stream starts.
    std::vector<std::uint64_t> m_waitingStarts;
    // A stream is being fed (set and read under m_mutex).
    bool m_streaming = false;
    int m_playsStarted = 0;
    bool m_stopping = false;
    std::thread m_thread;

    HWAVEOUT m_output = nullptr;
    HANDLE m_doneEvent = nullptr;
    std::array<WAVEHDR, kBlocks> m_headers{};
    std::array<std::vector<std::int16_t>, kBlocks> m_blocks;
    std::array<bool, kBlocks> m_queued{};
    // Read by Play on other threads while a stream is fed.
    std::atomic<std::uint64_t> m_writtenFrames{0};
    int m_preRollBlocks = 0;
    std::size_t m_blockFrames = 0;
    std::chrono::steady_clock::time_point m_lastSounding;
};
