#include "engine/platform/Analytics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/AssetValue.h"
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
    // A key reported twice keeps its first place and takes the last value.
    std::vector<std::pair<std::string, std::string>> parameters;
    for (const AnalyticsParameter& p : event.parameters) {
        std::string key = QuotedJson(p.key.view());
        std::string value = std::holds_alternative<int>(p.value)
                                ? std::to_string(std::get<int>(p.value))
                                : QuotedJson(std::get<AnalyticsText>(p.value).view());
        auto same = std::find_if(parameters.begin(), parameters.end(),
                                 [&key](const auto& kept) { return kept.first == key; });
        if (same != parameters.end()) {
            same->second = std::move(value);
        } else {
            parameters.emplace_back(std::move(key), std::move(value));
        }
    }
    std::string line = "{\"event\":" + QuotedJson(event.name.view()) + ",\"parameters\":{";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        line += (i == 0 ? "" : ",") + parameters[i].first + ":" + parameters[i].second;
    }
    return line + "}}";
}

// Events coming, taken or not, are the signal to try a file that failed again.
bool FileAnalytics::Send(std::span<const AnalyticsEvent> events) {
    retryDue = true;
    if (events.size() > queue.size() - queued) {
        return false;
    }
    std::copy(events.begin(), events.end(), queue.begin() + static_cast<std::ptrdiff_t>(queued));
    queued += events.size();
    return true;
}

namespace {

// Size of the file up to the end of its last whole line: a run killed in the middle of a write
// (or a cut that failed) leaves a tail without its newline, which the next line must not join.
off_t EndOfLastLine(int fd, off_t size) {
    std::array<char, 512> block{};
    off_t end = size;
    while (end > 0) {
        off_t start = std::max<off_t>(0, end - static_cast<off_t>(block.size()));
        ssize_t got = pread(fd, block.data(), static_cast<std::size_t>(end - start), start);
        if (got != end - start) {
            return -1;
        }
        for (off_t i = got; i > 0; --i) {
            if (block[static_cast<std::size_t>(i - 1)] == '\n') {
                return start + i;
            }
        }
        end = start;
    }
    return 0;
}

// Writes all of `text` from the end of the file; returns how many bytes reached it and sets
// errno when that is not all of them.
std::size_t WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            if (wrote == 0) {
                errno = ENOSPC;
            }
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return done;
}

// Appends the lines of `text`, which end at `lineEnds`, and returns how many of them are in the
// file whole; sets `error` when that is not all of them.
std::size_t AppendWholeLines(int fd, std::string_view text, std::span<const std::size_t> lineEnds,
                             int& error) {
    off_t size = lseek(fd, 0, SEEK_END);
    off_t start = size < 0 ? -1 : EndOfLastLine(fd, size);
    if (start < 0 || (start < size && ftruncate(fd, start) != 0)) {
        error = errno;
        return 0;
    }
    std::size_t wrote = WriteAll(fd, text);
    if (wrote == text.size()) {
        return lineEnds.size();
    }
    error = errno;
    std::size_t whole = static_cast<std::size_t>(
        std::upper_bound(lineEnds.begin(), lineEnds.end(), wrote) - lineEnds.begin());
    std::size_t kept = whole == 0 ? 0 : lineEnds[whole - 1];
    // Should the cut fail too, the next flush cuts the torn tail before it writes.
    if (kept < wrote && ftruncate(fd, start + static_cast<off_t>(kept)) != 0) {
        error = errno;
    }
    return whole;
}

}  // namespace

// A line is in the file whole or not at all: when a write stops short (a full disk, a size
// limit), the file is cut back to the end of the last whole line, the events on those lines
// leave the queue and the rest wait for the next try.
void FileAnalytics::Flush() {
    if (queued == 0 || !retryDue) {
        return;
    }
    std::string text;
    std::array<std::size_t, kQueueCapacity> lineEnds{};
    for (std::size_t i = 0; i < queued; ++i) {
        text += ToJsonLine(queue[i]);
        text += '\n';
        lineEnds[i] = text.size();
    }
    std::size_t whole = 0;
    int error = 0;
    int fd = open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
    } else {
        whole = AppendWholeLines(fd, text, {lineEnds.data(), queued}, error);
        if (close(fd) != 0 && error == 0) {
            error = errno;
        }
    }
    std::move(queue.begin() + static_cast<std::ptrdiff_t>(whole),
              queue.begin() + static_cast<std::ptrdiff_t>(queued), queue.begin());
    queued -= whole;
    if (error == 0) {
        return;
    }
    // Retried when new events come, not at every flush between frames.
    retryDue = false;
    if (!failureReported) {
        failureReported = true;
        Log::Error("analytics: cannot append to " + path_.string() + " (" + std::strerror(error) +
                   "); the events stay queued and are tried again with the next ones (this is "
                   "said once per run)");
    }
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
