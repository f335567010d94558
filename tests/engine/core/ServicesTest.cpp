/*
 * Tests the engine's small static services: random numbers, layer names, property ids, logging and
 * templates. Their state outlives a test, so tests seed, reset or restore what they use.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Hash.h"
#include "engine/render/Shader.h"

using namespace Engine;

TEST(Random, the_same_seed_gives_the_same_draws_within_their_ranges) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(Random::Range(0, 3));
    }
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(0, 3);
        EXPECT_EQ(v, first[i]);
        seen.insert(v);
    }
    // The upper bound of the integer range is left out, so 3 is not drawn, while the float range
    // below may reach both ends.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        float v = Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(LayerMask, names_and_masks_of_the_fixed_table) {
    struct Case {
        const char* name;
        int layer;
    };
    for (Case c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2},
                   Case{"Water", 4}, Case{"UI", 5}, Case{"Nope", -1}, Case{"", -1}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    }
    EXPECT_EQ(LayerMask::GetMask({"UI", "Water"}), (1 << 5) | (1 << 4));
    // An unknown name adds no bit; its layer of -1 could not be used as a shift.
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
}

TEST(Identifiers, property_ids_are_stable_and_distinct) {
    // FNV-1a of "_Color": the same value in every run and on every platform.
    EXPECT_EQ(Shader::PropertyToID("_Color"), StableHash("_Color"));
    // A fixed number pins the algorithm itself, which comparing two calls would not. The top bit
    // is set, so the cast compares the bits whether or not the hash is signed.
    EXPECT_EQ(static_cast<unsigned>(StableHash("a")), 0xE40C292Cu);
    EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_MainTex"));
}

TEST(Log, exceptions_reach_the_sink_with_their_type_and_never_throw) {
    Log::SetEcho(false);
    Log::Sink sink;
    Log::Exception(std::invalid_argument("Items are empty."));
    Log::Error("plain");
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].text, "std::invalid_argument: Items are empty.");
    EXPECT_EQ(sink.entries[0].level, Log::Level::Exception);
    // The exception has a level of its own and does not count as an error.
    EXPECT_EQ(sink.Count(Log::Level::Error), 1);
    Log::SetEcho(true);
}

TEST(Templates, a_template_builds_fresh_copies_and_keeps_an_inactive_prototype) {
    struct Marker : Behaviour {
        int awakes = 0;
        void Awake() override { ++awakes; }
    };
    World world;
    Templates::Reset();
    Templates::Register("Coin", [] {
        GameObject* root = GameObject::Create("x");
        root->AddComponent<Marker>();
        return root;
    });
    Template* t = Templates::Find("Coin");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->prototype()->activeSelf());
    // The prototype is kept inactive, so its components have not been woken.
    EXPECT_EQ(t->prototype()->GetComponent<Marker>()->awakes, 0);
    EXPECT_EQ(t->prototype(), t->prototype());
    GameObject* copy = t->Instantiate();
    // The copy takes the registered name, not the "x" given by the builder.
    EXPECT_EQ(copy->name(), "Coin");
    EXPECT_NE(copy, t->prototype());
    EXPECT_EQ(copy->GetComponent<Marker>()->awakes, 1);
    // The copy in the world has a Marker too, so a count of one shows that only templates are
    // searched.
    EXPECT_EQ(Templates::FindAll<Marker>().size(), 1u);
    EXPECT_TRUE(Templates::FindAll<Transform>().size() == 1u);
    Templates::Reset();
}
