#include "game/scene/CanvasLayout.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UI.h"
#include "engine/ui/Utf8.h"
#include "framework/core/Base.h"
#include "framework/core/Translation.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/ButtonColor.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/CoinImage.h"
#include "framework/ui/TranslatedText.h"
#include "game/art/Icons.h"
#include "game/presentation/InfoText.h"
#include "game/presentation/LanguageManager.h"
#include "game/rules/Shop.h"
#include "game/ui/Coins.h"
#include "game/ui/FeedHint.h"
#include "game/ui/Finger.h"
#include "game/ui/Game.h"
#include "game/ui/JunkHint.h"
#include "game/ui/JunkStrikes.h"
#include "game/ui/LandscapePosition.h"
#include "game/ui/LanguagePicker.h"
#include "game/ui/Lose.h"
#include "game/ui/NextUnlock.h"
#include "game/ui/Pause.h"
#include "game/ui/Progress.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/Settings.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
#include "game/ui/StartFinger.h"
#include "game/ui/Success.h"
#include "game/ui/TapToStart.h"
#include "game/ui/TextWithImage.h"

namespace Gulpo::CanvasLayout {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Tessel::Core::Base;

namespace {

// Screen timings, seconds: screens come up a little slower than they go, so that a result
// reads as an event while the way back to play stays snappy.
constexpr float kScreenShowTime = 0.3f;
constexpr float kScreenHideTime = 0.2f;
constexpr float kSplashFadeIn = 0.4f;
constexpr float kSplashFadeOut = 0.5f;
// At most one praise text every this many seconds, so they never pile up on a fast streak.
constexpr float kPraiseTimeOut = 1.5f;
constexpr float kProgressLerp = 6.0f;
constexpr float kProgressShowDelay = 0.2f;

const Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Color kGold = Color::FromHex(0xF5C542);
const Color kGreen = Color::FromHex(0x5FBF60);

// The end screens keep the middle free for the character on the weigher: titles hang from the
// top edge, the results and the button stand on the bottom one, so a taller phone only adds
// room between them.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kButtonSpot{0, 170};

RectTransform* RectOf(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

// A UI object centred on its anchor, at `position` from it.
GameObject* Ui(const char* name, GameObject* parent, Vector2 size, Vector2 position = {0, 0},
               Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name);
    object->SetLayer(parent->layer());
    RectTransform* rect = RectOf(object);
    rect->SetParent(parent->transform(), false);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// Where `object` stands instead on a landscape canvas.
void InLandscapeAt(GameObject* object, Vector2 position) {
    object->AddComponent<UI::LandscapePosition>()->landscapePosition = position;
}

// Stretched over the whole of its parent: screens and backdrops.
GameObject* FullScreen(const char* name, GameObject* parent) {
    GameObject* object = Ui(name, parent, {0, 0});
    RectOf(object)->SetAnchors({0, 0}, {1, 1});
    return object;
}

// Decoration only: a graphic that would otherwise swallow taps meant for the play area.
template <typename T>
T* Decor(GameObject* object) {
    T* graphic = object->AddComponent<T>();
    graphic->SetRaycastTarget(false);
    return graphic;
}

// The sprite `Make(args...)` draws, made once and shared by every picture asking for the same
// one while any of them lives: the UI atlas then packs it once.
template <auto Make, typename... Args>
std::shared_ptr<const Engine::Sprite> Shared(Args... args) {
    static std::map<std::tuple<Args...>, std::weak_ptr<const Engine::Sprite>> made;
    std::weak_ptr<const Engine::Sprite>& slot = made[std::tuple<Args...>(args...)];
    std::shared_ptr<const Engine::Sprite> sprite = slot.lock();
    if (!sprite) {
        sprite = Make(args...);
        slot = sprite;
    }
    return sprite;
}

Engine::Image* Picture(GameObject* object, std::shared_ptr<const Engine::Sprite> sprite,
                       Color color = Color::white()) {
    auto* image = Decor<Engine::Image>(object);
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    return image;
}

// A rounded plate over the whole rectangle: a small sprite of the corners, sliced, so that plates
// of every size keep round corners of `radius` canvas units and share one sprite per radius.
void SetPlate(Engine::Image* image, float radius, Color color) {
    image->SetSprite(Shared<&Engine::Sprites::RoundedPlate>(radius));
    image->SetType(Engine::Image::Type::Sliced);
    image->SetColor(color);
}

Engine::Image* Plate(GameObject* object, float radius, Color color) {
    auto* image = Decor<Engine::Image>(object);
    SetPlate(image, radius, color);
    return image;
}

// Every text of the screens shrinks to its box when its words (in the player's language) would
// not fit at their size.
Engine::Text* Label(GameObject* object, const char* text, int size, Color color = Color::white()) {
    auto* label = Decor<Engine::Text>(object);
    label->SetFont(Engine::Font::Bold());
    label->SetFontSize(size);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetBestFit(true);
    label->SetText(text);
    return label;
}

// A fixed text, shown in the player's language: `msgid` is marked with TrMark where it is given.
Engine::Text* Words(GameObject* object, const char* msgid, int size, Color color = Color::white()) {
    Engine::Text* label = Label(object, msgid, size, color);
    object->AddComponent<Tessel::UI::TranslatedText>()->msgid = msgid;
    return label;
}

// Whether `font` has every glyph of `text`.
bool DrawsAll(const Engine::Font* font, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t codepoint = Engine::DecodeUtf8(text, i);
        if (codepoint > U' ' && !font->HasGlyph(codepoint)) {
            return false;
        }
    }
    return true;
}

Tessel::UI::BaseText* Caption(GameObject* object, const char* text, int size, Color color) {
    Label(object, text, size, color);
    return object->AddComponent<Tessel::UI::BaseText>();
}

Base* Backdrop(GameObject* screen) {
    GameObject* object = FullScreen("Background", screen);
    Picture(object, nullptr, kDim);
    return object->AddComponent<Base>();
}

Tessel::UI::ButtonColor* Button(GameObject* parent, const char* name, const char* text,
                                Vector2 position, Vector2 anchor) {
    GameObject* object = Ui(name, parent, {520, 160}, position, anchor);
    auto* image = object->AddComponent<Engine::Image>();
    SetPlate(image, 60.0f, kGreen);
    Words(Ui("Text", object, {520, 160}), text, 64);
    auto* button = object->AddComponent<Tessel::UI::ButtonColor>();
    button->target = image;
    return button;
}

template <typename T>
T* Screen(GameObject* canvas, const char* name, float showTime = kScreenShowTime,
          float hideTime = kScreenHideTime) {
    T* screen = FullScreen(name, canvas)->template AddComponent<T>();
    screen->showTime = showTime;
    screen->hideTime = hideTime;
    return screen;
}

// Praise texts float up from clear above the character's head, where the play pose shows it
// grown to its biggest. The texts live on the canvas, so the spot is a point of the canvas too.
void BuildGame(GameObject* canvas) {
    auto* game = Screen<UI::Game>(canvas, "Game");
    GameObject* anchor = Ui("PraisePosition", game->gameObject(), {0, 0}, {0, 560});
    InLandscapeAt(anchor, {0, 340});
    game->perfectPosition = anchor->transform();
    game->excelentTextTimeOut = kPraiseTimeOut;
}

// A struck-through ring over the junk item and the words above it, moved with the item.
// Each stands on a near-black backing, so that it reads by its shape and lightness alone, in
// greyscale or to a player who does not see red, whatever the scene shows behind it.
void BuildJunkHint(GameObject* canvas) {
    auto* hint = Screen<UI::JunkHint>(canvas, "JunkHint");
    GameObject* holder = Ui("Holder", hint->gameObject(), {0, 0});
    hint->holder = RectOf(holder);
    // Light enough against the backing for 4.5:1 even with a white scene showing through it.
    const Color backing{0.08f, 0.08f, 0.08f, 0.9f};
    const Color red = Color::FromHex(0xFF7A70);
    // The holder stands a little above the item's middle; the ring's foot a gap over that, clear
    // of the item's top.
    constexpr float kRingY = 85.0f + 50.0f;
    Picture(Ui("NoSignBacking", holder, {170, 170}, {0, kRingY}),
            Shared<&Engine::Sprites::Circle>(170), backing);
    Picture(Ui("NoSign", holder, {150, 150}, {0, kRingY}), Shared<&Icons::NoSign>(150), red);
    GameObject* words = Ui("Words", holder, {620, 110}, {0, kRingY + 155.0f});
    Plate(words, 55.0f, backing);
    Words(Ui("Text", words, {600, 110}), UI::JunkHint::Text, 64, red);
    hint->words = RectOf(words);
}

constexpr int kHeartSize = 80;
// The most hearts a level's junkToLose can show; a larger junkToLose shows this many.
constexpr int kMostStrikes = 10;

// At the bottom, over the TRY AGAIN button of a lost level, so the broken hearts stay in view.
void BuildJunkStrikes(GameObject* canvas) {
    auto* strikes = Screen<UI::JunkStrikes>(canvas, "JunkStrikes");
    GameObject* row = Ui("Row", strikes->gameObject(), {0, 110}, {0, 340}, kBottom);
    strikes->plate = RectOf(row);
    // Dark enough that the whole hearts stand out from it by 3:1 in greyscale too, over the
    // lightest floor; the broken ones are hollow and struck through besides.
    Plate(row, 55.0f, {0, 0, 0, 0.7f});
    strikes->whole = Shared<&Icons::Heart>(kHeartSize);
    strikes->broken = Shared<&Icons::HeartBroken>(kHeartSize);
    for (int i = 0; i < kMostStrikes; ++i) {
        GameObject* mark = Ui("Heart", row, {kHeartSize, kHeartSize});
        strikes->marks.push_back(Picture(mark, strikes->whole));
        mark->AddComponent<Base>();
    }
}

void BuildProgress(GameObject* canvas) {
    GameObject* screen = Screen<UI::Progress>(canvas, "Progress")->gameObject();
    GameObject* holder = Ui("ProgressBar", screen, {760, 120}, {0, -180}, {0.5f, 1.0f});
    Picture(Ui("Track", holder, {560, 44}), Shared<&Engine::Sprites::Bar>(560, 44),
            {0, 0, 0, 0.25f});
    GameObject* fillObject = Ui("Fill", holder, {560, 44});
    auto* fill = Picture(fillObject, Shared<&Engine::Sprites::Bar>(560, 44), kGreen);
    fill->SetType(Engine::Image::Type::Filled);
    fill->SetFillAmount(0.0f);
    GameObject* current = Ui("Current", holder, {100, 100}, {-330, 0});
    Picture(current, Shared<&Engine::Sprites::Circle>(100), kGreen);
    GameObject* next = Ui("Next", holder, {100, 100}, {330, 0});
    Picture(next, Shared<&Engine::Sprites::Circle>(100), {0.6f, 0.6f, 0.6f, 1.0f});

    auto* bar = holder->AddComponent<UI::ProgressBar>();
    bar->progressBar = fill;
    bar->currentLevelText = Label(Ui("Text", current, {100, 100}), "1", 48);
    bar->nextLevelText = Label(Ui("Text", next, {100, 100}), "2", 48);
    bar->lerp = kProgressLerp;
    bar->animateShow = true;
    bar->showDelay = kProgressShowDelay;
}

// The balance at the top right, its plate growing with the figure.
void BuildCoins(GameObject* canvas) {
    auto* coins = Screen<UI::Coins>(canvas, "Coins");
    GameObject* holder = Ui("Holder", coins->gameObject(), {260, 100}, {-200, -180}, {1, 1});
    coins->holder = holder->AddComponent<Base>();
    coins->holderImage = Plate(holder, 50.0f, {0, 0, 0, 0.35f});
    coins->coinImage =
        Picture(Ui("CoinImage", holder, {80, 80}, {-90, 0}), Shared<&Icons::Coin>(80));
    coins->text = Label(Ui("Text", holder, {160, 100}, {30, 0}), "0", 56);
    coins->extendSize = 140.0f;
    // Below the progress bar, which takes the top in play; above the results' banner after a win.
    coins->playOffsetY = 140.0f;
    coins->resultsOffsetY = 90.0f;
}

// The hand's picture, and its fingertip's place from the picture's middle (the sprite's index
// finger points straight up).
constexpr int kHandSize = 220;
constexpr Vector2 kFingertip{-0.06f * kHandSize, 0.45f * kHandSize};

// Where the fingertip touches: beside the character's shoulder, clear of the start screen's
// caption and of the character itself.
constexpr Vector2 kTouch{230.0f, 160.0f};

// A hand with its fingertip on kTouch, resting a little below and to the right, as a real hand
// lifts away. A soft shadow keeps the white hand readable on the light floor. Its picture is
// returned too, for a hand that pulses.
Finger* BuildHand(GameObject* screen, GameObject** picture = nullptr) {
    constexpr Vector2 kHand = kTouch - kFingertip;
    GameObject* press = Ui("FingerPress", screen, {1, 1}, kHand);
    GameObject* rest = Ui("FingerRest", screen, {1, 1}, kHand + Vector2{60, -70});
    GameObject* hand = Ui("Finger", screen, {kHandSize, kHandSize}, kHand);
    auto* finger = hand->AddComponent<Finger>();
    finger->startPosition = rest->transform();
    finger->pressPosition = press->transform();
    finger->moveToPositionTime = 0.15f;
    finger->moveToPositionEase = Engine::Ease::OutSine;
    finger->scale = 0.8f;
    finger->rotation = 12.0f;
    finger->time = 0.1f;
    GameObject* drawn = Ui("Picture", hand, {kHandSize, kHandSize});
    Picture(Ui("Shadow", drawn, {kHandSize, kHandSize}, {10, -10}),
            Shared<&Icons::Finger>(kHandSize), {0, 0, 0, 0.3f});
    Picture(Ui("Hand", drawn, {kHandSize, kHandSize}), Shared<&Icons::Finger>(kHandSize));
    if (picture) {
        *picture = drawn;
    }
    return finger;
}

// A hand under the level caption, its fingertip on the play area, tapping in a loop (the pulse of
// its picture) for as long as the start screen shows; the player's first press also plays the
// hand's own tap. The caption below blinks the instruction.
void BuildStartHints(GameObject* screen) {
    // Under the pusher's base, which a short phone shows low on the screen, and above the notice
    // that progress can't be saved.
    GameObject* caption = Ui("TapToStart", screen, {900, 120}, {0, 170}, {0.5f, 0.0f});
    Words(caption, TrMark("TAP TO FEED"), 72);
    // A landscape canvas has room under the pusher's base: the words go there, off the pusher.
    InLandscapeAt(caption, {0, 80});
    auto* blink = caption->AddComponent<TapToStart>();
    blink->fadeOutSettings = {0.6f, Engine::Ease::InOutSine};
    blink->fadeInSettings = {0.6f, Engine::Ease::InOutSine};

    GameObject* picture = nullptr;
    BuildHand(screen, &picture);
    picture->AddComponent<StartFinger>();
}

// The hand of the start screen, back in play on the first level to show when to tap: it rests
// where the start screen's hand rests and taps on the same spot, only when told to.
void BuildFeedHint(GameObject* canvas) {
    auto* hint = Screen<UI::FeedHint>(canvas, "FeedHint");
    hint->hand = BuildHand(hint->gameObject());
    hint->hand->followPresses = false;
}

// The fold-out's buttons stand on one grid: the gear alone on the top row, the toggles under it
// in columns of kFoldRows, a toggle past them starting the next column to the right, so a new
// toggle is one more call of AddToggle. Each is a clear square of kTouchTarget that takes the
// taps, the icon inside shows it, and neighbours stand kFoldStep apart. On the narrowest phone,
// 360 CSS pixels wide, the canvas is drawn at a third: a target of 150 units is 50 CSS pixels,
// over the 48 a finger needs, and the 30 between two are 10, over the 8 that keep a finger off
// the neighbour. The gear's row and six more fit the landscape canvas's height.
constexpr int kIconSize = 110;
constexpr float kTouchTarget = 150.0f;
constexpr float kFoldStep = 180.0f;
constexpr int kFoldRows = 6;
// The fold-out's top-left corner from the canvas's: a button beside the gear stands at
// kFoldOutCorner + FoldOut::Spot(1, 0), on the same grid.
constexpr Vector2 kFoldOutCorner{40, -160};

GameObject* IconButton(GameObject* parent, const char* name, float y) {
    GameObject* button = Ui(name, parent, {kTouchTarget, kTouchTarget}, {0, y}, {0.5f, 1.0f});
    button->AddComponent<Engine::Image>()->SetColor(Color::clear());
    return button;
}

// Pressed, it takes the button's press colour; it takes no taps of its own.
Engine::Image* Icon(GameObject* button) {
    return Decor<Engine::Image>(Ui("Icon", button, {kIconSize, kIconSize}));
}

// The panel of the fold-out, from its top-left corner, and the toggles placed on it so far.
struct FoldOut {
    UI::Settings* settings;
    GameObject* panel;
    int toggles = 0;

