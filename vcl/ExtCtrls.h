#pragma once
// Panels. GUI thread only.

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

  // Raised when the left mouse button, pressed on the panel, is released on it.
  TNotifyEvent OnClick;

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
