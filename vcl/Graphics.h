#pragma once
// Colours, fonts, rectangles, the drawing canvas and the graphics (TPicture, TBitmap, TIcon).
// Qt draws underneath (QPainter on a QImage or a widget); this header names no Qt type but
// the painter and the image a canvas draws on. GUI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vcl/Classes.h"

class QImage;
class QPainter;
class TGraphic;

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
constexpr TColor RGB(unsigned r, unsigned g, unsigned b) {
  return r | (g << 8) | (b << 16);
}
// The red, green and blue a colour shows now, system colours resolved.
TColor ColorToRGB(TColor Color);

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};
inline TRect Rect(int Left, int Top, int Right, int Bottom) {
  return {Left, Top, Right, Bottom};
}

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
// A control's canvas draws nothing outside the control's paint.
class TCanvas : public TObject {
 public:
  TBrush Brush;
  TPen Pen;
  TFont Font;

  // Fills Rect with the brush; the right and bottom edges are outside the rectangle.
  void FillRect(const TRect& Rect);
  // Copies the Source rectangle of a bitmap's canvas into the Dest rectangle of this one,
  // pixel for pixel (stretched if the sizes differ), transparency and all.
  void CopyRect(const TRect& Dest, const TCanvas& Canvas, const TRect& Source);
  // Draws Graphic at its own size with its top-left corner at (X, Y); an icon's transparent
  // pixels leave what lies beneath. Nothing for null or an empty graphic.
  void Draw(int X, int Y, const TGraphic* Graphic);
  // The ellipse inscribed in (X1, Y1)-(X2, Y2), filled with the brush and outlined with the
  // pen inside the rectangle.
  void Ellipse(int X1, int Y1, int X2, int Y2);
  // The slice of that ellipse from the radial through (X3, Y3) counterclockwise to the
  // radial through (X4, Y4); the whole ellipse when both radials are one.
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  // The keyboard focus mark: a dotted line along Rect's edge inside it, black and white dots by
  // turns, so that it shows on any picture.
  void DrawFocusRect(const TRect& Rect);

  // The painter the canvas draws with; only while a control's paint runs.
  QPainter* Painter() const { return FPainter; }
  void SetPainter(QPainter* Painter) { FPainter = Painter; }
  // The image a bitmap's canvas draws on; null for a control's canvas.
  QImage* Image() const { return FImage; }

 private:
  friend class TBitmap;
  QPainter* FPainter = nullptr;
  QImage* FImage = nullptr;
};

// A picture of some kind, drawn at its own size.
class TGraphic : public TObject {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // Replaces the content with a complete file of the graphic's kind. Raises EInvalidGraphic
  // and keeps the old content when the bytes cannot be read.
  virtual void LoadFromBytes(std::string_view Bytes) = 0;
  // A graphic of the same class with the same content.
  virtual TOwned<TGraphic> Clone() const = 0;
  // The picture as an image, for drawing; null when empty.
  virtual const QImage* Image() const = 0;
  // True when some pixels let what lies beneath show through.
  virtual bool Transparent() const { return false; }
};

// A device-independent bitmap, opaque, with a canvas to draw on.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // Resizing keeps the pixels at the top left and fills new area with the canvas's brush.
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  void SetSize(int AWidth, int AHeight);
  TCanvas& Canvas() { return FCanvas; }

  // A BMP file: uncompressed, 4, 8 or 24 bits per pixel.
  void LoadFromBytes(std::string_view Bytes) override;
  TOwned<TGraphic> Clone() const override;
  const QImage* Image() const override;

 private:
  std::unique_ptr<QImage> FImage;
  int FWidth = 0;
  int FHeight = 0;
  TCanvas FCanvas;
};

// A graphic decoded once from its file and only drawn afterwards.
class TDecodedImage : public TGraphic {
 public:
  ~TDecodedImage() override;
  int Width() const override;
  int Height() const override;
  TOwned<TGraphic> Clone() const override;
  const QImage* Image() const override;

 protected:
  TDecodedImage();
  // An empty graphic of the same class, for Clone.
  virtual TOwned<TDecodedImage> NewEmpty() const = 0;
  std::unique_ptr<QImage> FImage;
};

// An icon: one image with its transparency mask.
class TIcon : public TDecodedImage {
 public:
  // An ICO file; the largest of its images is kept.
  void LoadFromBytes(std::string_view Bytes) override;
  // An icon's mask makes its background transparent.
  bool Transparent() const override { return true; }

 protected:
  TOwned<TDecodedImage> NewEmpty() const override;
};

// Holds one graphic of any class, or none.
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Copies Source's graphic; a null or empty Source leaves the picture empty.
  void Assign(const TPicture* Source);
  // 0 while the picture holds no graphic.
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // The graphic as a bitmap; a picture without one, or with a graphic of another class, is
  // given a new empty bitmap in its place.
  TBitmap* Bitmap();
  // Replaces the graphic with a T read from a complete file. Raises EInvalidGraphic and
  // keeps the old graphic when the bytes cannot be read.
  template <class T>
  T* LoadGraphic(std::string_view Bytes) {
    TOwned<T> graphic = New<T>();
    graphic->LoadFromBytes(Bytes);
    T* loaded = graphic.get();
    FGraphic = std::move(graphic);
    return loaded;
  }

 private:
  TOwned<TGraphic> FGraphic;
};
