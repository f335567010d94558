/*
 * Checks EaseValue at fixed times, the mapping between Ease values and their names, and the
 * accuracy of the sine eases. The expected values are literals or come from std::sin and std::cos,
 * so they do not depend on the code being tested. The name test relies on the enum running without
 * gaps from 0 to InOutBounce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace Engine;

TEST(Ease, every_ease_follows_the_standard_equations) {
    struct Case {
        Ease ease;
        // Expected results at t = 0, 0.25, 0.5 and 1. The value at 0.25 tells the variants apart:
        // InQuad gives 0.25 * 0.25 = 0.0625, OutQuad 1 - 0.75 * 0.75 = 0.4375 and InOutQuad 2 *
        // 0.0625 = 0.125.
        float at0, at25, at50, at100;
    };
    // Worked out independently from Penner's equations (back overshoot 1.70158, elastic
    // period 0.3, 0.45 for in-out).
    const Case cases[] = {
        {Ease::Linear, 0.0f, 0.25f, 0.5f, 1.0f},
        {Ease::InSine, 0.0f, 0.07612047f, 0.2928932f, 1.0f},
        {Ease::OutSine, 0.0f, 0.3826834f, 0.7071068f, 1.0f},
        {Ease::InOutSine, 0.0f, 0.1464466f, 0.5f, 1.0f},
        {Ease::InQuad, 0.0f, 0.0625f, 0.25f, 1.0f},
        {Ease::OutQuad, 0.0f, 0.4375f, 0.75f, 1.0f},
        {Ease::InOutQuad, 0.0f, 0.125f, 0.5f, 1.0f},
        {Ease::InCubic, 0.0f, 0.015625f, 0.125f, 1.0f},
        {Ease::OutCubic, 0.0f, 0.578125f, 0.875f, 1.0f},
        {Ease::InOutCubic, 0.0f, 0.0625f, 0.5f, 1.0f},
        {Ease::InQuart, 0.0f, 0.00390625f, 0.0625f, 1.0f},
        {Ease::OutQuart, 0.0f, 0.6835938f, 0.9375f, 1.0f},
        {Ease::InOutQuart, 0.0f, 0.03125f, 0.5f, 1.0f},
        {Ease::InQuint, 0.0f, 0.0009765625f, 0.03125f, 1.0f},
        {Ease::OutQuint, 0.0f, 0.7626953f, 0.96875f, 1.0f},
        {Ease::InOutQuint, 0.0f, 0.015625f, 0.5f, 1.0f},
        {Ease::InExpo, 0.0f, 0.005524272f, 0.03125f, 1.0f},
        {Ease::OutExpo, 0.0f, 0.8232233f, 0.96875f, 1.0f},
        {Ease::InOutExpo, 0.0f, 0.015625f, 0.5f, 1.0f},
        {Ease::InCirc, 0.0f, 0.03175416f, 0.1339746f, 1.0f},
        {Ease::OutCirc, 0.0f, 0.6614378f, 0.8660254f, 1.0f},
        {Ease::InOutCirc, 0.0f, 0.0669873f, 0.5f, 1.0f},
        {Ease::InElastic, 0.0f, -0.005524272f, -0.015625f, 1.0f},
        {Ease::OutElastic, 0.0f, 0.9116117f, 1.015625f, 1.0f},
        {Ease::InOutElastic, 0.0f, 0.01196944f, 0.5f, 1.0f},
        {Ease::InBack, 0.0f, -0.06413656f, -0.0876975f, 1.0f},
        {Ease::OutBack, 0.0f, 0.8174097f, 1.087697f, 1.0f},
        {Ease::InOutBack, 0.0f, -0.09968184f, 0.5f, 1.0f},
        {Ease::InBounce, 0.0f, 0.02734375f, 0.234375f, 1.0f},
        {Ease::OutBounce, 0.0f, 0.4726562f, 0.765625f, 1.0f},
        {Ease::InOutBounce, 0.0f, 0.1171875f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(EaseValue(c.ease, 0.0f), c.at0, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), c.at100, 1e-5f);
    }
}

TEST(Ease, names_from_settings_assets_map_to_eases_and_unknown_names_are_reported_empty) {
    // An ease added behind InOutBounce is not covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease ease = static_cast<Ease>(i);
        ASSERT_FALSE(EaseName(ease).empty()) << i;
        // The round trip also fails if two eases share a name, since a name can lead back to only
        // one of them.
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    }
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("InOutBounce"), Ease::InOutBounce);
    // Near misses: wrong case, a trailing space, a shortened and a lengthened name. Only an exact
    // match may count.
    for (const char* unknown : {"", "outback", "OutBack ", "Bounce", "InOutBounces"}) {
        EXPECT_FALSE(EaseFromName(unknown).has_value()) << '"' << unknown << '"';
    }
}

TEST(Ease, sine_eases_match_the_library_trigonometry_across_and_beyond_the_unit_range) {
    // Covers t from -0.2 to 1.2. Outside 0 to 1 the curve has to continue rather than clamp:
    // InSine at 1.2 is 1 - cos(108 degrees), about 1.309.
    for (int i = -200; i <= 1200; ++i) {
        double t = i / 1000.0;
        const double pi = 3.14159265358979323846;
        float tf = static_cast<float>(t);
        ASSERT_NEAR(EaseValue(Ease::InSine, tf), 1.0 - std::cos(t * pi / 2.0), 2e-6) << t;
        ASSERT_NEAR(EaseValue(Ease::OutSine, tf), std::sin(t * pi / 2.0), 2e-6) << t;
        ASSERT_NEAR(EaseValue(Ease::InOutSine, tf), 0.5 - 0.5 * std::cos(pi * t), 2e-6) << t;
    }
}
