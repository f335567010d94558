/*
 * Tests the settings screen by raising the events that show and hide it, calling its click
 * handlers and stepping the world by fixed amounts of time. The fixture builds a small canvas by
 * hand, with an in-memory preference store and a haptics recorder behind it, so a test can compare
 * panel height, button turn, toggle scales, icons, stored switches and felt impacts. The screen
 * starts hidden, so a test first raises the reset event through ShowAfterReset and only then
 * clicks. Expected values hang on the 0.05 second step and the 0.2 second show and hide times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/TweenManager.h"
#include "framework/ui/CanvasManager.h"
#include "game/art/Icons.h"
#include "game/presentation/JunkMark.h"
#include "game/presentation/VibrationManager.h"
#include "game/ui/Settings.h"

using namespace Gulpo;
using Engine::GameObject;
using Engine::HapticPattern;
using Tessel::Events;
using Tessel::Core::Base;

namespace {

// Panel heights handed to the screen in Build. They lie far apart, so a height caught in mid tween
// is clearly neither of them.
constexpr float kFold = 120.0f;
constexpr float kUnfold = 420.0f;

// A canvas holding the settings screen: the panel, with the settings button and the haptics
// button (and its icon) inside it, and a vibration manager to feel the clicks.
struct SettingsTest : testing::Test {
    // Order matters here: both backends are in place before any component exists, and the
    // subscribers are counted before Build, so that a later difference is due to the built objects
    // alone. The closing step runs one frame before the test body starts.
    SettingsTest() {
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        // The backend is owned by Haptics; this pointer only borrows it and must not be used once
        // the destructor has dropped the backend.
        haptics = &Engine::Haptics::UseBackend(std::make_unique<Engine::HapticsRecorder>());
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        subscribersBefore = Subscribers();
        Build();
        world.Step(0.05f);
    }
    // The system preference is static and would leak into the next test if it were left on. The
    // world is cleared while the haptics backend still stands, so objects going away never meet a
    // missing one.
    ~SettingsTest() override {
        Tessel::Core::ReducedMotion::SetSystemPreference(false);
        world.Clear();
        Engine::Haptics::UseNoBackend();
    }

    void Build() {
        Engine::World::BuildScope scope;
        GameObject::Create("vibration")->AddComponent<VibrationManager>();
        canvas = GameObject::CreateWith<Engine::RectTransform>("canvas");
        canvas->AddComponent<Engine::Canvas>();
        GameObject* screen = Child("settings", canvas);
        settings = screen->AddComponent<UI::Settings>();
        settings->showTime = 0.2f;
        settings->hideTime = 0.2f;
        // The three toggles and the settings button are children of this panel, so a search for
        // them starts here and not at the screen object.
        settings->visualHolder = Child("panel", screen)->AddComponent<Base>();
        settings->settingsButton =
            Child("settingsButton", settings->visualHolder->gameObject())->AddComponent<Base>();
        GameObject* hapticObject = Child("hapticButton", settings->visualHolder->gameObject());
        settings->hapticButton = hapticObject->AddComponent<Base>();
        settings->hapticImage = hapticObject->AddComponent<Engine::Image>();
        settings->hapticEnabled = Icons::Vibration(64);
        settings->hapticDisabled = Engine::Sprites::Circle(64);
        GameObject* motionObject = Child("motionButton", settings->visualHolder->gameObject());
        settings->reducedMotionButton = motionObject->AddComponent<Base>();
        settings->reducedMotionImage = motionObject->AddComponent<Engine::Image>();
        settings->motionFull = Icons::Motion(64);
        settings->motionReduced = Icons::MotionReduced(64);
        GameObject* marksObject = Child("junkMarksButton", settings->visualHolder->gameObject());
        settings->junkMarksButton = marksObject->AddComponent<Base>();
        settings->junkMarksImage = marksObject->AddComponent<Engine::Image>();
        settings->junkMarksOn = Icons::JunkMarks(64);
        settings->junkMarksOff = Icons::JunkMarksOff(64);
        settings->visualFoldHeight = kFold;
        settings->visualUnfoldHeight = kUnfold;
        canvas->AddComponent<Tessel::UI::CanvasManager>();
    }
    static GameObject* Child(const char* name, GameObject* parent) {
        GameObject* child = GameObject::CreateWith<Engine::RectTransform>(name);
        child->transform()->SetParent(parent->transform());
        return child;
    }
    // A sum over the two events the screen listens to. It is compared only with an earlier sum,
    // since other objects may subscribe as well.
    static int Subscribers() {
        return Events::AfterGenerationReset.subscriberCount() +
               Events::GameStarted.subscriberCount();
    }

    void Wait(float seconds) {
        // The small slack keeps rounding from adding a step: 0.15 gives t = 0, 0.05 and 0.1, hence
        // three steps. A time that is not a multiple of 0.05 is rounded up to whole steps, which
        // is why the tests that need a finer moment call Step themselves.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            world.Step(0.05f);
        }
    }
    // Four steps, as long as the show time, so the screen is fully shown on return.
    void ShowAfterReset() {
        Events::AfterGenerationReset.Call();
        Wait(0.2f);
    }

    float Height() { return settings->visualHolder->GetRectHeight(); }
    // The button's turn about z, in -180..180 so that a turn back to 0 reads 0.
    float Turn() { return std::remainder(settings->settingsButton->GetRotationZ(), 360.0f); }
    float HapticScale() { return settings->hapticButton->GetScaleX(); }
    bool IconShowsEnabled() { return settings->hapticImage->sprite() == settings->hapticEnabled; }
    bool IconShowsReduced() {
        return settings->reducedMotionImage->sprite() == settings->motionReduced;
    }
    // The resting state with the panel closed: height 120, button unturned, toggle scaled to
    // nothing. Only the haptics toggle is looked at; the tests of the other toggles check their
    // own scale.
    void ExpectFolded() {
        EXPECT_FLOAT_EQ(Height(), kFold);
        EXPECT_NEAR(Turn(), 0.0f, 1e-3f);
        EXPECT_NEAR(HapticScale(), 0.0f, 1e-5f);
    }
    void ExpectUnfolded() {
        EXPECT_FLOAT_EQ(Height(), kUnfold);
        EXPECT_NEAR(Turn(), 90.0f, 1e-3f);
        EXPECT_NEAR(HapticScale(), 1.0f, 1e-5f);
    }
    // The recorder is not emptied between clicks, so this is the total since the fixture was
    // built, and tests compare running totals.
    size_t Impacts() const { return haptics->played.size(); }

    Engine::World world;
    Engine::HapticsRecorder* haptics = nullptr;
    GameObject* canvas = nullptr;
    UI::Settings* settings = nullptr;
    int subscribersBefore = 0;
};

}  // namespace

TEST_F(SettingsTest, hidden_until_a_reset_then_shown_folded_with_the_stored_switch) {
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    // Only an absent value or exactly 1 shows the enabled icon. A stray 5 counts as off, so the
    // switch is not read as "anything but zero".
    const struct {
        std::optional<int> stored;
        bool enabledIcon;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // Clears what the previous round stored, so that the case without a value really finds the
        // key absent.
        Engine::Prefs::DeleteKey("vibro");
        if (c.stored) {
            Engine::Prefs::SetInt("vibro", *c.stored);
        }
        // Left unfolded by whatever came before.
        settings->visualHolder->SetRectHeight(kUnfold);
        settings->settingsButton->SetRotationZ(90.0f);
        settings->hapticButton->SetScale(1.0f);
        // The reset must undo the unfolded look set just above: 420 back to 120, 90 degrees back
        // to 0 and scale 1 back to 0.
        ShowAfterReset();
        EXPECT_TRUE(settings->gameObject()->activeSelf());
        EXPECT_EQ(IconShowsEnabled(), c.enabledIcon);
        ExpectFolded();
    }
}

TEST_F(SettingsTest, the_settings_button_unfolds_the_panel_then_pops_the_toggle_in) {
    ShowAfterReset();
    settings->OnSettingsClicked();
    // Felt twice: the unfold itself and the click.
    EXPECT_EQ(Impacts(), 2u);
    // Three steps are enough for the panel and the button's turn, but not for the toggle, which
    // starts only afterwards.
    Wait(0.15f);
    EXPECT_FLOAT_EQ(Height(), kUnfold);
    EXPECT_NEAR(Turn(), 90.0f, 1e-3f);
    // The toggle waits for the panel to open.
    EXPECT_NEAR(HapticScale(), 0.0f, 1e-5f);
    Wait(0.15f);
    ExpectUnfolded();

    // The second click folds and adds a single impact, 2 + 1 = 3, unlike the unfold, which is felt
    // twice.
    settings->OnSettingsClicked();
    EXPECT_EQ(Impacts(), 3u);
    Wait(0.15f);
    ExpectFolded();
}

TEST_F(SettingsTest, a_fold_right_after_an_unfold_tweens_back_from_where_the_panel_is) {
    ShowAfterReset();
    settings->OnSettingsClicked();
    // Two steps land inside the unfold, which is over after three.
    Wait(0.1f);
    const float midway = Height();
    EXPECT_GT(midway, kFold);
    EXPECT_LT(midway, kUnfold);

    settings->OnSettingsClicked();
    Wait(0.05f);
    // One step into the fold, the height must lie below the midway value yet above 120. A fold
    // that restarted from 420 or jumped to its end would miss this range.
    EXPECT_GT(Height(), kFold);
    EXPECT_LT(Height(), midway);
    Wait(0.1f);
    ExpectFolded();
    // The pending pop-in of the toggle was cancelled with the unfold.
    Wait(0.5f);
    ExpectFolded();
}

TEST_F(SettingsTest, a_fold_while_the_toggle_pops_in_shrinks_it_from_its_current_scale) {
    ShowAfterReset();
    settings->OnSettingsClicked();
    Wait(0.15f);
    // After 0.15 seconds the toggle is still at 0, and this short step catches it on its way up. A
    // full 0.05 step could carry it too far for the bounds below.
    world.Step(0.01f);
    const float popping = HapticScale();
    ASSERT_GT(popping, 0.05f);
    // The upper bound gives the later check its force: at 0.8 the 15 percent margin ends at 0.92,
    // so a shrink started from full size would fall outside it.
    ASSERT_LT(popping, 0.8f);

    settings->OnSettingsClicked();
    // The in-back ease dips a little past its start first; a shrink from full size would
    // start above 1.
    Wait(0.05f);
    EXPECT_NEAR(HapticScale(), popping, 0.15f * popping);
    Wait(0.1f);
    ExpectFolded();
}

TEST_F(SettingsTest, the_haptics_button_flips_the_switch_and_its_icon) {
    // Starts switched off, so the first click turns haptics on.
    Engine::Prefs::SetInt("vibro", 0);
    ShowAfterReset();
    EXPECT_FALSE(IconShowsEnabled());

    settings->OnHapticClicked();
    EXPECT_EQ(Engine::Prefs::GetInt("vibro", -1), 1);
    EXPECT_TRUE(IconShowsEnabled());
    // The click that turns haptics on is felt, so the new setting answers at once.
    EXPECT_EQ(haptics->played, std::vector<HapticPattern>{HapticPattern::MediumImpact});

    settings->OnHapticClicked();
    EXPECT_EQ(Engine::Prefs::GetInt("vibro", -1), 0);
    EXPECT_FALSE(IconShowsEnabled());
    // Still one: the click that turned haptics off played nothing.
    EXPECT_EQ(Impacts(), 1u);
}

// The relaxed toggle, where the fold-out has one: off until switched, stored under "relaxed",
// its icon following the switch, each click felt like the others.
TEST_F(SettingsTest, the_relaxed_button_flips_the_stored_mode_and_its_icon) {
    // Build leaves the relaxed fields unset, so this test adds the button itself, before the first
    // reset, in time for the screen to set its icon and scale on show.
    GameObject* relaxedObject = Child("relaxedButton", settings->visualHolder->gameObject());
    settings->relaxedButton = relaxedObject->AddComponent<Base>();
    settings->relaxedImage = relaxedObject->AddComponent<Engine::Image>();
    settings->relaxedEnabled = Icons::Relaxed(64);
    settings->relaxedDisabled = Icons::RelaxedOff(64);
    ShowAfterReset();
    EXPECT_EQ(settings->relaxedImage->sprite(), settings->relaxedDisabled) << "absent is off";
    EXPECT_FLOAT_EQ(settings->relaxedButton->transform()->localScale().x, 0.0f) << "folded";

    settings->OnSettingsClicked();
    Wait(0.4f);
    EXPECT_FLOAT_EQ(settings->relaxedButton->transform()->localScale().x, 1.0f) << "popped in";
    // Unfolding was already felt, so the two clicks below are measured from here.
    const std::size_t impacts = Impacts();
    settings->OnRelaxedClicked();
    EXPECT_EQ(Engine::Prefs::GetInt("relaxed", -1), 1);
    EXPECT_EQ(settings->relaxedImage->sprite(), settings->relaxedEnabled);
    settings->OnRelaxedClicked();
    EXPECT_EQ(Engine::Prefs::GetInt("relaxed", -1), 0);
    EXPECT_EQ(settings->relaxedImage->sprite(), settings->relaxedDisabled);
    // Both directions are felt, unlike the haptics button, whose own switch silences the second
    // click.
    EXPECT_EQ(Impacts(), impacts + 2);
}

// Its icon shows motion as reduced while the system asks for it, whatever is stored.
TEST_F(SettingsTest, the_reduced_motion_button_flips_the_stored_switch_and_its_icon) {
    ShowAfterReset();
    EXPECT_FALSE(IconShowsReduced()) << "off when nothing is stored";

    settings->OnReducedMotionClicked();
    EXPECT_EQ(Engine::Prefs::GetInt(Tessel::Core::ReducedMotion::StoredKey, -1), 1);
    EXPECT_TRUE(IconShowsReduced());
    settings->OnReducedMotionClicked();
    EXPECT_EQ(Engine::Prefs::GetInt(Tessel::Core::ReducedMotion::StoredKey, -1), 0);
    EXPECT_FALSE(IconShowsReduced());

    // The stored switch is 0 after the second click, so from here only the system's wish can make
    // the icon show reduced motion.
    Tessel::Core::ReducedMotion::SetSystemPreference(true);
    // Hides the screen and shows it again, so the icon is checked as a fresh show sets it.
    Events::GameStarted.Call();
    Wait(0.2f);
    ShowAfterReset();
    EXPECT_TRUE(IconShowsReduced());
}

TEST_F(SettingsTest, the_junk_marks_button_flips_the_stored_switch_and_pops_in_with_the_others) {
    ShowAfterReset();
    EXPECT_EQ(settings->junkMarksImage->sprite(), settings->junkMarksOff) << "off when unset";
    settings->OnSettingsClicked();
    Wait(0.3f);
    EXPECT_NEAR(settings->junkMarksButton->GetScaleX(), 1.0f, 1e-5f);

    settings->OnJunkMarksClicked();
    EXPECT_EQ(Engine::Prefs::GetInt(JunkMark::StoredKey, -1), 1);
    // The game's own query has to agree with the key the button wrote, otherwise the icon and the
    // marks in play could differ.
    EXPECT_TRUE(JunkMark::IsOn());
    EXPECT_EQ(settings->junkMarksImage->sprite(), settings->junkMarksOn);
    settings->OnJunkMarksClicked();
    EXPECT_EQ(Engine::Prefs::GetInt(JunkMark::StoredKey, -1), 0);
    EXPECT_EQ(settings->junkMarksImage->sprite(), settings->junkMarksOff);

    settings->OnSettingsClicked();
    Wait(0.15f);
    EXPECT_NEAR(settings->junkMarksButton->GetScaleX(), 0.0f, 1e-5f);
}

// The panel still opens first, but the toggles then stand at full size at once, with no pop.
TEST_F(SettingsTest, with_motion_reduced_the_toggles_come_and_go_at_once) {
    Tessel::Core::ReducedMotion::SetSystemPreference(true);
    ShowAfterReset();
    settings->OnSettingsClicked();
    // At 0.1 seconds the panel is still opening and the toggles are at 0. The third step reaches
    // 0.15, where they stand at exactly 1.
    Wait(0.1f);
    EXPECT_NEAR(HapticScale(), 0.0f, 1e-5f);
    Wait(0.05f);
    EXPECT_FLOAT_EQ(HapticScale(), 1.0f);
    EXPECT_FLOAT_EQ(settings->reducedMotionButton->GetScaleX(), 1.0f);
    ExpectUnfolded();

    settings->OnSettingsClicked();
    // A single short step is enough, since the toggles do not shrink gradually here. The panel's
    // height is not checked at this point, as nothing says it has closed.
    world.Step(0.01f);
    EXPECT_FLOAT_EQ(HapticScale(), 0.0f);
    EXPECT_FLOAT_EQ(settings->reducedMotionButton->GetScaleX(), 0.0f);
}

TEST_F(SettingsTest, starting_the_level_hides_the_screen_and_the_next_show_is_folded) {
    ShowAfterReset();
    settings->OnSettingsClicked();
    Wait(0.3f);
    ExpectUnfolded();

    Events::GameStarted.Call();
    // Five steps, 0.25 seconds, pass the 0.2 second hide time, after which the object is inactive.
    Wait(0.25f);
    EXPECT_FALSE(settings->gameObject()->activeSelf());

    ShowAfterReset();
    ExpectFolded();
    // Folded again, so the next click unfolds.
    settings->OnSettingsClicked();
    Wait(0.3f);
    ExpectUnfolded();
}

TEST_F(SettingsTest, closing_the_canvas_detaches_exactly_its_two_handlers) {
    // The whole scene adds two handlers, so the vibration manager and the canvas manager add none
    // to these events.
    EXPECT_EQ(Subscribers(), subscribersBefore + 2);
    GameObject::Destroy(canvas);
    // The step gives a removal that waits for the end of the frame time to happen before the
    // count.
    world.Step(0.05f);
    EXPECT_EQ(Subscribers(), subscribersBefore);
}
