#include <gtest/gtest.h>

#include <vector>

#include "game/ui/Finger.h"
#include "game/ui/Lose.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/game/screens/ScreensFixture.h"

using namespace Engine;
using Gulpo::Finger;
using Gulpo::UI::Lose;
using Gulpo::UI::Splash;
using Gulpo::UI::Start;
using Gulpo::UI::Success;

// Every screen subscribes once through the canvas manager and the finger when it is created;
// destroying them leaves no handler behind on any event.
TEST(ScreensTest, destroying_the_screens_and_the_finger_detaches_every_handler) {
    auto counts = [] {
        std::vector<int> out;
#define SCREENS_COUNT(field, ...) out.push_back(Tessel::Events::field.subscriberCount());
        TESSEL_EVENT_LIST(SCREENS_COUNT)
#undef SCREENS_COUNT
        return out;
    };
    World world;
    const std::vector<int> before = counts();
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    auto child = [canvas](const char* name) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        object->transform()->SetParent(canvas->transform());
        return object;
    };
    {
        World::BuildScope scope;
        canvas->AddComponent<Canvas>();
        child("Start")->AddComponent<Start>();
        child("Success")->AddComponent<Success>();
        child("Lose")->AddComponent<Lose>();
        child("Splash")->AddComponent<Splash>();
        child("Finger")->AddComponent<Finger>()->startPosition = canvas->transform();
        canvas->AddComponent<Tessel::UI::CanvasManager>();
    }
    // Start, Lose and Splash subscribe two handlers each, Success four (it follows taps and the
    // level's start for its count-up), the finger two more.
    std::vector<int> during = counts();
    int added = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        added += during[i] - before[i];
    }
    EXPECT_EQ(added, 12);

    GameObject::Destroy(canvas);
    world.Step(ScreensTest::kFrame);
    EXPECT_EQ(counts(), before);
}
