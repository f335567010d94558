#pragma once

#include <vector>

namespace Gulpo::Host {

// CPU time spent by the calling thread, in seconds (not wall time: waiting for the GPU or the
// display does not count).
double ThreadCpuSeconds();

// Wall time since the kernel started this process, in seconds, in steps of the kernel's clock
// tick (10 ms on most machines). Negative when the system cannot tell.
double SecondsSinceProcessStart();

// The most memory the process has held resident so far, in megabytes.
double PeakResidentMegabytes();

// The middle sample (the mean of the two middle ones for an even count); 0 when there is none.
double Median(std::vector<double> samples);

}  // namespace Gulpo::Host
