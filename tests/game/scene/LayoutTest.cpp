#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/ui/CoinImage.h"
#include "game/art/Palette.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Pusher.h"
#include "game/rules/Weigher.h"
#include "game/ui/Coins.h"
#include "game/ui/HudPlacement.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

using namespace Engine;
using Gulpo::UI::HudPlacement;
using Tessel::Events;

namespace {

// The two phones the game is laid out for, in CSS pixels: the screen's pixels here.
struct Phone {
    const char* name;
    int width;
    int height;
};
constexpr Phone kPhones[] = {{"360x640", 360, 640}, {"390x844", 390, 844}};

void PrintTo(const Phone& phone, std::ostream* os) {
    *os << phone.name;
}

std::string Describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f..%.0f, %.0f..%.0f)", r.xMin(), r.xMax(), r.yMin(),
                  r.yMax());
    return text;
}

Rect WorldRect(const Transform* transform) {
    Vector3 corners[4];
    static_cast<const RectTransform*>(transform)->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// The letters of a text, not its whole box: centred where the text is, as big as it reads.
Rect InkRect(const Text& text) {
    const Rect box = WorldRect(text.transform());
    const float scale = text.transform()->lossyScale().x;
    const float width = std::min(box.width, text.preferredWidth() * scale);
    const float height = std::min(box.height, text.preferredHeight() * scale);
    const Vector2 c = box.center();
    return {c.x - width * 0.5f, c.y - height * 0.5f, width, height};
}

Vector2 OnScreen(Vector3 world) {
    const Vector3 v = Tessel::Core::StateMachineCamera::Camera()->WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height())};
}

