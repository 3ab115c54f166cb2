#pragma once
// The basic types of the Windows services that this layer stands in for.

#include <cstdint>
#include <functional>

using BOOL = int;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;
using HWND = void*;
using HINSTANCE = void*;
using HMODULE = HINSTANCE;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// The program's own module: the one whose embedded resources it plays and shows.
HINSTANCE HInstance();

// A call of this layer that waits for another process (ShellExecuteExA asking xdg-open) runs
// Pump every few milliseconds, so that the program's windows keep painting and answering.
// Set by the class library when it starts its toolkit; empty: nothing runs.
void SetMessagePump(std::function<void()> Pump);
