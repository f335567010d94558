#pragma once

// SIGTERM and SIGINT end a run the way closing the window does. The handler only notes the
// signal; the hosts' loops look between frames and return, so the scene is destroyed as at any
// other end (a won level on the success screen is counted once) and the store and analytics
// close cleanly. A second signal while the first is honoured ends the process at once.
//
// Start-up is different: it may wait where no loop looks (a file on a stalled disk, a display
// that does not answer, a store held by another program), and nothing it has done yet needs
// closing. Until Running(), a signal ends the process at once, with the same line on standard
// error and the same exit code as a run it ended.
namespace Shutdown {

// Installs the handlers; the host calls it once, first thing. `exitCode` is what a run a signal
// ended returns, and what a signal during start-up ends the process with.
void Watch(int exitCode);

// Start-up is over (the scene is about to be built): from here on a signal is only noted.
void Running();

// The signal that asked the run to end; 0 while none has.
int Requested();

// "gulpo: stopped by SIGTERM\n", "gulpo: stopped by SIGINT\n": what is said when a signal ends
// the program.
const char* Line(int signal);

}  // namespace Shutdown
