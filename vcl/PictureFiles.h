#pragma once
// Readers of the picture files that the graphics load: BMP (uncompressed, 4, 8 or 24 bits per
// pixel), ICO (such BMP images with their 1-bit mask) and JPEG (libjpeg-turbo). Toolkit-free.
//
// The bytes come from outside: a reader raises EInvalidGraphic on anything it cannot read
// whole, and never reads past the bytes it is given.

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/Exception.h"

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// A decoded picture: Width x Height pixels, row by row from the top, as 0xAARRGGBB.
struct TPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Argb;
};

// The largest picture the readers decode, in pixels; larger ones are refused as damaged.
constexpr std::int64_t MAX_PICTURE_PIXELS = std::int64_t{1} << 24;

// A complete BMP file: file header, information header, palette, pixel rows.
TPixels ReadBmpFile(std::string_view Bytes);
// A complete ICO file; the largest of its images, with the mask's pixels fully transparent.
TPixels ReadIcoFile(std::string_view Bytes);
// A complete JFIF file, baseline or progressive; every pixel opaque.
TPixels ReadJpegFile(std::string_view Bytes);
