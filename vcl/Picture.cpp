// TBitmap, TIcon and TPicture of Graphics.h.

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "vcl/PictureFiles.h"
#include "vcl/QtBridge.h"

// Copies row by row into the image's scan lines, so each 0xAARRGGBB value becomes one 32-bit pixel
// of Format_RGB32 or Format_ARGB32. A transparent picture is then converted to premultiplied
// alpha.
QImage ToQImage(const TPixels& Pixels, bool Transparent) {
  QImage image(Pixels.Width, Pixels.Height,
               Transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // Qt returns a null image when it cannot make one of this size; this is raised like a damaged
  // file.
  if (image.isNull()) throw EInvalidGraphic("Not enough memory for the picture");
  const std::size_t rowBytes = static_cast<std::size_t>(Pixels.Width) * sizeof(std::uint32_t);
  for (int y = 0; y < Pixels.Height; ++y)
    std::memcpy(
        image.scanLine(y),
        Pixels.Argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Pixels.Width),
        rowBytes);
  return Transparent ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
}

// ---- TBitmap ----------------------------------------------------------------------------

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()) {
  // The canvas keeps a raw pointer to this QImage. The methods below replace the image through
  // *FImage and never reset the unique_ptr, so that pointer stays valid for the bitmap's life.
  FCanvas.FImage = FImage.get();
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // Negative sizes count as 0, and the same size returns at once with the pixels kept.
  if (AWidth == FWidth && AHeight == FHeight) return;
  QImage resized;
  // A zero width or height leaves a null image, which Image() reports as nullptr.
  if (AWidth > 0 && AHeight > 0) {
    resized = QImage(AWidth, AHeight, QImage::Format_RGB32);
    if (resized.isNull()) throw EInvalidGraphic("Not enough memory for the picture");
    resized.fill(FCanvas.Brush.Style == TBrushStyle::bsSolid ? ToQColor(FCanvas.Brush.Color)
                                                             : QColor(Qt::black));
    if (!FImage->isNull()) {
      QPainter painter(&resized);
      // Source mode copies the old pixels unchanged into the top-left corner. Resizing 100x50 to
      // 120x40 fills the new right 20 columns with the brush colour and crops the bottom 10 rows.
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(0, 0, *FImage);
    }
  }
  *FImage = std::move(resized);
  FWidth = AWidth;
  FHeight = AHeight;
}

void TBitmap::LoadFromBytes(std::string_view Bytes) {
  // ReadBmpFile throws before the image is touched, so a failed load keeps the previous picture
  // and size.
  const TPixels pixels = ReadBmpFile(Bytes);
  *FImage = ToQImage(pixels, false);
  FWidth = pixels.Width;
  FHeight = pixels.Height;
}

TOwned<TGraphic> TBitmap::Clone() const {
  TOwned<TBitmap> copy = New<TBitmap>();
  *copy->FImage = *FImage;  // shared until one of them is drawn on
  copy->FWidth = FWidth;
  copy->FHeight = FHeight;
  return copy;
}

const QImage* TBitmap::Image() const {
  return FImage->isNull() ? nullptr : FImage.get();
}

// ---- TIcon ------------------------------------------------------------------------------

TDecodedImage::TDecodedImage() : FImage(std::make_unique<QImage>()) {}

TDecodedImage::~TDecodedImage() = default;

int TDecodedImage::Width() const {
  return FImage->width();
}
int TDecodedImage::Height() const {
  return FImage->height();
}

// NewEmpty makes the same subclass as this one, so a cloned icon stays an icon.
TOwned<TGraphic> TDecodedImage::Clone() const {
  TOwned<TDecodedImage> copy = NewEmpty();
  *copy->FImage = *FImage;
  return copy;
}

const QImage* TDecodedImage::Image() const {
  return FImage->isNull() ? nullptr : FImage.get();
}

void TIcon::LoadFromBytes(std::string_view Bytes) {
  *FImage = ToQImage(ReadIcoFile(Bytes), true);
}

TOwned<TDecodedImage> TIcon::NewEmpty() const {
  return New<TIcon>();
}

// ---- TPicture ---------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// A null Source, or one holding no graphic, clears this picture. Otherwise it holds a clone, not
// the source's object.
void TPicture::Assign(const TPicture* Source) {
  if (Source == this) return;
  FGraphic = Source && Source->FGraphic ? Source->FGraphic->Clone() : nullptr;
}

// Any graphic that is not a bitmap, such as an icon, is thrown away for an empty bitmap. The
// pointer returned is owned by FGraphic.
TBitmap* TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
  TOwned<TBitmap> bitmap = New<TBitmap>();
  TBitmap* made = bitmap.get();
  FGraphic = std::move(bitmap);
  return made;
}
