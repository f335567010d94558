/*
 * Reads process and thread costs from the operating system, and reduces a list of samples to its
 * median.
 */
#include "app/native/Measurements.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace Gulpo::Host {

namespace {

double Seconds(const timespec& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Field 22 of /proc/self/stat: when the process started, in clock ticks since boot. The
// command name (field 2) may hold spaces, so the count starts after its closing parenthesis.
double StartTicksSinceBoot() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1.0;
    }
    // Searches from the end, since the name may itself hold a closing parenthesis.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    // Skips the parenthesis and the space after it, so the first field read is number 3.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            return std::stod(field);
        }
    }
    return -1.0;
}

}  // namespace

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return Seconds(now);
}

double SecondsSinceProcessStart() {
#ifdef __linux__
    double ticks = StartTicksSinceBoot();
    timespec now{};
    if (ticks < 0.0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    // Both times count from boot with suspended time included, so they can be subtracted: 5000
    // ticks at 100 per second is 50 s.
    return Seconds(now) - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
#else
    return -1.0;
#endif
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    // ru_maxrss is in bytes on macOS but in kilobytes on Linux.
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);
#else
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    std::size_t middle = samples.size() / 2;
    // Reorders only this function's own copy. For 4, 1, 3, 2 the upper middle is 3, the largest
    // before it is 2, and the result is 2.5.
    std::nth_element(samples.begin(), samples.begin() + middle, samples.end());
    double upper = samples[middle];
    if (samples.size() % 2 == 1) {
        return upper;
    }
    double lower = *std::max_element(samples.begin(), samples.begin() + middle);
    return (lower + upper) / 2.0;
}

}  // namespace Gulpo::Host
