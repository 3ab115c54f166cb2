// The picture readers (BMP, ICO, JPEG) on made-up files, damaged ones and the embedded
// pictures, and the embedded pictures' sizes and depths.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Embedded.h"
#include "vcl/PictureFiles.h"
#include "winapi/Resources.h"

namespace {

// Full alpha with no colour; OR-ing it into a 0xRRGGBB value gives the opaque 0xAARRGGBB the
// readers return.
constexpr std::uint32_t kBlack = 0xFF000000u;

// Appends the low byte first, so Put16(S, 0x1234) adds 0x34 and then 0x12, the little-endian order
// of the file headers.
void Put16(std::string& S, unsigned V) {
  S += static_cast<char>(V & 0xFF);
  S += static_cast<char>((V >> 8) & 0xFF);
}
// Writes the low half and then the high half, so 2835 (0x0B13) becomes 13 0B 00 00.
void Put32(std::string& S, std::uint32_t V) {
  Put16(S, V & 0xFFFF);
  Put16(S, V >> 16);
}
// Overwrites four bytes in place, little-endian; At + 3 must lie inside S.
void Set32(std::string& S, std::size_t At, std::uint32_t V) {
  for (int i = 0; i < 4; ++i) S[At + i] = static_cast<char>((V >> (8 * i)) & 0xFF);
}

// A damaged file, named for the trace.
struct TDamaged {
  const char* Name;
  std::string Bytes;
};

// Every case must raise EInvalidGraphic with MessageStart as its whole message, or only as
// its start unless Whole. The reader sees exactly the case's bytes, so that AddressSanitizer
// catches any read past them.
void ExpectRefused(TPixels (*Read)(std::string_view), const std::vector<TDamaged>& Cases,
                   const std::string& MessageStart, bool Whole) {
  // A std::vector is used rather than the string because a std::string keeps a terminating null
  // past its size, which would hide a one-byte overread.
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<char> exact(c.Bytes.begin(), c.Bytes.end());
    try {
      // If Read returns, the case fails; an exception of any other type escapes and fails the
      // whole test.
      Read(std::string_view(exact.data(), exact.size()));
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      // rfind(MessageStart, 0) is 0 only when the message begins with MessageStart.
      if (Whole)
        EXPECT_EQ(e.what(), MessageStart);
      else
        EXPECT_EQ(std::string(e.what()).rfind(MessageStart, 0), 0u) << e.what();
    }
  }
}

// A device-independent bitmap: Pixels are palette indices (BitCount <= 8) or 0xRRGGBB,
// row by row from the top; a negative Height stores the rows top-down.
struct TDibLayout {
  int Width = 0;
  int Height = 0;
  // 24 stores each pixel as three bytes in the order blue, green, red; 1, 4 and 8 pack palette
  // indices into each byte, high bits first.
  int BitCount = 24;
  std::vector<std::uint32_t> Palette;  // 0xRRGGBB
  std::vector<std::uint32_t> Pixels;
  // Written as the header's first field; the fields are padded with zeros up to it, so 124 gives a
  // header of version 5 size.
  std::uint32_t HeaderSize = 40;
};

// StoredHeight is separate from D.Height so that the icon builder can write twice the height. The
// colours-used field is the palette's length, and each palette entry becomes four bytes: blue,
// green, red, 0.
std::string InfoHeader(const TDibLayout& D, int StoredHeight) {
  std::string s;
  Put32(s, D.HeaderSize);
  Put32(s, static_cast<std::uint32_t>(D.Width));
  Put32(s, static_cast<std::uint32_t>(StoredHeight));
  Put16(s, 1);
  Put16(s, static_cast<unsigned>(D.BitCount));
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, static_cast<std::uint32_t>(D.Palette.size()));
  Put32(s, 0);
  // Pads the 40 bytes of fields with zeros; with 124 this adds 84 zero bytes before the palette.
  s.resize(D.HeaderSize, '\0');
  for (std::uint32_t c : D.Palette) Put32(s, c);
  return s;
}

