/*
 * Pins the order in which AutoLoader lists the framework classes, and the run-once rule of
 * ClassInitializer that lets the first user of a class start it ahead of the pass.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "framework/core/AutoLoader.h"

using Tessel::Core::AutoLoader;

TEST(AutoLoader, the_framework_classes_start_in_their_order) {
    Engine::SceneManager::Reset();
    AutoLoader::Install();
    std::vector<std::string> names;
    for (const AutoLoader::Entry& e : AutoLoader::entries()) {
        names.push_back(e.className);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ScriptableManager", "PoolsManager",
                                               "ApplicationManagerLoader", "TweenManager"}));
    Engine::SceneManager::Reset();
}

TEST(AutoLoader, an_initialiser_runs_once_whoever_asks_first_and_a_failure_ends_the_pass) {
    std::vector<std::string> ran;
    Tessel::Core::ClassInitializer first([&] { ran.push_back("first"); });
    Tessel::Core::ClassInitializer failing([&] {
        ran.push_back("failing");
        throw std::runtime_error("boom");
    });
    Tessel::Core::ClassInitializer last([&] { ran.push_back("last"); });
    first.EnsureRan();  // used early by some code
    std::vector<Tessel::Core::ClassInitializer*> order = {&first, &failing, &last};
    // The pass skips first, which has already run, and reaches failing, whose exception leaves the
    // loop before last. So ran holds "first" once and nothing after "failing".
    EXPECT_THROW(
        {
            for (auto* init : order) {
                init->EnsureRan();
            }
        },
        std::runtime_error);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "failing"}));
    // The broken pass never reached this initialiser, so it can still run on demand.
    last.EnsureRan();  // first use later
    EXPECT_EQ(ran.back(), "last");
}
