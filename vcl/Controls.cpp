/*
 * Builds the control layer over Qt widgets: each TControl owns one QWidget, sits in its parent's
 * list of children, can follow its parent's font and color, and is laid out by Align and Anchors
 * once loaded. Widget events reach TWidgetEvents, which sends mouse input to the capture's holder
 * or to the control under the pointer, using capture and last-pointer state that is shared at file
 * level with TMouse. Keys become virtual-key codes and go to the form first when KeyPreview is on,
 * while key ups wait briefly so that X11 repeat pairs can be dropped. TWinControl hands out
 * numbered handles on first request, which FindControl looks up, and builds Qt's tab chain from
 * the tab orders when loaded.
 */
#include "vcl/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "vcl/ControlWidget.h"
#include "vcl/Dispatch.h"
#include "vcl/Exception.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

// ---- TControl ---------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Detaching first makes any event Qt delivers during the rest of teardown find no control. Leaving
// the parent's list keeps layout, tab order and the parent's destructor off a freed pointer.
TControl::~TControl() {
  if (auto* link = dynamic_cast<TWidgetLink*>(FWidget.get())) link->Detach();
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

// AWidget must not be null, because the other members use FWidget unchecked. The last size is
// seeded from the new widget, so the first SizeMaybeChanged calls Resize only on a real change.
void TControl::SetWidget(std::unique_ptr<QWidget> AWidget) {
  FWidget = std::move(AWidget);
  FWidget->setAutoFillBackground(false);
  FLastWidth = FWidget->width();
  FLastHeight = FWidget->height();
}

// Climbs from Widget through its parent widgets to the first linked control. A detached link
// belongs to a control that is going away, so the climb continues past it. Gives null for a widget
// outside every control.
TControl* TControl::FromWidget(const QWidget* Widget) {
  for (; Widget; Widget = Widget->parentWidget())
    if (auto* link = dynamic_cast<const TWidgetLink*>(Widget))
      if (link->Control()) return link->Control();
  return nullptr;
}

// Qt hides a widget when it is reparented, so visibility is restored from FVisible only under a
// new parent. With no parent, the widget stays hidden.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw Exception("A control cannot have itself as its parent");
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  FParent = AParent;
  FWidget->setParent(AParent ? AParent->Widget() : nullptr);
  if (AParent) {
    AParent->FControls.push_back(this);
    // The parent's font is copied on joining and passed on to descendants that follow their
    // parent's font.
    if (FParentFont) {
      FFont.Assign(AParent->Font());
      ApplyFontToTree();
    }
    if (FParentColor) {
      FColor = AParent->Color();
      ApplyColor();
    }
    FWidget->setVisible(FVisible);
    // Anchor distances are recorded here only for a loaded control; before loading, Loaded records
    // them.
    if (FLoaded) UpdateAnchorRules();
  }
}

// Position and size are read live from the widget, never cached.
int TControl::Left() const {
  return FWidget->x();
}
int TControl::Top() const {
  return FWidget->y();
}
int TControl::Width() const {
  return FWidget->width();
}
int TControl::Height() const {
  return FWidget->height();
}

// Equal bounds return early. Negative sizes clamp to 0. The anchor distances are measured again
// from the new bounds, so a move made by hand becomes the new rule.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  FWidget->setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
  UpdateAnchorRules();
  SizeMaybeChanged();
}

// Resize runs only when the size differs from the last one seen, so a move alone never reaches it.
void TControl::SizeMaybeChanged() {
  if (FWidget->width() == FLastWidth && FWidget->height() == FLastHeight) return;
  FLastWidth = FWidget->width();
  FLastHeight = FWidget->height();
  Resize();
}

// Layout reruns only for a loaded control with a parent; the first layout comes from
// TWinControl::Loaded.
void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  if (FParent && FLoaded) FParent->AlignControls();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  UpdateAnchorRules();
}

// Remembers how far the right and bottom edges stand from the parent's, for the anchors.
void TControl::UpdateAnchorRules() {
  if (!FParent || !FLoaded) return;
  const TRect client = FParent->ClientRect();
  // Example: parent client Right 400 and Bottom 300, control at left 50, width 100, top 20, height
  // 30 gives FAnchorRight 250 and FAnchorBottom 250.
  FAnchorRight = client.Right - (Left() + Width());
  FAnchorBottom = client.Bottom - (Top() + Height());
}

