#pragma once
// The system's millisecond tick count, from Linux's boot-time clock (CLOCK_BOOTTIME).

#include "winapi/Windows.h"

// Milliseconds since the system started, in 32 bits: it wraps to 0 after about 49.7 days.
// Any thread.
DWORD GetTickCount();

// Answers GetTickCount in the system's place, for tests; null restores the system's clock.
using TTickCountSource = DWORD (*)();
void SetTickCountSource(TTickCountSource Source);
