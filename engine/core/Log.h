#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The engine's error log. Entries go to standard error and to every attached sink; logging
// never throws.
class Log {
public:
    enum class Level { Info, Warning, Error, Exception };

    struct Entry {
        Level level;
        std::string text;
    };

    // Collects the entries logged while it lives; tests read `entries`.
    class Sink {
    public:
        Sink();
        ~Sink();
        Sink(const Sink&) = delete;
        Sink& operator=(const Sink&) = delete;

        std::vector<Entry> entries;
        bool Contains(std::string_view text) const;
        int Count(Level level) const;
    };

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Logged as "<type>: <what>".
    static void Exception(const std::exception& exception);
    // Turns the standard error echo on or off (tests switch it off to keep their output quiet).
    static void SetEcho(bool echo);
    // Whether Info entries are echoed too (on by default; warnings and errors always are while
    // the echo is on). Sinks get every entry either way.
    static void SetEchoInfo(bool echoInfo);

private:
    static void Write(Level level, std::string_view text);
};

}  // namespace Engine
