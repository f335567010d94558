/*
 * Drives the static pools in PoolsManager through three element classes: one that journals its
 * hooks, one built from two templates, and one that returns itself when its particle effect has
 * run out. The fixture registers a factory for each template, then rearms and runs the pool
 * initialiser, so each test begins with pools that have handed out nothing. The tests retrieve and
 * return elements and check the result in the journal, in the list of active elements and in the
 * object hierarchy below the pool's holder.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/AutoReturnablePoolableParticle.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TweenManager.h"

using namespace Engine;
using namespace Tessel::Core;

namespace {

// The coins are made by a factory that cannot be given the fixture's vector, so the hooks reach it
// through this pointer. It must be set before the first coin exists, because the hooks use it
// without a null check.
std::vector<std::string>* journal = nullptr;

struct Coin : PoolableElement {
    int tag = 0;
    // Returned by this coin's return hook, out or not.
    Coin* returnsWith = nullptr;
    void Subscribe() override { journal->push_back("Subscribe"); }
    void Unsubscribe() override { journal->push_back("Unsubscribe"); }
    void OnRetrieved() override { journal->push_back("OnRetrieved"); }
    // Returns the linked coin from inside the hook, so the pool changes while ReturnAllElements is
    // still working through it. The link may name a coin that is already back, or this coin
    // itself.
    void OnReturned() override {
        journal->push_back("OnReturned");
        if (returnsWith) {
            PoolsManager::ReturnElement(returnsWith);
        }
    }
    void OnEnable() override { journal->push_back("OnEnable"); }
};
struct Food : PoolableElement {
    int kind = 0;
};
// A type of its own gives it a pool of its own; the timed return comes from the base class.
struct Bam : AutoReturnablePoolableParticle {};

struct PoolsTest : testing::Test {
    void SetUp() override {
        journal = &entries;
        Templates::Reset();
        Templates::Register("CoinTemplate", [] {
            GameObject* o = GameObject::Create("coin");
            o->AddComponent<Coin>();
            return o;
        });
        // Captures kind by value, because the factory is called long after the loop variable is
        // gone.
        for (int kind : {1, 2}) {
            Templates::Register("Food" + std::to_string(kind), [kind] {
                GameObject* o = GameObject::Create("food");
                o->AddComponent<Food>()->kind = kind;
                return o;
            });
        }
        // Half a second is five of the 0.1 s steps that the particle test takes.
        Templates::Register("Bam", [] {
            GameObject* o = GameObject::Create("bam");
            o->AddComponent<ParticleSystem>()->main.duration = 0.5f;
            o->AddComponent<Bam>();
            return o;
        });
        TweenManager::InitializeTweenLibrary();
        // The initialiser runs once until it is rearmed, and an earlier test in the same process
        // may have run it. It comes after the registrations so that the pools are set up with this
        // test's templates.
        PoolsManager::initializer().Rearm();
        PoolsManager::initializer().EnsureRan();
    }
    void TearDown() override { Templates::Reset(); }
    std::vector<std::string> entries;
    World world;
};

// Looks only at root objects, so a holder placed under another object would not be found. Gives
// null when no root has the name.
GameObject* Holder(World& world, const std::string& name) {
    for (GameObject* root : world.roots()) {
        if (root->name() == name) {
            return root;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(PoolsTest, a_first_retrieve_builds_an_instance_under_the_holder_and_reuses_it) {
    GameObject* holder = Holder(world, "pool.Coin");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->survivesSceneLoad());
    EXPECT_EQ(holder->transform()->childCount(), 0);  // nothing made in advance
    Coin* first = PoolsManager::RetrieveElement<Coin>();
    EXPECT_EQ(first->gameObject()->name(), "CoinTemplate");
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
    PoolsManager::ReturnElement(first);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // Only one instance is waiting, so the random pick has a single candidate. A child count still
    // at 1 shows that nothing new was built.
    EXPECT_EQ(PoolsManager::RetrieveElement<Coin>(), first);
    EXPECT_EQ(holder->transform()->childCount(), 1);
}

TEST_F(PoolsTest, pre_create_sees_the_element_inactive_and_unlisted_before_subscribe) {
    // The starting values are ones the checks reject, so the test also fails if the callback is
    // never called.
    bool wasActive = true;
    std::size_t listed = 99;
    std::size_t journalAtPreCreate = 0;
    PoolsManager::RetrieveElement<Coin>([&](Coin* c) {
        wasActive = c->gameObject()->activeSelf();
        listed = PoolsManager::GetActiveElements<Coin>().size();
        // Remembers the journal's length instead of its content, so that the hooks which ran
        // before the callback can be cut off below.
        journalAtPreCreate = entries.size();
    });
    EXPECT_FALSE(wasActive);
    EXPECT_EQ(listed, 0u);
    // Made active by the clone, deactivated under the holder, then taken out.
    std::vector<std::string> afterPreCreate(entries.begin() + journalAtPreCreate, entries.end());
    EXPECT_EQ(afterPreCreate, (std::vector<std::string>{"OnEnable", "Subscribe", "OnRetrieved"}));
}

TEST_F(PoolsTest, a_waiting_element_is_picked_at_random) {
    std::vector<Coin*> coins;
    for (int i = 0; i < 3; ++i) {
        coins.push_back(PoolsManager::RetrieveElement<Coin>());
    }
    for (Coin* c : coins) {
        PoolsManager::ReturnElement(c);
    }
    // Each coin goes back before the next seed, so all three are waiting at every draw. A pool
    // that took them in a fixed order could leave just one coin in this set.
    std::set<Coin*> firstPicks;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        Coin* c = PoolsManager::RetrieveElement<Coin>();
        firstPicks.insert(c);
        PoolsManager::ReturnElement(c);
    }
    EXPECT_GT(firstPicks.size(), 1u);
}

TEST_F(PoolsTest, two_templates_of_one_class_share_one_pool_and_both_appear) {
    std::set<int> kinds;
    // Nothing is returned here, so each of the 20 retrieves has to build an instance and choose
    // between the two templates.
    for (int i = 0; i < 20; ++i) {
        kinds.insert(PoolsManager::RetrieveElement<Food>()->kind);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2}));
    EXPECT_EQ(PoolsManager::GetActiveElements<Food>().size(), 20u);
}

TEST_F(PoolsTest, return_all_takes_back_every_element_of_every_pool) {
    for (int i = 0; i < 3; ++i) {
        PoolsManager::RetrieveElement<Coin>();
    }
    std::vector<Food*> foods = {PoolsManager::RetrieveElement<Food>(),
                                PoolsManager::RetrieveElement<Food>()};
    // Drops the entries from retrieving, so that the counts cover the return pass alone.
    entries.clear();
    PoolsManager::ReturnAllElements();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Unsubscribe"), 3);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "OnReturned"), 3);
    EXPECT_TRUE(PoolsManager::GetActiveElements<Coin>().empty());
    EXPECT_TRUE(PoolsManager::GetActiveElements<Food>().empty());
    for (Food* f : foods) {
        EXPECT_FALSE(f->gameObject()->activeSelf());
    }
}

TEST_F(PoolsTest, return_all_takes_back_every_element_when_a_hook_returns_another) {
    // Indices into the three coins: a hook that returns a neighbour before it, a neighbour after
    // it, the first coin from the last, and its own coin.
    const struct { int hooked, returned; } cases[] = {{1, 0}, {0, 1}, {2, 0}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hooked << " returns " << c.returned);
        std::vector<Coin*> coins;
        for (int i = 0; i < 3; ++i) {
            coins.push_back(PoolsManager::RetrieveElement<Coin>());
        }
        coins[static_cast<std::size_t>(c.hooked)]->returnsWith =
            coins[static_cast<std::size_t>(c.returned)];
        PoolsManager::ReturnAllElements();
        // The same coins serve the next case, where a link left over would fire as well.
        coins[static_cast<std::size_t>(c.hooked)]->returnsWith = nullptr;
        EXPECT_TRUE(PoolsManager::GetActiveElements<Coin>().empty());
        for (Coin* coin : coins) {
            EXPECT_FALSE(coin->gameObject()->activeSelf());
        }
        // A coin lost by the pool would be replaced by a new instance, and one put back twice
        // could be handed out twice. Either way the set would differ from the original three.
        std::set<Coin*> handedOut;
        for (int i = 0; i < 3; ++i) {
            handedOut.insert(PoolsManager::RetrieveElement<Coin>());
        }
        EXPECT_EQ(handedOut, std::set<Coin*>(coins.begin(), coins.end()));
        PoolsManager::ReturnAllElements();
    }
}

TEST_F(PoolsTest, active_elements_come_as_a_copy) {
    Coin* c = PoolsManager::RetrieveElement<Coin>();
    std::vector<Coin*> copy = PoolsManager::GetActiveElements<Coin>();
    PoolsManager::ReturnElement(c);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_TRUE(PoolsManager::GetActiveElements<Coin>().empty());
}

TEST_F(PoolsTest, an_unknown_class_is_a_key_not_found_error) {
    // No template was registered for this class, so there is no pool to find.
    struct Stranger : PoolableElement {};
    EXPECT_THROW(PoolsManager::RetrieveElement<Stranger>(), KeyNotFoundException);
}

TEST_F(PoolsTest, a_particle_returns_itself_after_its_duration_and_only_once) {
    Bam* bam = PoolsManager::RetrieveElement<Bam>();
    bam->Play();
    // Four steps make 0.4 s, short of the 0.5 s duration; the fifth step below reaches it.
    for (int i = 0; i < 4; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(PoolsManager::GetActiveElements<Bam>().size(), 1u);
    world.Step(0.1f);
    EXPECT_TRUE(PoolsManager::GetActiveElements<Bam>().empty());

    Bam* early = PoolsManager::RetrieveElement<Bam>();
    early->Play();
    world.Step(0.1f);
    // Takes the particle back after 0.1 s, while its own return is still to come. The ten steps
    // that follow pass the moment at which that return would have been due.
    PoolsManager::ReturnAllElements();
    for (int i = 0; i < 10; ++i) {
        world.Step(0.1f);
    }
    EXPECT_TRUE(PoolsManager::GetActiveElements<Bam>().empty());
    // Exactly one waiting instance: it was not put back a second time.
    EXPECT_EQ(PoolsManager::RetrieveElement<Bam>(), early);
    EXPECT_NE(PoolsManager::RetrieveElement<Bam>(), early);
}
