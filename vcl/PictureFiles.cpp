/*
 * Turns BMP and ICO bytes from outside into TPixels. TFields bounds-checks every little-endian
 * read and raises the reader's own message. ReadDibHeader validates the information header and
 * collects the palette, and DecodeRows turns bottom-up or top-down rows into 0xAARRGGBB pixels.
 * ReadBmpFile takes the rows at the offset the file header gives. ReadIcoFile picks the largest
 * directory entry, reads it as a DIB whose height includes the mask, and then clears every pixel
 * whose mask bit is set.
 */
#include "vcl/PictureFiles.h"

#include <cstddef>
#include <string>

namespace {

const char kInvalidBitmap[] = "Bitmap image is not valid";
const char kInvalidIcon[] = "Icon image is not valid";

// Little-endian fields at offsets of a byte range; a field past its end raises Message.
class TFields {
 public:
  TFields(std::string_view Bytes, const char* Message) : FBytes(Bytes), FMessage(Message) {}

  std::string_view Bytes() const { return FBytes; }
  std::uint32_t U8(std::size_t Offset) const {
    Need(Offset, 1);
    return static_cast<unsigned char>(FBytes[Offset]);
  }
  // Built from single bytes through U8, so a field that runs past the end fails on its first
  // missing byte.
  std::uint32_t U16(std::size_t Offset) const { return U8(Offset) | U8(Offset + 1) << 8; }
  std::uint32_t U32(std::size_t Offset) const { return U16(Offset) | U16(Offset + 2) << 16; }
  std::int32_t I32(std::size_t Offset) const { return static_cast<std::int32_t>(U32(Offset)); }
  // The bytes from Offset for Count bytes, all of which must be there.
  std::string_view Range(std::uint64_t Offset, std::uint64_t Count) const {
    // The check is written as Count > size - Offset so the sum never wraps. For example, Offset
    // 10, Count 3 and size 12 fail because 3 > 2.
    if (Offset > FBytes.size() || Count > FBytes.size() - Offset) Fail();
    return FBytes.substr(static_cast<std::size_t>(Offset), static_cast<std::size_t>(Count));
  }
  [[noreturn]] void Fail() const { throw EInvalidGraphic(FMessage); }

 private:
  void Need(std::size_t Offset, std::size_t Count) const {
    if (Offset > FBytes.size() || Count > FBytes.size() - Offset) Fail();
  }
  std::string_view FBytes;
  const char* FMessage;
};

constexpr std::uint32_t kOpaque = 0xFF000000u;

// A device-independent bitmap: its information header and palette, and where its rows begin.
struct TDib {
  int Width = 0;
  int Height = 0;  // rows of colour, without an icon's mask
  bool TopDown = false;
  int BitCount = 0;
  std::vector<std::uint32_t> Palette;
  std::uint64_t Stride = 0;  // bytes per row, padded to whole 32-bit words
};

std::uint64_t RowBytes(int Width, int BitCount) {
  // Each row rounds up to whole 4-byte words, computed in 64 bits. A 4-bit row 5 wide takes
  // (20+31)/32*4 = 4 bytes, and a 24-bit row 3 wide takes 12.
  return (static_cast<std::uint64_t>(Width) * static_cast<std::uint64_t>(BitCount) + 31) / 32 * 4;
}

// Reads the information header (BITMAPINFOHEADER or a later one) and the palette that starts
// at Offset. An icon's header counts the mask's rows in its height.
TDib ReadDibHeader(const TFields& F, std::size_t Offset, bool Icon, std::size_t* PaletteEnd) {
  const std::uint32_t headerSize = F.U32(Offset);
  // Only the fields of the first 40 bytes are read. The palette still starts after the whole
  // declared header.
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124)
    F.Fail();
  TDib dib;
  const std::int32_t width = F.I32(Offset + 4);
  std::int32_t height = F.I32(Offset + 8);
  const std::uint32_t planes = F.U16(Offset + 12);
  dib.BitCount = static_cast<int>(F.U16(Offset + 14));
  const std::uint32_t compression = F.U32(Offset + 16);
  const std::uint32_t colorsUsed = F.U32(Offset + 32);
  // Only uncompressed rows (compression 0) and a single plane are decoded.
  if (planes != 1 || compression != 0) F.Fail();
  if (dib.BitCount != 1 && dib.BitCount != 4 && dib.BitCount != 8 && dib.BitCount != 24) F.Fail();
  if (Icon) {
    // An icon's height counts colour and mask rows, so it must be positive and even. A 32x32 image
    // declares 64, and top-down icons are refused.
    if (height <= 0 || height % 2 != 0) F.Fail();
    height /= 2;
  } else if (height < 0) {
    // Negating INT32_MIN would overflow.
    if (height == INT32_MIN) F.Fail();
    dib.TopDown = true;
    height = -height;
  }
  if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > MAX_PICTURE_PIXELS)
    F.Fail();
  dib.Width = width;
  dib.Height = height;
  dib.Stride = RowBytes(width, dib.BitCount);

  std::size_t entries = 0;
  // A colorsUsed of 0 means the full 2^BitCount entries, and more than that is refused. 24-bit
  // images have no palette.
  if (dib.BitCount <= 8) {
    const std::uint32_t most = 1u << dib.BitCount;
    if (colorsUsed > most) F.Fail();
    entries = colorsUsed == 0 ? most : colorsUsed;
  }
  const std::string_view palette = F.Range(Offset + headerSize, entries * 4);
  for (std::size_t i = 0; i < entries; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(palette.data() + 4 * i);
    // Entries are stored blue, green, red, reserved; the reserved byte is ignored and each colour
    // is made opaque.
    dib.Palette.push_back(kOpaque | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
  }
  *PaletteEnd = Offset + headerSize + entries * 4;
  return dib;
}

