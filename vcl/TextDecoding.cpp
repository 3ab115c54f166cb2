/*
 * Reads 8-bit text from outside as characters: a text that is valid UTF-8 throughout is decoded as
 * UTF-8, and any other text is decoded byte by byte as Windows-1252. Utf8Sequence is the one place
 * that checks and decodes a UTF-8 sequence. IsValidUtf8 runs it over the whole text first, and
 * DecodeText and ToShortUtf8 then decode again, relying on that check. FromCp1252 maps single
 * bytes, and AppendUtf8 writes code points back as UTF-8.
 */
#include "vcl/TextDecoding.h"

#include <algorithm>

namespace {

// Windows-1252 at 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// are kept as the C1 control of the same number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every other byte, 0x00..0x7F and 0xA0..0xFF, becomes the code point of the same number.
char32_t FromCp1252(unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) return kCp1252High[b - 0x80];
  return b;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when it is not valid.
std::size_t Utf8Sequence(std::string_view s, std::size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  // min is the smallest code point that needs this length, so an overlong form fails the range
  // check below: C0 80 decodes to 0, which is below 0x80, and is refused.
  std::size_t len;
  char32_t cp, min;
  if ((b0 & 0xE0) == 0xC0)
    len = 2, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0)
    len = 3, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0)
    len = 4, cp = b0 & 0x07, min = 0x10000;
  else
    return 0;
  // A sequence cut short by the end of the text is invalid, so nothing is read past s.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Also refuses values above 0x10FFFF and the surrogate range, which UTF-8 may not encode.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

// Example: U+00E9 takes the two-byte branch; c >> 6 is 3, giving 0xC3, and c & 0x3F is 0x29,
// giving 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::size_t DecodeUtf8At(std::string_view Bytes, std::size_t At, char32_t& C) {
  return Utf8Sequence(Bytes, At, C);
}

char32_t DecodeCp1252(unsigned char Byte) {
  return FromCp1252(Byte);
}

bool IsValidUtf8(std::string_view Bytes) {
  char32_t c = 0;
  for (std::size_t i = 0; i < Bytes.size();) {
    const std::size_t len = Utf8Sequence(Bytes, i, c);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::u32string DecodeText(std::string_view Bytes) {
  std::u32string out;
  // Both branches turn each byte into at most one character.
  out.reserve(Bytes.size());
  if (IsValidUtf8(Bytes)) {
    char32_t c = 0;  // always set: the text was checked, but the compiler cannot see that
    for (std::size_t i = 0; i < Bytes.size();) {
      // IsValidUtf8 accepted the text, so this never returns 0 and the loop always advances.
      i += Utf8Sequence(Bytes, i, c);
      out += c;
    }
  } else {
    for (char b : Bytes) out += FromCp1252(static_cast<unsigned char>(b));
  }
  return out;
}

std::string ToUtf8(std::string_view Bytes) {
  if (IsValidUtf8(Bytes)) return std::string(Bytes);
  return Cp1252ToUtf8(Bytes);
}

std::string ToShortUtf8(std::string_view Bytes, std::size_t MaxChars) {
  std::size_t end = 0;
  std::string out;
  if (IsValidUtf8(Bytes)) {
    char32_t c = 0;
    // Counts characters, not bytes, and stops on a sequence boundary, so no character is cut. For
    // "héllo" with MaxChars 2, end becomes 1 + 2 = 3, giving "hé...".
    for (std::size_t chars = 0; end < Bytes.size() && chars < MaxChars; ++chars)
      end += Utf8Sequence(Bytes, end, c);
    out = Bytes.substr(0, end);
  } else {
    // In Windows-1252 each byte is one character.
    end = std::min(Bytes.size(), MaxChars);
    out = Cp1252ToUtf8(Bytes.substr(0, end));
  }
  return end < Bytes.size() ? out + "..." : out;
}

std::string Cp1252ToUtf8(std::string_view Bytes) {
  std::string out;
  // The extra quarter allows for bytes above 0x7F, which grow to two or three bytes each.
  out.reserve(Bytes.size() + Bytes.size() / 4);
  for (char b : Bytes) AppendUtf8(out, FromCp1252(static_cast<unsigned char>(b)));
  return out;
}
