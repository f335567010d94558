/*
 * Plays patterns through the static Haptics front and checks what the installed backend made of
 * them, first with a recorder and then with the native backend, whose log lines a sink catches.
 * The backend is shared state, so both tests remove theirs at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

using namespace Engine;

TEST(Haptics, the_recorder_keeps_the_patterns_in_order_and_no_backend_drops_them) {
    Haptics::Play(HapticPattern::Failure);
    auto& recorder = Haptics::UseBackend(std::make_unique<HapticsRecorder>());
    Haptics::Play(HapticPattern::MediumImpact);
    Haptics::Play(HapticPattern::Failure);
    Haptics::Play(HapticPattern::MediumImpact);
    Haptics::Play(HapticPattern::Success);
    // The Failure played before the recorder was installed is missing: patterns are not held back
    // for a later backend.
    EXPECT_EQ(recorder.played,
              (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::Failure,
                                          HapticPattern::MediumImpact, HapticPattern::Success}));
    Haptics::UseNoBackend();
    Haptics::Play(HapticPattern::Success);
}

TEST(Haptics, the_native_backend_prints_one_debug_line_per_pattern) {
    Log::SetEcho(false);
    Log::Sink sink;
    Haptics::UseBackend(std::make_unique<NativeHaptics>());
    Haptics::Play(HapticPattern::Success);
    Haptics::Play(HapticPattern::Failure);
    Haptics::UseNoBackend();
    ASSERT_EQ(sink.entries.size(), 2u);
    // The lines are logged at Info level, without any error.
    EXPECT_EQ(sink.entries[0].level, Log::Level::Info);
    EXPECT_EQ(sink.entries[0].text, "haptics: Success");
    EXPECT_EQ(sink.entries[1].text, "haptics: Failure");
}
