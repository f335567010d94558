#include "app/native/ShutdownSignal.h"

#include <csignal>

namespace Shutdown {

namespace {

volatile std::sig_atomic_t g_requested = 0;

void Note(int signal) {
    g_requested = signal;
}

void Handle(int signal) {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // Back to the default once caught: a second signal ends the process outright.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void Watch() {
    Handle(SIGTERM);
    Handle(SIGINT);
}

int Requested() {
    return g_requested;
}

const char* Name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace Shutdown
