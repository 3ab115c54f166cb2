/*
 * Reads the tick count from the boot-time clock, or from a test's source when one is set; the
 * source sits in an atomic, so any thread may swap it.
 */
#include "winapi/SysInfo.h"

#include <time.h>

#include <atomic>
#include <cstdint>

namespace {
std::atomic<TTickCountSource> gSource{nullptr};
}

DWORD GetTickCount() {
  if (const TTickCountSource source = gSource.load()) return source();
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // For example, 3 s and 500000000 ns give 3000 + 500 = 3500 ms.
  const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  return static_cast<DWORD>(ms);  // the low 32 bits, as the system's count wraps
}

void SetTickCountSource(TTickCountSource Source) {
  gSource.store(Source);
}
