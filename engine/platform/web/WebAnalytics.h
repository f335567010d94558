#pragma once

#include <array>
#include <string>

#include "engine/platform/Analytics.h"

namespace Engine {

// Analytics in the browser. Send only copies the events into a fixed queue; Flush, between
// frames, delivers them: with an endpoint, as one navigator.sendBeacon POST whose body is a
// JSON array of the events (each shaped as FileAnalytics writes a line), which the browser
// delivers even while the page unloads; without one, one console line per event.
class WebAnalytics final : public AnalyticsBackend {
public:
    static constexpr std::size_t kQueueCapacity = 64;

    // The page names the endpoint in <meta name="gulpo-analytics-endpoint" content="...">;
    // empty when it names none.
    static std::string PageEndpoint();

    explicit WebAnalytics(std::string endpoint);
    bool Send(std::span<const AnalyticsEvent> events) override;
    // Events the browser would not take (no sendBeacon, or a full beacon queue) stay queued for
    // the next flush.
    void Flush() override;
    const std::string& endpoint() const { return endpoint_; }

    static std::string ToJsonArray(std::span<const AnalyticsEvent> events);

private:
    std::string endpoint_;
    std::array<AnalyticsEvent, kQueueCapacity> queue_{};
    std::size_t queued_ = 0;
};

}  // namespace Engine
