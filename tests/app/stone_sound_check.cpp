// Plays the stone sound through the program's own player on a schedule, and
// checks a recording of what the sound server played:
//
//   stone_sound_check play                # on the default audio output
//   stone_sound_check analyze RECORDING   # raw s16le, 2 channels, 44,100 Hz
//
// scripts/check-sound.sh runs both against a private PulseAudio server with
// a null sink, recording the sink's monitor while the player plays.
//
// The schedule: the first sound after start-up, single sounds from the
// user-interface thread and from a worker, a burst of overlapping sounds as
// when NEXT is pressed fast, and a sound after the output has been paused for
// being idle. Every sound must be in the recording whole: the recording is
// matched, sound by sound, against the wave itself.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/stone_sound.h"

namespace {

const QString kWavePath = QStringLiteral(":/larkstonefold/stone.wav");

enum class Caller { UserInterface, Worker };

struct ScheduledPlay {
    int milliseconds;  // after start-up
    Caller caller;
    int group;  // plays close enough to overlap share a group
};

// The groups are far enough apart that the recording shows them apart.
const std::vector<ScheduledPlay> kSchedule = {
    {300, Caller::UserInterface, 0},   // the first sound the program makes
    {800, Caller::Worker, 1},          //
    {1300, Caller::UserInterface, 2},  //
    {1800, Caller::Worker, 3},         // NEXT pressed fast: each sound
    {1830, Caller::Worker, 3},         // starts before the one before it
    {1860, Caller::UserInterface, 3},  // has ended
    {1890, Caller::Worker, 3},         //
    {2600, Caller::UserInterface, 4},  //
    {5200, Caller::Worker, 5},         // the output paused after 2 s idle
};
constexpr int kQuitMilliseconds = 5800;

int Play(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        std::fprintf(stderr, "stone_sound_check: no audio output to play on\n");
        return 1;
    }
    std::fprintf(stderr, "stone_sound_check: playing on %s\n", qPrintable(device.description()));
    StoneSoundPlayer player(kWavePath);
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
        for (const ScheduledPlay& play : kSchedule) {
            if (play.caller == Caller::Worker) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(play.milliseconds));
                player.Play();
            }
        }
    });
    for (const ScheduledPlay& play : kSchedule) {
        if (play.caller == Caller::UserInterface) {
            QTimer::singleShot(play.milliseconds, Qt::PreciseTimer, &player,
                               [&player] { player.Play(); });
        }
    }
    QTimer::singleShot(kQuitMilliseconds, &application, &QCoreApplication::quit);
    const int result = application.exec();
    worker.join();
    return result;
}

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Quieter than this is taken for silence when the recording is cut into
// groups of sounds; a null sink's silence is exactly zero.
constexpr int kQuiet = 4;
// A silence this long ends a group. Sounds of one group may follow each
// other with short silences, as a sound can wait for the output's buffer;
// the groups are played 300 ms or more apart.
constexpr int kGroupGapFrames = kRate * 150 / 1000;

struct Recording {
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t Frames() const { return samples.size() / kChannels; }
    int Loudness(std::size_t frame) const {
        int loudest = 0;
        for (int c = 0; c < kChannels; ++c) {
            loudest = std::max(loudest, std::abs(int{samples[frame * kChannels + c]}));
        }
        return loudest;
    }
};

std::optional<Recording> ReadRecording(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recording recording;
    recording.samples.resize(bytes.size() / (2 * kChannels) * kChannels);
    for (std::size_t i = 0; i < recording.samples.size(); ++i) {
        const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        recording.samples[i] =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
    }
    return recording;
}

struct Span {
    std::size_t first;
    std::size_t last;  // inclusive
};

std::vector<Span> FindGroups(const Recording& recording) {
    std::vector<Span> groups;
    for (std::size_t frame = 0; frame < recording.Frames(); ++frame) {
        if (recording.Loudness(frame) <= kQuiet) {
            continue;
        }
        if (!groups.empty() && frame - groups.back().last <= kGroupGapFrames) {
            groups.back().last = frame;
        } else {
            groups.push_back({frame, frame});
        }
    }
    return groups;
}

// How much of each part of the wave is at one place of the signal: the
// signal's projection on that part, 1 where it is there whole, 0 where it is
// missing.
struct Presence {
    double head;    // the first third
    double middle;  // the second
    double tail;    // the last
};

class WaveMatcher {
  public:
    explicit WaveMatcher(std::vector<std::int16_t> wave) : m_wave(std::move(wave)) {
        m_frames = m_wave.size() / kChannels;
        for (std::int16_t s : m_wave) {
            m_energy += static_cast<double>(s) * s;
        }
        while (m_onset < m_frames && Loudness(m_wave.data(), m_onset) <= kOnsetLevel) {
            ++m_onset;
        }
    }

