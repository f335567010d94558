#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/ButtonColor.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Calendar.h"
#include "game/rules/Shop.h"
#include "game/ui/JunkHint.h"
#include "game/ui/JunkStrikes.h"
#include "game/ui/Lose.h"
#include "game/ui/NextUnlock.h"
#include "game/ui/Pause.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/Settings.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/Success.h"
#include "tests/engine/platform/RefusingPrefs.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;

namespace {

// On the screen of these tests a screen pixel is a CSS pixel of the phone.
struct Phone {
    const char* name;
    int width;
    int height;
};
constexpr Phone kNarrowest{"360x640", 360, 640};
constexpr Phone kPhones[] = {kNarrowest, {"390x844", 390, 844}};

constexpr float kLeastTextPx = 16.0f;
constexpr float kLeastButtonPx = 48.0f;
constexpr float kLeastGapPx = 8.0f;
constexpr float kLeastContrast = 4.5f;

struct Box {
    float left, bottom, right, top;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};

// Turned a quarter (the unfolded gear), its corners come in another order.
Box BoxOf(const Engine::Transform* transform) {
    Engine::Vector3 corners[4];
    static_cast<const Engine::RectTransform*>(transform)->GetWorldCorners(corners);
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Engine::Vector3& corner : corners) {
        box = {std::min(box.left, corner.x), std::min(box.bottom, corner.y),
               std::max(box.right, corner.x), std::max(box.top, corner.y)};
    }
    return box;
}

// How far apart two boxes stand: the larger of the gaps across and up; negative when they
// overlap.
float Gap(const Box& a, const Box& b) {
    const float across = std::max(a.left - b.right, b.left - a.right);
    const float up = std::max(a.bottom - b.top, b.bottom - a.top);
    return std::max(across, up);
}

