#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Gulpo {

// The player's calendar day, as a count of days from 1970-01-01. It comes from one source the
// host installs: the window and the page the local clock, --today a fixed day. Without one
// (a headless run without --today, the tests) no day is known, and nothing that goes by the
// day happens, so no run depends on when it was made.
class Calendar {
public:
    using DaySource = std::function<std::optional<int>()>;

    // Replaces the source; an empty one knows no day.
    static void UseDaySource(DaySource source);
    // A source that always tells `day`.
    static void UseFixedDay(int day);
    static std::optional<int> GetToday();

    // "YYYY-MM-DD" of a day that exists (2027-02-29 does not), as a day count.
    static std::optional<int> ParseDate(std::string_view text);
    static std::string FormatDate(int day);

private:
    static inline DaySource source;
};

}  // namespace Gulpo
