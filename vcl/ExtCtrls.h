#pragma once
// Panels, paint boxes and timers. GUI thread only.

#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A windowed control with a bevelled face and an optional caption. Its client rectangle,
// where aligned children go, lies inside the bevels.
class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);

  TRect ClientRect() const override;

 protected:
  // The plain panel: bevels, face colour, caption.
  void Paint() override;
  void ApplyColor() override { Invalidate(); }

 private:
  std::string FCaption;
  TBevelCut FBevelOuter = TBevelCut::bvRaised;
  TBevelCut FBevelInner = TBevelCut::bvNone;
  int FBevelWidth = 1;
};

// A windowless control that its OnPaint handler draws on Canvas. 105 x 105 when made.
class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);

  // Runs at every paint, with the canvas's font and brush colour set to the control's.
  TNotifyEvent OnPaint;
  using TControl::OnMouseDown;
  using TControl::OnMouseMove;
  using TControl::OnMouseUp;

 protected:
  void Paint() override;
};

// Fires OnTimer every Interval milliseconds while it is enabled, through the GUI thread's
// event loop. Qt's timers underneath.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  // Enabling with an interval above 0 and a handler starts the timer from now; raises
  // EOutOfResources "Not enough timers available" when the system has none to give.
  void SetEnabled(bool Value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Value);
  // Setting the handler also (re)starts an enabled timer, as the class library does.
  void SetOnTimer(TNotifyEvent Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }

 private:
  class TTicker;
  void UpdateTimer();

  std::unique_ptr<TTicker> FTicker;
  bool FEnabled = true;
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
};