    std::size_t Frames() const { return m_frames; }
    double Energy() const { return m_energy; }

    // Where the next sound in signal begins, at frame from or later: the
    // place where the wave fits best what follows the first sample loud
    // enough to be part of one, allowing for a sound whose start is
    // missing. Sounds are sought in the order they began, each taken out
    // before the next is sought, so the fit sees little of the others.
    std::optional<std::size_t> FindNext(const std::vector<double>& signal, std::size_t from) const {
        const std::size_t frames = signal.size() / kChannels;
        std::size_t loud = from;
        while (loud < frames && Loudness(signal.data(), loud) <= kOnsetLevel) {
            ++loud;
        }
        if (loud == frames || frames < m_frames) {
            return std::nullopt;
        }
        const std::size_t lowest = std::max(from, loud > kLookBack ? loud - kLookBack : 0);
        const std::size_t highest = std::min(loud, frames - m_frames);
        std::optional<std::size_t> best;
        double bestError = 0;
        for (std::size_t at = lowest; at <= highest; ++at) {
            const std::size_t part = loud - at;
            if (part + kFitFrames > m_frames) {
                continue;
            }
            double error = 0;
            const double* s = signal.data() + loud * kChannels;
            const std::int16_t* w = m_wave.data() + part * kChannels;
            for (std::size_t i = 0; i < kFitFrames * kChannels; ++i) {
                error += (s[i] - w[i]) * (s[i] - w[i]);
            }
            if (!best || error < bestError) {
                best = at;
                bestError = error;
            }
        }
        return best;
    }

    // The part of the wave that is at frame at of signal, in milliseconds
    // from its start: from the first to the last millisecond that is there.
    std::pair<double, double> HeardSpan(const std::vector<double>& signal, std::size_t at) const {
        constexpr std::size_t kBin = kRate / 1000;
        std::optional<std::size_t> firstBin;
        std::size_t lastBin = 0;
        for (std::size_t bin = 0; bin * kBin < m_frames; ++bin) {
            double projection = 0;
            double energy = 0;
            const std::size_t end = std::min(m_frames, (bin + 1) * kBin) * kChannels;
            for (std::size_t i = bin * kBin * kChannels; i < end; ++i) {
                projection += signal[at * kChannels + i] * m_wave[i];
                energy += static_cast<double>(m_wave[i]) * m_wave[i];
            }
            if (energy > 0 && projection / energy > 0.5) {
                firstBin = firstBin.value_or(bin);
                lastBin = bin + 1;
            }
        }
        if (!firstBin) {
            return {0, 0};
        }
        return {double(*firstBin), std::min(double(lastBin), 1000.0 * double(m_frames) / kRate)};
    }

    Presence Measure(const std::vector<double>& signal, std::size_t at) const {
        double parts[3] = {0, 0, 0};
        double energies[3] = {0, 0, 0};
        const double* s = signal.data() + at * kChannels;
        for (std::size_t i = 0; i < m_wave.size(); ++i) {
            const std::size_t part = std::min<std::size_t>(2, 3 * (i / kChannels) / m_frames);
            parts[part] += s[i] * m_wave[i];
            energies[part] += static_cast<double>(m_wave[i]) * m_wave[i];
        }
        return {parts[0] / energies[0], parts[1] / energies[1], parts[2] / energies[2]};
    }

    // Adds the wave times factor to signal at frame at.
    void Add(std::vector<double>& signal, std::size_t at, double factor) const {
        double* s = signal.data() + at * kChannels;
        for (std::size_t i = 0; i < m_wave.size(); ++i) {
            s[i] += factor * m_wave[i];
        }
    }

  private:
    static constexpr int kOnsetLevel = 64;
    // How much of a sound's start may be missing and the sound still found.
    static constexpr std::size_t kLookBack = kRate * 45 / 1000;
    static constexpr std::size_t kFitFrames = kRate * 10 / 1000;

    template <typename Sample>
    static double Loudness(const Sample* samples, std::size_t frame) {
        double loudest = 0;
        for (int c = 0; c < kChannels; ++c) {
            loudest =
                std::max(loudest, std::abs(static_cast<double>(samples[frame * kChannels + c])));
        }
        return loudest;
    }

    std::vector<std::int16_t> m_wave;
    std::size_t m_frames = 0;
    std::size_t m_onset = 0;
    double m_energy = 0;
};

bool Whole(double part) {
    return std::abs(part - 1.0) <= 0.03;
}

