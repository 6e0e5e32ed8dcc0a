/*
 * Reads the process's stat and status files under /proc and converts kernel ticks to seconds and
 * kilobytes to megabytes. The process must still exist when it is asked about.
 */
#include "rooms_load_usage.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace grombolt::bench {

ProcessUsage ProcessUsage::Of(pid_t pid) {
  ProcessUsage usage;
  std::string base = "/proc/" + std::to_string(pid);
  std::ifstream stat(base + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which sits in parentheses and may hold spaces.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // Counting starts at 3 because the process number and name were cut off; 14 and 15 are user and
  // system time. At 100 ticks a second, 250 and 50 make 3 seconds.
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  usage.cpuSeconds = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));

  std::ifstream status(base + "/status");
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) usage.rssMegabytes = std::stod(line.substr(6)) / 1024;
  return usage;
}

}  // namespace grombolt::bench
