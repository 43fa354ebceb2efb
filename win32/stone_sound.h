// The stone sound: the wave from the program's resources, played whole every
// time through one wave output that opens at the first sound and stays open.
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
    static constexpr int kAheadMilliseconds = 60;
    static constexpr std::size_t kBlocks = 16;
    // How long the device is fed silence after the last sound.
    static constexpr std::chrono::milliseconds kSilenceAfter{400};

    void Run();
    bool OpenOutput();
    void CloseOutput();
    // The frames the device has played since it opened.
    std::uint64_t PlayedFrames() const;
    // Feeds the device up to kAheadMilliseconds ahead of what it has played;
    // false once the sounds and the silence after them are all played.
    bool Feed();

    std::optional<PcmWave> m_wave;
    std::optional<OverlappingPlays> m_plays;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_waitingStarts = 0;
    int m_playsStarted = 0;
    bool m_stopping = false;
    std::thread m_thread;

    HWAVEOUT m_output = nullptr;
    HANDLE m_doneEvent = nullptr;
    std::array<WAVEHDR, kBlocks> m_headers{};
    std::array<std::vector<std::int16_t>, kBlocks> m_blocks;
    std::array<bool, kBlocks> m_queued{};
    std::uint64_t m_writtenFrames = 0;
    std::size_t m_blockFrames = 0;
    std::chrono::steady_clock::time_point m_lastSounding;
};