    // The centre of a grid place from the panel's top-left corner.
    static Vector2 Spot(int column, int row) {
        return {kFoldStep * (static_cast<float>(column) + 0.5f),
                -kFoldStep * (static_cast<float>(row) + 0.5f)};
    }

    // The next place on the grid: AddToggle takes it, and so does a toggle that shows a text
    // instead of an icon, built on Place.
    Vector2 NextSpot() {
        const int slot = toggles++;
        return Spot(slot / kFoldRows, 1 + slot % kFoldRows);
    }

    // The clear square that takes a button's taps, at `spot`; what shows it goes inside.
    GameObject* Place(const char* name, Vector2 spot) const {
        GameObject* button = IconButton(panel, name, 0.0f);
        RectOf(button)->SetAnchors({0, 1}, {0, 1});
        RectOf(button)->SetAnchoredPosition(spot);
        return button;
    }

    GameObject* Button(const char* name, Vector2 spot, void (UI::Settings::*onClick)(),
                       Engine::Image** icon) const {
        GameObject* button = Place(name, spot);
        *icon = Icon(button);
        auto* press = button->AddComponent<Tessel::UI::ButtonColor>();
        press->target = *icon;
        UI::Settings* owner = settings;
        press->onClick.AddListener([owner, onClick] { (owner->*onClick)(); });
        return button;
    }

