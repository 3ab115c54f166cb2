#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include "vcl/QtBridge.h"
#include "vcl/TextDecoding.h"

namespace {

QColor SystemColor(unsigned Index) {
  const QPalette palette = QApplication::palette();
  switch (Index) {
    case 5: return palette.color(QPalette::Base);              // clWindow
    case 8: return palette.color(QPalette::Text);              // clWindowText
    case 13: return palette.color(QPalette::Highlight);        // clHighlight
    case 14: return palette.color(QPalette::HighlightedText);  // clHighlightText
    case 15: return palette.color(QPalette::Button);           // clBtnFace
    case 16: return palette.color(QPalette::Dark);             // clBtnShadow
    case 18: return palette.color(QPalette::ButtonText);       // clBtnText
    case 20: return palette.color(QPalette::Light);            // clBtnHighlight
    default: return palette.color(QPalette::Window);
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

QString ToQString(std::string_view Bytes) { return QString::fromStdString(ToUtf8(Bytes)); }

std::string FromQString(const QString& Text) { return Text.toStdString(); }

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

void TCanvas::FillRect(const TRect& Rect) {
  if (!FPainter || Brush.Style == TBrushStyle::bsClear) return;
  FPainter->fillRect(ToQRect(Rect), ToQColor(Brush.Color));
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  if (!FPainter) return;
  const QFont font = ToQFont(Font);
  const QFontMetrics metrics(font);
  const QString text = ToQString(Text);
  if (Brush.Style != TBrushStyle::bsClear)
    FPainter->fillRect(QRect(X, Y, metrics.horizontalAdvance(text), metrics.height()),
                       ToQColor(Brush.Color));
  FPainter->setFont(font);
  FPainter->setPen(ToQColor(Font.Color));
  FPainter->drawText(X, Y + metrics.ascent(), text);
}