void TControl::SetVisible(bool Value) {
  // The flag is kept without a parent too, and SetParent applies it later.
  FVisible = Value;
  if (FParent) FWidget->setVisible(Value);
}

void TControl::SetColor(TColor Value) {
  // Any call stops following the parent's color, even one that sets the same value.
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ApplyColor();
}

void TControl::SetParentColor(bool Value) {
  // Turning it off keeps the current color. Turning it on copies the parent's color now, or at
  // SetParent when there is no parent yet.
  FParentColor = Value;
  if (Value && FParent) {
    FColor = FParent->Color();
    ApplyColor();
  }
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (Value && FParent) {
    FFont.Assign(FParent->Font());
    ApplyFontToTree();
  }
}

void TControl::FontChanged() {
  // A font changed directly stops following the parent's, then spreads to the children that follow
  // this one.
  FParentFont = false;
  ApplyFontToTree();
}

void TControl::ApplyFontToTree() {
  // Depth first: this widget, then each child that follows its parent's font. A child with its own
  // font stops the spread below it.
  ApplyFont();
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* child : self->FControls)
      if (child->FParentFont) {
        child->FFont.Assign(FFont);
        child->ApplyFontToTree();
      }
}

void TControl::ApplyFont() {
  FWidget->setFont(ToQFont(FFont));
  QPalette palette = FWidget->palette();
  // Both roles take the font color, so read-only text (WindowText) and editable text (Text) match.
  palette.setColor(QPalette::WindowText, ToQColor(FFont.Color));
  palette.setColor(QPalette::Text, ToQColor(FFont.Color));
  FWidget->setPalette(palette);
  FWidget->update();
}

void TControl::ApplyColor() {
  // The base only schedules a repaint; overrides apply the color to their widgets.
  FWidget->update();
}

void TControl::PaintWidget(QPainter&) {}

void TControl::SetControlStyle(TControlStyle Value) {
  FControlStyle = Value;
  // Qt then paints nothing of the parent beneath the control.
  FWidget->setAttribute(Qt::WA_OpaquePaintEvent, (Value & csOpaque) != 0);
}

// The base ignores every message; TWinControl::Dispatch falls back here for those it does not
// handle.
void TControl::Dispatch(TMessage&) {}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseInput(TMouseAction Action, TMouseButton Button, TShiftState Shift, int X,
                          int Y) {
  // Capture is taken only for windowed controls with csCaptureMouse and only for the left button.
  // Down takes it before MouseDown, so the handler already sees Capture set. Up releases it before
  // MouseUp, and only if this control still holds it. Moves carry mbLeft only because the
  // signature needs a button.
  auto* windowed = dynamic_cast<TWinControl*>(this);
  const bool captures =
      windowed && (FControlStyle & csCaptureMouse) && Button == TMouseButton::mbLeft;
  switch (Action) {
    case TMouseAction::Down:
      if (captures) Mouse->SetCapture(windowed->Handle());
      MouseDown(Button, Shift, X, Y);
      break;
    case TMouseAction::Move:
      MouseMove(Shift, X, Y);
      break;
    case TMouseAction::Up:
      if (captures && Mouse->Capture() == windowed->Handle()) Mouse->SetCapture(nullptr);
      MouseUp(Button, Shift, X, Y);
      break;
  }
}

std::string TControl::AccessibleName() const {
  return FromQString(FWidget->accessibleName());
}

void TControl::SetAccessibleName(const std::string& Value) {
  FWidget->setAccessibleName(ToQString(Value));
}

void TControl::Invalidate() {
  // Invalidate schedules a repaint for later, while Refresh repaints before returning.
  FWidget->update();
}

void TControl::Refresh() {
  FWidget->repaint();
}

void TControl::Loaded() {
  // Loading records the anchor distances from the bounds that have been set by then.
  FLoaded = true;
  UpdateAnchorRules();
}

// ---- Mouse input and capture ------------------------------------------------------------

