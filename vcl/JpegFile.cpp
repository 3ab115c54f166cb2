// The JPEG reader of PictureFiles.h, over libjpeg-turbo's TurboJPEG API.

#include <turbojpeg.h>

#include <memory>
#include <string>

#include "vcl/PictureFiles.h"

namespace {

struct TJDestroyer {
  void operator()(void* Handle) const { tjDestroy(Handle); }
};
using TJHandle = std::unique_ptr<void, TJDestroyer>;

[[noreturn]] void Fail(tjhandle Handle) {
  std::string message = "JPEG image is not valid";
  if (const char* detail = Handle ? tjGetErrorStr2(Handle) : nullptr; detail && *detail)
    message += std::string(" (") + detail + ")";
  throw EInvalidGraphic(message);
}

}  // namespace

TPixels ReadJpegFile(std::string_view Bytes) {
  TJHandle handle(tjInitDecompress());
  if (!handle) Fail(nullptr);
  const auto* data = reinterpret_cast<const unsigned char*>(Bytes.data());
  const auto size = static_cast<unsigned long>(Bytes.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) !=
      0)
    Fail(handle.get());
  // The header alone may claim any size; the library can also report 0 x 0.
  if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > MAX_PICTURE_PIXELS)
    Fail(nullptr);

  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * 3);
  // A warning (data cut short, a damaged marker) counts as damage; the scan limit keeps a
  // progressive file with endless scans from taking forever.
  if (tjDecompress2(handle.get(), data, size, rgb.data(), width, 0, height, TJPF_RGB,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    Fail(handle.get());

  TPixels out;
  out.Width = width;
  out.Height = height;
  out.Argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const unsigned char* p = rgb.data();
  for (std::uint32_t& pixel : out.Argb) {
    pixel = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    p += 3;
  }
  return out;
}
