/*
 * Implements the panel, a windowed control that draws itself and whose widget carries an event
 * filter turning a left press followed by a left release inside the widget into OnClick. The bevel
 * setters store the value, then re-lay children and repaint, because ClientRect is inset by one
 * BevelWidth per bevel that is not bvNone. Paint draws the outer bevel, then the inner one inside
 * it, fills what remains with the control's colour and centres the caption there.
 */
#include "vcl/ExtCtrls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "vcl/Dispatch.h"
#include "vcl/QtBridge.h"

namespace {

// Turns a press and release of the left button on a panel's widget into the panel's click.
class TClickFilter : public QObject {
 public:
  explicit TClickFilter(QWidget* Widget) : QObject(Widget), FWidget(Widget) {}

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::MouseButtonRelease)
      return false;
    const auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (Event->type() == QEvent::MouseButtonPress) {
      FPressed = true;
      return false;
    }
    // A release is a click only after a left press seen by this filter and only while the pointer
    // is still inside the widget; the flag is cleared either way, so a second release never
    // clicks.
    const bool click = FPressed && FWidget->rect().contains(mouse->position().toPoint());
    FPressed = false;
    // The panel, unless it has begun to go.
    auto* panel = dynamic_cast<TPanel*>(TControl::FromWidget(FWidget));
    if (click && panel && panel->Widget() == FWidget && panel->OnClick)
      Dispatch([panel] { panel->OnClick(panel); });
    // Returning false lets the widget still handle the press and release itself.
    return false;
  }

 private:
  QWidget* FWidget;
  bool FPressed = false;
};

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
  Widget()->installEventFilter(new TClickFilter(Widget()));  // the widget owns it
}

void TPanel::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  FBevelOuter = Value;
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
  FBevelInner = Value;
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelWidth(int Value) {
  // A width of 0 or less becomes 1.
  FBevelWidth = std::max(1, Value);
  AlignControls();
  Invalidate();
}

TRect TPanel::ClientRect() const {
  int inset = 0;
  if (FBevelOuter != TBevelCut::bvNone) inset += FBevelWidth;
  if (FBevelInner != TBevelCut::bvNone) inset += FBevelWidth;
  // Example: a 185x41 panel with a raised outer and a lowered inner bevel of width 2 has an inset
  // of 4, so its client rectangle is (4, 4, 181, 37).
  return Rect(inset, inset, Width() - inset, Height() - inset);
}

namespace {

// Lines of Width pixels along the rectangle's edges: the top and left in TopColor, the
// right and bottom in BottomColor, which also take the two far corners. Shrinks R past them.
void Frame3D(QPainter& Painter, TRect& R, TColor TopColor, TColor BottomColor, int Width) {
  const QColor top = ToQColor(TopColor), bottom = ToQColor(BottomColor);
  // Each pass draws one ring and moves R one pixel inward; the loop stops early once R is empty,
  // so a wide bevel on a small panel draws nothing past its middle.
  for (int i = 0; i < Width && R.Width() > 0 && R.Height() > 0; ++i) {
    Painter.fillRect(R.Left, R.Top, 1, R.Height() - 1, top);
    Painter.fillRect(R.Left, R.Top, R.Width() - 1, 1, top);
    Painter.fillRect(R.Right - 1, R.Top, 1, R.Height(), bottom);
    Painter.fillRect(R.Left, R.Bottom - 1, R.Width(), 1, bottom);
    R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  }
}

void Bevel(QPainter& Painter, TRect& R, TBevelCut Cut, int Width) {
  if (Cut == TBevelCut::bvNone) return;
  const bool raised = Cut == TBevelCut::bvRaised;
  Frame3D(Painter, R, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
          Width);
}

}  // namespace

void TPanel::Paint() {
  QPainter& painter = *Canvas().Painter();
  TRect r = Rect(0, 0, Width(), Height());
  // Each Bevel shrinks r, so the inner bevel lands inside the outer one and the fill covers only
  // what is left.
  Bevel(painter, r, FBevelOuter, FBevelWidth);
  Bevel(painter, r, FBevelInner, FBevelWidth);
  painter.fillRect(ToQRect(r), ToQColor(Color()));
  if (FCaption.empty()) return;
  painter.setFont(ToQFont(Font()));
  painter.setPen(ToQColor(Font().Color));
  painter.drawText(ToQRect(r), Qt::AlignCenter | Qt::TextShowMnemonic, ToQString(FCaption));
}
