/*
 * Events wait in a fixed array until a flush hands them to the page's JavaScript. Send appends at
 * queued_ and Flush reads that many entries from the front, so the two meet only in the array and
 * its counter. Strings cross to the browser as UTF-8 pointers, and a refused beacon comes back as
 * 0 rather than as an exception.
 */
#include "engine/platform/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

// clang-format off
// A string the caller frees, or null when the page names no endpoint.
EM_JS(char*, gulpo_analytics_endpoint, (), {
    var meta = document.querySelector('meta[name="gulpo-analytics-endpoint"]');
    var endpoint = meta ? (meta.getAttribute("content") || "").trim() : "";
    if (!endpoint) {
        return 0;
    }
    var length = lengthBytesUTF8(endpoint) + 1;
    var text = _malloc(length);
    stringToUTF8(endpoint, text, length);
    return text;
});

// False when the browser would not queue the beacon (too large, or no sendBeacon).
EM_JS(int, gulpo_send_beacon, (const char* endpoint, const char* body), {
    if (typeof navigator.sendBeacon !== "function") {
        return 0;
    }
    try {
        return navigator.sendBeacon(UTF8ToString(endpoint), UTF8ToString(body)) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, gulpo_console_event, (const char* line), {
    console.log("gulpo analytics: " + UTF8ToString(line));
});
// clang-format on

namespace Engine {

std::string WebAnalytics::PageEndpoint() {
    // The script allocates the text with _malloc, so it has to go back through free, not delete. A
    // null pointer never reaches the deleter.
    std::unique_ptr<char, decltype(&std::free)> text(gulpo_analytics_endpoint(), &std::free);
    return text ? std::string(text.get()) : std::string();
}

WebAnalytics::WebAnalytics(std::string endpoint) : endpoint_(std::move(endpoint)) {}

std::string WebAnalytics::ToJsonArray(std::span<const AnalyticsEvent> events) {
    std::string json = "[";
    for (const AnalyticsEvent& event : events) {
        // The length is 1 only while the opening bracket stands alone, so the first event gets no
        // comma. No events give "[]".
        json += json.size() > 1 ? "," : "";
        json += FileAnalytics::ToJsonLine(event);
    }
    return json + "]";
}

bool WebAnalytics::Send(std::span<const AnalyticsEvent> events) {
    // A batch goes in whole or not at all: with 60 queued, 4 more fit and 5 are refused.
    if (events.size() > queue_.size() - queued_) {
        return false;
    }
    std::copy(events.begin(), events.end(), queue_.begin() + static_cast<std::ptrdiff_t>(queued_));
    queued_ += events.size();
    return true;
}

void WebAnalytics::Flush() {
    std::span<const AnalyticsEvent> events(queue_.data(), queued_);
    if (events.empty()) {
        return;
    }
    if (!endpoint_.empty()) {
        if (!gulpo_send_beacon(endpoint_.c_str(), ToJsonArray(events).c_str())) {
            return;
        }
    } else {
        for (const AnalyticsEvent& event : events) {
            gulpo_console_event(FileAnalytics::ToJsonLine(event).c_str());
        }
    }
    // Only the count drops; the old entries stay in the array until later events overwrite them.
    queued_ = 0;
}

}  // namespace Engine
