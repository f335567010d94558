#pragma once

#include <optional>

namespace Gulpo::Host {

// Today on the player's own clock and in their time zone, as a count of days from 1970-01-01:
// the day source of the window and the page. Nothing when the clock cannot be read.
std::optional<int> LocalCalendarDay();

}  // namespace Gulpo::Host
