#pragma once
// TTimeout: a countdown clock. A ring shows the part of the time-out that has passed,
// clockwise from twelve o'clock, in HandColor and the part still to run in FaceColor; the
// hole and the corners show Color. When the time is up the clock stops and fires OnTimeout.
// GUI thread only: the timer ticks through the GUI thread's event loop.

#include "vcl/ExtCtrls.h"
#include "winapi/Windows.h"

class TTimeout : public TPaintBox {
 public:
  explicit TTimeout(TComponent* AOwner);
  ~TTimeout() override;

  bool GetActive() const { return FActive; }
  // True starts a countdown from 0 (a running one goes on untouched); False stops it and
  // keeps the position. Raises EOutOfResources when no timer is to be had, and stays inactive.
  void SetActive(bool Value);
  // Milliseconds, at least 1; a new value restarts a running countdown from now.
  int GetTimeout() const { return FTimeout; }
  void SetTimeout(int Value);
  // Per cent passed, 0 to 100; a running countdown overwrites it at its next tick.
  int GetPosition() const { return FPosition; }
  void SetPosition(int Value);

  // Fired once when a countdown runs out, after the clock has stopped.
  TNotifyEvent OnTimeout;
  // The colours of the part still to run and of the part passed; they show at the next paint.
  TColor FaceColor = clBlack;
  TColor HandColor = clBtnFace;

  // Draws the face for the current position on any canvas of W x H pixels.
  void RenderClock(TCanvas& Canvas, TColor Background, int W, int H) const;
  // Halves up: the value plus 0.5, cut toward zero.
  static int Round(double Value);

 private:
  void FTimerTimer(TObject* Sender);
  void BoxPaint(TObject* Sender);

  DWORD FStartTick = 0;
  int FPosition = 10;
  int FTimeout = 5000;
  bool FActive = false;
  TTimer* FTimer = nullptr;  // owned through the component list
};