// Each row is padded to a multiple of four bytes. For width 3 at 24 bits the stride is (72 + 31) /
// 32 * 4 = 12, which is 9 pixel bytes and 3 padding bytes. For width 9 at 1 bit it is 4.
std::string PixelRows(const TDibLayout& D) {
  const int rows = D.Height < 0 ? -D.Height : D.Height;
  const int stride = (D.Width * D.BitCount + 31) / 32 * 4;
  std::string out;
  for (int i = 0; i < rows; ++i) {
    // A positive Height stores the bottom row first, so the first stored row i = 0 takes picture
    // row rows - 1.
    const int y = D.Height < 0 ? i : rows - 1 - i;
    std::string row(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < D.Width; ++x) {
      const std::uint32_t p = D.Pixels[static_cast<std::size_t>(y * D.Width + x)];
      if (D.BitCount == 24) {
        row[3 * x] = static_cast<char>(p & 0xFF);
        row[3 * x + 1] = static_cast<char>((p >> 8) & 0xFF);
        row[3 * x + 2] = static_cast<char>((p >> 16) & 0xFF);
      } else {
        // The first pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 into the high
        // nibble and x = 1 shifts by 0. At 1 bit, x = 8 lands in byte 1 at shift 7.
        const int perByte = 8 / D.BitCount;
        row[x / perByte] =
            static_cast<char>(row[x / perByte] | p << (8 - D.BitCount * (x % perByte + 1)));
      }
    }
    out += row;
  }
  return out;
}

// Builds the 14-byte file header: "BM", the total size, a reserved 0, and the pixel offset 14 +
// info.size(), which already counts the palette.
std::string Bmp(const TDibLayout& D) {
  const std::string info = InfoHeader(D, D.Height);
  const std::string rows = PixelRows(D);
  std::string s = "BM";
  Put32(s, static_cast<std::uint32_t>(14 + info.size() + rows.size()));
  Put32(s, 0);
  Put32(s, static_cast<std::uint32_t>(14 + info.size()));
  return s + info + rows;
}

// An icon of one image; Mask holds 1 for each transparent pixel, top row first.
std::string Ico(const TDibLayout& D, const std::vector<int>& Mask) {
  // The stored height is doubled because the colour rows are followed by a 1-bit mask of the same
  // size.
  std::string image = InfoHeader(D, 2 * D.Height) + PixelRows(D);
  // A 1-bit layout of the same width and height, so the mask rows are padded and stored bottom-up
  // like the colour rows.
  TDibLayout mask{D.Width, D.Height, 1, {}, {}, 40};
  for (int m : Mask) mask.Pixels.push_back(static_cast<std::uint32_t>(m));
  image += PixelRows(mask);
  std::string s;
  // Icon directory: reserved 0, type 1 (an icon), one image. The 16-byte entry follows, so the
  // image begins at offset 6 + 16 = 22.
  Put16(s, 0);
  Put16(s, 1);
  Put16(s, 1);
  // Width and height get one byte each, so sizes above 255 wrap.
  s += static_cast<char>(D.Width);
  s += static_cast<char>(D.Height);
  s += '\0';
  s += '\0';
  Put16(s, 1);
  Put16(s, static_cast<unsigned>(D.BitCount));
  Put32(s, static_cast<std::uint32_t>(image.size()));
  Put32(s, 22);
  return s + image;
}

std::vector<std::uint32_t> Opaque(std::vector<std::uint32_t> Rgb) {
  for (auto& p : Rgb) p |= kBlack;
  return Rgb;
}

