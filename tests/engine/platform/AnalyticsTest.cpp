/*
 * Drives the static Analytics client through its three stages: ReportEvent puts an event in the
 * client's buffer, SendBufferedEvents hands the buffer to the installed backend, and Flush makes
 * FileAnalytics append its own queue to disk as JSON lines. Tests install a recorder, a file
 * backend or a refusing one, then look at both queues and at the file read back. The client is
 * shared state, so the fixture removes the backend after each test. Later cases break one stage at
 * a time: a missing folder, a size limit, a torn line, a full queue.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "tests/engine/platform/TempDir.h"

using namespace Engine;
using Json = nlohmann::ordered_json;

namespace {

// TearDown runs before the members are destroyed, so a FileAnalytics backend is gone before the
// folder it writes to.
struct AnalyticsTest : testing::Test {
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Analytics::UseNoBackend(); }
    TempDir dir;
};

// Json::parse throws on a torn or glued line, so reading the file back is itself a check that it
// holds whole JSON lines. Empty text gives no lines, and the newline at the end adds no empty one.
// The ordered JSON type keeps keys as they stand in the text, which the comparison by dump()
// needs.
std::vector<Json> ReadLines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

const AnalyticsEvent kStart{
    "level_start",
    {{"level_number", 1}, {"level_name", "level_1"}, {"level_count", 1}, {"level_diff", "normal"}}};

}  // namespace

TEST_F(AnalyticsTest, events_wait_in_the_buffer_until_sent_and_arrive_in_order) {
    auto& recorder = Analytics::UseBackend(std::make_unique<AnalyticsRecorder>());
    Analytics::ReportEvent(kStart.name, kStart.parameters);
    Analytics::ReportEvent("level_finish", {{"result", "win"}, {"time", 12}});
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_EQ(Analytics::bufferedEvents().size(), 2u);

    Analytics::SendBufferedEvents();
    Analytics::SendBufferedEvents();  // nothing left: the backend is not called again
    EXPECT_EQ(recorder.sends, 1);
    EXPECT_TRUE(Analytics::bufferedEvents().empty());
    EXPECT_EQ(recorder.sent, (std::vector<AnalyticsEvent>{
                                 kStart, {"level_finish", {{"result", "win"}, {"time", 12}}}}));
}

TEST_F(AnalyticsTest, the_file_gets_one_json_line_per_event_with_values_read_back_exactly) {
    // Each value holds something that could upset a format with one object per line: quotes, line
    // ends, backslashes, control bytes, or text that looks like the end of one event and the start
    // of another. The string with a nul is built with an explicit length, as a plain literal would
    // stop at the nul.
    const std::string values[] = {
        "plain",
        "say \"hi\"",
        "two\nlines\r\n",
        "back\\slash and \t tab",
        std::string("control \x01 and nul \0 inside", 27),
        "}\n{\"event\":\"forged\"}",
        "ünïcødé ✓",
    };
    auto& file =
        Analytics::UseBackend(std::make_unique<FileAnalytics>(dir / FileAnalytics::kFileName));
    // A line already in the file shows that Flush appends rather than starting the file over.
    dir.Write(FileAnalytics::kFileName, "{\"event\":\"earlier\",\"parameters\":{}}\n");
    for (const std::string& value : values) {
        Analytics::ReportEvent("odd", {{"value", value}, {"n", -5}, {"a", 0}});
    }
    Analytics::ReportEvent(kStart.name, kStart.parameters);
    Analytics::SendBufferedEvents();
    // Sending has only moved the events into the backend's queue, so the file still has just its
    // earlier line.
    EXPECT_EQ(ReadLines(dir.Read(file.path().filename())).size(), 1u)
        << "a send inside the frame must not write the file";
    Analytics::Flush();

    std::vector<Json> lines = ReadLines(dir.Read(file.path().filename()));
    // Seven values and two more lines, nine in all: "earlier" first, then the values from index 1,
    // then kStart last.
    ASSERT_EQ(lines.size(), std::size(values) + 2);
    EXPECT_EQ(lines[0]["event"], "earlier");
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const Json& line = lines[i + 1];
        EXPECT_EQ(line["event"], "odd");
        EXPECT_EQ(line["parameters"]["value"].get<std::string>(), values[i]) << i;
        EXPECT_EQ(line["parameters"]["n"], -5);
    }
    // Parameters keep the order they were reported in.
    EXPECT_EQ(lines.back().dump(),
              R"({"event":"level_start","parameters":{"level_number":1,"level_name":"level_1",)"
              R"("level_count":1,"level_diff":"normal"}})");
}

TEST_F(AnalyticsTest, bytes_that_are_not_utf8_are_replaced_rather_than_breaking_the_line) {
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and "b" is one.
    std::string line = FileAnalytics::ToJsonLine({"bad",
                                                  {{"value",
                                                    "a\xff"
                                                    "b"}}});
    // EF BF BD is U+FFFD, the replacement character: one bad byte became one of them and its
    // neighbours stayed.
    EXPECT_EQ(Json::parse(line)["parameters"]["value"],
              "a\xEF\xBF\xBD"
              "b");
}

// Numbered events, so a test can tell which ones arrived.
void ReportNumbered(int from, int to) {
    // `to` is left out: ReportNumbered(0, 5) reports 0, 1, 2, 3 and 4.
    for (int n = from; n < to; ++n) {
        Analytics::ReportEvent("n", {{"n", n}});
    }
}

// A line without a number gives -1, so the "earlier" line written by some tests shows up in the
// result and its place can be checked too.
std::vector<int> Numbers(const std::vector<Json>& lines) {
    std::vector<int> numbers;
    for (const Json& line : lines) {
        numbers.push_back(line["parameters"].value("n", -1));
    }
    return numbers;
}

TEST_F(AnalyticsTest, an_unwritable_file_is_reported_once_and_tried_again_when_events_come) {
    Log::Sink sink;
    // The folder "later" does not exist yet, so the append fails.
    auto& file =
        Analytics::UseBackend(std::make_unique<FileAnalytics>(dir / "later" / "analytics.ndjson"));
    // Three sends with 100 flushes after each make 300 flushes but one error line, and the three
    // events stay queued.
    for (int n = 0; n < 3; ++n) {
        ReportNumbered(n, n + 1);
        Analytics::SendBufferedEvents();
        for (int frame = 0; frame < 100; ++frame) {
            Analytics::Flush();
        }
    }
    EXPECT_EQ(file.queuedEvents().size(), 3u);
    EXPECT_EQ(sink.Count(Log::Level::Error), 1);
    EXPECT_TRUE(sink.Contains("cannot append to"));

    // Between frames nothing touches the file until new events come.
    std::filesystem::create_directories(dir / "later");
    // The folder is there now, yet this flush leaves the file alone: after a failure the backend
    // waits for a new send before it tries again.
    Analytics::Flush();
    EXPECT_FALSE(std::filesystem::exists(file.path()));
    // Event 3 sets off the new try, and the waiting 0, 1 and 2 are written ahead of it.
    ReportNumbered(3, 4);
    Analytics::SendBufferedEvents();
    Analytics::Flush();
    EXPECT_TRUE(file.queuedEvents().empty());
    EXPECT_EQ(Numbers(ReadLines(dir.Read("later/analytics.ndjson"))), (std::vector{0, 1, 2, 3}));
    EXPECT_EQ(sink.Count(Log::Level::Error), 1);
}

// The file-size limit makes the kernel stop a write part way, as a full disk does; it is set in
// a child process so that nothing else in the test run meets it. The child exits with 0 when
// the first flush kept exactly the lines that fitted whole.
int FlushUnderSizeLimitThenWithout(const std::filesystem::path& path) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write come back short or fail with
    // EFBIG, which the backend can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    auto& file = Analytics::UseBackend(std::make_unique<FileAnalytics>(path));
    std::string first = FileAnalytics::ToJsonLine({"n", {{"n", 0}}}) + "\n";
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    // Room for one line and half of the next: with 35-byte lines, 35 + 17 = 52 bytes past the
    // present end. Only the soft limit is lowered, so it can be raised again below without
    // privileges.
    small.rlim_cur = std::filesystem::file_size(path) + first.size() + first.size() / 2;
    setrlimit(RLIMIT_FSIZE, &small);
    ReportNumbered(0, 5);
    Analytics::SendBufferedEvents();
    Analytics::Flush();
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Of five events, number 0 fitted and four still wait. The file has to end with that line
    // right after an older newline, so the half of event 1 that may have been written must be cut
    // off again.
    bool keptWholeLines = file.queuedEvents().size() == 4 && text.ends_with("\n" + first);

    setrlimit(RLIMIT_FSIZE, &limit);
    // A fresh event is needed, as a flush alone does not try again after a failure.
    ReportNumbered(5, 6);
    Analytics::SendBufferedEvents();
    Analytics::Flush();
    return keptWholeLines && file.queuedEvents().empty() ? 0 : 1;
}

TEST_F(AnalyticsTest, a_write_stopped_part_way_leaves_whole_lines_and_the_rest_follow_later) {
    dir.Write(FileAnalytics::kFileName, "{\"event\":\"earlier\",\"parameters\":{}}\n");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit runs no destructors and no exit handlers, so the child neither carries on with the
        // test run nor destroys the parent's `dir`.
        _exit(FlushUnderSizeLimitThenWithout(dir / FileAnalytics::kFileName));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first flush left a torn line or lost whole ones";

    std::vector<Json> lines = ReadLines(dir.Read(FileAnalytics::kFileName));
    // -1 is the earlier line. Numbers 1 to 4 come from the queue kept after the short write, each
    // of them once.
    EXPECT_EQ(Numbers(lines), (std::vector{-1, 0, 1, 2, 3, 4, 5}));
}

TEST_F(AnalyticsTest, a_torn_tail_left_by_a_killed_run_is_cut_before_the_next_line) {
    // The second line has no newline at its end. Appending straight after it would glue event 7 to
    // the fragment and lose both to a reader.
    dir.Write(FileAnalytics::kFileName,
              "{\"event\":\"earlier\",\"parameters\":{}}\n{\"event\":\"n\",\"para");
    Analytics::UseBackend(std::make_unique<FileAnalytics>(dir / FileAnalytics::kFileName));
    ReportNumbered(7, 8);
    Analytics::SendBufferedEvents();
    Analytics::Flush();
    EXPECT_EQ(Numbers(ReadLines(dir.Read(FileAnalytics::kFileName))), (std::vector{-1, 7}));
}

TEST_F(AnalyticsTest, a_full_file_queue_refuses_the_send_and_the_client_keeps_the_events) {
    auto& file =
        Analytics::UseBackend(std::make_unique<FileAnalytics>(dir / FileAnalytics::kFileName));
    // The first send fills the backend's queue to the brim, which needs a client buffer at least
    // as large. The next two events then find no room and stay with the client.
    const int capacity = static_cast<int>(FileAnalytics::kQueueCapacity);
    ReportNumbered(0, capacity);
    Analytics::SendBufferedEvents();
    ReportNumbered(capacity, capacity + 2);
    Analytics::SendBufferedEvents();
    EXPECT_EQ(Analytics::bufferedEvents().size(), 2u);

    // The order matters: the first flush empties the queue, the send can then move the two waiting
    // events, and the second flush writes them.
    Analytics::Flush();
    Analytics::SendBufferedEvents();
    Analytics::Flush();
    EXPECT_TRUE(Analytics::bufferedEvents().empty());
    EXPECT_TRUE(file.queuedEvents().empty());
    std::vector<Json> lines = ReadLines(dir.Read(FileAnalytics::kFileName));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(capacity + 2));
    for (int n = 0; n < capacity + 2; ++n) {
        EXPECT_EQ(lines[static_cast<std::size_t>(n)]["parameters"]["n"], n);
    }
}

// Returning false tells the client that nothing was taken, so it has to keep its events.
struct RefusingBackend final : AnalyticsBackend {
    bool Send(std::span<const AnalyticsEvent>) override { return false; }
};

TEST_F(AnalyticsTest, a_buffer_that_overflows_drops_the_oldest_events_and_says_so) {
    Log::Sink sink;
    Analytics::UseBackend(std::make_unique<RefusingBackend>());
    const int capacity = static_cast<int>(Analytics::kBufferCapacity);
    ReportNumbered(0, capacity + 3);
    Analytics::SendBufferedEvents();

    std::span<const AnalyticsEvent> kept = Analytics::bufferedEvents();
    ASSERT_EQ(kept.size(), Analytics::kBufferCapacity);
    // With three events too many, 0, 1 and 2 are gone: the buffer starts at 3 and ends at capacity
    // + 2. Each dropped event logs its own error.
    EXPECT_EQ(kept.front().parameters[0].value, AnalyticsValue(3));
    EXPECT_EQ(kept.back().parameters[0].value, AnalyticsValue(capacity + 2));
    EXPECT_EQ(sink.Count(Log::Level::Error), 3);
}

TEST_F(AnalyticsTest, an_event_keeps_its_first_sixteen_parameters_and_logs_the_rest) {
    Log::Sink sink;
    AnalyticsParameters parameters;
    for (int i = 0; i < 18; ++i) {
        parameters.push_back({"p", i});
    }
    // Of 18 parameters, 0 to 15 stay, and the two that find no room log one error each.
    EXPECT_EQ(parameters.size(), AnalyticsParameters::kCapacity);
    EXPECT_EQ(parameters[15].value, AnalyticsValue(15));
    EXPECT_EQ(sink.Count(Log::Level::Error), 2);
}

std::string Repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

TEST_F(AnalyticsTest, long_texts_are_cut_between_whole_utf8_characters) {
    // The limit is 63 bytes, not characters. In the last case 62 + 3 = 65 bytes, so the three-byte
    // character is left out whole and 62 remain.
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {Repeat("x", 63), Repeat("x", 63)},
        {Repeat("x", 70), Repeat("x", 63)},
        // Two bytes each: 31 fill 62 bytes, and the 32nd would be split.
        {Repeat("\xC3\xA9", 40), Repeat("\xC3\xA9", 31)},
        // A three-byte character straddling the end goes whole.
        {Repeat("x", 62) + "\xE2\x9C\x93", Repeat("x", 62)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsText(c.text).view(), c.kept) << c.text.size();
    }
}
