/*
 * Tests the setting that tones down animation. It is on when either the stored switch or the
 * system's preference asks for it; the switch changes only the stored value, and the system's wish
 * can't be overruled by it. While it is on, decorative moves take no time, and easings that
 * overshoot or bounce are replaced by smooth ones. Storage and system preference are both global,
 * so the fixture swaps in an empty in-memory store and switches the preference off at the end.
 */
#include "framework/core/ReducedMotion.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/platform/Prefs.h"

namespace ReducedMotion = Tessel::Core::ReducedMotion;
using Engine::Ease;
using Engine::Prefs;

namespace {

struct ReducedMotionTest : testing::Test {
    // A new store for each test, so "nothing stored" really is the starting point and the player's
    // own settings stay untouched.
    ReducedMotionTest() { Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>()); }
    // The preference is not part of the store and would otherwise stay on for later tests.
    ~ReducedMotionTest() override { ReducedMotion::SetSystemPreference(false); }
};

}  // namespace

// Nothing stored is off; only 1 is on; the system's wish turns it on whatever is stored.
TEST_F(ReducedMotionTest, the_system_or_a_stored_1_turns_it_on) {
    struct Case {
        std::optional<int> stored;
        bool system;
        bool on;
    };
    for (Case c : {Case{std::nullopt, false, false}, Case{0, false, false}, Case{1, false, true},
                   Case{5, false, false}, Case{std::nullopt, true, true}, Case{0, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.stored.value_or(-1) << ", system " << c.system);
        // The cases share one store, so the value left by the case before has to go; otherwise
        // "nothing stored" would be tested with an old number.
        Prefs::DeleteKey(ReducedMotion::StoredKey);
        if (c.stored) {
            Prefs::SetInt(ReducedMotion::StoredKey, *c.stored);
        }
        ReducedMotion::SetSystemPreference(c.system);
        EXPECT_EQ(ReducedMotion::IsOn(), c.on);
        // An empty optional never equals 1, so nothing stored counts as off. The system's
        // preference must not show here, only in IsOn.
        EXPECT_EQ(ReducedMotion::IsStoredOn(), c.stored == 1);
    }
}

TEST_F(ReducedMotionTest, the_switch_round_trips_through_the_store_and_leaves_the_system_alone) {
    // Nothing is stored yet, which counts as off, so the first toggle writes 1.
    ReducedMotion::ToggleStored();
    EXPECT_EQ(Prefs::GetInt(ReducedMotion::StoredKey, -1), 1);
    EXPECT_TRUE(ReducedMotion::IsOn());
    ReducedMotion::ToggleStored();
    // Switching off writes a 0 and does not delete the key; the default of -1 would reveal a
    // missing one.
    EXPECT_EQ(Prefs::GetInt(ReducedMotion::StoredKey, -1), 0);
    EXPECT_FALSE(ReducedMotion::IsOn());

    ReducedMotion::SetSystemPreference(true);
    // Two toggles take the stored value from 0 to 1 and back to 0, so only the system's wish is
    // left to keep the setting on.
    ReducedMotion::ToggleStored();
    ReducedMotion::ToggleStored();
    EXPECT_FALSE(ReducedMotion::IsStoredOn());
    EXPECT_TRUE(ReducedMotion::IsOn()) << "the switch cannot turn off what the system asks for";
}

TEST_F(ReducedMotionTest, reduced_moves_land_at_once_and_lose_their_overshoot_and_bounce) {
    EXPECT_FLOAT_EQ(ReducedMotion::DecorTime(0.4f), 0.4f);
    // With the setting off, the designed easing comes back unchanged.
    EXPECT_EQ(ReducedMotion::Calm(Ease::OutBack), Ease::OutBack);
    ReducedMotion::SetSystemPreference(true);
    EXPECT_FLOAT_EQ(ReducedMotion::DecorTime(0.4f), 0.0f);
    struct Case {
        Ease designed;
        Ease calm;
    };
    // The replacement keeps the direction, so an out easing becomes out-sine and an in easing
    // in-sine, while easings without overshoot or bounce pass through as they are.
    for (Case c : {Case{Ease::OutBack, Ease::OutSine}, Case{Ease::OutBounce, Ease::OutSine},
                   Case{Ease::OutElastic, Ease::OutSine}, Case{Ease::InBack, Ease::InSine},
                   Case{Ease::InBounce, Ease::InSine}, Case{Ease::InElastic, Ease::InSine},
                   Case{Ease::InOutBack, Ease::InOutSine}, Case{Ease::InOutBounce, Ease::InOutSine},
                   Case{Ease::InOutElastic, Ease::InOutSine}, Case{Ease::OutQuad, Ease::OutQuad},
                   Case{Ease::Linear, Ease::Linear}}) {
        SCOPED_TRACE(Engine::EaseName(c.designed));
        const Ease calm = ReducedMotion::Calm(c.designed);
        EXPECT_EQ(calm, c.calm);
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            // Catches a curve that leaves the range 0 to 1, as back and elastic ones do; the small
            // margin allows for rounding. Bounce curves stay inside it, so for them the comparison
            // above is the real check.
            ASSERT_GE(Engine::EaseValue(calm, t), -1e-5f);
            ASSERT_LE(Engine::EaseValue(calm, t), 1.0f + 1e-5f);
        }
    }
}
