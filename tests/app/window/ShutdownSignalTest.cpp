#include "app/native/ShutdownSignal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace {

// How a child that ran `body` ended and what it wrote to standard error.
struct Ended {
    int exitCode = -1;
    int signal = 0;
    std::string err;
};

// In a child: `prepare`, then the parent is told it is ready and sends `signal` (0: none) while
// the child goes on to `then`. The parent keeps the write end of `never` open and writes nothing,
// so a read of it waits until something ends the child.
Ended InChild(void (*prepare)(), int signal, const std::function<void(int never)>& then) {
    int ready[2], never[2], err[2];
    if (pipe(ready) != 0 || pipe(never) != 0 || pipe(err) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        close(ready[0]);
        close(never[1]);
        prepare();
        close(ready[1]);
        then(never[0]);
        _exit(3);
    }
    close(ready[1]);
    close(err[1]);
    char byte = 0;
    while (read(ready[0], &byte, 1) > 0) {
    }
    if (signal != 0) {
        kill(child, signal);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(never[1]);
    Ended ended;
    char chunk[256];
    for (ssize_t got = 0; (got = read(err[0], chunk, sizeof chunk)) > 0;) {
        ended.err.append(chunk, static_cast<std::size_t>(got));
    }
    ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ended;
}

const struct {
    int signal;
    const char* line;
} kSignals[] = {
    {SIGTERM, "gulpo: stopped by SIGTERM\n"},
    {SIGINT, "gulpo: stopped by SIGINT\n"},
};

// A start-up blocked in a read that nothing will ever answer: the signal ends it with the line
// and the exit code of a run a signal ended, wherever it lands.
TEST(ShutdownSignal, a_signal_ends_a_start_up_that_waits_with_the_usual_line_and_exit_code) {
    for (const auto& s : kSignals) {
        SCOPED_TRACE(s.line);
        const Ended ended = InChild([] { Shutdown::Watch(0); }, s.signal,
                                    [](int never) {
                                        char byte = 0;
                                        [[maybe_unused]] const ssize_t got = read(never, &byte, 1);
                                    });
        EXPECT_EQ(ended.signal, 0);
        EXPECT_EQ(ended.exitCode, 0);
        EXPECT_EQ(ended.err, s.line);
    }
}

// Once the game runs, the first signal is only noted for the loop to see between frames; a
// second ends the process outright.
TEST(ShutdownSignal, a_running_game_notes_the_first_signal_and_a_second_ends_it_outright) {
    for (const auto& s : kSignals) {
        SCOPED_TRACE(s.line);
        const int signal = s.signal;
        const auto run = [] {
            Shutdown::Watch(0);
            Shutdown::Running();
        };
        const Ended ended = InChild(run, 0, [signal](int /*never*/) {
            raise(signal);
            if (Shutdown::Requested() != signal) {
                _exit(4);
            }
            raise(signal);
        });
        EXPECT_EQ(ended.signal, signal);
        EXPECT_EQ(ended.err, "");
    }
}

}  // namespace
