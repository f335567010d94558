#pragma once

#include <concepts>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

using AnalyticsValue = std::variant<int, std::string>;

struct AnalyticsParameter {
    std::string key;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// In the order the caller gave them; the order is kept all the way to the backend.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    // Delivers `events` in order. False when they could not be delivered: they stay buffered
    // for the next send.
    virtual bool Send(std::span<const AnalyticsEvent> events) = 0;
};

// Keeps every event sent, in order (tests).
class AnalyticsRecorder final : public AnalyticsBackend {
public:
    bool Send(std::span<const AnalyticsEvent> events) override;
    std::vector<AnalyticsEvent> sent;
    int sends = 0;
};

// Appends one JSON object per event, one per line, to a file:
// {"event":"level_start","parameters":{"level_number":1,"level_name":"level_1",...}}
// The file is opened, written and flushed only when the buffer is sent.
class FileAnalytics final : public AnalyticsBackend {
public:
    static constexpr const char* kFileName = "analytics.ndjson";

    explicit FileAnalytics(std::filesystem::path path);
    bool Send(std::span<const AnalyticsEvent> events) override;
    const std::filesystem::path& path() const { return path_; }

    // One line without its newline. Strings are escaped (bytes that are not UTF-8 become
    // U+FFFD), so no value can break the line or the file.
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    std::filesystem::path path_;
};

// The analytics client: events are buffered by ReportEvent and handed to the backend, in order,
// by SendBufferedEvents. Until the host picks a backend, a send drops the buffer.
class Analytics {
public:
    static void ReportEvent(std::string_view name, AnalyticsParameters parameters);
    static void SendBufferedEvents();
    static std::span<const AnalyticsEvent> bufferedEvents();

    // Installs `backend` (not null) in place of the current one and returns it.
    template <std::derived_from<AnalyticsBackend> Backend>
    static Backend& UseBackend(std::unique_ptr<Backend> backend) {
        Backend& installed = *backend;
        Install(std::move(backend));
        return installed;
    }
    // Drops the backend and the buffered events.
    static void UseNoBackend();

private:
    static void Install(std::unique_ptr<AnalyticsBackend> backend);
};

}  // namespace Engine
