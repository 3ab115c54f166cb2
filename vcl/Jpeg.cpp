#include "vcl/Jpeg.h"

#include <QImage>

#include "vcl/PictureFiles.h"
#include "vcl/QtBridge.h"

TJPEGImage::TJPEGImage() : FImage(std::make_unique<QImage>()) {}

TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const {
  return FImage->width();
}
int TJPEGImage::Height() const {
  return FImage->height();
}

void TJPEGImage::LoadFromBytes(std::string_view Bytes) {
  *FImage = ToQImage(ReadJpegFile(Bytes), false);
}

TOwned<TGraphic> TJPEGImage::Clone() const {
  TOwned<TJPEGImage> copy = New<TJPEGImage>();
  *copy->FImage = *FImage;
  return copy;
}

const QImage* TJPEGImage::Image() const {
  return FImage->isNull() ? nullptr : FImage.get();
}
