#pragma once
// The widgets behind controls: they forward Qt's events to their control, through Dispatch.
// Used inside vcl/ only.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

#include <utility>

#include "vcl/Controls.h"
#include "vcl/Dispatch.h"

// The control's protected event entry points, for the widgets.
struct TWidgetEvents {
  static void Resized(TControl& Control) { Control.SizeMaybeChanged(); }
  static void Paint(TControl& Control, QPainter& Painter) { Control.PaintWidget(Painter); }
  // Hands a mouse event that Qt gave Receiver to the control that the system would give it
  // to: the capture's holder, else the control under the pointer in Receiver's window.
  static void Mouse(QWidget& Receiver, const QMouseEvent& Event);
  // A move at Global, as the system sends one when the capture is given up.
  static void Move(QWidget* Window, QPoint Global, Qt::MouseButtons Buttons,
                   Qt::KeyboardModifiers Keys);
  // A key going down or up at the control that has the focus: first to the form's OnKeyDown
  // when its KeyPreview is on, then to the control. True when one of them took the key.
  static bool Key(TControl& Control, const QKeyEvent& Event);
  static void KeyUp(TWinControl& Control, WORD Key, TShiftState Shift);
  static void Focus(TControl& Control, bool Entered);
};

// While it lives, GetMessageTime() gives the time stamp of the user's input event that is
// being handled (nested handling restores the outer one).
class TInputTime {
 public:
  explicit TInputTime(const QEvent* Event);
  ~TInputTime();
  TInputTime(const TInputTime&) = delete;
  TInputTime& operator=(const TInputTime&) = delete;

 private:
  DWORD FOuter;
};

// Ties a widget to its control; the control detaches it when it begins to go, so that no
// event reaches a control that is half destroyed.
class TWidgetLink {
 public:
  explicit TWidgetLink(TControl& AControl) : FControl(&AControl) {}
  virtual ~TWidgetLink() = default;
  TControl* Control() const { return FControl; }
  void Detach() { FControl = nullptr; }

 protected:
  TControl* FControl;
};

template <class QtBase>
class TControlWidget : public QtBase, public TWidgetLink {
 public:
  template <class... Args>
  explicit TControlWidget(TControl& AControl, Args&&... args)
      : QtBase(std::forward<Args>(args)...), TWidgetLink(AControl) {}

 protected:
  bool event(QEvent* Event) override {
    const TInputTime time(Event);
    return QtBase::event(Event);
  }
  void resizeEvent(QResizeEvent* Event) override {
    QtBase::resizeEvent(Event);
    if (FControl) Dispatch([this] { TWidgetEvents::Resized(*FControl); });
  }
  void keyPressEvent(QKeyEvent* Event) override {
    if (!Took(*Event)) QtBase::keyPressEvent(Event);
  }
  void keyReleaseEvent(QKeyEvent* Event) override {
    if (!Took(*Event)) QtBase::keyReleaseEvent(Event);
  }
  void focusInEvent(QFocusEvent* Event) override {
    QtBase::focusInEvent(Event);
    if (FControl) Dispatch([this] { TWidgetEvents::Focus(*FControl, true); });
  }
  void focusOutEvent(QFocusEvent* Event) override {
    QtBase::focusOutEvent(Event);
    if (FControl) Dispatch([this] { TWidgetEvents::Focus(*FControl, false); });
  }

 private:
  // Only at the widget with the focus: a key that it leaves goes on to its parents, which are
  // no longer the control the key is for.
  bool Took(QKeyEvent& Event) {
    bool took = false;
    if (FControl && this->hasFocus())
      Dispatch([&] { took = TWidgetEvents::Key(*FControl, Event); });
    if (took) Event.accept();
    return took;
  }
};

// A widget that its control paints whole, and whose mouse input goes to controls.
template <class QtBase>
class TPaintedWidgetOf : public TControlWidget<QtBase> {
 public:
  template <class... Args>
  explicit TPaintedWidgetOf(TControl& AControl, Args&&... args)
      : TControlWidget<QtBase>(AControl, std::forward<Args>(args)...) {
    this->setMouseTracking(true);  // moves without a button held, as the system sends them
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!this->FControl) return;
    QPainter painter(this);
    Dispatch([&] { TWidgetEvents::Paint(*this->FControl, painter); });
  }
  void mousePressEvent(QMouseEvent* Event) override { Mouse(*Event); }
  void mouseReleaseEvent(QMouseEvent* Event) override { Mouse(*Event); }
  void mouseDoubleClickEvent(QMouseEvent* Event) override { Mouse(*Event); }
  void mouseMoveEvent(QMouseEvent* Event) override { Mouse(*Event); }

 private:
  void Mouse(QMouseEvent& Event) {
    Event.accept();
    if (this->FControl) Dispatch([&] { TWidgetEvents::Mouse(*this, Event); });
  }
};
using TPaintedWidget = TPaintedWidgetOf<QWidget>;
