/*
 * Holds one replaceable source for today's day number and converts between day counts and date
 * text. Parsing narrows in steps, from shape to digits to a real date, and each failure gives an
 * empty result.
 */
#include "game/rules/Calendar.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace Gulpo {

namespace {

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits after an optional minus, so "1a" and an empty text both fail.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void Calendar::UseDaySource(DaySource daySource) {
    source = std::move(daySource);
}

void Calendar::UseFixedDay(int day) {
    source = [day] { return std::optional<int>(day); };
}

std::optional<int> Calendar::GetToday() {
    return source ? source() : std::nullopt;
}

std::optional<int> Calendar::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const std::optional<int> year = Number(text.substr(0, 4));
    const std::optional<int> month = Number(text.substr(5, 2));
    const std::optional<int> day = Number(text.substr(8, 2));
    // Numbers below 1 are turned away before the unsigned casts below, where a negative would wrap
    // to a huge value.
    if (!year || !month || !day || *month < 1 || *day < 1) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Catches month 13 and days past the month's end, such as 2027-04-31, which the conversion
    // below would otherwise roll into May.
    if (!date.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_days(date).time_since_epoch().count();
}

std::string Calendar::FormatDate(int day) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace Gulpo
