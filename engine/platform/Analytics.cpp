#include "engine/platform/Analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

namespace {

struct State {
    std::unique_ptr<AnalyticsBackend> backend;
    std::vector<AnalyticsEvent> buffer;
};

State& Client() {
    static State state;
    return state;
}

}  // namespace

bool AnalyticsRecorder::Send(std::span<const AnalyticsEvent> events) {
    sent.insert(sent.end(), events.begin(), events.end());
    ++sends;
    return true;
}

FileAnalytics::FileAnalytics(std::filesystem::path path) : path_(std::move(path)) {}

std::string FileAnalytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : event.parameters) {
        std::visit([&](const auto& value) { parameters[p.key] = value; }, p.value);
    }
    nlohmann::ordered_json line = {{"event", event.name}, {"parameters", std::move(parameters)}};
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool FileAnalytics::Send(std::span<const AnalyticsEvent> events) {
    std::string text;
    for (const AnalyticsEvent& event : events) {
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
    }
    return written;
}

void Analytics::ReportEvent(std::string_view name, AnalyticsParameters parameters) {
    Client().buffer.push_back({std::string(name), std::move(parameters)});
}

void Analytics::SendBufferedEvents() {
    State& client = Client();
    if (client.buffer.empty()) {
        return;
    }
    if (!client.backend || client.backend->Send(client.buffer)) {
        client.buffer.clear();
    }
}

std::span<const AnalyticsEvent> Analytics::bufferedEvents() {
    return Client().buffer;
}

void Analytics::UseNoBackend() {
    Client().backend.reset();
    Client().buffer.clear();
}

void Analytics::Install(std::unique_ptr<AnalyticsBackend> backend) {
    Client().backend = std::move(backend);
}

}  // namespace Engine