TEST(BmpReader, ReadsEveryDepthAndRowOrder) {
  const std::vector<std::uint32_t> palette16 = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  struct {
    const char* Name;
    TDibLayout Dib;
    std::vector<std::uint32_t> Expected;  // 0xAARRGGBB, top row first
  } cases[] = {
      {"24 bits, odd width padded, bottom-up",
       {3, 2, 24, {}, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203}},
       Opaque({0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203})},
      {"24 bits, top-down",
       {2, -2, 24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
       Opaque({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})},
      {"8 bits with a short palette",
       {5,
        3,
        8,
        {0x112233, 0x445566, 0x778899, 0xAABBCC},
        {0, 1, 2, 3, 0, 3, 2, 1, 0, 3, 1, 1, 1, 1, 2}},
       Opaque({0x112233, 0x445566, 0x778899, 0xAABBCC, 0x112233, 0xAABBCC, 0x778899, 0x445566,
               0x112233, 0xAABBCC, 0x445566, 0x445566, 0x445566, 0x445566, 0x778899})},
      {"4 bits, odd width",
       {3, 2, 4, palette16, {15, 9, 12, 0, 11, 14}},
       Opaque({0xFFFFFF, 0xFF0000, 0x0000FF, 0x000000, 0xFFFF00, 0x00FFFF})},
      {"1 bit, across a byte",
       {9, 1, 1, {0x000000, 0xFFFFFF}, {1, 0, 1, 1, 0, 0, 0, 1, 1}},
       Opaque({0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0xFFFFFF, 0xFFFFFF})},
      {"an index past the palette shows black",
       {2, 1, 8, {0x00FF00}, {0, 7}},
       Opaque({0x00FF00, 0x000000})},
      {"a version 5 header", {1, 1, 24, {}, {0x123456}, 124}, Opaque({0x123456})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The reader gets exactly the bytes built by Bmp.
    const TPixels pixels = ReadBmpFile(Bmp(c.Dib));
    EXPECT_EQ(pixels.Width, c.Dib.Width);
    // The reported height is positive for either row order.
    EXPECT_EQ(pixels.Height, c.Dib.Height < 0 ? -c.Dib.Height : c.Dib.Height);
    EXPECT_EQ(pixels.Argb, c.Expected);
  }
}

TEST(BmpReader, DamagedFilesRaiseAndNeverReadPastTheEnd) {
  // Four by four at 8 bits with a two-colour palette: 14 + 40 + 8 + 16 = 78 bytes. Its fields lie
  // at pixel offset 10, header size 14, width 18, height 22, planes 26, bit count 28, compression
  // 30 and colours used 46.
  const std::string good = Bmp({4, 4, 8, {0x000000, 0xFFFFFF}, std::vector<std::uint32_t>(16, 1)});
  auto with = [&](std::size_t At, std::uint32_t V) {
    std::string s = good;
    Set32(s, At, V);
    return s;
  };
  // Changes two bytes, for the 16-bit planes and bit count fields.
  auto with16 = [&](std::size_t At, unsigned V) {
    std::string s = good;
    s[At] = static_cast<char>(V & 0xFF);
    s[At + 1] = static_cast<char>(V >> 8);
    return s;
  };
  // "palette cut short" ends five bytes into the eight palette bytes. "more colours" claims 257
  // where 8 bits hold 256. The last case claims a width and a height of 40000 in a file of 78
  // bytes.
  const std::vector<TDamaged> cases = {
      {"empty", ""},
      {"only the magic", "BM"},
      {"not BM", "XY" + good.substr(2)},
      {"header cut short", good.substr(0, 30)},
      {"palette cut short", good.substr(0, 14 + 40 + 5)},
      {"pixels cut short by a byte", good.substr(0, good.size() - 1)},
      {"pixels start past the end", with(10, 1u << 30)},
      {"unknown header size", with(14, 12)},
      {"width 0", with(18, 0)},
      {"negative width", with(18, static_cast<std::uint32_t>(-4))},
      {"height 0", with(22, 0)},
      {"the most negative height", with(22, 0x80000000u)},
      {"two planes", with16(26, 2)},
      {"16 bits per pixel", with16(28, 16)},
      {"32 bits per pixel", with16(28, 32)},
      {"run-length compressed", with(30, 1)},
      {"more colours than the depth holds", with(46, 257)},
      {"huge claimed size", with(22, 40000).replace(18, 4, std::string("\x40\x9c\x00\x00", 4))},
  };
  // Whole is true, so every refusal must carry exactly this message.
  ExpectRefused(ReadBmpFile, cases, "Bitmap image is not valid", true);
}

// Palette indices 0, 1, 0, 1, 1, 0 give red, green, red, green, green, red. The mask clears the
// first and last pixels to 0, so both colour and alpha become zero there.
TEST(IcoReader, KeepsTheMaskAsTransparency) {
  const TDibLayout dib{3, 2, 8, {0xFF0000, 0x00FF00}, {0, 1, 0, 1, 1, 0}};
  const TPixels pixels = ReadIcoFile(Ico(dib, {1, 0, 0, 0, 0, 1}));
  ASSERT_EQ(pixels.Width, 3);
  ASSERT_EQ(pixels.Height, 2);
  EXPECT_EQ(pixels.Argb,
            (std::vector<std::uint32_t>{0, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0}));
}

TEST(IcoReader, DamagedIconsRaise) {
  // Two by two at 8 bits. The directory entry holds the image size at 14 and the offset at 18, and
  // the image header starts at 22.
  const std::string good = Ico({2, 2, 8, {0x000000}, {0, 0, 0, 0}}, {0, 0, 0, 0});
  auto with = [&](std::size_t At, std::uint32_t V) {
    std::string s = good;
    Set32(s, At, V);
    return s;
  };
  // with(2, 0x00010002) writes type 2 (a cursor) with a count of 1; with(2, 1) writes type 1 with
  // a count of 0. 22 + 8 is the image header's height field, and the odd 3 cannot split into
  // colour and mask halves.
  const std::vector<TDamaged> cases = {
      {"empty", ""},
      {"a cursor", with(2, 0x00010002)},
      {"no images", with(2, 0x00000001)},
      {"directory cut short", good.substr(0, 10)},
      {"image past the end", with(18, 1u << 20)},
      {"image larger than the file", with(14, 1u << 20)},
      {"odd height", with(22 + 8, 3)},
      {"mask cut short", good.substr(0, good.size() - 1)},
  };
  ExpectRefused(ReadIcoFile, cases, "Icon image is not valid", true);
}

TEST(JpegReader, ReadsTheBackgroundAndRefusesDamage) {
  const std::string jpeg(Embedded("BACKGROUNDPANEL_PICTURE"));
  ASSERT_FALSE(jpeg.empty());
  const TPixels pixels = ReadJpegFile(jpeg);
  EXPECT_EQ(pixels.Width, 214);
  EXPECT_EQ(pixels.Height, 171);
  ASSERT_EQ(pixels.Argb.size(), 214u * 171u);
  // Every pixel must be opaque.
  for (std::uint32_t p : pixels.Argb) ASSERT_EQ(p >> 24, 0xFFu);

  // The frame header (SOF0) holds the height and the width after its marker, length and
  // precision.
  const std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // JPEG sizes are big-endian, high byte first, unlike the BMP and ICO fields.
  auto withSize = [&](unsigned Height, unsigned Width) {
    std::string s = jpeg;
    s[sof + 5] = static_cast<char>(Height >> 8);
    s[sof + 6] = static_cast<char>(Height & 0xFF);
    s[sof + 7] = static_cast<char>(Width >> 8);
    s[sof + 8] = static_cast<char>(Width & 0xFF);
    return s;
  };
  // sof + 4 ends the file before the precision byte, and 65000 by 65000 passes the marker but not
  // the decode.
  const std::vector<TDamaged> cases = {
      {"empty", ""},
      {"only the start marker", "\xFF\xD8"},
      {"not a JPEG", std::string(300, 'x')},
      {"cut off in the middle", jpeg.substr(0, jpeg.size() / 2)},
      {"cut off in the header", jpeg.substr(0, sof + 4)},
      {"width 0", withSize(171, 0)},
      {"a size too large to decode", withSize(65000, 65000)},
  };
  // libjpeg's own words follow the message.
  ExpectRefused(ReadJpegFile, cases, "JPEG image is not valid", false);
}

std::uint32_t Le32(std::string_view S, std::size_t At) {
  std::uint32_t v = 0;
  // Starts at the highest byte and shifts left. The unsigned char cast keeps bytes of 0x80 and
  // above from sign-extending.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(S[At + i]);
  return v;
}

TEST(EmbeddedPictures, HaveTheSizesAndDepthsOfTheWindowDefinition) {
  struct {
    const char* Name;
    int Width, Height, BitCount;
  } cases[] = {
      {"HVINSTALL_NORMALPICTURE", 253, 82, 24},  {"HVINSTALL_GLOWPICTURE", 253, 82, 24},
      {"HVINSTALL_PRESSEDPICTURE", 253, 82, 24}, {"HVEMAIL_NORMALPICTURE", 32, 32, 8},
      {"HVEMAIL_GLOWPICTURE", 32, 31, 4},        {"HVEMAIL_PRESSEDPICTURE", 32, 32, 8},
      {"HVHOME_NORMALPICTURE", 33, 33, 8},       {"HVHOME_GLOWPICTURE", 32, 32, 8},
      {"HVHOME_PRESSEDPICTURE", 33, 30, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string_view bmp = Embedded(c.Name);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bmp, 14), 40u);  // a plain information header
    // Bytes 28 and 29 are the bit count; the mask drops the compression field's low half that Le32
    // also reads.
    EXPECT_EQ(Le32(bmp, 28) & 0xFFFF, static_cast<std::uint32_t>(c.BitCount));
    EXPECT_EQ(Le32(bmp, 30), 0u);  // uncompressed
    if (c.BitCount <= 8) {
      const std::uint32_t used = Le32(bmp, 46);
      // A colours-used value of 0 stands for the full 1 << BitCount. At 4 bits, both 0 and 16
      // pass, and any other count fails.
      EXPECT_EQ(used == 0 ? 1u << c.BitCount : used, 1u << c.BitCount);  // a full palette
    }
    const TPixels pixels = ReadBmpFile(bmp);
    EXPECT_EQ(pixels.Width, c.Width);
    EXPECT_EQ(pixels.Height, c.Height);
  }

  const std::string_view jpeg = Embedded("BACKGROUNDPANEL_PICTURE");
  EXPECT_NE(jpeg.find("\xFF\xC0"), std::string_view::npos) << "not baseline";
  EXPECT_EQ(jpeg.find("\xFF\xC2"), std::string_view::npos) << "progressive";
  const std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_LT(sof + 9, jpeg.size());
  // After the marker, length, precision, height and width comes the component count.
  EXPECT_EQ(static_cast<unsigned char>(jpeg[sof + 9]), 3u) << "not three colour components";
}

