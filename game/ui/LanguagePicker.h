#pragma once

#include <string>
#include <vector>

#include "framework/core/Event.h"
#include "framework/ui/CanvasElement.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Gulpo::UI {

// The list of our languages, each by its own name, over a dimmed view: the settings' language
// button opens it, a name picks that language (stored) and closes it, a tap beside the list
// closes it as it was.
class LanguagePicker : public Tessel::UI::CanvasElement {
public:
    // One name of the list: its language and the plate that shows which one is spoken.
    struct Choice {
        std::string code;
        Engine::Image* plate = nullptr;
        Engine::Text* name = nullptr;
        // A name the game's face cannot draw (Русский, 日本語): drawn with the names' face.
        bool ownFace = false;
    };
    std::vector<Choice> choices;

    static inline Tessel::Event<> Open{"LanguagePickerOpen"};

    void Subscribe() override;
    void OnChoiceClicked(const std::string& code);
    void OnBackdropClicked();

protected:
    void OnStartShowing() override;

private:
    void MarkCurrent();
    // The names' face is loaded (the page fetches it) the first time the list shows.
    void UseNamesFace();
};

}  // namespace Gulpo::UI