// What a model covers on screen: its mesh's bounds seen through the game camera.
Rect ScreenRect(const Transform& model) {
    const Bounds bounds = model.GetComponent<MeshFilter>()->sharedMesh()->bounds();
    Vector2 low{1e9f, 1e9f};
    Vector2 high{-1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{corner & 1 ? bounds.max().x : bounds.min().x,
                            corner & 2 ? bounds.max().y : bounds.min().y,
                            corner & 4 ? bounds.max().z : bounds.min().z};
        const Vector2 p = OnScreen(model.localToWorldMatrix().MultiplyPoint(local));
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

struct LayoutTest : SceneTests::GameTest, testing::WithParamInterface<Phone> {
    LayoutTest() {
        Screen::SetResolution(GetParam().width, GetParam().height);
        Step();
    }
    ~LayoutTest() override { Screen::SetResolution(1080, 1920); }

    Vector2 Middle() const { return {GetParam().width * 0.5f, GetParam().height * 0.5f}; }
    // Plays the level under way as a careful player would, frame by frame, until `done()`.
    template <typename Done, typename Each>
    void PlayWell(Done done, Each each) {
        Gulpo::ScriptedPlayer player(kFrame);
        for (float t = 0.0f; !done() && t < kLevelTimeLimit; t += kFrame) {
            player.WantsToTap() ? Tap(Middle()) : Step();
            each(t);
        }
    }

    // Everything floating over play now: praise and "+1" texts, flying coins.
    std::vector<std::pair<std::string, Rect>> Floating() const {
        std::vector<std::pair<std::string, Rect>> found;
        for (Gulpo::InfoText* info :
             Tessel::Core::PoolsManager::GetActiveElements<Gulpo::InfoText>()) {
            const Text& text = *info->GetComponent<Text>();
            if (text.color().a > 0.05f) {
                found.emplace_back("\"" + text.text() + "\"", InkRect(text));
            }
        }
        for (auto* coin : Tessel::Core::PoolsManager::GetActiveElements<Tessel::UI::CoinImage>()) {
            found.emplace_back("a flying coin", WorldRect(coin->transform()));
        }
        return found;
    }
};

}  // namespace

// The words under the tapping hand stand off the pusher, the first thing the player looks at.
TEST_P(LayoutTest, tap_to_feed_keeps_off_the_pushers_base_and_the_face) {
    Run(0.5f);
    const Text& words =
        *Find<Gulpo::UI::Start>()->transform()->Find("TapToStart")->GetComponent<Text>();
    const Rect ink = InkRect(words);
    const Rect base = ScreenRect(*Find<Gulpo::Pusher>()->transform()->Find("Stand"));
    EXPECT_FALSE(HudPlacement::Overlaps(ink, base))
        << "TAP TO FEED " << Describe(ink) << ", the pusher's base " << Describe(base);
    EXPECT_FALSE(HudPlacement::Overlaps(ink, HudPlacement::Face()));
    EXPECT_GE(ink.yMin(), 0.0f);
}

// A whole level played well, frame by frame: no praise, "+1" or flying coin ever covers the
// character's face or another of them.
TEST_P(LayoutTest, nothing_floats_over_the_face_or_over_anything_else_in_play) {
    Tap(Middle());
    SceneTests::Raised won(Events::GameSucceed);
    int seen = 0;
    // Frames with a praise up: placing them must not leave them out.
    int praised = 0;
    PlayWell(
        [&] { return won.count > 0; },
        [&](float t) {
            const Rect face = HudPlacement::Face();
            const auto floating = Floating();
            seen += static_cast<int>(floating.size());
            praised += std::any_of(floating.begin(), floating.end(),
                                   [](const auto& f) {
                                       return f.first != "\"+1\"" && f.first != "\"-1\"" &&
                                              f.first != "a flying coin";
                                   })
                           ? 1
                           : 0;
            const Rect plate = WorldRect(Find<Gulpo::UI::Coins>()->holderImage->transform());
            for (const auto& [what, area] : floating) {
                if (what != "a flying coin") {
                    EXPECT_FALSE(HudPlacement::Overlaps(area, plate))
                        << what << " " << Describe(area) << " over the coin counter "
                        << Describe(plate) << " at " << t << " s";
                }
            }
            for (std::size_t i = 0; i < floating.size(); ++i) {
                EXPECT_FALSE(HudPlacement::Overlaps(floating[i].second, face))
                    << floating[i].first << " " << Describe(floating[i].second) << " over the face "
                    << Describe(face) << " at " << t << " s";
                for (std::size_t j = i + 1; j < floating.size(); ++j) {
                    EXPECT_FALSE(HudPlacement::Overlaps(floating[i].second, floating[j].second))
                        << floating[i].first << " " << Describe(floating[i].second) << " over "
                        << floating[j].first << " " << Describe(floating[j].second) << " at " << t
                        << " s";
                }
            }
        });
    ASSERT_EQ(won.count, 1);
    EXPECT_GT(seen, 0) << "nothing floated at all";
    // Five healthy bites, praised at most once per 1.5 s, each praise up for 0.8 s.
    std::printf("%s: a praise up on %d frames\n", GetParam().name, praised);
    EXPECT_GE(praised, 3 * 40) << "three praises or more";
}

// On the results: the coin counter stands clear of the banner, and the scale's figures are 16
// CSS pixels tall or more.
TEST_P(LayoutTest, the_results_show_the_counter_off_the_banner_and_figures_big_enough) {
    Tap(Middle());
    SceneTests::Raised weighed(Events::FinishWeight);
    PlayWell([&] { return weighed.count > 0; }, [](float) {});
    ASSERT_EQ(weighed.count, 1);
    Run(2.0f);
    // At the top of its pulse, 1.2 times its size about its middle.
    const Rect rest = WorldRect(Find<Gulpo::UI::Coins>()->holderImage->transform());
    const Rect plate{rest.x - rest.width * 0.1f, rest.y - rest.height * 0.1f, rest.width * 1.2f,
                     rest.height * 1.2f};
    const Rect banner = WorldRect(Find<Gulpo::UI::Success>()->successHolder->transform());
    EXPECT_FALSE(HudPlacement::Overlaps(plate, banner))
        << "the coin plate " << Describe(plate) << ", the banner " << Describe(banner);
    EXPECT_LE(plate.yMax(), static_cast<float>(Screen::height()));

    // The figures are the light vertices of the board; each band's are one figure.
    const Gulpo::Weigher& weigher = *Find<Gulpo::Weigher>();
    const Transform& board = *weigher.coefficient->transform()->Find("Board");
    const Mesh& mesh = *board.GetComponent<MeshFilter>()->sharedMesh();
    const float band = weigher.endPositionY / 10.0f;
    std::vector<float> low(11, 1e9f), high(11, -1e9f);
    for (std::size_t v = 0; v < mesh.vertices().size(); ++v) {
        if (mesh.colors()[v] != Gulpo::Palette::kDigit) {
            continue;
        }
        const Vector3 p = mesh.vertices()[v];
        const int mark = static_cast<int>(std::lround(p.y / band));
        ASSERT_TRUE(mark >= 1 && mark <= 10) << p.y;
        low[mark] = std::min(low[mark], p.y);
        high[mark] = std::max(high[mark], p.y);
    }
    float smallest = 1e9f;
    for (int mark = 1; mark <= 10; ++mark) {
        const Matrix4x4 toWorld = board.localToWorldMatrix();
        const float top = OnScreen(toWorld.MultiplyPoint({0, high[mark], 0})).y;
        const float bottom = OnScreen(toWorld.MultiplyPoint({0, low[mark], 0})).y;
        smallest = std::min(smallest, top - bottom);
    }
    std::printf("%s: the smallest figure is %.1f CSS px tall\n", GetParam().name, smallest);
    EXPECT_GE(smallest, 16.0f);
}

INSTANTIATE_TEST_SUITE_P(Phones, LayoutTest, testing::ValuesIn(kPhones),
                         [](const testing::TestParamInfo<Phone>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return "w" + name;
                         });
