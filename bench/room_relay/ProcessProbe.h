// CPU time and resident memory of another process, read from /proc.
#pragma once

#include <sys/types.h>

namespace zc::bench {

struct ProcessSample {
    double cpuSeconds = 0;  // user + system
    long rssKb = 0;
    long peakRssKb = 0;  // the most it has been resident since it started
};

ProcessSample sampleProcess(pid_t pid);

}  // namespace zc::bench