namespace {

// A function-local static, so the map exists at first use whatever the order of static
// initialization. It maps each handle handed out by TWinControl::Handle to its control.
std::unordered_map<HWND, TWinControl*>& Handles() {
  static std::unordered_map<HWND, TWinControl*> handles;
  return handles;
}
// Handles come from a counter and are never reused. The first one is 1, so a null HWND always
// means no control.
std::uintptr_t gLastHandle = 0;
TWinControl* gCaptureControl = nullptr;
// Where the pointer was at the last mouse event, and in which window.
QPointer<QWidget> gLastWindow;
QPoint gLastGlobal;
Qt::MouseButtons gLastButtons;
Qt::KeyboardModifiers gLastKeys;
// True while a move posted after a capture release is queued, so several releases in one turn post
// a single move.
bool gMovePosted = false;

// Example: Ctrl held with the right button down gives ssCtrl | ssRight, and a double click also
// adds ssDouble.
TShiftState ShiftOf(Qt::KeyboardModifiers Keys, Qt::MouseButtons Buttons, bool Double) {
  TShiftState shift = 0;
  if (Keys & Qt::ShiftModifier) shift |= ssShift;
  if (Keys & Qt::AltModifier) shift |= ssAlt;
  if (Keys & Qt::ControlModifier) shift |= ssCtrl;
  if (Buttons & Qt::LeftButton) shift |= ssLeft;
  if (Buttons & Qt::RightButton) shift |= ssRight;
  if (Buttons & Qt::MiddleButton) shift |= ssMiddle;
  if (Double) shift |= ssDouble;
  return shift;
}

// True while a modal box shuts Window off from the user.
bool Blocked(const QWidget* Window) {
  // A null Window counts as not blocked.
  const QWidget* modal = QApplication::activeModalWidget();
  return modal && Window && modal != Window->window();
}

// The control the system gives mouse input to: the capture's holder, else the one under the
// pointer in Window; null when the pointer is outside Window.
TControl* MouseTarget(QWidget* Window, QPoint Global) {
  // The holder gets input wherever the pointer is, even outside Window or behind a modal box.
  if (gCaptureControl) return gCaptureControl;
  if (!Window || Blocked(Window)) return nullptr;
  const QPoint inWindow = Window->mapFromGlobal(Global);
  if (!Window->rect().contains(inWindow)) return nullptr;
  // childAt gives the deepest child, and FromWidget climbs to its nearest control. Empty space
  // gives the window's own control.
  QWidget* under = Window->childAt(inWindow);
  return TControl::FromWidget(under ? under : Window);
}

// When the capture is given up, the system sends a move to whoever gets the input now, so
// that a control under a pointer that has not moved still learns that it is there.
void PostMoveAfterCapture() {
  // Does nothing when a move is already queued or when there is no application.
  if (gMovePosted || !QCoreApplication::instance()) return;
  gMovePosted = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        // The flag is cleared before dispatching, so a capture released during this move can post
        // again. The move uses the pointer state current when the queued call runs, not when it
        // was posted.
        gMovePosted = false;
        ::Dispatch([] { TWidgetEvents::Move(gLastWindow, gLastGlobal, gLastButtons, gLastKeys); });
      },
      Qt::QueuedConnection);
}

}  // namespace

// The single TMouse, made while Mouse itself is initialized.
TMouse* Mouse = [] {
  static TMouse mouse;
  return &mouse;
}();

HWND TMouse::Capture() const {
  return gCaptureControl ? gCaptureControl->Handle() : nullptr;
}

void TMouse::SetCapture(HWND Value) {
  // An unknown or null handle gives a null control, which means release. Setting the same holder
  // again does nothing and posts no move.
  TWinControl* control = FindControl(Value);
  if (control == gCaptureControl) return;
  // The system takes the capture back when the application loses the user's attention, so
  // that a window of another program never misses the pointer.
  static QPointer<QCoreApplication> watched;
  // Hooks the state signal once per application object, and only when a capture is taken. The
  // QPointer goes null with its application, so a later application is hooked too.
  if (control && qApp && watched != qApp) {
    watched = qApp;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [](Qt::ApplicationState State) {
                       if (State != Qt::ApplicationActive) Mouse->SetCapture(nullptr);
                     });
  }
  TWinControl* previous = gCaptureControl;
  // The old grab ends before the new one starts, so Qt never has two widgets grabbing.
  if (previous) previous->Widget()->releaseMouse();
  gCaptureControl = control;
  // Qt's grab sends the moves over other widgets and, where the platform grabs the pointer,
  // from outside the window too. It takes visible widgets only.
  if (control && control->Widget()->isVisible()) control->Widget()->grabMouse();
  // A move is posted whenever a previous holder lost the capture, whether it was released or
  // handed to another control.
  if (previous) PostMoveAfterCapture();
}

