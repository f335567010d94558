#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "tests/engine/platform/TempDir.h"

using namespace Engine;
using Json = nlohmann::ordered_json;

namespace {

struct AnalyticsTest : testing::Test {
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Analytics::UseNoBackend(); }
    TempDir dir;
};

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
    dir.Write(FileAnalytics::kFileName, "{\"event\":\"earlier\",\"parameters\":{}}\n");
    for (const std::string& value : values) {
        Analytics::ReportEvent("odd", {{"value", value}, {"n", -5}, {"a", 0}});
    }
    Analytics::ReportEvent(kStart.name, kStart.parameters);
    Analytics::SendBufferedEvents();

    std::vector<Json> lines = ReadLines(dir.Read(file.path().filename()));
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
    std::string line = FileAnalytics::ToJsonLine({"bad",
                                                  {{"value",
                                                    "a\xff"
                                                    "b"}}});
    EXPECT_EQ(Json::parse(line)["parameters"]["value"],
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(AnalyticsTest, a_send_that_cannot_write_keeps_the_events_for_the_next_one) {
    Log::Sink sink;
    Analytics::UseBackend(std::make_unique<FileAnalytics>(dir / "later" / "analytics.ndjson"));
    Analytics::ReportEvent(kStart.name, kStart.parameters);
    Analytics::SendBufferedEvents();
    EXPECT_EQ(Analytics::bufferedEvents().size(), 1u);
    EXPECT_TRUE(sink.Contains("the events stay buffered"));

    std::filesystem::create_directories(dir / "later");
    Analytics::SendBufferedEvents();
    EXPECT_TRUE(Analytics::bufferedEvents().empty());
    EXPECT_EQ(ReadLines(dir.Read("later/analytics.ndjson")).size(), 1u);
}
