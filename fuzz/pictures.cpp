// The picture readers: any bytes read as BMP, as ICO and as JPEG give a whole picture or
// EInvalidGraphic, without a crash, a hang, a leak or a read past the bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vcl/PictureFiles.h"

namespace {

template <class Reader>
void Read(Reader reader, std::string_view Bytes) {
  try {
    const TPixels pixels = reader(Bytes);
    if (pixels.Width <= 0 || pixels.Height <= 0 ||
        static_cast<std::int64_t>(pixels.Width) * pixels.Height > MAX_PICTURE_PIXELS ||
        pixels.Argb.size() !=
            static_cast<std::size_t>(pixels.Width) * static_cast<std::size_t>(pixels.Height))
      __builtin_trap();
  } catch (const EInvalidGraphic&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  Read(ReadBmpFile, bytes);
  Read(ReadIcoFile, bytes);
  Read(ReadJpegFile, bytes);
  return 0;
}
