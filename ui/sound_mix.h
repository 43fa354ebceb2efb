// The stone sound as samples: a 16-bit PCM wave read from its file's bytes,
// and the plays of it that overlap in time added up as the device will hear
// them, so that every sound is heard whole however quickly the next follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct PcmWave {
    int channels = 0;
    int sampleRate = 0;
    // Interleaved, whole frames only.
    std::vector<std::int16_t> samples;
};

// Empty unless bytes hold a 16-bit PCM RIFF wave with at least one whole
// frame. A data chunk that claims more than the file holds keeps what is there.
std::optional<PcmWave> ReadPcmWave(std::span<const unsigned char> bytes);

class OverlappingPlays {
  public:
    // More plays at once than this are not heard apart; beyond it the oldest
    // is dropped, so a held key cannot make the mixing grow without bound.
    static constexpr std::size_t kMostAtOnce = 8;

    // samples: interleaved frames of channels samples each.
    OverlappingPlays(std::vector<std::int16_t> samples, int channels);

    // A play that begins delayFrames frames after the next frame rendered.
    void Start(std::size_t delayFrames = 0);
    // Fills out with the sum of the plays that sound there, clipped to 16
    // bits, and silence where none does; then moves on. A last partial frame
    // is silence.
    void Render(std::span<std::int16_t> out);
    bool Sounding() const { return !m_positions.empty(); }

  private:
    std::vector<std::int16_t> m_samples;
    int m_channels;
    struct Play {
        // Frames of silence before it begins.
        std::size_t delay;
        // Its next sample.
        std::size_t position;
    };
    // Oldest first.
    std::vector<Play> m_positions;
    std::vector<std::int32_t> m_sum;
};