TEST(EmbeddedPictures, TheIconIsOneImageWithAMask) {
  const std::string_view ico = Embedded("MAINICON", RT_GROUP_ICON);
  ASSERT_GE(ico.size(), 22u + 40u);
  // Bytes 0 and 1 are the reserved zero and bytes 2 and 3 the type 1, read together little-endian.
  EXPECT_EQ(Le32(ico, 0), 0x00010000u);  // reserved 0, an icon
  EXPECT_EQ(Le32(ico, 4) & 0xFFFF, 1u);  // one image
  EXPECT_EQ(static_cast<unsigned char>(ico[6]), 32u);
  EXPECT_EQ(static_cast<unsigned char>(ico[7]), 32u);
  // 22 is taken as the image's offset, and 14 bytes into its header lies the bit count.
  EXPECT_EQ(Le32(ico, 22 + 14) & 0xFFFF, 8u);  // 8 bits per pixel
  const TPixels pixels = ReadIcoFile(ico);
  ASSERT_EQ(pixels.Width, 32);
  ASSERT_EQ(pixels.Height, 32);
  int transparent = 0, yellow = 0;
  for (std::uint32_t p : pixels.Argb) {
    if (p == 0) ++transparent;
    const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // Yellow here means opaque with strong red and green and little blue.
    if (p >> 24 && r > 200 && g > 170 && b < 80) ++yellow;
  }
  EXPECT_GT(transparent, 100) << "the background is not transparent";
  EXPECT_GT(yellow, 50) << "no yellow sleeve";
}

}  // namespace
