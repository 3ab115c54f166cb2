#pragma once
// Waiting on the GUI thread of a test without an event loop: the workers' synchronised calls
// run while the test waits for a condition.

#include <chrono>
#include <functional>

#include "vcl/Thread.h"

// Runs synchronised calls until Condition holds; false if it still does not after Timeout.
inline bool PumpUntil(const std::function<bool()>& Condition,
                      std::chrono::milliseconds Timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    CheckSynchronize(2);
  }
  return true;
}
