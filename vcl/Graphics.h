#pragma once
// Colours, fonts, rectangles and the drawing canvas. Qt draws underneath (QPainter); this
// header names no Qt type but the painter a canvas draws with.

#include <cstdint>
#include <string>

#include "vcl/Classes.h"

class QPainter;

// A colour: red, green and blue in the three low bytes, or clSystemColor plus the index of a
// colour of the desktop's palette.
using TColor = std::uint32_t;
constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clHighlight = clSystemColor | 13, clWindow = clSystemColor | 5,
                 clWindowText = clSystemColor | 8, clBtnFace = clSystemColor | 15,
                 clBtnShadow = clSystemColor | 16, clBtnText = clSystemColor | 18,
                 clBtnHighlight = clSystemColor | 20, clHighlightText = clSystemColor | 14;
constexpr TColor RGB(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
// The red, green and blue a colour shows now, system colours resolved.
TColor ColorToRGB(TColor Color);

struct TPoint {
  int X = 0, Y = 0;
};
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};
inline TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
constexpr int DEFAULT_CHARSET = 1;

class TFont : public TObject {
 public:
  std::string Name = "Arial";
  // Negative: the character height in pixels; positive: the cell height, leading included.
  int Height = -13;
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  int Charset = DEFAULT_CHARSET;

  void Assign(const TFont& Source);
  bool operator==(const TFont& Other) const;
};

enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psClear };

class TBrush : public TObject {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};
class TPen : public TObject {
 public:
  TColor Color = clBlack;
  TPenStyle Style = TPenStyle::psSolid;
  int Width = 1;
};

// Draws on a control while it paints, or on a bitmap. Coordinates are the control's own.
class TCanvas : public TObject {
 public:
  TBrush Brush;
  TPen Pen;
  TFont Font;

  // Fills Rect with the brush; the right and bottom edges are outside the rectangle.
  void FillRect(const TRect& Rect);
  // Draws Text at (X, Y) in the canvas's font, on the brush unless the brush is clear.
  void TextOut(int X, int Y, const std::string& Text);

  // The painter the canvas draws with; only while a paint or a bitmap drawing runs.
  QPainter* Painter() const { return FPainter; }
  void SetPainter(QPainter* Painter) { FPainter = Painter; }

 private:
  QPainter* FPainter = nullptr;
};
