#pragma once
// JPEG pictures, decoded with libjpeg-turbo. GUI thread only.

#include <string_view>

#include "vcl/Graphics.h"

class TJPEGImage : public TDecodedImage {
 public:
  // A JFIF file, baseline or progressive; decoded at once.
  void LoadFromBytes(std::string_view Bytes) override;

 protected:
  TOwned<TDecodedImage> NewEmpty() const override;
};
