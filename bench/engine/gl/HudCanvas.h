/*
 * Builds a fixed tree of UI objects under one canvas and changes a few of them each frame, so that
 * a renderer benchmark has a repeatable load. The constructor lays everything out through MakeRect
 * and keeps pointers to the parts that move; Animate then writes new values into those parts from
 * the frame number alone. No world is passed in, so the caller creates its World first and keeps
 * it alive while calling Animate.
 */
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

namespace Bench {

inline Engine::RectTransform* MakeRect(const char* name, Engine::Transform* parent,
                                       Engine::Vector2 size, Engine::Vector2 position) {
    // The downcast holds because the object was created with a RectTransform as its transform.
    auto* rect = static_cast<Engine::RectTransform*>(
        Engine::GameObject::CreateWith<Engine::RectTransform>(name)->transform());
    rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A busy HUD: 60 pictures on plates, 12 captions, a balance that changes every frame, a filled
// bar that moves and a pulsing coin, as a level in play shows them.
struct HudCanvas {
    HudCanvas(int screenWidth, int screenHeight) {
        Engine::Screen::SetResolution(screenWidth, screenHeight);
        Engine::GameObject* canvasObject =
            Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
        Engine::Transform* canvas = canvasObject->AddComponent<Engine::Canvas>()->rectTransform();
        // Each sprite is made once and shared: every plate uses this one, and the pulsing coin
        // reuses the icons' disc.
        auto plate = Engine::Sprites::RoundedRectangle(200, 100, 40.0f);
        // The coins are discs: the engine draws no game art, and a picture is a picture here.
        auto coin = Engine::Sprites::Circle(80);
        for (int i = 0; i < 30; ++i) {
            // Seven columns, 150 apart, filled row by row: i = 29 gives column 1 and row 4, so the
            // plate sits at (-300, -160).
            Engine::Vector2 at{-450.0f + 150.0f * (i % 7), -800.0f + 160.0f * (i / 7)};
            Engine::RectTransform* holder = MakeRect("Plate", canvas, {200, 100}, at);
            holder->gameObject()->AddComponent<Engine::Image>()->SetSprite(plate);
            // Parented to the plate, so the offset of -50 is relative to the plate, not the
            // canvas.
            Engine::RectTransform* icon = MakeRect("Coin", holder, {80, 80}, {-50, 0});
            icon->gameObject()->AddComponent<Engine::Image>()->SetSprite(coin);
        }
        const char* captions[] = {"LEVEL 12",  "TAP TO FEED", "Yummy!", "Delicious!",
                                  "WELL FED!", "x7",          "7/8",    "1/4",
                                  "NEXT",      "Awesome!",    "No-no!", "Bad!"};
        for (int i = 0; i < 12; ++i) {
            Engine::RectTransform* rect =
                MakeRect("Caption", canvas, {600, 120}, {0, -600.0f + 100 * i});
            Engine::Text* text = rect->gameObject()->AddComponent<Engine::Text>();
            text->SetFontSize(64);
            text->SetAlignment(Engine::TextAnchor::MiddleCenter);
            text->SetText(captions[i]);
        }
        balance = MakeRect("Balance", canvas, {300, 100}, {300, 850})
                      ->gameObject()
                      ->AddComponent<Engine::Text>();
        balance->SetFontSize(56);
        Engine::RectTransform* barRect = MakeRect("Bar", canvas, {560, 44}, {0, 750});
        bar = barRect->gameObject()->AddComponent<Engine::Image>();
        bar->SetSprite(Engine::Sprites::Bar(560, 44));
        bar->SetType(Engine::Image::Type::Filled);
        pulse = MakeRect("Pulse", canvas, {100, 100}, {-300, 850});
        pulse->gameObject()->AddComponent<Engine::Image>()->SetSprite(coin);
    }

    void Animate(int frame) {
        // Runs from 1000 to 9999 and wraps, so the text changes every frame but stays four digits
        // long.
        balance->SetText(std::to_string(1000 + frame % 9000));
        bar->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        // A sawtooth of 16 frames: the scale climbs from 1.0 to 1.1875, then drops back to 1.0.
        const float scale = 1.0f + 0.2f * static_cast<float>(frame % 16) / 16.0f;
        pulse->SetLocalScale({scale, scale, 1.0f});
    }

    Engine::Text* balance = nullptr;
    Engine::Image* bar = nullptr;
    Engine::RectTransform* pulse = nullptr;
};

}  // namespace Bench
