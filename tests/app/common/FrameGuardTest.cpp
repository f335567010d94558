/*
 * Runs work that returns or throws through FrameGuard and checks the result three ways: what Run
 * returns, what the guard has counted and summed up, and which lines reach the log. The log lines
 * are read from a sink while the echo is off, so the provoked errors are not echoed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/common/FrameGuard.h"
#include "engine/core/Log.h"

using Gulpo::Host::FrameGuard;
using Gulpo::Host::FrameStage;

namespace {

// The echo is a setting of the whole process, so the destructor turns it on again for the tests
// that follow.
struct FrameGuardTest : testing::Test {
    FrameGuardTest() { Engine::Log::SetEcho(false); }
    ~FrameGuardTest() override { Engine::Log::SetEcho(true); }

    FrameGuard guard;
    Engine::Log::Sink log;
};

}  // namespace

TEST_F(FrameGuardTest, a_frame_that_goes_through_is_neither_logged_nor_counted) {
    int ran = 0;
    EXPECT_TRUE(guard.Run(FrameStage::Frame, 0, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(guard.failures(), 0);
    EXPECT_EQ(guard.Summary(), "");
    EXPECT_TRUE(log.entries.empty());
}

// A frame that throws every time: one line in the log, from the first, and a count of all.
TEST_F(FrameGuardTest, a_frame_that_throws_every_time_is_logged_once_and_counted) {
    // Frames 12 to 111 make 100 failures; the log line and the first failure both keep frame 12.
    for (int frame = 12; frame < 112; ++frame) {
        EXPECT_FALSE(guard.Run(FrameStage::Frame, frame,
                               [] { throw std::out_of_range("no food of kind 14"); }));
    }
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, Engine::Log::Level::Error);
    EXPECT_EQ(log.entries[0].text, "frame 12 failed: no food of kind 14");
    EXPECT_EQ(guard.failures(), 100);
    EXPECT_EQ(guard.firstFailure(), "frame 12 failed: no food of kind 14");
    EXPECT_EQ(guard.Summary(),
              "100 failures in frames or analytics flushes; the first: frame 12 failed: no food "
              "of kind 14");
}

TEST_F(FrameGuardTest, the_log_says_where_it_failed_and_what_was_thrown) {
    struct Case {
        FrameStage stage;
        void (*work)();
        const char* logged;
    };
    const Case cases[] = {
        {FrameStage::Flush, [] { throw std::runtime_error("disk full"); },
         "the analytics flush after frame 7 failed: disk full"},
        {FrameStage::ExitFlush, [] { throw std::runtime_error("disk full"); },
         "the analytics flush at exit failed: disk full"},
        {FrameStage::Frame, [] { throw 42; },
         "frame 7 failed: an exception that is not a std::exception"},
    };
    for (const Case& c : cases) {
        // A new guard and sink for each case, so that an earlier failure adds to neither the count
        // of 1 nor the single log line. Frame 7 is passed each time, yet the line of the exit
        // flush names no frame.
        FrameGuard fresh;
        Engine::Log::Sink caught;
        EXPECT_FALSE(fresh.Run(c.stage, 7, c.work)) << c.logged;
        ASSERT_EQ(caught.entries.size(), 1u) << c.logged;
        EXPECT_EQ(caught.entries[0].text, c.logged);
        EXPECT_EQ(fresh.Summary(),
                  std::string("1 failure in frames or analytics flushes; the first: ") + c.logged);
    }
}
