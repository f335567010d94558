#include "app/native/ShutdownSignal.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace Shutdown {

namespace {

volatile std::sig_atomic_t g_requested = 0;
volatile std::sig_atomic_t g_exitCode = 0;

void Note(int signal) {
    g_requested = signal;
}

// Only what a handler may call: write and _exit.
void EndAtOnce(int signal) {
    const char* line = Line(signal);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
    _exit(g_exitCode);
}

void Handle(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void Watch(int exitCode) {
    g_exitCode = exitCode;
    Handle(SIGTERM, EndAtOnce, 0);
    Handle(SIGINT, EndAtOnce, 0);
}

void Running() {
    // Back to the default once caught: a second signal ends the process outright.
    Handle(SIGTERM, Note, SA_RESTART | SA_RESETHAND);
    Handle(SIGINT, Note, SA_RESTART | SA_RESETHAND);
}

int Requested() {
    return g_requested;
}

const char* Line(int signal) {
    return signal == SIGINT    ? "gulpo: stopped by SIGINT\n"
           : signal == SIGTERM ? "gulpo: stopped by SIGTERM\n"
                               : "gulpo: stopped by a signal\n";
}

}  // namespace Shutdown
