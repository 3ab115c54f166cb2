#pragma once
// Controls: TControl, TWinControl, TCustomControl, TGraphicControl. Each control is a Qt
// widget underneath (created by its class, owned by the control); its parent control's widget
// is its parent widget, so positions are relative to the parent's client area.
//
// GUI thread only. Controls are destroyed children first: a windowed control destroys its
// child controls (taking them from their owner) before its own widget goes.
//
// Mouse input reaches a control as the system delivers it: to the control that holds the
// mouse capture (Mouse->Capture()), else to the control under the pointer, in that control's
// client coordinates. A control with csCaptureMouse takes the capture on a left-button press
// and gives it up on the left-button release.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"
#include "winapi/WinUser.h"

class QWidget;
class QPainter;
class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// csCaptureMouse: the control takes the capture on a left press (see above).
// csOpaque: the control paints every pixel, so nothing is drawn beneath it first.
// csReplicatable: the control can be drawn elsewhere (kept for its descendants).
enum TControlStyleFlag : unsigned { csCaptureMouse = 1, csOpaque = 2, csReplicatable = 4 };
using TControlStyle = unsigned;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = unsigned;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A key at the control with the focus, as a virtual-key code (VK_RETURN, 'A'); a handler that
// sets Key to 0 has taken it, and nothing else sees it.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

// How a screen reader (AT-SPI, through Qt's accessibility) sees a control that draws itself:
// as its widget says, or as a push button named by AccessibleName, described by its hint's
// long part, with a press action.
enum class TAccessibleRole { arDefault, arPushButton };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  void SetParent(TWinControl* AParent);

  virtual int Left() const;
  virtual int Top() const;
  virtual int Width() const;
  virtual int Height() const;
  void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
  void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
  void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
  // Moves and sizes the control in its parent's client coordinates.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  virtual int ClientWidth() const { return Width(); }
  virtual int ClientHeight() const { return Height(); }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  // The control's font. A change made through Font() takes effect with FontChanged(),
  // which also turns ParentFont off; a control whose ParentFont is on follows its parent.
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void FontChanged();
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  // Shown in the status bar while the pointer is over the control, or it has the focus.
  std::string Hint;

  // The name a screen reader reads for the control; empty: what its widget tells (its text).
  std::string AccessibleName() const;
  void SetAccessibleName(const std::string& Value);
  virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::arDefault; }
  // The press action of a push button, as a screen reader's command does it. GUI thread,
  // from the event loop.
  virtual void AccessiblePress() {}

  // Repaints: at the next paint (Invalidate), or before returning (Refresh, Repaint).
  void Invalidate();
  void Refresh();
  void Repaint() { Refresh(); }

  void Loaded() override;
  bool IsLoaded() const { return FLoaded; }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value);

  // Handles a message sent to the control; the base class handles none.
  virtual void Dispatch(TMessage& Message);

  QWidget* Widget() const { return FWidget.get(); }
  // The control behind a widget or one of its inner widgets, or null.
  static TControl* FromWidget(const QWidget* Widget);

 protected:
  // Mouse input in client coordinates; each calls the matching event when it is assigned.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // Installs the control's widget; once, from the constructor of the concrete class.
  void SetWidget(std::unique_ptr<QWidget> AWidget);
  // Applies font and colour to the widget; a class with its own widget look overrides it.
  virtual void ApplyFont();
  virtual void ApplyColor();
  // After every change of the control's size.
  virtual void Resize() {}
  // Runs Resize when the widget's size differs from the one last seen.
  void SizeMaybeChanged();
  // Draws the control; only for widgets made to be painted by their control.
  virtual void PaintWidget(QPainter& Painter);

 private:
  friend class TWinControl;
  friend class TMouse;
  friend struct TWidgetEvents;
  enum class TMouseAction { Down, Move, Up };
  // Input from the widgets: the capture on a left press and release, then the handlers.
  void MouseInput(TMouseAction Action, TMouseButton Button, TShiftState Shift, int X, int Y);
  void UpdateAnchorRules();
  void ApplyFontToTree();

  std::unique_ptr<QWidget> FWidget;
  TWinControl* FParent = nullptr;
  TAlign FAlign = TAlign::alNone;
  TAnchors FAnchors = akLeft | akTop;
  int FAnchorRight = 0, FAnchorBottom = 0;  // distances kept by akRight and akBottom
  bool FVisible = true;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  TFont FFont;
  bool FParentFont = true;
  bool FLoaded = false;
  int FLastWidth = -1, FLastHeight = -1;
  TControlStyle FControlStyle = csCaptureMouse;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner) : TControl(AOwner) {}
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;

  // Position among the tab stops of the parent; -1 for a control that is no tab stop.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  // A tab stop takes the focus from Tab and Shift+Tab; a list or an editor also from a click,
  // a control that draws itself (TCustomControl) not.
  void SetTabStop(bool Value);
  void SetFocus();
  bool Focused() const;
  // The tab stops in and below this control, in the order Tab visits them: the children by
  // TabOrder, each followed by the tab stops inside it.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;

  // Keys reach the control that has the focus, after its form's OnKeyDown (KeyPreview).
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  // The control has received or lost the keyboard focus.
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // The control's window handle, made on first use; unique while the control lives.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  void Dispatch(TMessage& Message) override;

  // The part of the control that aligned children fill.
  virtual TRect ClientRect() const;
  // Lays out the aligned and anchored children for the current client size.
  void AlignControls();

  void Loaded() override;

 protected:
  void Resize() override;
  // Fills the control with its colour.
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  // Each calls its event when assigned. A key held down repeats its KeyDown, with one KeyUp
  // at the end; a key's KeyUp comes a moment (100 ms) after the key went up.
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void DoEnter();
  virtual void DoExit();

 private:
  friend class TControl;
  friend struct TWidgetEvents;
  std::vector<TControl*> FControls;  // children, in the order they were parented; not owned
  HWND FHandle = nullptr;
  int FTabOrder = -1;
  bool FTabStop = false;
};

