#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "vcl/QtBridge.h"
#include "vcl/TextDecoding.h"

namespace {

QColor SystemColor(unsigned Index) {
  const QPalette palette = QApplication::palette();
  switch (Index) {
    case 5:
      return palette.color(QPalette::Base);  // clWindow
    case 8:
      return palette.color(QPalette::Text);  // clWindowText
    case 13:
      return palette.color(QPalette::Highlight);  // clHighlight
    case 14:
      return palette.color(QPalette::HighlightedText);  // clHighlightText
    case 15:
      return palette.color(QPalette::Button);  // clBtnFace
    case 16:
      return palette.color(QPalette::Dark);  // clBtnShadow
    case 18:
      return palette.color(QPalette::ButtonText);  // clBtnText
    case 20:
      return palette.color(QPalette::Light);  // clBtnHighlight
    default:
      return palette.color(QPalette::Window);
  }
}

}  // namespace

QColor ToQColor(TColor Color) {
  if (Color & clSystemColor) return SystemColor(Color & 0xFF);
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

TColor ColorToRGB(TColor Color) {
  const QColor c = ToQColor(Color);
  return RGB(c.red(), c.green(), c.blue());
}

QFont ToQFont(const TFont& Font) {
  QFont font(QString::fromStdString(Font.Name));
  if (Font.Height < 0) {
    font.setPixelSize(-Font.Height);
  } else if (Font.Height > 0) {
    // A cell height includes the internal leading: scale the character height to fit it.
    QFont probe = font;
    probe.setPixelSize(Font.Height);
    const int cell = QFontMetrics(probe).height();
    font.setPixelSize(cell > 0 ? std::max(1, Font.Height * Font.Height / cell) : Font.Height);
  }
  font.setBold(Font.Style & fsBold);
  font.setItalic(Font.Style & fsItalic);
  font.setUnderline(Font.Style & fsUnderline);
  font.setStrikeOut(Font.Style & fsStrikeOut);
  return font;
}

QString ToQString(std::string_view Bytes) {
  return QString::fromStdString(ToUtf8(Bytes));
}

QString ToQString(std::string_view Bytes, qsizetype MaxChars) {
  if (MaxChars <= 0) return {};
  // Whether the whole text is UTF-8 decides how its start reads.
  QString text;
  if (IsValidUtf8(Bytes)) {
    // At most four bytes a character; cut before a continuation byte, never inside one.
    std::size_t keep = std::min(Bytes.size(), static_cast<std::size_t>(MaxChars) * 4);
    while (keep < Bytes.size() && (static_cast<unsigned char>(Bytes[keep]) & 0xC0) == 0x80) --keep;
    text = QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(keep));
  } else {
    text = QString::fromStdString(
        Cp1252ToUtf8(Bytes.substr(0, std::min(Bytes.size(), static_cast<std::size_t>(MaxChars)))));
  }
  if (text.size() > MaxChars) {
    qsizetype cut = MaxChars;
    if (text[cut - 1].isHighSurrogate()) --cut;  // never half a character
    text.truncate(cut);
  }
  return text;
}

std::string FromQString(const QString& Text) {
  return Text.toStdString();
}

void TFont::Assign(const TFont& Source) {
  Name = Source.Name;
  Height = Source.Height;
  Style = Source.Style;
  Color = Source.Color;
  Charset = Source.Charset;
}

bool TFont::operator==(const TFont& Other) const {
  return Name == Other.Name && Height == Other.Height && Style == Other.Style &&
         Color == Other.Color && Charset == Other.Charset;
}

// ---- TCanvas -----------------------------------------------------------------------------

namespace {

// A painter for one drawing operation: the paint's own painter, its state restored
// afterwards, or one made on the bitmap's image for this operation only.
class TDrawing {
 public:
  explicit TDrawing(const TCanvas& Canvas) {
    if (Canvas.Painter()) {
      FPainter = Canvas.Painter();
      FPainter->save();
    } else if (Canvas.Image() && !Canvas.Image()->isNull()) {
      FOwn.emplace(Canvas.Image());
      FPainter = &*FOwn;
    }
  }
  ~TDrawing() {
    if (!FOwn && FPainter) FPainter->restore();
  }
  TDrawing(const TDrawing&) = delete;
  TDrawing& operator=(const TDrawing&) = delete;

  explicit operator bool() const { return FPainter != nullptr; }
  QPainter* operator->() const { return FPainter; }

