#pragma once
// THoverButton: a push button made of three bitmaps, normal, glowing under the pointer and
// pressed. It finds out by itself when the pointer comes and goes by holding the mouse
// capture while the pointer is over it, queues a short sound on a shared TWaveQueuePlayer at
// each change between neighbouring states (only while the player is idle), and fires OnClick
// when a mouse button goes down on it.
//
// Beyond the mouse, as a person without one uses it: a tab stop (a click does not take the
// focus), it glows while it has the focus and shows a dotted focus mark; Space or Return
// presses it as the mouse does. A screen reader sees a push button, named by its
// AccessibleName and described by its hint, whose press action is Click. GUI thread only.

#include <string>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TWaveQueuePlayer;

class THoverButton : public TCustomControl {
 public:
  static constexpr int NORMAL = 0;
  static constexpr int GLOW = 1;
  static constexpr int PRESSED = 2;

  explicit THoverButton(TComponent* AOwner);
  ~THoverButton() override;

  // The button's own pictures, which the window definition fills in place: whatever is put
  // in them this way is neither checked nor painted until the next paint.
  TPicture* GetNormalPicture() const { return FNormalPicture.get(); }
  TPicture* GetGlowPicture() const { return FGlowPicture.get(); }
  TPicture* GetPressedPicture() const { return FPressedPicture.get(); }
  // Copy Value's bitmap and repaint at once. Raise Exception "Can only use bitmap graphics",
  // changing nothing, when Value holds no bitmap (or there is no Value).
  void SetNormalPicture(const TPicture* Value);
  void SetGlowPicture(const TPicture* Value);
  void SetPressedPicture(const TPicture* Value);

  int State() const { return FState; }
  // Queues the sound of the change if the player is idle, then repaints at once. Any value is
  // stored; a state other than the three has no picture and paints nothing.
  void SetState(int Value);

  // The player for the sounds; not owned, and it must outlive the button. None: silent.
  TWaveQueuePlayer* WaveQueuePlayer = nullptr;
  // Fired on every button-down, once the pressed picture is on screen.
  TNotifyEvent OnClick;
  // Names of WAVE resources, queued on NORMAL to GLOW, GLOW to NORMAL, GLOW to PRESSED and
  // PRESSED to GLOW.
  std::string GlowSound;
  std::string UnglowSound;
  std::string PressSound;
  std::string UnpressSound;

  // Sends WM_ERASEBKGND to WMEraseBkgnd, everything else to the inherited dispatch.
  void Dispatch(TMessage& Message) override;

  // A press and release at once, as a shortcut or a screen reader's press does it: the pressed
  // picture, OnClick, then the picture from before.
  void Click();
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::arPushButton; }
  void AccessiblePress() override { Click(); }

 protected:
  // Takes the size of the current state's picture, then copies its bitmap, one pixel for one.
  void Paint() override;
  // Erases nothing: the picture covers the whole button.
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  // Space or Return: down presses (PRESSED, then OnClick), up releases (GLOW).
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  // The focus lights the button as the pointer does; leaving it, the button goes out unless
  // the pointer is on it.
  void DoEnter() override;
  void DoExit() override;

 private:
  void MyMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void MyMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MyMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void SetPicture(TPicture& Picture, const TPicture* Value);
  TPicture* PictureOf(int AState) const;
  // The sound property that a change from one state to another queues, or null for none.
  const std::string* SoundOf(int From, int To) const;

  TOwned<TPicture> FNormalPicture;
  TOwned<TPicture> FGlowPicture;
  TOwned<TPicture> FPressedPicture;
  int FState = NORMAL;
  bool FKeyPressed = false;  // Space or Return is down on the button
};
