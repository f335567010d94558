#pragma once

#include <string>

#include "framework/core/Base.h"

namespace Engine {
class Text;
}

namespace Tessel::UI {

// Keeps the UI text on this object in the player's language: a fixed text of a screen (a
// caption, a button's word) set from its English msgid when the object wakes and again whenever
// the language changes. Texts the game writes while it plays go through Tr() where they are
// written instead.
class TranslatedText : public Core::Base {
public:
    // The English text, marked with TrMark where it is given so that xgettext finds it.
    std::string msgid;

protected:
    void Awake() override;

private:
    void Show();

    Engine::Text* text = nullptr;
};

}  // namespace Tessel::UI