int Analyze(const char* path) {
    QFile waveFile(kWavePath);
    if (!waveFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "stone_sound_check: the stone sound is not in the program\n");
        return 2;
    }
    const QByteArray waveBytes = waveFile.readAll();
    const std::optional<PcmWave> wave =
        ReadPcmWave({reinterpret_cast<const unsigned char*>(waveBytes.constData()),
                     static_cast<std::size_t>(waveBytes.size())});
    if (!wave || wave->sampleRate != kRate || wave->channels != kChannels) {
        std::fprintf(
            stderr, "stone_sound_check: the stone sound is not 16-bit, 2 channels, %d Hz\n", kRate);
        return 2;
    }
    const std::optional<Recording> recording = ReadRecording(path);
    if (!recording) {
        std::fprintf(stderr, "stone_sound_check: cannot read %s\n", path);
        return 2;
    }
    const WaveMatcher matcher(wave->samples);
    std::printf("recording: %.3f s; the wave: %zu frames, %.1f ms\n",
                double(recording->Frames()) / kRate, matcher.Frames(),
                1000.0 * double(matcher.Frames()) / kRate);

    std::vector<int> expected;
    for (const ScheduledPlay& play : kSchedule) {
        expected.resize(play.group + 1);
        ++expected[play.group];
    }
    const std::vector<Span> groups = FindGroups(*recording);
    bool passed = true;
    if (groups.size() != expected.size()) {
        std::printf("FAIL: %zu groups of sound recorded, %zu played\n", groups.size(),
                    expected.size());
        passed = false;
    }

    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int plays = g < expected.size() ? expected[g] : 1;
        // The group with a wave's length of room on either side, so that a
        // sound cut at either end is still matched where it began.
        const std::size_t margin = matcher.Frames();
        const std::size_t first = groups[g].first > margin ? groups[g].first - margin : 0;
        const std::size_t end = std::min(recording->Frames(), groups[g].last + 1 + margin);
        if (end - first < matcher.Frames()) {
            std::printf("FAIL: group %zu is too close to the recording's end\n", g + 1);
            passed = false;
            continue;
        }
        std::vector<double> residual(recording->samples.begin() + first * kChannels,
                                     recording->samples.begin() + end * kChannels);
        std::vector<std::size_t> found;
        std::size_t from = 0;
        for (int p = 0; p < plays; ++p) {
            const std::optional<std::size_t> at = matcher.FindNext(residual, from);
            if (!at) {
                break;
            }
            found.push_back(*at);
            matcher.Add(residual, *at, -1.0);
            from = *at;
        }
        if (found.size() < static_cast<std::size_t>(plays)) {
            std::printf("FAIL: group %zu holds %zu sound(s), %d played\n", g + 1, found.size(),
                        plays);
            passed = false;
        }
        // Each sound measured with the others taken out.
        std::vector<Presence> presences;
        std::vector<std::pair<double, double>> spans;
        for (std::size_t at : found) {
            matcher.Add(residual, at, 1.0);
            presences.push_back(matcher.Measure(residual, at));
            spans.push_back(matcher.HeardSpan(residual, at));
            matcher.Add(residual, at, -1.0);
        }
        double left = 0;
        for (double s : residual) {
            left += s * s;
        }
        const double leftOver = left / (plays * matcher.Energy());
        const double groupMs = 1000.0 * double(groups[g].last + 1 - groups[g].first) / kRate;
        std::printf(
            "group %zu at %.3f s, %.1f ms long, %d sound(s), left over %.4f of their energy\n",
            g + 1, double(groups[g].first) / kRate, groupMs, plays, leftOver);
        if (leftOver > 0.02) {
            std::printf("FAIL: group %zu holds more or other sound than %d whole wave(s)\n", g + 1,
                        plays);
            passed = false;
        }
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Presence& presence = presences[i];
            const bool whole =
                Whole(presence.head) && Whole(presence.middle) && Whole(presence.tail);
            std::printf(
                "  sound at %.3f s (+%5.1f ms): ms %4.1f to %4.1f of the wave; "
                "head %.3f middle %.3f tail %.3f%s\n",
                double(first + found[i]) / kRate, 1000.0 * double(found[i] - found[0]) / kRate,
                spans[i].first, spans[i].second, presence.head, presence.middle, presence.tail,
                whole ? "" : "  FAIL: not whole");
            passed = passed && whole;
        }
    }
    std::printf("%s\n", passed ? "every sound was played whole" : "FAIL");
    return passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "play" && argc == 2) {
        return Play(argc, argv);
    }
    if (mode == "analyze" && argc == 3) {
        QCoreApplication application(argc, argv);
        return Analyze(argv[2]);
    }
    std::fprintf(stderr,
                 "usage: stone_sound_check play\n"
                 "       stone_sound_check analyze RECORDING\n");
    return 2;
}
