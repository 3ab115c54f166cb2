#include "vcl/ExtCtrls.h"

#include <QObject>
#include <QPainter>
#include <QTimerEvent>

#include <climits>

#include "vcl/Dispatch.h"
#include "vcl/Exception.h"
#include "vcl/QtBridge.h"

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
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
  FBevelWidth = std::max(1, Value);
  AlignControls();
  Invalidate();
}

TRect TPanel::ClientRect() const {
  int inset = 0;
  if (FBevelOuter != TBevelCut::bvNone) inset += FBevelWidth;
  if (FBevelInner != TBevelCut::bvNone) inset += FBevelWidth;
  return Rect(inset, inset, Width() - inset, Height() - inset);
}

namespace {

// Lines of Width pixels along the rectangle's edges: the top and left in TopColor, the
// right and bottom in BottomColor, which also take the two far corners. Shrinks R past them.
void Frame3D(QPainter& Painter, TRect& R, TColor TopColor, TColor BottomColor, int Width) {
  const QColor top = ToQColor(TopColor), bottom = ToQColor(BottomColor);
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
  Bevel(painter, r, FBevelOuter, FBevelWidth);
  Bevel(painter, r, FBevelInner, FBevelWidth);
  painter.fillRect(ToQRect(r), ToQColor(Color()));
  if (FCaption.empty()) return;
  painter.setFont(ToQFont(Font()));
  painter.setPen(ToQColor(Font().Color));
  painter.drawText(ToQRect(r), Qt::AlignCenter | Qt::TextShowMnemonic, ToQString(FCaption));
}

// ---- TPaintBox --------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() | csReplicatable);
  SetParentColor(true);
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  Canvas().Font.Assign(Font());
  Canvas().Brush.Color = Color();
  if (OnPaint) OnPaint(this);
}

// ---- TTimer -----------------------------------------------------------------------------

class TTimer::TTicker : public QObject {
 public:
  explicit TTicker(TTimer& ATimer) : FTimer(ATimer) {}
  ~TTicker() override { Stop(); }

  bool Start(unsigned Interval) {
    Stop();
    FId = startTimer(static_cast<int>(std::min<unsigned>(Interval, INT_MAX)));
    return FId != 0;
  }
  void Stop() {
    if (FId != 0) killTimer(FId);
    FId = 0;
  }

 protected:
  void timerEvent(QTimerEvent* Event) override {
    if (Event->timerId() != FId) return;
    ::Dispatch([this] {
      // A copy: the handler may replace itself, or free the timer.
      const TNotifyEvent handler = FTimer.FOnTimer;
      if (handler) handler(&FTimer);
    });
  }

 private:
  TTimer& FTimer;
  int FId = 0;
};

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FTicker(std::make_unique<TTicker>(*this)) {}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  FTicker->Stop();
  if (FInterval != 0 && FEnabled && FOnTimer && !FTicker->Start(FInterval))
    throw EOutOfResources("Not enough timers available");
}
