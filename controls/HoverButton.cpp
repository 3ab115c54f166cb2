/*
 * Runs the three-picture button. The mouse handlers, the keys, the focus and Click all change the
 * state through SetState, which queues the sound of the change and repaints; Paint then draws the
 * picture of the current state. The pointer's leaving is found through the mouse capture: the
 * first move over the button takes the capture and glows it, and a captured move that lands
 * outside lets go of it. FKeyPressed pairs a key's down with its up, so a key's repeated downs
 * press only once.
 */
#include "controls/HoverButton.h"

#include "sound/WaveQueuePlayer.h"
#include "vcl/Exception.h"
#include "vcl/Forms.h"

THoverButton::THoverButton(TComponent* AOwner)
    : TCustomControl(AOwner),
      FNormalPicture(New<TPicture>()),
      FGlowPicture(New<TPicture>()),
      FPressedPicture(New<TPicture>()) {
  // The mouse behaviour lives in handlers set on the public events, so a handler assigned to one
  // of them later takes its place.
  OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    MyMouseMove(Sender, Shift, X, Y);
  };
  OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    MyMouseDown(Sender, Button, Shift, X, Y);
  };
  OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    MyMouseUp(Sender, Button, Shift, X, Y);
  };
}

THoverButton::~THoverButton() {
  FNormalPicture.reset();
  FGlowPicture.reset();
  FPressedPicture.reset();
}

void THoverButton::SetNormalPicture(const TPicture* Value) {
  SetPicture(*FNormalPicture, Value);
}
void THoverButton::SetGlowPicture(const TPicture* Value) {
  SetPicture(*FGlowPicture, Value);
}
void THoverButton::SetPressedPicture(const TPicture* Value) {
  SetPicture(*FPressedPicture, Value);
}

void THoverButton::SetPicture(TPicture& Picture, const TPicture* Value) {
  // The check comes before Assign, so a refused Value leaves the picture as it was.
  if (!Value || !dynamic_cast<const TBitmap*>(Value->Graphic()))
    throw Exception("Can only use bitmap graphics");
  Picture.Assign(Value);
  Refresh();
}

// Only changes between neighbouring states have a sound: PRESSED to NORMAL gives null and is
// silent.
const std::string* THoverButton::SoundOf(int From, int To) const {
  if (From == NORMAL && To == GLOW) return &GlowSound;
  if (From == GLOW && To == PRESSED) return &PressSound;
  if (From == PRESSED && To == GLOW) return &UnpressSound;
  if (From == GLOW && To == NORMAL) return &UnglowSound;
  return nullptr;
}

void THoverButton::SetState(int Value) {
  // An unchanged state returns before any sound or repaint, so a stream of moves over the button
  // queues nothing more.
  if (Value == FState) return;
  // A sound that falls due while the player is busy is dropped, so none pile up.
  if (WaveQueuePlayer && WaveQueuePlayer->Idle())
    if (const std::string* sound = SoundOf(FState, Value)) WaveQueuePlayer->Enqueue(*sound);
  FState = Value;
  Refresh();
}

TPicture* THoverButton::PictureOf(int AState) const {
  switch (AState) {
    case NORMAL:
      return FNormalPicture.get();
    case GLOW:
      return FGlowPicture.get();
    case PRESSED:
      return FPressedPicture.get();
  }
  return nullptr;
}

void THoverButton::Paint() {
  TPicture* picture = PictureOf(FState);
  if (!picture) return;
  // The button takes the size of each picture it paints, so pictures of different sizes resize it
  // as the state changes.
  SetWidth(picture->Width());
  SetHeight(picture->Height());
  TBitmap* bitmap = picture->Bitmap();
  const TRect all = Rect(0, 0, bitmap->Width(), bitmap->Height());
  Canvas().CopyRect(all, bitmap->Canvas(), all);
  if (Focused()) Canvas().DrawFocusRect(Rect(2, 2, bitmap->Width() - 2, bitmap->Height() - 2));
}

void THoverButton::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND)
    WMEraseBkgnd(static_cast<TWMEraseBkgnd&>(Message));
  else
    TCustomControl::Dispatch(Message);
}

void THoverButton::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  Message.Result = 1;
}

void THoverButton::MyMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!Application->Active()) return;
  // Holding the capture means the pointer was over the button, and moves outside it still come
  // here.
  if (Mouse->Capture() == Handle()) {
    // Both edges count as over the button: X = Width is one pixel past its last column.
    if (X >= 0 && X <= Width() && Y >= 0 && Y <= Height()) return;
    SetState(NORMAL);
    Mouse->SetCapture(nullptr);
  } else {
    SetState(GLOW);
    // The capture sends every later move here, the one that leaves the button included.
    Mouse->SetCapture(Handle());
  }
}

// OnClick comes at the button-down, after SetState has repainted the pressed picture.
void THoverButton::MyMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (!Application->Active()) return;
  SetState(PRESSED);
  if (OnClick) OnClick(this);
}

void THoverButton::MyMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!Application->Active()) return;
  SetState(GLOW);
}

// From GLOW: PRESSED, OnClick, then GLOW again. When it was already PRESSED it stays so, and an
// exception from OnClick also restores the state before it goes on.
void THoverButton::Click() {
  const int before = FState;
  SetState(PRESSED);
  // Back to the picture from before, unless something else (a box that took the focus, the
  // pointer) has changed the state meanwhile.
  auto release = [&] {
    if (FState == PRESSED && before != PRESSED) SetState(before);
  };
  try {
    if (OnClick) OnClick(this);
  } catch (...) {
    release();
    throw;
  }
  release();
}

namespace {
bool IsPressKey(WORD Key, TShiftState Shift) {
  // Shift may be held, but Alt or Ctrl makes the key no press.
  return (Key == VK_SPACE || Key == VK_RETURN) && !(Shift & (ssAlt | ssCtrl));
}
}  // namespace

void THoverButton::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (!IsPressKey(Key, Shift)) return;
  // A zero Key marks the key as handled by the button.
  Key = 0;
  if (FKeyPressed) return;  // a key held down repeats its down; one press
  FKeyPressed = true;
  SetState(PRESSED);
  if (OnClick) OnClick(this);
}

void THoverButton::KeyUp(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (!IsPressKey(Key, Shift)) return;
  Key = 0;
  if (!FKeyPressed) return;
  FKeyPressed = false;
  // Only a state still PRESSED goes back to GLOW; one that the pointer or the focus has changed
  // meanwhile is kept.
  if (FState == PRESSED) SetState(GLOW);
}

void THoverButton::DoEnter() {
  TCustomControl::DoEnter();
  // A PRESSED button keeps its picture; only NORMAL lights.
  if (FState == NORMAL) SetState(GLOW);
  Invalidate();  // the focus mark
}

void THoverButton::DoExit() {
  TCustomControl::DoExit();
  FKeyPressed = false;
  // While the button holds the capture the pointer is on it, so it goes on glowing.
  if (FState != NORMAL && Mouse->Capture() != Handle()) SetState(NORMAL);
  Invalidate();
}