 private:
  std::optional<QPainter> FOwn;
  QPainter* FPainter = nullptr;
};

void UsePenAndBrush(QPainter& Painter, const TCanvas& Canvas) {
  if (Canvas.Brush.Style == TBrushStyle::bsClear)
    Painter.setBrush(Qt::NoBrush);
  else
    Painter.setBrush(ToQColor(Canvas.Brush.Color));
  if (Canvas.Pen.Style == TPenStyle::psClear) {
    Painter.setPen(Qt::NoPen);
  } else {
    QPen pen(ToQColor(Canvas.Pen.Color));
    pen.setWidth(std::max(1, Canvas.Pen.Width));
    pen.setJoinStyle(Qt::MiterJoin);
    Painter.setPen(pen);
  }
}

// The rectangle a shape's path follows: the pen's line lies inside the bounding rectangle.
QRectF ShapeRect(const TCanvas& Canvas, int X1, int Y1, int X2, int Y2) {
  QRectF r = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
  if (Canvas.Pen.Style != TPenStyle::psClear) {
    const double half = std::max(1, Canvas.Pen.Width) / 2.0;
    r.adjust(half, half, -half, -half);
  }
  return r;
}

}  // namespace

void TCanvas::FillRect(const TRect& Rect) {
  if (Brush.Style == TBrushStyle::bsClear) return;
  TDrawing drawing(*this);
  if (drawing) drawing->fillRect(ToQRect(Rect), ToQColor(Brush.Color));
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Canvas, const TRect& Source) {
  const QImage* source = Canvas.Image();
  if (!source || source->isNull()) return;
  QImage own;
  if (source == FImage) {  // a painter cannot read the image it draws on
    own = source->copy();
    source = &own;
  }
  if (FPainter) {  // a control's paint: one block copy, the painter's mode put back after it
    const QPainter::CompositionMode mode = FPainter->compositionMode();
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->drawImage(ToQRect(Dest), *source, ToQRect(Source));
    FPainter->setCompositionMode(mode);
    return;
  }
  TDrawing drawing(*this);
  if (!drawing) return;
  drawing->setCompositionMode(QPainter::CompositionMode_Source);
  drawing->drawImage(ToQRect(Dest), *source, ToQRect(Source));
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic) {
  const QImage* image = Graphic ? Graphic->Image() : nullptr;
  if (!image || image == FImage) return;
  if (FPainter) {  // the tiles of a background come here many times per paint
    FPainter->drawImage(X, Y, *image);
    return;
  }
  TDrawing drawing(*this);
  if (drawing) drawing->drawImage(X, Y, *image);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  TDrawing drawing(*this);
  if (!drawing) return;
  UsePenAndBrush(*drawing.operator->(), *this);
  drawing->drawEllipse(ShapeRect(*this, X1, Y1, X2, Y2));
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  TDrawing drawing(*this);
  if (!drawing) return;
  const QRectF r = ShapeRect(*this, X1, Y1, X2, Y2);
  const double a = r.width() / 2, b = r.height() / 2;
  if (a <= 0 || b <= 0) return;
  const QPointF c = r.center();
  // Qt's arcs take the ellipse's own angle (x = a cos t, y = b sin t, counterclockwise from
  // three o'clock), not the angle of the radial through a point: convert.
  auto angle = [&](int X, int Y) { return std::atan2(a * (c.y() - Y), b * (X - c.x())); };
  const double start = angle(X3, Y3);
  double sweep = angle(X4, Y4) - start;
  while (sweep <= 0) sweep += 2 * std::numbers::pi;
  QPainterPath path(c);
  path.arcTo(r, start * 180 / std::numbers::pi, sweep * 180 / std::numbers::pi);
  path.closeSubpath();
  UsePenAndBrush(*drawing.operator->(), *this);
  drawing->drawPath(path);
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  TDrawing drawing(*this);
  if (!drawing || Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return;
  auto dot = [&](int X, int Y) {
    drawing->fillRect(X, Y, 1, 1, (X + Y) % 2 == 0 ? Qt::black : Qt::white);
  };
  for (int x = Rect.Left; x < Rect.Right; ++x) {
    dot(x, Rect.Top);
    if (Rect.Bottom - 1 > Rect.Top) dot(x, Rect.Bottom - 1);
  }
  for (int y = Rect.Top + 1; y < Rect.Bottom - 1; ++y) {
    dot(Rect.Left, y);
    if (Rect.Right - 1 > Rect.Left) dot(Rect.Right - 1, y);
  }
}
