/*
 * GameStarted brings the bar up, while GameSucceed and AfterGenerationReset both take it down;
 * Unsubscribe removes the same three handlers that Subscribe adds.
 */
#include "game/ui/Progress.h"

#include "framework/core/Events.h"

namespace Gulpo::UI {

using Tessel::Events;

void Progress::Subscribe() {
    Events::AfterGenerationReset += {this, &Progress::Hide};
    Events::GameSucceed += {this, &Progress::Hide};
    Events::GameStarted += {this, &Progress::Show};
}

void Progress::Unsubscribe() {
    Events::AfterGenerationReset -= {this, &Progress::Hide};
    Events::GameSucceed -= {this, &Progress::Hide};
    Events::GameStarted -= {this, &Progress::Show};
}

}  // namespace Gulpo::UI
