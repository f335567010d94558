#include "app/native/WatchOverlay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "game/ui/Splash.h"

namespace Gulpo::Host {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

// The top row of the HUD ends 370 canvas units below the top edge, at the foot of the coin
// balance as it stands in play; both hang from that edge a little lower.
constexpr float kBelowTheHud = -400.0f;
// The banner is as wide as the canvas but for its margins, and as tall as its text, up to a
// quarter of the portrait canvas.
constexpr float kProblemWidth = -60.0f;
constexpr float kProblemMostHeight = 480.0f;
constexpr float kProblemMargin = 20.0f;
constexpr Vector2 kToastSize{420.0f, 110.0f};
constexpr float kCornerRadius = 30.0f;
constexpr int kProblemFontSize = 36;
constexpr int kToastFontSize = 56;
const Color kProblemColor{0.55f, 0.05f, 0.05f, 0.9f};
const Color kToastColor{0.05f, 0.35f, 0.12f, 0.9f};

RectTransform* RectOf(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

// Just under the splash on the canvas, so that the splash and the pause screen above it cover
// it as they cover every other screen; on top of the canvas when there is no splash.
void PlaceOnCanvas(RectTransform* rect, const Engine::Canvas& canvas) {
    rect->SetParent(canvas.transform(), false);
    const auto* splash =
        Engine::FindObjectOfType<Gulpo::UI::Splash>(Engine::World::Current(), true);
    if (splash && splash->transform()->parent() == canvas.transform()) {
        rect->SetSiblingIndex(splash->transform()->GetSiblingIndex());
    }
}

// A rounded plate hanging from the top edge of the canvas, under the HUD; none without a
// canvas.
GameObject* Plate(const char* name, Vector2 size, Color color) {
    auto* canvas = Engine::FindObjectOfType<Engine::Canvas>(Engine::World::Current());
    if (!canvas) {
        return nullptr;
    }
    GameObject* plate = GameObject::CreateWith<RectTransform>(name);
    plate->SetLayer(canvas->gameObject()->layer());
    RectTransform* rect = RectOf(plate);
    PlaceOnCanvas(rect, *canvas);
    const bool stretched = size.x <= 0.0f;
    rect->SetAnchors({stretched ? 0.0f : 0.5f, 1.0f}, {stretched ? 1.0f : 0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({0.0f, kBelowTheHud});
    auto* image = plate->AddComponent<Engine::Image>();
    image->SetSprite(Engine::Sprites::RoundedPlate(kCornerRadius));
    image->SetType(Engine::Image::Type::Sliced);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return plate;
}

// The plate's text, `margin` canvas units in from its edges.
Engine::Text* Label(GameObject* plate, int fontSize, float margin) {
    GameObject* label = GameObject::CreateWith<RectTransform>("Text");
    label->SetLayer(plate->layer());
    RectTransform* rect = RectOf(label);
    rect->SetParent(plate->transform(), false);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({-2.0f * margin, -2.0f * margin});
    auto* text = label->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    text->SetSupportRichText(false);
    text->SetColor(Color::white());
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

void WatchOverlay::ShowProblem(const std::string& message) {
    if (!problem_) {
        problem_ = Plate("AssetWatcherProblem", {kProblemWidth, 0.0f}, kProblemColor);
        if (!problem_) {
            return;
        }
        problemText_ = Label(problem_, kProblemFontSize, kProblemMargin);
        problemText_->SetAlignment(Engine::TextAnchor::MiddleLeft);
    }
    problemText_->SetText(message);
    // The lines wrap to the banner's width alone, whatever its height.
    const float lines = problemText_->GetLayout().height;
    RectOf(problem_)->SetSizeDelta(
        {kProblemWidth, std::min(lines + 2.0f * kProblemMargin, kProblemMostHeight)});
    problem_->SetActive(true);
    // The news that the folder loads again is stale now.
    toastLeft_ = 0.0f;
    Advance(0.0f);
}

void WatchOverlay::HideProblem() {
    if (problem_) {
        problem_->SetActive(false);
    }
}

void WatchOverlay::ShowToast() {
    if (!toast_) {
        toast_ = Plate("AssetWatcherToast", kToastSize, kToastColor);
        if (!toast_) {
            return;
        }
        toastPlate_ = toast_->GetComponent<Engine::Image>();
        toastText_ = Label(toast_, kToastFontSize, 10.0f);
        toastText_->SetFont(Engine::Font::Bold());
        toastText_->SetAlignment(Engine::TextAnchor::MiddleCenter);
        toastText_->SetText(kToastText);
    }
    toastLeft_ = kToastSeconds;
    FadeToast(1.0f);
    toast_->SetActive(true);
}

void WatchOverlay::Advance(float seconds) {
    if (!toast_ || !toast_->activeSelf()) {
        return;
    }
    toastLeft_ = std::max(toastLeft_ - seconds, 0.0f);
    if (toastLeft_ <= 0.0f) {
        toast_->SetActive(false);
        return;
    }
    FadeToast(std::min(toastLeft_ / kToastFadeSeconds, 1.0f));
}

void WatchOverlay::FadeToast(float alpha) {
    Color plate = kToastColor;
    plate.a *= alpha;
    toastPlate_->SetColor(plate);
    Color text = Color::white();
    text.a = alpha;
    toastText_->SetColor(text);
}

}  // namespace Gulpo::Host
