#pragma once

// SIGTERM and SIGINT end a run the way closing the window does. The handler only notes the
// signal; the hosts' loops look between frames and return, so the scene is destroyed as at any
// other end (a won level on the success screen is counted once) and the store and analytics
// close cleanly. A second signal while the first is honoured ends the process at once.
namespace Shutdown {

// Installs the handlers; the host calls it once, first thing.
void Watch();

// The signal that asked the run to end; 0 while none has.
int Requested();

// "SIGTERM", "SIGINT".
const char* Name(int signal);

}  // namespace Shutdown
