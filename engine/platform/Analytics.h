#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// Text kept inside the object, so events are copied and buffered without the heap. Longer text
// is cut to the last whole UTF-8 character that fits.
template <std::size_t Capacity>
class InlineString {
    static_assert(Capacity <= 255, "the length is kept in one byte");

public:
    InlineString() = default;
    InlineString(std::string_view text) { Assign(text); }
    InlineString(const char* text) : InlineString(std::string_view(text)) {}
    InlineString(const std::string& text) : InlineString(std::string_view(text)) {}

    std::string_view view() const { return {chars.data(), length}; }
    operator std::string_view() const { return view(); }
    bool operator==(const InlineString& other) const { return view() == other.view(); }
    friend std::ostream& operator<<(std::ostream& out, const InlineString& text) {
        return out << text.view();
    }

    static constexpr std::size_t capacity() { return Capacity; }

private:
    void Assign(std::string_view text) {
        std::size_t size = std::min(text.size(), Capacity);
        // Back off continuation bytes (10xxxxxx) so a cut never splits a character.
        if (size < text.size()) {
            while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) {
                --size;
            }
        }
        std::copy_n(text.data(), size, chars.data());
        length = static_cast<std::uint8_t>(size);
    }

    std::array<char, Capacity> chars{};
    std::uint8_t length = 0;
};

// Keys and event names are short identifiers; values are numbers or short texts.
using AnalyticsName = InlineString<31>;
using AnalyticsText = InlineString<63>;
using AnalyticsValue = std::variant<int, AnalyticsText>;

struct AnalyticsParameter {
    AnalyticsName key;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// The parameters of one event, in the order the caller gave them; the order is kept all the
// way to the backend. Room for kCapacity of them; more are dropped with an error in the log.
class AnalyticsParameters {
public:
    static constexpr std::size_t kCapacity = 16;

    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<AnalyticsParameter> parameters);

    void push_back(const AnalyticsParameter& parameter);
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const AnalyticsParameter* begin() const { return items.data(); }
    const AnalyticsParameter* end() const { return items.data() + count; }
    const AnalyticsParameter& operator[](std::size_t index) const { return items[index]; }
    bool operator==(const AnalyticsParameters& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    std::array<AnalyticsParameter, kCapacity> items{};
    std::size_t count = 0;
};

struct AnalyticsEvent {
    AnalyticsName name;
    AnalyticsParameters parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

// Where the client's events go. Send runs inside the frame that reported them, so it must not
// block: a backend that does slow work (files, network) takes the events into storage of its
// own and does the work in Flush, which the host calls between frames and at exit.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    // Takes `events`, in order. False when it cannot take them now: they stay buffered in the
    // client for the next send.
    virtual bool Send(std::span<const AnalyticsEvent> events) = 0;
    // Delivers what Send took. Never called inside a frame.
    virtual void Flush() {}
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
// Send only copies the events into a fixed queue; Flush opens the file, appends them and closes
// it. A line reaches the file whole or not at all; events that cannot be written stay queued and
// are tried again at the first flush after the next Send. A file that cannot be written is
// reported once per run.
class FileAnalytics final : public AnalyticsBackend {
public:
    static constexpr const char* kFileName = "analytics.ndjson";
    static constexpr std::size_t kQueueCapacity = 64;

    explicit FileAnalytics(std::filesystem::path path);
    bool Send(std::span<const AnalyticsEvent> events) override;
    void Flush() override;
    const std::filesystem::path& path() const { return path_; }
    // Events taken by Send and not yet in the file.
    std::span<const AnalyticsEvent> queuedEvents() const { return {queue.data(), queued}; }

    // One line without its newline. Strings are escaped (bytes that are not UTF-8 become
    // U+FFFD), so no value can break the line or the file.
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    std::filesystem::path path_;
    std::array<AnalyticsEvent, kQueueCapacity> queue{};
    std::size_t queued = 0;
    bool retryDue = false;
    bool failureReported = false;
};

// The analytics client: events are buffered by ReportEvent and handed to the backend, in order,
// by SendBufferedEvents; neither touches the heap. The buffer holds kBufferCapacity events; past
// that the oldest is dropped with an error in the log. Until the host picks a backend, a send
// drops the buffer.
class Analytics {
public:
    static constexpr std::size_t kBufferCapacity = 64;

    static void ReportEvent(std::string_view name, const AnalyticsParameters& parameters);
    static void SendBufferedEvents();
    static std::span<const AnalyticsEvent> bufferedEvents();
    // The backend's slow work (see AnalyticsBackend::Flush); hosts call it between frames.
    static void Flush();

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