void TMouse::CancelCapture() {
  // The holder first gets a move at (-1, -1) so it sees the pointer as gone. The release then
  // posts the usual follow-up move to whatever lies under the pointer.
  TWinControl* holder = gCaptureControl;
  if (!holder) return;
  // A point left of and above the control, which lies outside it whatever its size.
  ::Dispatch([holder] {
    holder->MouseInput(TControl::TMouseAction::Move, TMouseButton::mbLeft,
                       ShiftOf(gLastKeys, gLastButtons, false), -1, -1);
  });
  SetCapture(nullptr);
}

void TMouse::PostMoveAtPointer() {
  // The queued call runs after the current event handling and reads the pointer at that moment. It
  // sends nothing when the pointer is over no widget of this application.
  if (!QCoreApplication::instance()) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        const QPoint global = QCursor::pos();
        QWidget* under = QApplication::widgetAt(global);
        if (!under) return;
        ::Dispatch([&] {
          TWidgetEvents::Move(under->window(), global, QGuiApplication::mouseButtons(),
                              QGuiApplication::keyboardModifiers());
        });
      },
      Qt::QueuedConnection);
}

namespace {
// Stays 0 outside the handling of any input event.
DWORD gMessageTime = 0;
}  // namespace

DWORD GetMessageTime() {
  return gMessageTime;
}

// Only button and key events set the time. Any other event, such as a paint inside a click
// handler, keeps the outer time, and FOuter restores it when this object goes.
TInputTime::TInputTime(const QEvent* Event) : FOuter(gMessageTime) {
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      gMessageTime = static_cast<DWORD>(static_cast<const QInputEvent*>(Event)->timestamp());
      break;
    default:
      break;
  }
}

TInputTime::~TInputTime() {
  gMessageTime = FOuter;
}