    // The next toggle on the grid, its icon in `icon`.
    Tessel::Core::Base* AddToggle(const char* name, void (UI::Settings::*onClick)(),
                                  Engine::Image** icon) {
        return Button(name, NextSpot(), onClick, icon)->GetComponent<Tessel::UI::ButtonColor>();
    }

    Vector2 UnfoldedSize() const {
        const int columns = std::max(1, (toggles + kFoldRows - 1) / kFoldRows);
        const int rows = 1 + std::min(toggles, kFoldRows);
        return {kFoldStep * static_cast<float>(columns), kFoldStep * static_cast<float>(rows)};
    }
};

// The fold-out at the top left: the gear unfolds a panel with the haptics, sound, music,
// relaxed-mode, reduced-motion and junk-marks toggles.
void BuildSettings(GameObject* canvas) {
    auto* settings = Screen<UI::Settings>(canvas, "Settings");
    GameObject* visual =
        Ui("Visual", settings->gameObject(), {kFoldStep, kFoldStep}, kFoldOutCorner, {0, 1});
    RectOf(visual)->SetPivot({0.0f, 1.0f});
    Plate(visual, 60.0f, {0, 0, 0, 0.35f});
    settings->visualHolder = visual->AddComponent<Base>();
    FoldOut foldOut{settings, visual};

    Engine::Image* gearImage = nullptr;
    GameObject* gear = foldOut.Button("SettingsButton", FoldOut::Spot(0, 0),
                                      &UI::Settings::OnSettingsClicked, &gearImage);
    gearImage->SetSprite(Shared<&Icons::Gear>(kIconSize));
    settings->settingsButton = gear->GetComponent<Tessel::UI::ButtonColor>();

    settings->hapticButton =
        foldOut.AddToggle("HapticButton", &UI::Settings::OnHapticClicked, &settings->hapticImage);
    settings->hapticEnabled = Shared<&Icons::Vibration>(kIconSize);
    settings->hapticDisabled = Shared<&Icons::VibrationOff>(kIconSize);

    settings->soundButton =
        foldOut.AddToggle("SoundButton", &UI::Settings::OnSoundClicked, &settings->soundImage);
    settings->soundEnabled = Shared<&Icons::Sound>(kIconSize);
    settings->soundDisabled = Shared<&Icons::SoundOff>(kIconSize);

    settings->relaxedButton = foldOut.AddToggle("RelaxedButton", &UI::Settings::OnRelaxedClicked,
                                                &settings->relaxedImage);
    settings->relaxedEnabled = Shared<&Icons::Relaxed>(kIconSize);
    settings->relaxedDisabled = Shared<&Icons::RelaxedOff>(kIconSize);

    settings->musicButton =
        foldOut.AddToggle("MusicButton", &UI::Settings::OnMusicClicked, &settings->musicImage);
    settings->musicEnabled = Shared<&Icons::Music>(kIconSize);
    settings->musicDisabled = Shared<&Icons::MusicOff>(kIconSize);

    settings->reducedMotionButton =
        foldOut.AddToggle("ReducedMotionButton", &UI::Settings::OnReducedMotionClicked,
                          &settings->reducedMotionImage);
    settings->motionFull = Shared<&Icons::Motion>(kIconSize);
    settings->motionReduced = Shared<&Icons::MotionReduced>(kIconSize);

    settings->junkMarksButton = foldOut.AddToggle(
        "JunkMarksButton", &UI::Settings::OnJunkMarksClicked, &settings->junkMarksImage);
    settings->junkMarksOn = Shared<&Icons::JunkMarks>(kIconSize);
    settings->junkMarksOff = Shared<&Icons::JunkMarksOff>(kIconSize);

    GameObject* language = foldOut.Place("LanguageButton", foldOut.NextSpot());
    settings->languageText = Label(Ui("Code", language, {kIconSize, kIconSize}), "EN", 56);
    auto* languageButton = language->AddComponent<Tessel::UI::ButtonColor>();
    languageButton->target = language->GetComponent<Engine::Image>();
    languageButton->onClick.AddListener([settings] { settings->OnLanguageClicked(); });
    settings->languageButton = languageButton;

    settings->visualFoldHeight = kFoldStep;
    settings->visualFoldWidth = kFoldStep;
    settings->visualUnfoldHeight = foldOut.UnfoldedSize().y;
    settings->visualUnfoldWidth = foldOut.UnfoldedSize().x;
}

// Over the start screen and the fold-out: every language by its own name, two to a row. A name
// the game's face cannot draw (Русский, 日本語) is drawn with the face cut to the names, which the
// picker loads when it first shows.
void BuildLanguagePicker(GameObject* canvas) {
    auto* picker = Screen<UI::LanguagePicker>(canvas, "LanguagePicker");
    GameObject* screen = picker->gameObject();
    GameObject* backdrop = FullScreen("Background", screen);
    auto* dim = backdrop->AddComponent<Engine::Image>();
    dim->SetColor(kDim);
    auto* close = backdrop->AddComponent<Tessel::UI::ButtonColor>();
    close->target = dim;
    close->onClick.AddListener([picker] { picker->OnBackdropClicked(); });
    const std::vector<const Tessel::Core::Translation::Language*> languages =
        Tessel::Core::Translation::Languages();
    constexpr Vector2 kChoice{440, 130};
    constexpr float kRowStep = 150.0f;
    const int rows = (static_cast<int>(languages.size()) + 1) / 2;
    const float top = (rows - 1) * kRowStep / 2.0f;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const std::string code = languages[i]->code;
        const Vector2 spot{i % 2 == 0 ? -235.0f : 235.0f,
                           top - static_cast<float>(i / 2) * kRowStep};
        GameObject* object = Ui(("Choice-" + code).c_str(), screen, kChoice, spot);
        auto* plate = object->AddComponent<Engine::Image>();
        SetPlate(plate, 50.0f, kGreen);
        Engine::Text* name = Label(Ui("Name", object, kChoice - Vector2{40, 20}), "", 60);
        name->SetText(languages[i]->name);
        auto* button = object->AddComponent<Tessel::UI::ButtonColor>();
        button->target = plate;
        button->onClick.AddListener([picker, code] { picker->OnChoiceClicked(code); });
        picker->choices.push_back({code, plate, name, !DrawsAll(name->font(), languages[i]->name)});
    }
}

// The shop's coin button stands beside the gear; its panel covers the lower half, under the
// character, which shows the look picked. Every cell and button is a finger's size with a
// finger's gap (kShopGap, 8 CSS pixels at 360 x 640), and every text at least 48 units (16 CSS
// pixels there): two columns of cells fit the longest names at that size, and three rows keep the
// character in view above, so the grid shows a page of six at a time. From the panel's top: the
// title and balance beside the shelf and BACK buttons, the page of the grid, the line of the item
// picked, and the row of the page arrows either side of the button that buys or wears it.
constexpr int kShopColumns = 2;
constexpr int kShopRows = 3;
constexpr float kShopGap = 24.0f;
constexpr float kShopMargin = 20.0f;
constexpr float kShopButtonHeight = 150.0f;
constexpr float kShopTopButtonWidth = 270.0f;
constexpr float kShopInnerWidth = 1000.0f;
constexpr Vector2 kShopCell{(kShopInnerWidth - kShopGap) / kShopColumns, 150};
constexpr float kShopGridHeight = kShopRows * kShopCell.y + (kShopRows - 1) * kShopGap;
constexpr float kShopGridTop = kShopMargin + kShopButtonHeight + kShopGap;
constexpr float kShopPickedHeight = 64.0f;
constexpr float kShopPickedGap = 12.0f;
constexpr float kShopPanelHeight = kShopGridTop + kShopGridHeight + kShopPickedGap +
                                   kShopPickedHeight + kShopPickedGap + kShopButtonHeight +
                                   kShopMargin;
constexpr int kShopTextSize = 48;

void BuildShopCell(UI::ShopScreen* shop, GameObject* grid, int index) {
    const int slot = index % (kShopColumns * kShopRows);
    const float x = (static_cast<float>(slot % kShopColumns) - (kShopColumns - 1) * 0.5f) *
                    (kShopCell.x + kShopGap);
    const float y =
        -static_cast<float>(slot / kShopColumns) * (kShopCell.y + kShopGap) - kShopCell.y * 0.5f;
    const std::string name = "Look" + std::to_string(index);
    GameObject* object = Ui(name.c_str(), grid, kShopCell, {x, y}, kTop);
    UI::ShopScreen::Cell cell;
    cell.plate = object->AddComponent<Engine::Image>();
    SetPlate(cell.plate, 30.0f, kDim);
    constexpr float kSwatch = 80.0f;
    const float swatchX = -kShopCell.x * 0.5f + kShopGap + kSwatch * 0.5f;
    cell.swatch = Picture(Ui("Swatch", object, {kSwatch, kSwatch}, {swatchX, 0}),
                          Shared<&Engine::Sprites::Circle>(100));
    // The words take the cell right of the swatch.
    const float wordsLeft = swatchX + kSwatch * 0.5f + kShopGap;
    const float wordsWidth = kShopCell.x * 0.5f - kShopMargin - wordsLeft;
    const float wordsX = wordsLeft + wordsWidth * 0.5f;
    cell.name = Label(Ui("Name", object, {wordsWidth, 60}, {wordsX, 32}), "", kShopTextSize);
    cell.state =
        Label(Ui("State", object, {wordsWidth, 60}, {wordsX, -32}), "", kShopTextSize, kGold);
    // A long name runs over its line rather than split a word onto a second one.
    cell.name->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    cell.state->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    cell.button = object->AddComponent<Tessel::UI::ButtonColor>();
    cell.button->target = cell.plate;
    cell.button->onClick.AddListener([shop, index] { shop->OnCellClicked(index); });
    shop->cells.push_back(cell);
}

// A square button with a chevron, `step` pages on or back, at the end of the panel's last row.
Tessel::UI::ButtonColor* BuildShopPageButton(UI::ShopScreen* shop, GameObject* plate,
                                             const char* name, int step) {
    const float x = static_cast<float>(step) * (kShopInnerWidth - kShopButtonHeight) * 0.5f;
    GameObject* object = Ui(name, plate, {kShopButtonHeight, kShopButtonHeight},
                            {x, kShopMargin + kShopButtonHeight * 0.5f}, kBottom);
    auto* image = object->AddComponent<Engine::Image>();
    SetPlate(image, 60.0f, kGreen);
    Picture(Ui("Icon", object, {kIconSize, kIconSize}),
            Shared<&Icons::Chevron>(kIconSize, step > 0));
    auto* button = object->AddComponent<Tessel::UI::ButtonColor>();
    button->target = image;
    button->onClick.AddListener([shop, step] { shop->OnPageClicked(step); });
    return button;
}

// A button of the panel's top row, `x` from the panel's middle.
Tessel::UI::ButtonColor* BuildShopTopButton(GameObject* plate, const char* name, const char* text,
                                            float x) {
    Tessel::UI::ButtonColor* button =
        Button(plate, name, text, {x, -kShopMargin - kShopButtonHeight * 0.5f}, kTop);
    RectOf(button->gameObject())->SetSizeDelta({kShopTopButtonWidth, kShopButtonHeight});
    return button;
}

void BuildShop(GameObject* canvas) {
    auto* shop = Screen<UI::ShopScreen>(canvas, "Shop");
    GameObject* screen = shop->gameObject();
    GameObject* open = IconButton(screen, "ShopButton", -180);
    RectOf(open)->SetAnchors({0, 1}, {0, 1});
    // Level with the gear, in the fold-out grid's next column, so the two keep a finger's gap.
    RectOf(open)->SetAnchoredPosition(kFoldOutCorner + FoldOut::Spot(1, 0));
    Plate(Ui("Plate", open, {kTouchTarget, kTouchTarget}), 60.0f, {0, 0, 0, 0.35f});
    auto* coin = Icon(open);
    coin->SetSprite(Shared<&Icons::Coin>(kIconSize));
    shop->openButton = open->AddComponent<Tessel::UI::ButtonColor>();
    shop->openButton->target = coin;
    shop->openButton->onClick.AddListener([shop] { shop->OnOpenClicked(); });

    // Its backdrop takes the taps that miss the panel's buttons, so that none starts the level or
    // reaches the gear beneath.
    GameObject* panel = FullScreen("Panel", screen);
    panel->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.2f});
    shop->panel = panel;
    constexpr float kPlateWidth = kShopInnerWidth + 2 * kShopMargin;
    GameObject* plate = Ui("Plate", panel, {kPlateWidth, kShopPanelHeight},
                           {0, kShopMargin + kShopPanelHeight * 0.5f}, kBottom);
    Plate(plate, 60.0f, {0.1f, 0.08f, 0.16f, 0.9f});

    // The back button at the right edge, the shelf button a gap left of it, the title and the
    // balance in what is left.
    const float backX = kShopInnerWidth * 0.5f - kShopTopButtonWidth * 0.5f;
    const float shelfX = backX - kShopTopButtonWidth - kShopGap;
    const float wordsRight = shelfX - kShopTopButtonWidth * 0.5f - kShopGap;
    const float wordsWidth = wordsRight + kShopInnerWidth * 0.5f;
    const float wordsX = wordsRight - wordsWidth * 0.5f;
    Words(Ui("Title", plate, {wordsWidth, 84}, {wordsX, -kShopMargin - 42}, kTop),
          UI::ShopScreen::TitleText, 72, kGold);
    shop->balanceText = Label(Ui("Balance", plate, {wordsWidth, 60},
                                 {wordsX, -kShopMargin - kShopButtonHeight + 30}, kTop),
                              "", kShopTextSize);
    shop->shelfButton =
        BuildShopTopButton(plate, "ShelfButton", UI::ShopScreen::ThemesShelfText, shelfX);
    shop->shelfText = shop->shelfButton->GetComponentInChildren<Engine::Text>();
    shop->shelfButton->onClick.AddListener([shop] { shop->OnShelfClicked(); });
    shop->backButton = BuildShopTopButton(plate, "BackButton", UI::ShopScreen::BackText, backX);
    shop->backButton->onClick.AddListener([shop] { shop->OnBackClicked(); });

    GameObject* grid =
        Ui("Grid", plate, {kShopInnerWidth, kShopGridHeight}, {0, -kShopGridTop}, kTop);
    RectOf(grid)->SetPivot({0.5f, 1.0f});
    const int items = static_cast<int>(
        std::max(Shop::GetSettings().looks.size(), Shop::GetSettings().themes.size()));
    for (int i = 0; i < items; ++i) {
        BuildShopCell(shop, grid, i);
    }
    shop->cellsPerPage = kShopColumns * kShopRows;

    constexpr float kLastRowY = kShopMargin + kShopButtonHeight * 0.5f;
    shop->pickedText =
        Label(Ui("Picked", plate, {kShopInnerWidth, kShopPickedHeight},
                 {0, kShopMargin + kShopButtonHeight + kShopPickedGap + kShopPickedHeight * 0.5f},
                 kBottom),
              "", kShopTextSize);
    shop->actionButton =
        Button(plate, "ActionButton", UI::ShopScreen::BuyText, {0, kLastRowY}, kBottom);
    RectOf(shop->actionButton->gameObject())->SetSizeDelta({520, kShopButtonHeight});
    shop->actionText = shop->actionButton->GetComponentInChildren<Engine::Text>();
    shop->actionButton->onClick.AddListener([shop] { shop->OnActionClicked(); });
    shop->previousPageButton = BuildShopPageButton(shop, plate, "PreviousPage", -1);
    shop->nextPageButton = BuildShopPageButton(shop, plate, "NextPage", 1);
}

