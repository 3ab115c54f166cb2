#pragma once
// JPEG pictures, decoded with libjpeg-turbo. GUI thread only.

#include <memory>
#include <string_view>

#include "vcl/Graphics.h"

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  int Width() const override;
  int Height() const override;
  // A JFIF file, baseline or progressive; decoded at once.
  void LoadFromBytes(std::string_view Bytes) override;
  TOwned<TGraphic> Clone() const override;
  const QImage* Image() const override;

 private:
  std::unique_ptr<QImage> FImage;
};
