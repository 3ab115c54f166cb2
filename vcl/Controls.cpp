#include "vcl/Controls.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "vcl/ControlWidget.h"
#include "vcl/Exception.h"
#include "vcl/QtBridge.h"

// ---- TControl ---------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (auto* link = dynamic_cast<TWidgetLink*>(FWidget.get())) link->Detach();
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TControl::SetWidget(std::unique_ptr<QWidget> AWidget) {
  FWidget = std::move(AWidget);
  FWidget->setAutoFillBackground(false);
  FLastWidth = FWidget->width();
  FLastHeight = FWidget->height();
}

TControl* TControl::FromWidget(const QWidget* Widget) {
  for (; Widget; Widget = Widget->parentWidget())
    if (auto* link = dynamic_cast<const TWidgetLink*>(Widget))
      if (link->Control()) return link->Control();
  return nullptr;
}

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
    if (FParentFont) {
      FFont.Assign(AParent->Font());
      ApplyFontToTree();
    }
    if (FParentColor) {
      FColor = AParent->Color();
      ApplyColor();
    }
    FWidget->setVisible(FVisible);
    if (FLoaded) UpdateAnchorRules();
  }
}

int TControl::Left() const { return FWidget->x(); }
int TControl::Top() const { return FWidget->y(); }
int TControl::Width() const { return FWidget->width(); }
int TControl::Height() const { return FWidget->height(); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FWidget->setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
  UpdateAnchorRules();
  SizeMaybeChanged();
}

void TControl::SizeMaybeChanged() {
  if (FWidget->width() == FLastWidth && FWidget->height() == FLastHeight) return;
  FLastWidth = FWidget->width();
  FLastHeight = FWidget->height();
  Resize();
}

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
  FAnchorRight = client.Right - (Left() + Width());
  FAnchorBottom = client.Bottom - (Top() + Height());
}

void TControl::SetVisible(bool Value) {
  FVisible = Value;
  if (FParent) FWidget->setVisible(Value);
}

void TControl::SetColor(TColor Value) {
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ApplyColor();
}

void TControl::SetParentColor(bool Value) {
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
  FParentFont = false;
  ApplyFontToTree();
}

void TControl::ApplyFontToTree() {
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
  palette.setColor(QPalette::WindowText, ToQColor(FFont.Color));
  palette.setColor(QPalette::Text, ToQColor(FFont.Color));
  FWidget->setPalette(palette);
  FWidget->update();
}

void TControl::ApplyColor() { FWidget->update(); }

void TControl::PaintWidget(QPainter&) {}

void TControl::Invalidate() { FWidget->update(); }

void TControl::Refresh() { FWidget->repaint(); }

void TControl::Loaded() {
  FLoaded = true;
  UpdateAnchorRules();
}

// ---- TWinControl ------------------------------------------------------------------------

TWinControl::~TWinControl() {
  // Children go before this control's widget, which would otherwise delete theirs.
  while (!FControls.empty()) {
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
  if (Index < 0 || Index >= ControlCount()) RaiseListIndexError(Index);
  return FControls[static_cast<std::size_t>(Index)];
}

void TWinControl::SetTabOrder(int Value) { FTabOrder = Value; }

void TWinControl::SetTabStop(bool Value) {
  FTabStop = Value;
  Widget()->setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
}

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

TRect TWinControl::ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }

void TWinControl::AlignControls() {
  TRect free = ClientRect();
  auto place = [](TControl* c, int l, int t, int w, int h) {
    c->Widget()->setGeometry(l, t, std::max(0, w), std::max(0, h));
    c->SizeMaybeChanged();
  };
  for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                      TAlign::alClient}) {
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
    if (c->FAnchors & akRight) {
      if (c->FAnchors & akLeft) width = client.Right - c->FAnchorRight - left;
      else left = client.Right - c->FAnchorRight - width;
    }
    if (c->FAnchors & akBottom) {
      if (c->FAnchors & akTop) height = client.Bottom - c->FAnchorBottom - top;
      else top = client.Bottom - c->FAnchorBottom - height;
    }
    if (left != c->Left() || top != c->Top() || width != c->Width() || height != c->Height())
      place(c, left, top, width, height);
  }
}

void TWinControl::Resize() {
  if (IsLoaded()) AlignControls();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  AlignControls();
  // Tab moves through the children that are tab stops in the order of their TabOrder.
  std::vector<TWinControl*> stops;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FTabStop) stops.push_back(w);
  std::stable_sort(stops.begin(), stops.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
}

// ---- TCustomControl, TGraphicControl ----------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(std::make_unique<TPaintedWidget>(*this));
}

void TCustomControl::PaintWidget(QPainter& Painter) {
  FCanvas.SetPainter(&Painter);
  FCanvas.Font.Assign(Font());
  try {
    Paint();
  } catch (...) {
    FCanvas.SetPainter(nullptr);
    throw;
  }
  FCanvas.SetPainter(nullptr);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  SetWidget(std::make_unique<TPaintedWidget>(*this));
  Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::PaintWidget(QPainter& Painter) {
  FCanvas.SetPainter(&Painter);
  FCanvas.Font.Assign(Font());
  try {
    Paint();
  } catch (...) {
    FCanvas.SetPainter(nullptr);
    throw;
  }
  FCanvas.SetPainter(nullptr);
}
