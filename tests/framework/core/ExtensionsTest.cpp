/*
 * Fixes the exact results of small helpers for text, angles, vectors, random picks, layers, bodies
 * and rectangles, mostly at the edges of their ranges. Each test stands alone, and those that
 * create game objects declare a local World first.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/ExclusiveRandom.h"
#include "framework/core/Extensions.h"
#include "framework/core/LayerInfo.h"

using Tessel::Utils::ExclusiveRandom;

TEST(Extensions, abbreviation_of_every_example_and_edge) {
    struct Case {
        int number;
        const char* text;
    };
    // Thousands keep up to one decimal, millions two and billions three, without trailing zeros:
    // 1050 gives "1.1K" and 1234567 gives "1.23M". The unit is chosen before rounding, so 999999
    // gives "1000K", not "1M". The last entry is the smallest int, whose positive counterpart
    // doesn't fit in an int.
    const Case cases[] = {
        {0, "0"},           {999, "999"},           {-999, "-999"},
        {1000, "1K"},       {-1000, "-1K"},         {1500, "1.5K"},
        {1050, "1.1K"},     {-2500, "-2.5K"},       {999999, "1000K"},
        {1000000, "1M"},    {1234567, "1.23M"},     {999999999, "1000M"},
        {1000000000, "1B"}, {2147483647, "2.147B"}, {-2147483647 - 1, "-2.147B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetAbbreviation(c.number), c.text) << c.number;
    }
}

TEST(Extensions, wrapped_angles) {
    struct Case {
        float in;
        float out;
    };
    // Results lie above -180 and up to 180 inclusive: 270 becomes 270 - 360 = -90, while 180 stays
    // and 540 comes down to 180.
    for (Case c : {Case{270, -90}, Case{180, 180}, Case{360, 0}, Case{10, 10}, Case{540, 180},
                   Case{-90, -90}}) {
        EXPECT_FLOAT_EQ(GetWrappedAngle(c.in), c.out) << c.in;
    }
}

TEST(Extensions, constraint_local_rotation_clamps_each_wrapped_angle) {
    Engine::World world;
    Engine::Transform* t = Engine::GameObject::Create("eye")->transform();
    // 350 wraps to -10 and passes the limit of 30, 45 is cut to 30, and a limit of 0 turns 10 into
    // 0.
    t->SetLocalEulerAngles({350, 45, 10});
    ConstraintLocalRotation(t, 30, 30, 0);
    Engine::Quaternion expected = Engine::Quaternion::Euler(-10, 30, 0);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(Engine::Quaternion::Dot(t->localRotation(), expected)), 1.0f, 1e-5f);
}

TEST(Extensions, vector_and_colour_setters_replace_one_component) {
    EXPECT_EQ(NewSetX(Engine::Vector2(1, 2), 5), Engine::Vector2(5, 2));
    EXPECT_EQ(NewSetY(Engine::Vector2(1, 2), 5), Engine::Vector2(1, 5));
    EXPECT_EQ(NewSetZ(Engine::Vector3(1, 2, 3), 5), Engine::Vector3(1, 2, 5));
    EXPECT_EQ(NewSetAlpha(Engine::Color(0.1f, 0.2f, 0.3f, 1), 0.5f),
              Engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_FLOAT_EQ(Remap(5, 0, 10, 100, 200), 150);
    // Truncates toward zero; rounding down would give -3.
    EXPECT_EQ(ToInt(-2.7f), -2);
    EXPECT_TRUE(IsInRange(1, Engine::Vector2(1, 2)));
}

TEST(Extensions, random_element_of_an_empty_list_fails) {
    std::vector<int> empty;
    EXPECT_THROW(GetRandomElement(empty), std::out_of_range);
}

TEST(ExclusiveRandom, every_item_once_per_cycle_then_a_new_cycle) {
    Engine::World world;
    // A fixed seed makes the draws the same on every run.
    Engine::Random::InitState(3);
    ExclusiveRandom<int> bag({1, 2, 3});
    std::set<int> drawn;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(bag.HasNext());
        drawn.insert(bag.GetNext());
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
    EXPECT_FALSE(bag.HasNext());
    // HasNext reports only on the current cycle. GetNext on a used-up bag starts a new one, and
    // after this draw two of the three items are left.
    int fourth = bag.GetNext();
    EXPECT_TRUE(fourth >= 1 && fourth <= 3);
    EXPECT_TRUE(bag.HasNext());

    // With one item every draw ends a cycle, so the same item must be allowed twice in a row.
    ExclusiveRandom<int> single({7});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(single.GetNext(), 7);
    }
}

TEST(ExclusiveRandom, empty_items_are_refused) {
    try {
        ExclusiveRandom<int> bag({});
        // Reached only if the constructor didn't throw. The try block is there to check the
        // message as well as the type.
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Items are empty.");
    }
}

TEST(LayerInfo, knows_index_and_mask_of_a_layer_name) {
    Tessel::Utils::LayerInfo ui("UI");
    EXPECT_EQ(ui.GetLayer(), 5);
    EXPECT_EQ(ui.GetLayerMask(), 1 << 5);
    Tessel::Utils::LayerInfo example("Example");
    EXPECT_EQ(example.GetLayer(), -1);
    // An unknown layer has index -1, which can't be used as a shift count, so its mask is 0 and
    // selects no layer.
    EXPECT_EQ(example.GetLayerMask(), 0);
    EXPECT_EQ(example.GetLayerName(), "Example");
}

TEST(Extensions, reset_velocity_and_size_delta_setters) {
    Engine::World world;
    auto* body = Engine::GameObject::Create("body")->AddComponent<Engine::Rigidbody>();
    body->SetVelocity({1, 2, 3});
    body->SetAngularVelocity({4, 5, 6});
    ResetVelocity(body);
    EXPECT_EQ(body->velocity(), Engine::Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Engine::Vector3::zero());

    auto* image =
        Engine::GameObject::CreateWith<Engine::RectTransform>("bar")->AddComponent<Engine::Image>();
    SetSizeDelta(image, {10, 20});
    // Each setter keeps the other axis: {10, 20} becomes {30, 20}, then {30, 40}.
    SetSizeDeltaX(image, 30);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Engine::Vector2(30, 20));
    SetSizeDeltaY(image, 40);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Engine::Vector2(30, 40));
}
