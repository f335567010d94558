/*
 * Numbers the day by the local calendar date, so the count steps at local midnight, not at UTC's.
 */
#include "app/common/LocalDay.h"

#include <chrono>
#include <ctime>

namespace Gulpo::Host {

std::optional<int> LocalCalendarDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) {
        return std::nullopt;
    }
    // tm counts years from 1900 and months from 0: 70, 0 and 2 make 2 January 1970, day 1.
    const std::chrono::year_month_day date{
        std::chrono::year(local.tm_year + 1900),
        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::sys_days(date).time_since_epoch().count();
}

}  // namespace Gulpo::Host