void BuildStart(GameObject* canvas) {
    auto* start = Screen<UI::Start>(canvas, "Start");
    GameObject* levelText = Ui("LevelText", start->gameObject(), {900, 160}, {0, -420}, {0.5f, 1});
    start->levelText = Label(levelText, "LEVEL 1", 110);
    // Over the character's head, which a landscape view shows higher on the canvas.
    InLandscapeAt(levelText, {0, -250});
    BuildStartHints(start->gameObject());
}

// Above the results' panel: the day's gift, then the way to the next look.
void BuildNextUnlock(GameObject* screen) {
    GameObject* holder = Ui("NextUnlock", screen, {900, 220}, {0, 960}, kBottom);
    auto* unlock = holder->AddComponent<UI::NextUnlock>();
    unlock->giftText = Label(Ui("GiftText", holder, {900, 80}, {0, 70}), "", 52, kGold);
    GameObject* row = Ui("UnlockRow", holder, {900, 140}, {0, -40});
    unlock->unlockRow = row;
    unlock->unlockText = Label(Ui("UnlockText", row, {900, 80}, {0, 30}), "", 52);
    Picture(Ui("Track", row, {560, 44}, {0, -40}), Shared<&Engine::Sprites::Bar>(560, 44),
            {0, 0, 0, 0.25f});
    unlock->unlockFill = Picture(Ui("Fill", row, {560, 44}, {0, -40}),
                                 Shared<&Engine::Sprites::Bar>(560, 44), kGold);
    unlock->unlockFill->SetType(Engine::Image::Type::Filled);
}

