#pragma once
// Windows thread message queues stand-in: one first-in first-out queue per thread, over a
// std::mutex and std::condition_variable. Posting never waits for the reader. Also the
// virtual-key codes of the keyboard.

#include <vector>

#include "winapi/Windows.h"

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
using LPMSG = MSG*;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT WM_QUIT = 0x0012;

// Virtual-key codes of the keys the program looks at; letters and digits are their capitals
// and digits ('A', '0').
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;

// The calling thread's identifier, never 0 and never reused. A thread that asks for the first
// time gets its identifier and an empty message queue.
DWORD GetCurrentThreadId();

// Appends a message to the queue of thread idThread and returns at once, from any thread.
// FALSE when that thread has no queue (it has ended, or the identifier was never given out);
// the message is then dropped and whatever it carries stays the caller's.
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);

// Looks at the calling thread's queue for the first message whose number lies in
// wMsgFilterMin..wMsgFilterMax (0..0: any message), whatever stands ahead of it. TRUE and a copy
// in *lpMsg when there is one, which PM_REMOVE also takes out of the queue. Never blocks.
// Only thread messages exist here, so hWnd must be null.
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);

// Takes the first message in the filter range out of the calling thread's queue, blocking while
// there is none. 0 for WM_QUIT, else nonzero.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);

// Blocks until a message arrives that the calling thread has not yet seen through PeekMessageA
// or GetMessageA; returns at once if one arrived since it last looked.
BOOL WaitMessage();

// Not of Windows, for the class library's TThread: a new identifier with its queue made at
// once, so that messages posted to a thread from its creation on are kept until it reads them.
DWORD NewThreadId();
// Not of Windows: makes Id, from NewThreadId, the calling thread's identifier. The thread's
// queue then ends with the thread (or with CloseThreadMessageQueue).
void AdoptThreadId(DWORD Id);
// Not of Windows: ends the calling thread's queue now, so that later posts to it fail, and
// returns what it still held, for the caller to release what those messages carry.
std::vector<MSG> CloseThreadMessageQueue();
