#include "engine/platform/Analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

namespace {

struct State {
    std::unique_ptr<AnalyticsBackend> backend;
    std::array<AnalyticsEvent, Analytics::kBufferCapacity> buffer{};
    std::size_t buffered = 0;
    std::span<const AnalyticsEvent> events() const { return {buffer.data(), buffered}; }
};

State& Client() {
    static State state;
    return state;
}

}  // namespace

AnalyticsParameters::AnalyticsParameters(std::initializer_list<AnalyticsParameter> parameters) {
    for (const AnalyticsParameter& parameter : parameters) {
        push_back(parameter);
    }
}

void AnalyticsParameters::push_back(const AnalyticsParameter& parameter) {
    if (count == kCapacity) {
        Log::Error("analytics: more than " + std::to_string(kCapacity) +
                   " parameters in one event; \"" + std::string(parameter.key.view()) +
                   "\" is dropped");
        return;
    }
    items[count++] = parameter;
}

bool AnalyticsRecorder::Send(std::span<const AnalyticsEvent> events) {
    sent.insert(sent.end(), events.begin(), events.end());
    ++sends;
    return true;
}

FileAnalytics::FileAnalytics(std::filesystem::path path) : path_(std::move(path)) {}

std::string FileAnalytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : event.parameters) {
        std::string key(p.key.view());
        if (const int* number = std::get_if<int>(&p.value)) {
            parameters[key] = *number;
        } else {
            parameters[key] = std::string(std::get<AnalyticsText>(p.value).view());
        }
    }
    nlohmann::ordered_json line = {{"event", std::string(event.name.view())},
                                   {"parameters", std::move(parameters)}};
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool FileAnalytics::Send(std::span<const AnalyticsEvent> events) {
    if (events.size() > queue.size() - queued) {
        return false;
    }
    std::copy(events.begin(), events.end(), queue.begin() + static_cast<std::ptrdiff_t>(queued));
    queued += events.size();
    return true;
}

void FileAnalytics::Flush() {
    if (queued == 0) {
        return;
    }
    std::string text;
    for (const AnalyticsEvent& event : queuedEvents()) {
        text += ToJsonLine(event);
        text += '\n';
    }
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                   std::fflush(file) == 0;
    int error = errno;
    if (file && std::fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        Log::Error("analytics: cannot append to " + path_.string() + " (" + std::strerror(error) +
                   "); the events stay buffered");
        return;
    }
    queued = 0;
}

// A full buffer means the backend has refused events for a long while; the newest report
// matters more than the oldest.
void Analytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    State& client = Client();
    if (client.buffered == client.buffer.size()) {
        Log::Error("analytics: " + std::to_string(kBufferCapacity) +
                   " events wait to be sent; the oldest, \"" +
                   std::string(client.buffer.front().name.view()) + "\", is dropped");
        std::move(client.buffer.begin() + 1, client.buffer.end(), client.buffer.begin());
        --client.buffered;
    }
    AnalyticsEvent& event = client.buffer[client.buffered++];
    event.name = name;
    event.parameters = parameters;
}

void Analytics::SendBufferedEvents() {
    State& client = Client();
    if (client.buffered == 0) {
        return;
    }
    if (!client.backend || client.backend->Send(client.events())) {
        client.buffered = 0;
    }
}

std::span<const AnalyticsEvent> Analytics::bufferedEvents() {
    return Client().events();
}

void Analytics::Flush() {
    if (AnalyticsBackend* backend = Client().backend.get()) {
        backend->Flush();
    }
}

void Analytics::UseNoBackend() {
    Client().backend.reset();
    Client().buffered = 0;
}

// What the old backend still holds is delivered before it goes.
void Analytics::Install(std::unique_ptr<AnalyticsBackend> backend) {
    Flush();
    Client().backend = std::move(backend);
}

}  // namespace Engine