void BuildSuccess(GameObject* canvas) {
    // The result screens go at once when the next level is set up behind the full cover, or
    // they would show through it as it fades away. The success screen comes up quickly: the
    // weigher has just made its point.
    auto* success = Screen<UI::Success>(canvas, "Success", 0.2f, 0.0f);
    GameObject* screen = success->gameObject();
    success->background = Backdrop(screen);
    // Below the coin counter, which goes up to the top edge for the results, and above the
    // character's head.
    GameObject* banner = Ui("SuccessHolder", screen, {900, 180}, {0, -330}, kTop);
    // A landscape view shows the character higher: the banner goes up to the top edge, where
    // the counter, at the far right, leaves it room.
    InLandscapeAt(banner, {0, -110});
    Plate(banner, 80.0f, kGold);
    success->successHolder = banner->AddComponent<Base>();
    success->successText =
        Caption(Ui("SuccessText", banner, {900, 180}), "WELL FED!", 100, Color::white());

    GameObject* info = Ui("InfoHolder", screen, {900, 560}, {0, 560}, kBottom);
    success->infoHolder = info->AddComponent<Base>();
    success->infoText = Label(Ui("InfoText", info, {900, 200}, {0, 180}), "", 56);
    success->multiplierText =
        Caption(Ui("MultiplierText", info, {200, 120}, {-150, 40}), "x1", 80, kGold);
    success->totalText = Label(Ui("TotalText", info, {900, 110}, {0, -90}), "", 84, kGold);
    success->balanceText = Label(Ui("BalanceText", info, {900, 80}, {0, -190}), "", 52);
    GameObject* coins = Ui("CoinsCount", info, {400, 120}, {120, 40});
    auto* pair = coins->AddComponent<UI::TextWithImage>();
    pair->leftComponent = Caption(Ui("CoinsText", coins, {200, 120}), "0", 80, Color::white());
    GameObject* coinIcon = Ui("CoinImage", coins, {100, 100});
    Picture(coinIcon, Shared<&Icons::Coin>(100));
    pair->rightComponent = coinIcon->AddComponent<Base>();
    pair->distanceBetween = 16.0f;
    success->coinsCountText = pair;
    success->distanceBetweenMultiplierAndCoins = 40.0f;

    success->nextButton = Button(screen, "NextButton", TrMark("NEXT"), kButtonSpot, kBottom);
    success->nextButton->onClick.AddListener([success] { success->OnNextClick(); });
    BuildNextUnlock(screen);
}