// Decodes the colour rows of Dib from Rows, which holds them all.
TPixels DecodeRows(const TDib& Dib, std::string_view Rows) {
  TPixels out;
  out.Width = Dib.Width;
  out.Height = Dib.Height;
  out.Argb.resize(static_cast<std::size_t>(Dib.Width) * static_cast<std::size_t>(Dib.Height));
  const auto* data = reinterpret_cast<const unsigned char*>(Rows.data());
  const std::size_t stride = static_cast<std::size_t>(Dib.Stride);
  for (int y = 0; y < Dib.Height; ++y) {
    // Bottom-up files keep the picture's top row last, so output row 0 reads the final stored row.
    const unsigned char* row =
        data + static_cast<std::size_t>(Dib.TopDown ? y : Dib.Height - 1 - y) * stride;
    std::uint32_t* line =
        out.Argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Dib.Width);
    if (Dib.BitCount == 24) {
      for (int x = 0; x < Dib.Width; ++x, row += 3)
        line[x] = kOpaque | std::uint32_t{row[2]} << 16 | std::uint32_t{row[1]} << 8 | row[0];
      continue;
    }
    // Pixels are packed high bits first: 8 per byte at 1 bit, 2 at 4 bits, 1 at 8 bits. At 4 bits,
    // x=3 gives shift 8-4*2=0, the low nibble of byte 1.
    const int perByte = 8 / Dib.BitCount;
    const unsigned mask = (1u << Dib.BitCount) - 1;
    for (int x = 0; x < Dib.Width; ++x) {
      const int shift = 8 - Dib.BitCount * (x % perByte + 1);
      const unsigned index = (row[x / perByte] >> shift) & mask;
      // An index past the palette shows black, as the system draws it.
      line[x] = index < Dib.Palette.size() ? Dib.Palette[index] : kOpaque;
    }
  }
  return out;
}

}  // namespace

TPixels ReadBmpFile(std::string_view Bytes) {
  const TFields f(Bytes, kInvalidBitmap);
  if (f.U8(0) != 'B' || f.U8(1) != 'M') f.Fail();
  // The row offset is not tied to the palette's end. Range only checks that all Height rows fit
  // inside the file.
  const std::uint32_t pixelsOffset = f.U32(10);
  std::size_t paletteEnd = 0;
  const TDib dib = ReadDibHeader(f, 14, false, &paletteEnd);
  return DecodeRows(dib,
                    f.Range(pixelsOffset, dib.Stride * static_cast<std::uint64_t>(dib.Height)));
}

TPixels ReadIcoFile(std::string_view Bytes) {
  const TFields f(Bytes, kInvalidIcon);
  const std::uint32_t count = f.U16(4);
  // Reserved must be 0, type 1, and there must be at least one entry.
  if (f.U16(0) != 0 || f.U16(2) != 1 || count == 0) f.Fail();

  // The largest image; the size in the directory says 0 for 256.
  std::size_t best = 0;
  std::uint32_t bestArea = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Directory entries are 16 bytes from offset 6. A count larger than the directory fails on the
    // first entry past the end.
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t w = f.U8(entry) == 0 ? 256 : f.U8(entry);
    const std::uint32_t h = f.U8(entry + 1) == 0 ? 256 : f.U8(entry + 1);
    // Only a strictly larger area wins, so the first of equal sizes is kept.
    if (w * h > bestArea) {
      bestArea = w * h;
      best = entry;
    }
  }
  // Bytes-in-resource is at +8 and the offset at +12. The image becomes its own TFields, so every
  // later offset is relative to it and bounded by it.
  const TFields image(f.Range(f.U32(best + 12), f.U32(best + 8)), kInvalidIcon);
  std::size_t paletteEnd = 0;
  const TDib dib = ReadDibHeader(image, 0, true, &paletteEnd);
  const std::uint64_t colourBytes = dib.Stride * static_cast<std::uint64_t>(dib.Height);
  TPixels out = DecodeRows(dib, image.Range(paletteEnd, colourBytes));

  // The mask follows the colour rows as 1-bit bottom-up rows padded to 32 bits. For width 20 that
  // is (20+31)/32*4 = 4 bytes.
  const std::uint64_t maskStride = RowBytes(dib.Width, 1);
  const std::string_view mask =
      image.Range(paletteEnd + colourBytes, maskStride * static_cast<std::uint64_t>(dib.Height));
  for (int y = 0; y < dib.Height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(mask.data()) +
                      static_cast<std::size_t>(dib.Height - 1 - y) * maskStride;
    // A set bit, read high bit first, makes the pixel 0: fully transparent.
    for (int x = 0; x < dib.Width; ++x)
      if (row[x / 8] & (0x80 >> (x % 8)))
        out.Argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.Width) +
                 static_cast<std::size_t>(x)] = 0;
  }
  return out;
}
