/*
 * Shows the screen when a game starts and hides it on success or after a generation reset.
 */
#include "game/ui/Progress.h"

#include "framework/core/Events.h"

namespace Gulpo::UI {

using Tessel::Events;

void Progress::Subscribe() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &Progress::Hide});
    subscriptions.Add(Events::GameSucceed, {this, &Progress::Hide});
    subscriptions.Add(Events::GameStarted, {this, &Progress::Show});
}

}  // namespace Gulpo::UI