void BuildLose(GameObject* canvas) {
    auto* lose = Screen<UI::Lose>(canvas, "Lose", 0.5f, 0.0f);
    GameObject* screen = lose->gameObject();
    lose->background = Backdrop(screen);
    // Below the coin counter, which stays up over a lost level.
    GameObject* caption = Ui("LoseText", screen, {900, 220}, {0, -460}, kTop);
    Words(caption, TrMark("TOO MUCH JUNK!"), 90, Color::FromHex(0xF25C54));
    lose->loseText = caption->AddComponent<Tessel::UI::BaseText>();
    // A child of the caption, so it pops up with it; under its box, which a caption that wraps
    // (Russian, German) fills, and above the character's head.
    lose->junkCountText = Label(Ui("JunkCount", caption, {900, 80}, {0, -150}), "", 56);
    lose->nextButton = Button(screen, "NextButton", TrMark("TRY AGAIN"), kButtonSpot, kBottom);
    lose->nextButton->onClick.AddListener([lose] { lose->OnNextButtonClick(); });
}

// Opaque over the whole screen: the cover is the one graphic besides buttons that takes taps.
void BuildSplash(GameObject* canvas) {
    auto* splash = Screen<UI::Splash>(canvas, "Splash", 0.0f);
    splash->fadeInTime = kSplashFadeIn;
    splash->fadeOutTime = kSplashFadeOut;
    GameObject* cover = FullScreen("Background", splash->gameObject());
    cover->AddComponent<Engine::Image>()->SetColor(Color::FromHex(0xFFB347));
    splash->background = cover->AddComponent<Base>();
}

