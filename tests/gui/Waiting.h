#pragma once
// Waiting in a GUI test: the event loop turns until a condition holds. Qt's QTRY_ macros would
// record a timeout with QTest's own results, which a gtest run never reads, so a test would
// pass on a condition that never came; WaitUntil's result goes into an EXPECT or ASSERT.

#include <QDeadlineTimer>
#include <QTest>

#include <functional>

// Runs the event loop until Condition holds; false if it still does not after TimeoutMs (a
// generous deadline that only catches a hang).
inline bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = 10000) {
  const QDeadlineTimer deadline(TimeoutMs);
  while (!Condition()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}
