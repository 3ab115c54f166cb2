// AnsiCompareText: a reader's order of texts, without regard to case.
//
// Each character gets a primary weight (its class, then its base letter: "é" weighs as "e",
// "æ" as "ae") and a secondary weight (which accent, if any). Texts compare by their primary
// weights first; only texts equal there compare by their accents. Case weighs nothing.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "vcl/SysUtils.h"
#include "vcl/TextDecoding.h"

namespace {

// Classes in the order a reader expects: spaces and punctuation, digits, letters, the rest.
enum TCharClass : std::uint32_t { ccPunct = 0, ccDigit = 1, ccLetter = 2, ccOther = 3 };

struct TWeight {
  std::uint32_t Primary;    // class << 24 | value
  std::uint32_t Secondary;  // 0 for a plain letter, else the lower-case accented character
};

// Base letters of U+00C0..U+00FF; '?' marks a character handled apart.
constexpr std::string_view kLatin1Bases =
    "aaaaaa?ceeeeiiii"
    "dnooooo?ouuuuy??"
    "aaaaaa?ceeeeiiii"
    "dnooooo?ouuuuy?y";
// Base letters of U+0100..U+017F.
constexpr std::string_view kLatinExtABases =
    "aaaaaaccccccccdd"
    "ddeeeeeeeeeegggg"
    "gggghhhhiiiiiiii"
    "ii??jjkkklllllll"
    "lllnnnnnnnnnoooo"
    "oo??rrrrrrssssss"
    "ssttttttuuuuuuuu"
    "uuuuwwyyyzzzzzzs";

std::uint32_t Letter(char c) {
  return (ccLetter << 24) | static_cast<unsigned char>(c);
}

std::uint32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper) return (c & 1) ? c + 1 : c;
    if (c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) return c | 1;
  }
  return c;
}

// The weights of one character: one, or two for a ligature. Returns how many.
int WeightsOf(char32_t c, TWeight (&out)[2]) {
  auto letters = [&](std::string_view base, std::uint32_t accent) {
    for (std::size_t i = 0; i < base.size(); ++i) out[i] = {Letter(base[i]), accent};
    return static_cast<int>(base.size());
  };
  auto one = [&](std::uint32_t primary) {
    out[0] = {primary, 0};
    return 1;
  };
  if (c >= U'0' && c <= U'9') return one((ccDigit << 24) | c);
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
    return one(Letter(static_cast<char>(FoldCase(c))));
  if (c < 0x80) return one((ccPunct << 24) | c);
  const std::uint32_t folded = FoldCase(c);
  switch (folded) {
    case 0xE6:
      return letters("ae", folded);  // æ
    case 0xFE:
      return letters("th", folded);  // þ
    case 0xDF:
      return letters("ss", folded);  // ß
    case 0x133:
      return letters("ij", folded);  // ĳ
    case 0x153:
      return letters("oe", folded);  // œ
    default:
      break;
  }
  if (folded >= 0xC0 && folded <= 0xFF && kLatin1Bases[folded - 0xC0] != '?')
    return letters(kLatin1Bases.substr(folded - 0xC0, 1), folded);
  if (folded >= 0x100 && folded <= 0x17F && kLatinExtABases[folded - 0x100] != '?')
    return letters(kLatinExtABases.substr(folded - 0x100, 1), folded);
  if (c < 0xC0) return one((ccPunct << 24) | c);
  return one((ccOther << 24) | folded);
}

// The weights of a text one at a time, without copying it: sorting a long category list
// compares names millions of times.
class TWeights {
 public:
  explicit TWeights(std::string_view S) : FText(S), FUtf8(IsValidUtf8(S)) {}

  // The next weight; false at the end of the text.
  bool Next(TWeight& W) {
    if (FNext == FCount) {
      if (FAt == FText.size()) return false;
      char32_t c = 0;
      const std::size_t length = FUtf8 ? DecodeUtf8At(FText, FAt, c) : 0;
      if (length == 0) c = DecodeCp1252(static_cast<unsigned char>(FText[FAt]));
      FAt += std::max<std::size_t>(length, 1);
      FCount = WeightsOf(c, FPending);
      FNext = 0;
    }
    W = FPending[FNext++];
    return true;
  }

 private:
  std::string_view FText;
  bool FUtf8;
  std::size_t FAt = 0;
  TWeight FPending[2] = {};
  int FCount = 0, FNext = 0;
};

// The weights of two whole texts, compared: primary weights decide, the shorter text first
// where one runs out; only texts equal there are ordered by their first differing accent.
int CompareWeights(std::string_view S1, std::string_view S2) {
  TWeights a(S1), b(S2);
  int secondary = 0;
  for (;;) {
    TWeight wa, wb;
    const bool moreA = a.Next(wa), moreB = b.Next(wb);
    if (!moreA || !moreB) return moreA == moreB ? secondary : (moreA ? 1 : -1);
    if (wa.Primary != wb.Primary) return wa.Primary < wb.Primary ? -1 : 1;
    if (secondary == 0 && wa.Secondary != wb.Secondary)
      secondary = wa.Secondary < wb.Secondary ? -1 : 1;
  }
}

// The primary weight of each ASCII character; its secondary weight is 0.
const std::array<std::uint32_t, 128>& AsciiPrimaries() {
  static const std::array<std::uint32_t, 128> primaries = [] {
    std::array<std::uint32_t, 128> table{};
    for (char32_t c = 0; c < 128; ++c) {
      TWeight weights[2];
      WeightsOf(c, weights);
      table[c] = weights[0].Primary;
    }
    return table;
  }();
  return primaries;
}

}  // namespace

int AnsiCompareText(std::string_view S1, std::string_view S2) {
  // Most names are plain ASCII, which reads alike as UTF-8 and as Windows-1252, one weight a
  // byte: compared byte by byte until a byte above 127, where the whole texts are read again
  // as characters. Sorting a long category list compares names millions of times.
  if (S1 == S2) return 0;
  const auto& primaries = AsciiPrimaries();
  const std::size_t n = std::min(S1.size(), S2.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(S1[i]), b = static_cast<unsigned char>(S2[i]);
    if (a >= 128 || b >= 128) return CompareWeights(S1, S2);
    if (a != b && primaries[a] != primaries[b]) return primaries[a] < primaries[b] ? -1 : 1;
  }
  // Equal so far, accents included: the text with more characters, so more weights, follows.
  return S1.size() == S2.size() ? 0 : (S1.size() < S2.size() ? -1 : 1);
}
