/*
 * Opens a list of languages on request, colours the plate of the spoken one and passes a pick on
 * to the language manager. Each show recolours the plates and sees to the font that some names
 * need, which may arrive only after the list is up.
 */
#include "game/ui/LanguagePicker.h"

#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/Translation.h"
#include "game/presentation/LanguageManager.h"

namespace Gulpo::UI {

using Tessel::Events;

namespace {
const Engine::Color kSpoken = Engine::Color::FromHex(0xF5C542);
const Engine::Color kOther = Engine::Color::FromHex(0x5FBF60);
}  // namespace

void LanguagePicker::Subscribe() {
    subscriptions.Add(Open, {this, &LanguagePicker::Show});
    subscriptions.Add(Events::GameStarted, {this, &LanguagePicker::Hide});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &LanguagePicker::InstantHide});
}

void LanguagePicker::OnStartShowing() {
    MarkCurrent();
    // The same step serves both cases: run here when the file is already on hand, or left as the
    // callback for when it is not.
    if (LanguageManager::FileOnHand(LanguageManager::kNamesFont, [this] { UseNamesFace(); })) {
        UseNamesFace();
    }
}

void LanguagePicker::UseNamesFace() {
    const Engine::Font* names = Engine::Font::Load(LanguageManager::kNamesFont);
    for (const Choice& choice : choices) {
        // Without a loaded font the names keep the face they have, and names already switched are
        // skipped on later shows.
        if (choice.ownFace && names && choice.name->font() != names) {
            choice.name->SetFont(names);
        }
    }
}

// Picked, the screens behind change their words at once; the list closes a moment later so the
// player sees the pick land.
void LanguagePicker::OnChoiceClicked(const std::string& code) {
    LanguageManager::Pick(code);
    // Must follow the pick, because the colours are read from the current translation.
    MarkCurrent();
    Events::RequestRigidVibration.Call();
    Hide();
}

void LanguagePicker::OnBackdropClicked() {
    Hide();
}

void LanguagePicker::MarkCurrent() {
    const std::string& spoken = Tessel::Core::Translation::Current().code;
    for (const Choice& choice : choices) {
        choice.plate->SetColor(choice.code == spoken ? kSpoken : kOther);
    }
}

}  // namespace Gulpo::UI