unsigned GetDoubleClickTime() {
  // A negative interval from the style hints clamps to 0.
  return static_cast<unsigned>(
      std::max(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  const auto it = Handles().find(Handle);
  return it == Handles().end() ? nullptr : it->second;
}

void TWidgetEvents::Mouse(QWidget& Receiver, const QMouseEvent& Event) {
  TControl::TMouseAction action;
  switch (Event.type()) {
    case QEvent::MouseButtonPress:
    // A double click is delivered as Down, and ssDouble marks it.
    case QEvent::MouseButtonDblClick:
      action = TControl::TMouseAction::Down;
      break;
    case QEvent::MouseButtonRelease:
      action = TControl::TMouseAction::Up;
      break;
    case QEvent::MouseMove:
      action = TControl::TMouseAction::Move;
      break;
    default:
      return;
  }
  // Moves carry mbLeft only as a filler.
  TMouseButton button = TMouseButton::mbLeft;
  if (action != TControl::TMouseAction::Move) {
    switch (Event.button()) {
      case Qt::LeftButton:
        button = TMouseButton::mbLeft;
        break;
      case Qt::RightButton:
        button = TMouseButton::mbRight;
        break;
      case Qt::MiddleButton:
        button = TMouseButton::mbMiddle;
        break;
      default:
        return;  // the system knows no other buttons
    }
  }
  // The pointer state is recorded before the target is found, so that later synthetic moves and
  // CancelCapture use the newest position.
  gLastWindow = Receiver.window();
  gLastGlobal = Event.globalPosition().toPoint();
  gLastButtons = Event.buttons();
  gLastKeys = Event.modifiers();
  // Qt keeps sending to the widget a button went down on; the system sends to the capture's
  // holder, else to the window under the pointer.
  TControl* target = MouseTarget(Receiver.window(), gLastGlobal);
  if (!target) return;
  // Coordinates are local to the target, which may differ from Receiver. Example: holder at screen
  // (100, 50) with the pointer at (90, 60) gives (-10, 10).
  const QPoint local = target->Widget()->mapFromGlobal(gLastGlobal);
  target->MouseInput(
      action, button,
      ShiftOf(Event.modifiers(), Event.buttons(), Event.type() == QEvent::MouseButtonDblClick),
      local.x(), local.y());
}

void TWidgetEvents::Move(QWidget* Window, QPoint Global, Qt::MouseButtons Buttons,
                         Qt::KeyboardModifiers Keys) {
  TControl* target = MouseTarget(Window, Global);
  if (!target) return;
  const QPoint local = target->Widget()->mapFromGlobal(Global);
  target->MouseInput(TControl::TMouseAction::Move, TMouseButton::mbLeft,
                     ShiftOf(Keys, Buttons, false), local.x(), local.y());
}

// ---- TWinControl ------------------------------------------------------------------------

HWND TWinControl::Handle() {
  // The handle is made and registered on first request, stays the same for the control's life, and
  // is unregistered in the destructor.
  if (!FHandle) {
    FHandle = reinterpret_cast<HWND>(++gLastHandle);
    Handles()[FHandle] = this;
  }
  return FHandle;
}

void TWinControl::Dispatch(TMessage& Message) {
  // Only WM_ERASEBKGND is handled here.
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      WMEraseBkgnd(static_cast<TWMEraseBkgnd&>(Message));
      break;
    default:
      TControl::Dispatch(Message);
  }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  // Fills the whole control with Color. Result 1 marks the background as erased, even when there
  // is no canvas.
  if (Message.Canvas) {
    Message.Canvas->Brush.Color = Color();
    Message.Canvas->Brush.Style = TBrushStyle::bsSolid;
    Message.Canvas->FillRect(Rect(0, 0, Width(), Height()));
  }
  Message.Result = 1;
}

TWinControl::~TWinControl() {
  // Releasing the capture keeps gCaptureControl from pointing at a freed control.
  if (gCaptureControl == this) Mouse->SetCapture(nullptr);
  if (FHandle) Handles().erase(FHandle);
  // Children go before this control's widget, which would otherwise delete theirs.
  while (!FControls.empty()) {
    // Each turn removes the last child from FControls. An owned child is taken from its owner and
    // destroyed. An unowned child is only detached and lives on without a parent.
    TControl* child = FControls.back();
    TOwned<TComponent> owned =
        child->Owner() ? child->Owner()->RemoveComponent(child) : TOwned<TComponent>();
    if (owned) {
      owned.reset();  // its destructor unlinks it from FControls
    } else {
      child->SetParent(nullptr);
    }
  }
}

TControl* TWinControl::Controls(int Index) const {
  // An out-of-range Index raises through RaiseListIndexError.
  if (Index < 0 || Index >= ControlCount()) RaiseListIndexError(Index);
  return FControls[static_cast<std::size_t>(Index)];
}

void TWinControl::SetTabOrder(int Value) {
  FTabOrder = Value;
}

void TWinControl::SetTabStop(bool Value) {
  FTabStop = Value;
  // TCustomControl takes focus by Tab only, other controls also by click. When the flag is off,
  // the control takes no focus at all.
  const Qt::FocusPolicy stop = dynamic_cast<TCustomControl*>(this) ? Qt::TabFocus : Qt::StrongFocus;
  Widget()->setFocusPolicy(Value ? stop : Qt::NoFocus);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  // Depth first: siblings are sorted by FTabOrder, with the stable sort keeping list order for
  // ties. Each stop comes before its own children, and non-stops still add theirs. Example: A
  // (order 1, stop) and B (order 0, stop, with child stop C) give B, C, A.
  std::vector<TWinControl*> children;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) children.push_back(w);
  std::stable_sort(
      children.begin(), children.end(),
      [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
  for (TWinControl* child : children) {
    if (child->FTabStop) List.push_back(child);
    child->GetTabOrderList(List);
  }
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

namespace {

// The virtual-key code of a Qt key, 0 for a key the program has no code for.
WORD VirtualKey(int Key) {
  // Letters and digits map to their ASCII codes; for example, Qt::Key_C gives 'C' (67).
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return static_cast<WORD>('A' + (Key - Qt::Key_A));
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<WORD>('0' + (Key - Qt::Key_0));
  switch (Key) {
    case Qt::Key_Return:
    // Backtab also maps to VK_TAB, and its Shift arrives through the modifiers.
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
  }
  return 0;
}

// A key's up, held back for a moment. X11 sends each repeat of a held key as an up and a down
// with the same time stamp; the toolkit does not always see the down in time to tell, so an up
// becomes real only when no such down follows soon.
struct TPendingKeyUp {
  QPointer<QWidget> Widget;
  int QtKey = 0;
  quint64 Time = 0;
  WORD Key = 0;
  TShiftState Shift = 0;
};
// Only one up waits at a time. Each timer carries a number, so the timer of a replaced up finds
// the number changed and does nothing.
std::optional<TPendingKeyUp> gPendingKeyUp;
unsigned gPendingKeyUpNumber = 0;
constexpr int KEY_UP_DELAY_MS = 100;

void DeliverPendingKeyUp() {
  if (!gPendingKeyUp) return;
  TPendingKeyUp up = *gPendingKeyUp;
  // The pending up is cleared before dispatching, so a handler that causes key events cannot
  // deliver it twice. It is dropped if its widget is gone.
  gPendingKeyUp.reset();
  if (auto* control = dynamic_cast<TWinControl*>(TControl::FromWidget(up.Widget)))
    ::Dispatch([&] { TWidgetEvents::KeyUp(*control, up.Key, up.Shift); });
}

}  // namespace

void TWidgetEvents::KeyUp(TWinControl& Control, WORD Key, TShiftState Shift) {
  Control.KeyUp(Key, Shift);
}

bool TWidgetEvents::Key(TControl& Control, const QKeyEvent& Event) {
  auto* control = dynamic_cast<TWinControl*>(&Control);
  WORD key = VirtualKey(Event.key());
  // Keys with no code go on to the widget untouched.
  if (!control || key == 0) return false;
  const bool down = Event.type() == QEvent::KeyPress;
  // The system repeats a held key's down, never its up.
  if (!down && Event.isAutoRepeat()) return true;
  const TShiftState shift = ShiftOf(Event.modifiers(), Qt::NoButton, false);
  if (!down) {
    // A newer up first delivers the older pending one. Control.Widget() is stored rather than the
    // widget that got the event.
    DeliverPendingKeyUp();
    gPendingKeyUp = TPendingKeyUp{Control.Widget(), Event.key(), Event.timestamp(), key, shift};
    const unsigned number = ++gPendingKeyUpNumber;
    QTimer::singleShot(KEY_UP_DELAY_MS, qApp, [number] {
      if (number == gPendingKeyUpNumber) DeliverPendingKeyUp();
    });
    return false;  // the widget itself sees it at once
  }
  // Example: A goes up at 1000, then a down of A stamped 1000 arrives, so the up is dropped and
  // the control sees the key as still held. A zero stamp is never taken as a repeat.
  if (gPendingKeyUp && gPendingKeyUp->QtKey == Event.key() && Event.timestamp() != 0 &&
      gPendingKeyUp->Time == Event.timestamp())
    gPendingKeyUp.reset();  // a repeat: the key is still down
  else
    DeliverPendingKeyUp();
  // The form previews only when it is not the control itself. Setting Key to 0 in its handler
  // consumes the key; otherwise the control gets the key, which may have been changed.
  TControl* top = control;
  while (top->Parent()) top = top->Parent();
  if (auto* form = dynamic_cast<TForm*>(top); form && form != control && form->KeyPreview) {
    static_cast<TWinControl*>(form)->KeyDown(key, shift);
    if (key == 0) return true;
  }
  control->KeyDown(key, shift);
  // True when the control's handler consumed the key by setting it to 0.
  return key == 0;
}

void TWidgetEvents::Focus(TControl& Control, bool Entered) {
  auto* control = dynamic_cast<TWinControl*>(&Control);
  if (!control) return;
  if (Entered)
    control->DoEnter();
  else
    control->DoExit();
}

void TWinControl::SetFocus() {
  Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  return Widget()->hasFocus();
}

TRect TWinControl::ClientRect() const {
  return Rect(0, 0, ClientWidth(), ClientHeight());
}

void TWinControl::AlignControls() {
  // Five passes, top, bottom, left, right and client, each placed in the free rectangle left by
  // the earlier ones. Example: client 400x300, a top bar of height 30, a left panel of width 100
  // and a client control give (0,0,400,30), (0,30,100,270) and (100,30,300,270). Every alClient
  // control gets the same remaining rectangle.
  TRect free = ClientRect();
  auto place = [](TControl* c, int l, int t, int w, int h) {
    c->Widget()->setGeometry(l, t, std::max(0, w), std::max(0, h));
    c->SizeMaybeChanged();
  };
  for (TAlign pass :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : FControls) {
      if (c->Align() != pass || !c->Visible()) continue;
      switch (pass) {
        case TAlign::alTop:
          place(c, free.Left, free.Top, free.Width(), c->Height());
          free.Top += c->Height();
          break;
        case TAlign::alBottom:
          place(c, free.Left, free.Bottom - c->Height(), free.Width(), c->Height());
          free.Bottom -= c->Height();
          break;
        case TAlign::alLeft:
          place(c, free.Left, free.Top, c->Width(), free.Height());
          free.Left += c->Width();
          break;
        case TAlign::alRight:
          place(c, free.Right - c->Width(), free.Top, c->Width(), free.Height());
          free.Right -= c->Width();
          break;
        case TAlign::alClient:
          place(c, free.Left, free.Top, free.Width(), free.Height());
          break;
        case TAlign::alNone:
          break;
      }
    }
  }
  const TRect client = ClientRect();
  for (TControl* c : FControls) {
    if (c->Align() != TAlign::alNone || !c->FLoaded) continue;
    int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
    // Example: FAnchorRight 190 with left 10 and akLeft; when the client's Right grows to 500, the
    // width becomes 500 - 190 - 10 = 300.
    if (c->FAnchors & akRight) {
      if (c->FAnchors & akLeft)
        width = client.Right - c->FAnchorRight - left;
      else
        left = client.Right - c->FAnchorRight - width;
    }
    if (c->FAnchors & akBottom) {
      if (c->FAnchors & akTop)
        height = client.Bottom - c->FAnchorBottom - top;
      else
        top = client.Bottom - c->FAnchorBottom - height;
    }
    // place bypasses SetBounds, so the recorded anchor distances stay the same through repeated
    // resizes.
    if (left != c->Left() || top != c->Top() || width != c->Width() || height != c->Height())
      place(c, left, top, width, height);
  }
}

void TWinControl::Resize() {
  // Before loading, size changes do no layout.
  if (IsLoaded()) AlignControls();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  AlignControls();
  // Tab moves through the tab stops in the order of GetTabOrderList, into and out of the
  // children that hold tab stops of their own.
  std::vector<TWinControl*> stops;
  GetTabOrderList(stops);
  // Qt's chain is set pair by pair from consecutive stops.
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
}

// ---- TCustomControl, TGraphicControl ----------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  // A painted widget, so Qt's paint and mouse events reach this control.
  SetWidget(std::make_unique<TPaintedWidget>(*this));
}

void TCustomControl::PaintWidget(QPainter& Painter) {
  // The painter is valid only during this paint, so the canvas drops it on every exit, including
  // on exceptions. The erase goes through the virtual Dispatch first, so Paint draws over the
  // background.
  FCanvas.SetPainter(&Painter);
  FCanvas.Font.Assign(Font());
  try {
    TWMEraseBkgnd erase;
    erase.Canvas = &FCanvas;
    Dispatch(erase);
    Paint();
  } catch (...) {
    FCanvas.SetPainter(nullptr);
    throw;
  }
  FCanvas.SetPainter(nullptr);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  // This control never takes the keyboard focus.
  SetWidget(std::make_unique<TPaintedWidget>(*this));
  Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::PaintWidget(QPainter& Painter) {
  FCanvas.SetPainter(&Painter);
  FCanvas.Font.Assign(Font());
  try {
    // Unlike TCustomControl, no background erase is sent before Paint.
    Paint();
  } catch (...) {
    FCanvas.SetPainter(nullptr);
    throw;
  }
  FCanvas.SetPainter(nullptr);
}
