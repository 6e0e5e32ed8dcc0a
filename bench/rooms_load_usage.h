#pragma once

// What a process has used so far, read from /proc: CPU time and resident memory.

#include <sys/types.h>

namespace grombolt::bench {

struct ProcessUsage {
  double cpuSeconds = 0;  // user and system, every thread
  double rssMegabytes = 0;

  static ProcessUsage Of(pid_t pid);
};

}  // namespace grombolt::bench
