#include "ui/sound_mix.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

std::uint32_t ReadLittleEndian(std::span<const unsigned char> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

bool HasId(std::span<const unsigned char> bytes, std::size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

}  // namespace

std::optional<PcmWave> ReadPcmWave(std::span<const unsigned char> bytes) {
    if (bytes.size() < 12 || !HasId(bytes, 0, "RIFF") || !HasId(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    std::optional<PcmWave> wave;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::size_t declared = ReadLittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t present = std::min(declared, bytes.size() - body);
        if (HasId(bytes, at, "fmt ")) {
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
            wave.emplace();
            wave->channels = channels;
            wave->sampleRate = static_cast<int>(rate);
        } else if (HasId(bytes, at, "data")) {
            if (!wave) {
                return std::nullopt;
            }
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(wave->channels);
            const std::size_t frames = present / frameBytes;
            if (frames == 0) {
                return std::nullopt;
            }
            wave->samples.resize(frames * static_cast<std::size_t>(wave->channels));
            for (std::size_t i = 0; i < wave->samples.size(); ++i) {
                wave->samples[i] = static_cast<std::int16_t>(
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

void OverlappingPlays::Start(std::size_t delayFrames) {
    if (m_positions.size() == kMostAtOnce) {
        m_positions.erase(m_positions.begin());
    }
    m_positions.push_back({delayFrames, 0});
}

void OverlappingPlays::Render(std::span<std::int16_t> out) {
    const auto channels = static_cast<std::size_t>(m_channels);
    const std::size_t count = out.size() - out.size() % channels;
    m_sum.assign(count, 0);
    for (Play& play : m_positions) {
        const std::size_t silent = std::min(count, play.delay * channels);
        play.delay -= silent / channels;
        const std::size_t n = std::min(count - silent, m_samples.size() - play.position);
        for (std::size_t i = 0; i < n; ++i) {
            m_sum[silent + i] += m_samples[play.position + i];
        }
        play.position += n;
    }
    std::erase_if(m_positions,
                  [this](const Play& play) { return play.position == m_samples.size(); });
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(m_sum[i], std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max()));
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::int16_t{0});
}