// Where a component is, as a path of object names from the canvas, for the failure message.
std::string PathOf(const Engine::Component& component) {
    std::string path;
    for (const Engine::Transform* at = component.transform(); at; at = at->parent()) {
        path = at->gameObject()->name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// WCAG's relative luminance of a colour given in sRGB.
float Luminance(Engine::Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(Engine::Color a, Engine::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `backing` laid over the lightest scene there could be behind it.
Engine::Color OverWhite(Engine::Color backing) {
    const float a = backing.a;
    return {backing.r * a + (1 - a), backing.g * a + (1 - a), backing.b * a + (1 - a), 1.0f};
}

// The outline the renderer draws around every glyph of `ink`.
Engine::Color OutlineOf(Engine::Color ink) {
    const float shade = Engine::Text::kOutlineShade;
    return {ink.r * shade, ink.g * shade, ink.b * shade, 1.0f};
}

struct ReadableReachableTest : GameTest {
    // Looks at the screen as the phone shows it, which the canvas takes on the next frame;
    // the game is played on the screen of the fixture, whose taps land on the play area.
    template <typename Look>
    void OnPhone(const Phone& phone, Look look) {
        Engine::Screen::SetResolution(phone.width, phone.height);
        Step();
        look();
        Engine::Screen::SetResolution(1080, 1920);
        Step();
    }

    template <typename T>
    std::vector<T*> Shown() const {
        std::vector<T*> found;
        for (Engine::GameObject* root : world.roots()) {
            root->GetComponentsInChildren(found);
        }
        std::erase_if(found, [](const T* c) { return !c->enabled(); });
        return found;
    }

    // Every text on the screen now: each glyph's size in CSS pixels, at the scale its object
    // rests at, and its colour against the outline drawn around it.
    void ExpectTextsReadable(const char* screen) {
        int texts = 0;
        for (const Engine::Text* text : Shown<Engine::Text>()) {
            const Engine::TextLayout& layout = text->GetLayout();
            const auto* rect = static_cast<const Engine::RectTransform*>(text->transform());
            const float height = rect->rect().height;
            if (layout.glyphs.empty() || height <= 0.0f || text->color().a <= 0.0f) {
                continue;
            }
            ++texts;
            const float scale = BoxOf(rect).height() / height;
            // Folded away (the fold-out's language code at scale 0), it draws nothing.
            if (scale <= 0.0f) {
                continue;
            }
            float smallest = 1e9f;
            float faintest = 1e9f;
            for (const Engine::GlyphQuad& glyph : layout.glyphs) {
                smallest = std::min(smallest, glyph.fontSize * scale);
                faintest = std::min(faintest, Contrast(glyph.color, OutlineOf(glyph.color)));
            }
            const std::string what =
                std::string(screen) + ": " + PathOf(*text) + " \"" + text->text() + "\"";
            EXPECT_GE(smallest, kLeastTextPx - 0.01f) << what;
            EXPECT_GE(smallest * Engine::Text::kOutlineWidth, 1.0f - 1e-4f)
                << what << ": an outline under a pixel wide does not ring the letters";
            EXPECT_GE(faintest, kLeastContrast) << what << " against its outline";
        }
        EXPECT_GT(texts, 0) << screen << " shows no text to read";
    }

    // Every button on the screen now: a finger's size, and a finger's gap from every other one.
    // A backdrop that takes a tap anywhere (the pause screen's) has no neighbour to keep off, and
    // a button folded away to nothing (a settings toggle while the fold-out is shut) is not there
    // to press.
    void ExpectButtonsReachable(const std::string& screen, const Phone& phone) {
        std::vector<const Tessel::UI::BaseButton*> buttons;
        for (const Tessel::UI::BaseButton* button : Shown<Tessel::UI::BaseButton>()) {
            const Box box = BoxOf(button->transform());
            const bool foldedAway = box.width() <= 0.0f || box.height() <= 0.0f;
            if (!foldedAway && (box.width() < static_cast<float>(phone.width) ||
                                box.height() < static_cast<float>(phone.height))) {
                buttons.push_back(button);
            }
        }
        ASSERT_FALSE(buttons.empty()) << screen << " shows no button";
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Box box = BoxOf(buttons[i]->transform());
            EXPECT_GE(std::min(box.width(), box.height()), kLeastButtonPx - 0.01f)
                << screen << ": " << PathOf(*buttons[i]);
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_GE(Gap(box, BoxOf(buttons[j]->transform())), kLeastGapPx - 0.01f)
                    << screen << ": " << PathOf(*buttons[i]) << " and " << PathOf(*buttons[j]);
            }
        }
    }

    bool Showing(const Tessel::UI::CanvasElement& screen) const {
        return screen.gameObject()->activeInHierarchy();
    }
    void UnfoldSettings() {
        TapOn(*Find<UI::Settings>()->settingsButton->GetComponent<Engine::Graphic>());
        Run(1.0f);
    }
    // The shop opened on the start screen with a coin too few for the third look, which is
    // picked: the line under the grid says how many more it needs.
    UI::ShopScreen* OpenShopOneCoinShort() {
        auto* shop = Find<UI::ShopScreen>();
        const CharacterLook& dear = Shop::GetSettings().looks[2];
        Engine::Prefs::SetInt("coins", dear.price - 1);
        TapOn(*shop->openButton->target);
        TapOn(*shop->cells[2].plate);
        EXPECT_EQ(Shop::GetCoinsMissing(dear), 1);
        EXPECT_FALSE(shop->actionButton->IsInteractable()) << "not enough coins";
        return shop;
    }
    // Every page of the shelf shown, from the one open now, then the other shelf's first page,
    // each looked at by `look(what)`; the shop is closed after.
    template <typename Look>
    void WalkShop(UI::ShopScreen& shop, Look look) {
        const char* shelves[] = {"looks", "rooms"};
        for (const char* shelf : shelves) {
            for (;;) {
                look("shop, " + std::string(shelf) + ", page " +
                     std::to_string(shop.GetPage() + 1));
                if (!shop.nextPageButton->gameObject()->activeInHierarchy()) {
                    break;
                }
                TapOn(*shop.nextPageButton->target);
            }
            TapOn(*shop.shelfButton->target);
        }
        TapOn(*shop.backButton->target);
        ASSERT_FALSE(shop.IsOpen());
    }
    // A level lost to junk, its lose screen up and still.
    void LoseLevel() {
        ScriptedPlayer player(kFrame, PlayerPolicy::JunkOnly);
        Tap();
        auto* lose = Find<UI::Lose>();
        PlayUntil(player, kLevelTimeLimit, [&] { return Showing(*lose); });
        ASSERT_TRUE(Showing(*lose)) << "the level was never lost";
        Run(2.0f);
    }
    // A level won, its success screen counted up.
    void WinLevel() {
        Tap();
        ASSERT_NO_FATAL_FAILURE(PlayCleanlyUntilWeighed());
        Run(4.0f);
        ASSERT_TRUE(Showing(*Find<UI::Success>()));
    }
};

}  // namespace

// What a player reads on every screen is 16 CSS pixels or more on the narrowest phone, and
// stands out from the outline drawn around it by 4.5:1, whatever shows behind it.
TEST_F(ReadableReachableTest, every_text_of_every_screen_reads_at_360x640) {
    auto expectReadable = [this](const char* screen) {
        OnPhone(kNarrowest, [&] { ExpectTextsReadable(screen); });
    };
    Run(1.0f);
    expectReadable("start");
    WalkShop(*OpenShopOneCoinShort(),
             [&](const std::string& screen) { expectReadable(screen.c_str()); });
    Engine::Prefs::SetInt("coins", 0);

    // The store refuses the switch's write: the notice that progress can't be saved shows.
    auto& store = Engine::Prefs::UseBackend(std::make_unique<RefusingPrefs>());
    UnfoldSettings();
    TapOn(*Find<UI::Settings>()->hapticImage);
    Run(0.5f);
    ASSERT_TRUE(Find<UI::SaveNotice>()->notice->activeInHierarchy());
    expectReadable("settings, save notice");
    store.refusing = false;
    TapOn(*Find<UI::Settings>()->hapticImage);
    Run(0.5f);

    // The first level teaches junk: its hint rides over the first junk item.
    ScriptedPlayer player(kFrame);
    Tap();
    auto* hint = Find<UI::JunkHint>();
    PlayUntil(player, 20.0f, [&] { return hint->GetShownFor() != nullptr; });
    ASSERT_NE(hint->GetShownFor(), nullptr) << "no junk hint";
    Run(0.4f);
    expectReadable("play, junk hint");

    // Praise, read once it has popped up to its full size.
    PlayUntil(player, 20.0f, [&] {
        auto texts = Shown<InfoText>();
        return !texts.empty() && texts.front()->transform()->localScale().x >= 1.0f;
    });
    ASSERT_FALSE(Shown<InfoText>().empty()) << "no praise";
    expectReadable("play, praise");

    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    Step();
    ASSERT_TRUE(Showing(*Find<UI::Pause>()));
    expectReadable("pause");
    world.SendApplicationPause(false);
    world.SendApplicationFocus(true);
    Tap();
    Run(0.5f);

    // The first level won on a new day: the gift's line, and the row of the way to the next look.
    Calendar::UseFixedDay(20000);
    PlayCleanlyUntilWeighed();
    Run(4.0f);
    Calendar::UseDaySource({});
    ASSERT_TRUE(Showing(*Find<UI::Success>()));
    const auto* unlock = Find<UI::NextUnlock>();
    ASSERT_TRUE(unlock->giftText->gameObject()->activeInHierarchy()) << "no gift";
    ASSERT_TRUE(unlock->unlockRow->activeInHierarchy()) << "no way to the next look";
    expectReadable("success, gift and next look");
    TapOn(*Find<UI::Success>()->nextButton->target);
    RunWhileCovered();

    LoseLevel();
    expectReadable("lose");
}

// Every button a player presses is 48 CSS pixels or more across with 8 between it and the
// next, on both phones: the shop on each page of both shelves, the settings fold-out unfolded,
// NEXT, TRY AGAIN.
TEST_F(ReadableReachableTest, every_button_takes_a_finger_on_both_phones) {
    auto expectReachable = [this](const char* screen) {
        for (const Phone& phone : kPhones) {
            OnPhone(phone, [&] {
                ExpectButtonsReachable(std::string(screen) + " at " + phone.name, phone);
            });
        }
    };
    WalkShop(*OpenShopOneCoinShort(),
             [&](const std::string& screen) { expectReachable(screen.c_str()); });
    UnfoldSettings();
    expectReachable("settings");
    WinLevel();
    expectReachable("success");
    TapOn(*Find<UI::Success>()->nextButton->target);
    RunWhileCovered();
    LoseLevel();
    expectReachable("lose");
}

// A whole heart and a broken one each stand out from the row's plate by 3:1, the least for a
// picture that carries meaning, by lightness alone: they read in greyscale and to every kind of
// colour blindness, over the lightest floor.
TEST_F(ReadableReachableTest, the_hearts_read_against_their_plate_by_lightness) {
    auto* strikes = Find<UI::JunkStrikes>();
    ScriptedPlayer player(kFrame, PlayerPolicy::JunkOnly);
    Tap();
    PlayUntil(player, kLevelTimeLimit, [&] { return strikes->GetLeft() < strikes->GetShown(); });
    ASSERT_LT(strikes->GetLeft(), strikes->GetShown()) << "no junk eaten";
    Run(1.0f);
    const Engine::Color plate = OverWhite(strikes->plate->GetComponent<Engine::Graphic>()->color());
    const Engine::Color broken = strikes->marks.front()->color();
    const Engine::Color whole = strikes->marks[strikes->GetShown() - 1]->color();
    ASSERT_NE(Luminance(broken), Luminance(whole)) << "the first heart is not the broken one";
    EXPECT_GE(Contrast(whole, plate), 3.0f);
    EXPECT_GE(Contrast(broken, plate), 3.0f);
}
