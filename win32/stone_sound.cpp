#include "win32/stone_sound.h"

#include <algorithm>
#include <chrono>

StoneSound::StoneSound(std::span<const unsigned char> waveFile) : m_wave(ReadPcmWave(waveFile)) {
    if (m_wave) {
        m_plays.emplace(m_wave->samples, m_wave->channels);
        // The device is opened at once, on the player's thread: opening it
        // can take long (under Wine, on a busy machine, most of a second),
        // and the first sound must not wait for it.
        m_thread = std::thread([this] { Run(); });
    }
}

StoneSound::~StoneSound() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

int StoneSound::PlaysStarted() const {
    std::lock_guard lock(m_mutex);
    return m_playsStarted;
}

void StoneSound::Play() {
    if (!m_wave) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        const std::uint64_t lead =
            static_cast<std::uint64_t>(m_wave->sampleRate) * kAheadMilliseconds / 1000;
        m_waitingStarts.push_back(m_streaming ? PlayedFrames() + lead : 0);
        ++m_playsStarted;
    }
    m_wake.notify_all();
}

bool StoneSound::OpenOutput() {
    m_doneEvent = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (m_doneEvent == nullptr) {
        return false;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(m_wave->channels);
    format.nSamplesPerSec = static_cast<DWORD>(m_wave->sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * m_wave->channels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (::waveOutOpen(&m_output, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(m_doneEvent), 0,
                      CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        m_output = nullptr;
        ::CloseHandle(m_doneEvent);
        m_doneEvent = nullptr;
        return false;
    }
    const std::size_t frames =
        static_cast<std::size_t>(m_wave->sampleRate) * kBlockMilliseconds / 1000;
    m_blockFrames = frames;
    m_writtenFrames = 0;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        m_blocks[i].assign(frames * static_cast<std::size_t>(m_wave->channels), 0);
        m_headers[i] = WAVEHDR{};
        m_headers[i].lpData = reinterpret_cast<LPSTR>(m_blocks[i].data());
        m_headers[i].dwBufferLength = static_cast<DWORD>(m_blocks[i].size() * sizeof(std::int16_t));
        ::waveOutPrepareHeader(m_output, &m_headers[i], sizeof(WAVEHDR));
        m_queued[i] = false;
    }
    return true;
}

void StoneSound::CloseOutput() {
    if (m_output != nullptr) {
        ::waveOutReset(m_output);
        for (WAVEHDR& header : m_headers) {
            ::waveOutUnprepareHeader(m_output, &header, sizeof(WAVEHDR));
        }
        ::waveOutClose(m_output);
        m_output = nullptr;
    }
    if (m_doneEvent != nullptr) {
        ::CloseHandle(m_doneEvent);
        m_doneEvent = nullptr;
    }
}

std::uint64_t StoneSound::PlayedFrames() const {
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (::waveOutGetPosition(m_output, &time, sizeof(time)) != MMSYSERR_NOERROR) {
        return m_writtenFrames;
    }
    if (time.wType == TIME_SAMPLES) {
        return time.u.sample;
    }
    if (time.wType == TIME_BYTES) {
        return time.u.cb / (2 * static_cast<std::uint64_t>(m_wave->channels));
    }
    return m_writtenFrames;
}

void StoneSound::StartWaitingPlays() {
    std::vector<std::uint64_t> starts;
    {
        std::lock_guard lock(m_mutex);
        starts.swap(m_waitingStarts);
    }
    for (const std::uint64_t frame : starts) {
        m_plays->Start(frame > m_writtenFrames ? frame - m_writtenFrames : 0);
    }
}

bool StoneSound::Feed() {
    const std::uint64_t aheadLimit =
        static_cast<std::uint64_t>(m_wave->sampleRate) * kAheadMilliseconds / 1000;
    const std::uint64_t played = PlayedFrames();
    bool anyQueued = false;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        if (m_queued[i] && (m_headers[i].dwFlags & WHDR_DONE) == 0) {
            anyQueued = true;
        } else {
            m_queued[i] = false;
        }
    }
    for (std::size_t i = 0; i < kBlocks; ++i) {
        if (m_queued[i] || m_writtenFrames > played + aheadLimit) {
            continue;
        }
        if (m_preRollBlocks > 0) {
            std::fill(m_blocks[i].begin(), m_blocks[i].end(), std::int16_t{0});
            if (::waveOutWrite(m_output, &m_headers[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
                break;
            }
            --m_preRollBlocks;
            m_queued[i] = true;
            anyQueued = true;
            m_writtenFrames += m_blockFrames;
            continue;
        }
        StartWaitingPlays();
        const auto now = std::chrono::steady_clock::now();
        if (m_plays->Sounding()) {
            m_lastSounding = now;
        } else if (now - m_lastSounding > kSilenceAfter) {
            break;
        }
        // Silence after the sound too: a sound server whose stream runs dry
        // waits for a buffer nearly full before it plays again, and would
        // hold back the end of a sound, or break up the next.
        m_plays->Render(m_blocks[i]);
        if (::waveOutWrite(m_output, &m_headers[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            break;
        }
        m_queued[i] = true;
        anyQueued = true;
        m_writtenFrames += m_blockFrames;
    }
    return anyQueued;
}

void StoneSound::Run() {
    const bool open = OpenOutput();
    std::optional<std::chrono::steady_clock::time_point> stopDeadline;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (!open) {
                // No device: the plays are dropped, silently.
                m_waitingStarts.clear();
            }
            m_wake.wait(lock, [this] { return m_stopping || !m_waitingStarts.empty(); });
            if (m_stopping && m_waitingStarts.empty()) {
                break;
            }
        }
        if (!open) {
            continue;
        }
        m_lastSounding = std::chrono::steady_clock::now();
        m_preRollBlocks = kPreRollMilliseconds / kBlockMilliseconds;
        {
            std::lock_guard lock(m_mutex);
            m_streaming = true;
        }
        // Until every play, and the silence after, has been played.
        while (Feed()) {
            ::WaitForSingleObject(m_doneEvent, kBlockMilliseconds / 2);
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                if (!stopDeadline) {
                    stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                } else if (std::chrono::steady_clock::now() > *stopDeadline) {
                    break;
                }
            }
        }
        std::lock_guard lock(m_mutex);
        m_streaming = false;
        if (m_stopping) {
            break;
        }
    }
    CloseOutput();
}
