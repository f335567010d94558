/*
 * Sends each log message to stderr and to every living sink, which keeps its own list of entries
 * that can be searched and counted. Sinks enter a shared list when constructed and leave it when
 * destroyed, so a sink sees only what is written during its lifetime. All levels end in one write
 * function, which swallows exceptions so that logging cannot throw into its caller.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace Engine {

namespace {

std::vector<Log::Sink*>& Sinks() {
    // Built on first use, so a sink that is itself a static object can register whatever the order
    // of initialisation.
    static std::vector<Log::Sink*> sinks;
    return sinks;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

bool& EchoInfo() {
    static bool echoInfo = true;
    return echoInfo;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
        case Log::Level::Exception:
            return "exception";
    }
    return "";
}

}  // namespace

Log::Sink::Sink() {
    Sinks().push_back(this);
}

Log::Sink::~Sink() {
    std::erase(Sinks(), this);
}

// Case matters, and the text may lie anywhere within an entry; with no entries the answer is
// false.
bool Log::Sink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.text.find(text) != std::string::npos; });
}

int Log::Sink::Count(Level level) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& e) { return e.level == level; }));
}

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(Level::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}

void Log::Exception(const std::exception& exception) {
    // Needed besides the handler in Write, because the message is put together here, before Write
    // is entered.
    try {
        Write(Level::Exception, TypeName(typeid(exception).name()) + ": " + exception.what());
    } catch (...) {
        // Logging never throws, not even when out of memory.
    }
}

void Log::SetEcho(bool echo) {
    Echo() = echo;
}

void Log::SetEchoInfo(bool echoInfo) {
    EchoInfo() = echoInfo;
}

void Log::Write(Level level, std::string_view text) {
    try {
        // The two switches affect stderr alone: with info echo off, warnings and worse still
        // print, and sinks receive every level regardless.
        if (Echo() && (level != Level::Info || EchoInfo())) {
            // The length is passed explicitly because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                         text.data());
        }
        for (Sink* sink : Sinks()) {
            sink->entries.push_back({level, std::string(text)});
        }
    } catch (...) {
    }
}

}  // namespace Engine
