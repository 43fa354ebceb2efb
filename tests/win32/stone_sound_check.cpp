// Plays the stone sound through the Windows window's own player, from its
// resource, on the schedule that the Linux window's sound check plays, so
// that the same analysis (tests/app/stone_sound_check analyze) can judge a
// recording of it: the first sound, single sounds from the user-interface
// thread and from a worker, a burst of overlapping sounds as when NEXT is
// pressed fast, and a sound after a long silence. scripts/windows.sh records
// a PulseAudio null sink's monitor while this plays under Wine.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "ui/command_ids.h"
#include "win32/stone_sound.h"

namespace {

struct ScheduledPlay {
    int milliseconds;  // after start-up
    bool fromWorker;
};

const ScheduledPlay kSchedule[] = {
    {300, false},  {800, true},  {1300, false}, {1800, true}, {1830, true},
    {1860, false}, {1890, true}, {2600, false}, {5200, true},
};
constexpr int kQuitMilliseconds = 5800;

}  // namespace

int main() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(IDR_STONE_SOUND), L"WAVE");
    if (found == nullptr) {
        std::fprintf(stderr, "win32_stone_sound_check: the stone sound is not in the program\n");
        return 2;
    }
    const auto* bytes =
        static_cast<const unsigned char*>(::LockResource(::LoadResource(instance, found)));
    StoneSound sound({bytes, ::SizeofResource(instance, found)});
    if (!sound.HasWave()) {
        std::fprintf(stderr, "win32_stone_sound_check: the stone sound cannot be read\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    for (const ScheduledPlay& play : kSchedule) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(play.milliseconds));
        if (play.fromWorker) {
            std::thread([&sound] { sound.Play(); }).join();
        } else {
            sound.Play();
        }
    }
    std::this_thread::sleep_until(start + std::chrono::milliseconds(kQuitMilliseconds));
    std::printf("played %d sounds\n", sound.PlaysStarted());
    return 0;
}