// Over everything, the cover included: a dimmed view, the tapping hand and the words, and a
// backdrop that takes the tap which resumes.
void BuildPause(GameObject* canvas) {
    auto* pause = Screen<UI::Pause>(canvas, "Pause", 0.0f);
    GameObject* screen = pause->gameObject();
    GameObject* backdrop = FullScreen("Background", screen);
    backdrop->AddComponent<Engine::Image>()->SetColor(kDim);
    Picture(Ui("Finger", screen, {kHandSize, kHandSize}, {0, 120}),
            Shared<&Icons::Finger>(kHandSize));
    Words(Ui("Text", screen, {1000, 160}, {0, -120}), TrMark("Tap to continue"), 90);
}

// Along the bottom edge, below the buttons, over everything: shown by the store's state alone.
void BuildSaveNotice(GameObject* canvas) {
    GameObject* holder = Ui("SaveNotice", canvas, {0, 0}, {0, 0}, kBottom);
    // 48 units are the 16 CSS pixels a text needs at the least on the narrowest phone.
    GameObject* notice = Ui("Notice", holder, {1000, 84}, {0, 46});
    Plate(notice, 42.0f, {0, 0, 0, 0.6f});
    Words(Ui("Text", notice, {980, 84}), UI::SaveNotice::Text, 48);
    holder->AddComponent<UI::SaveNotice>()->notice = notice;
}

