#pragma once
// Window messages, as the class library hands them to a control's Dispatch. Toolkit-free.

#include "winapi/Windows.h"

class TCanvas;

constexpr UINT WM_ERASEBKGND = 0x0014;

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Sent before a control paints: fill the control with its background, or leave it, and set
// Result to 1 when the background counts as erased.
struct TWMEraseBkgnd : TMessage {
  TWMEraseBkgnd() { Msg = WM_ERASEBKGND; }
  TCanvas* Canvas = nullptr;  // where the control paints now
};
