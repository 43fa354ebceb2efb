#include "engine/fast/pattern_indices.h"

#include <cstdio>
#include <cstdlib>

namespace fast {

namespace detail {

namespace {

[[noreturn]] void PatternsUnfit(const char* why) {
    std::fprintf(stderr, "pattern indices: %s\n", why);
    std::abort();
}

void SetLane(Lanes* vectors, int place, std::uint16_t value) {
    std::memcpy(reinterpret_cast<unsigned char*>(vectors) + 2 * place, &value, sizeof value);
}

SquarePowers MakeSquarePowers() {
    SquarePowers t{};
    // The kind of each visit, and so its place among the places of its kind.
    std::array<int, kPatternInstances> kindOfVisit{};
    int visits = 0;
    ForEachPattern(Position{}, [&](int kind, int) {
        if (visits < kPatternInstances) {
            kindOfVisit[visits] = kind;
        }
        ++visits;
    });
    if (visits != kPatternInstances) {
        PatternsUnfit("ForEachPattern visits another number of places than kPatternInstances");
    }
    std::array<int, kPatternKinds> placed{};
    for (int v = 0; v < kPatternInstances; ++v) {
        const int kind = kindOfVisit[v];
        if (placed[kind] == kPatternPlaces[kind]) {
            PatternsUnfit("ForEachPattern visits more places of a kind than kPatternPlaces");
        }
        t.placeOfVisit[v] = static_cast<std::uint8_t>(kPlaceStart[kind] + placed[kind]++);
    }
    // A lone disc of the side to move makes each place's index the power of
    // 3 of the square's digit there, 0 where the square is not read.
    for (int square = 0; square < 64; ++square) {
        int visit = 0;
        ForEachPattern(Position{BitMask(square), 0}, [&](int, int power) {
            SetLane(t.power[square], t.placeOfVisit[visit++], static_cast<std::uint16_t>(power));
        });
    }
    return t;
}

}  // namespace

const SquarePowers kSquarePowers = MakeSquarePowers();

}  // namespace detail

PatternIndices::PatternIndices(const Position& p) {
    FromDiscs(p, std::make_integer_sequence<int, detail::kVectors>());
}

}  // namespace fast