GameObject* BuildInfoText() {
    GameObject* object = GameObject::CreateWith<RectTransform>("InfoText");
    object->SetLayer(Engine::LayerMask::NameToLayer("UI"));
    // As wide as the canvas, so that the longest praise keeps to one line.
    RectOf(object)->SetSizeDelta({1000, 140});
    Label(object, "", 90, Color::white());
    object->AddComponent<InfoText>();
    return object;
}

GameObject* BuildCoinImage() {
    GameObject* object = GameObject::CreateWith<RectTransform>("CoinImage");
    object->SetLayer(Engine::LayerMask::NameToLayer("UI"));
    RectOf(object)->SetSizeDelta({80, 80});
    Picture(object, Shared<&Icons::Coin>(80));
    object->AddComponent<Tessel::UI::CoinImage>();
    return object;
}

}  // namespace

void BuildScreens(GameObject* canvas) {
    auto* scaler = canvas->GetComponent<Engine::Canvas>();
    scaler->SetReferenceResolution({kWidth, kHeight});
    scaler->SetLandscapeReferenceResolution({kWidth, kLandscapeHeight});
    BuildGame(canvas);
    // Under the junk hint, whose words the hand may pass behind while both show.
    BuildFeedHint(canvas);
    BuildJunkHint(canvas);
    BuildJunkStrikes(canvas);
    BuildProgress(canvas);
    BuildCoins(canvas);
    BuildStart(canvas);
    BuildSettings(canvas);
    BuildShop(canvas);
    BuildLanguagePicker(canvas);
    BuildSuccess(canvas);
    BuildLose(canvas);
    BuildSplash(canvas);
    BuildPause(canvas);
    BuildSaveNotice(canvas);
    canvas->AddComponent<Tessel::UI::CanvasManager>();
}

void RegisterTemplates() {
    Engine::Templates::Register("InfoText", &BuildInfoText);
    Engine::Templates::Register("CoinImage", &BuildCoinImage);
}

}  // namespace Gulpo::CanvasLayout