// The windowed control of a handle, or null when no live control has it.
TWinControl* FindControl(HWND Handle);

// A windowed control that draws itself on its Canvas in Paint, after the erase-background
// message (WM_ERASEBKGND) has been dispatched to it.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  TCanvas& Canvas() { return FCanvas; }

 protected:
  virtual void Paint() {}
  void PaintWidget(QPainter& Painter) override;

 private:
  TCanvas FCanvas;
};

// A control without keyboard focus that draws itself on its Canvas in Paint.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  TCanvas& Canvas() { return FCanvas; }

 protected:
  virtual void Paint() {}
  void PaintWidget(QPainter& Painter) override;

 private:
  TCanvas FCanvas;
};

// The mouse, as the whole application shares it.
class TMouse {
 public:
  // The handle of the window that holds the mouse capture, null when none does.
  HWND Capture() const;
  // Captures the mouse for the window with that handle (every mouse event then goes to it,
  // wherever the pointer is); null releases the capture. Setting the holder again does
  // nothing, and a handle of no live control releases it.
  void SetCapture(HWND Value);
  // As the system does when a modal box opens: the holder of the capture sees the pointer
  // leave it (a move at a point outside it), then the capture is released.
  void CancelCapture();
  // As the system does when a modal box has closed: the control under the pointer gets a move
  // there, so that it knows the pointer is on it without waiting for the pointer to move.
  void PostMoveAtPointer();
};

// The desktop's double-click time in milliseconds: two presses closer than this are one
// double-click.
unsigned GetDoubleClickTime();

// The time of the user's input that is being handled now (a press of a mouse button or a
// key), in milliseconds as the desktop stamped it when the user made it, however late the
// program handles it; 0 while no input of the user is being handled (a screen reader's action,
// a timer). Only the difference of two such times means anything.
DWORD GetMessageTime();

extern TMouse* Mouse;
