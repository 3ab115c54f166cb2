/*
 * Runs the countdown clock: SetActive notes the start tick and turns on a 250 ms timer, each tick
 * turns the time passed into a per-cent position and asks for a repaint, and the tick that finds
 * the time up stops the clock and fires OnTimeout. BoxPaint draws the clock through RenderClock
 * into a bitmap of its own and copies it onto the screen in one step.
 */
#include "controls/Timeout.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "winapi/SysInfo.h"

TTimeout::TTimeout(TComponent* AOwner) : TPaintBox(AOwner) {
  // csOpaque: the clock paints its whole area, so what lies beneath need not be drawn first.
  SetControlStyle(ControlStyle() | csOpaque);
  OnPaint = Bind(this, &TTimeout::BoxPaint);
  FTimer = Create<TTimer>(this);
  FTimer->SetEnabled(false);
  // The position moves at most four times a second, and OnTimeout fires at the first tick after
  // the time is up, up to 250 ms late.
  FTimer->SetInterval(250);
  FTimer->SetOnTimer(Bind(this, &TTimeout::FTimerTimer));
}

TTimeout::~TTimeout() {
  // No tick may reach the clock once it begins to go.
  RemoveComponent(FTimer).reset();
}

void TTimeout::SetActive(bool Value) {
  if (Value == FActive) return;
  if (Value) {
    FPosition = 0;
    FStartTick = GetTickCount();
    FTimer->SetEnabled(true);
  } else {
    FTimer->SetEnabled(false);
  }
  Invalidate();
  // FActive is set only after the timer has been turned on, so a failing SetEnabled leaves the
  // clock inactive.
  FActive = Value;
}

void TTimeout::SetTimeout(int Value) {
  // At least 1, so the division per tick never divides by zero.
  if (Value < 1) Value = 1;
  if (Value == FTimeout) return;
  FTimeout = Value;
  if (!FActive) return;
  // Turning the timer off and on starts its interval over.
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(true);
  FPosition = 0;
  FStartTick = GetTickCount();
}

void TTimeout::SetPosition(int Value) {
  FPosition = Value < 0 ? 0 : Value > 100 ? 100 : Value;
  Invalidate();
}

void TTimeout::FTimerTimer(TObject*) {
  // The time passed as an unsigned difference stays right when the tick count crosses 2^31
  // or wraps past 2^32 during a countdown, and in 64 bits it takes a time-out of any length.
  const DWORD elapsed = GetTickCount() - FStartTick;
  // Strictly greater: a time passed equal to the time-out is not yet up.
  if (elapsed > static_cast<DWORD>(FTimeout)) {
    FPosition = 100;
    Invalidate();
    // The clock stops before the handler runs, so the handler may start it again.
    SetActive(false);
    const TNotifyEvent handler = OnTimeout;  // it may replace itself
    if (handler) handler(this);
    return;
  }
  // 1250 ms of 5000 gives 125000 / 5000 = 25 per cent; in 64 bits, times of over 42,949,672 ms
  // cannot overflow.
  FPosition = static_cast<int>(std::uint64_t{elapsed} * 100 / static_cast<DWORD>(FTimeout));
  Invalidate();
}

void TTimeout::BoxPaint(TObject*) {
  // The clock is drawn whole in this bitmap first, so the screen never shows it half drawn.
  TOwned<TBitmap> bitmap = New<TBitmap>();
  bitmap->Canvas().Brush.Color = Color();
  bitmap->SetWidth(Width());
  bitmap->SetHeight(Height());
  RenderClock(bitmap->Canvas(), Color(), Width(), Height());
  const TRect all = Rect(0, 0, Width(), Height());
  Canvas().CopyRect(all, bitmap->Canvas(), all);
}

void TTimeout::RenderClock(TCanvas& Canvas, TColor Background, int W, int H) const {
  const double a = W * 0.5;
  const double b = H * 0.5;
  // Position 25 gives theta = pi/2 and puts the hand at (W, b), three o'clock.
  const double theta = FPosition * 0.01 * 2 * std::numbers::pi;
  const int handX = Round(a + std::sin(theta) * a);
  const int handY = Round(b - std::cos(theta) * b);
  const int topX = Round(a);
  const int topY = 0;

  Canvas.Brush.Style = TBrushStyle::bsSolid;
  Canvas.Pen.Style = TPenStyle::psClear;
  if (FPosition != 0) {
    Canvas.Brush.Color = FaceColor;
    // Pie runs counterclockwise from its first point to its second, so top to hand covers the part
    // still to run and hand to top the part passed.
    Canvas.Pie(0, 0, W, H, topX, topY, handX, handY);
    Canvas.Brush.Color = HandColor;
    Canvas.Pie(0, 0, W, H, handX, handY, topX, topY);
  } else {
    Canvas.Brush.Color = FaceColor;
    Canvas.Ellipse(0, 0, W, H);
  }

  Canvas.Brush.Style = TBrushStyle::bsSolid;
  Canvas.Pen.Style = TPenStyle::psClear;
  Canvas.Brush.Color = Background;
  // The hole, half the width and half the height and centred, is filled with Background and leaves
  // a ring.
  Canvas.Ellipse(Round(a - a * 0.5), Round(b - b * 0.5), Round(a + a * 0.5), Round(b + b * 0.5));
}

// 2.5 gives 3, 2.4 gives 2.
int TTimeout::Round(double Value) {
  return static_cast<int>(Value + 0.5);
}
