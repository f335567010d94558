/*
 * Looks the msgid up afresh whenever Show finds a Text component, on waking and on each language
 * change, so no translation is stored.
 */
#include "framework/ui/TranslatedText.h"

#include "engine/ui/Text.h"
#include "framework/core/Translation.h"

namespace Tessel::UI {

void TranslatedText::Awake() {
    text = GetComponent<Engine::Text>();
    subscriptions.Add(Core::Translation::Changed, {this, &TranslatedText::Show});
    Show();
}

void TranslatedText::Show() {
    if (text) {
        text->SetText(Tr(msgid));
    }
}

}  // namespace Tessel::UI
