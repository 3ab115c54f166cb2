// AnsiCompareText: a reader's order of texts, without regard to case.
//
// Each character gets a primary weight (its class, then its base letter: "é" weighs as "e",
// "æ" as "ae") and a secondary weight (which accent, if any). Texts compare by their primary
// weights first; only texts equal there compare by their accents. Case weighs nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    "aaaaaa?ceeeeiiii" "dnooooo?ouuuuy??"
    "aaaaaa?ceeeeiiii" "dnooooo?ouuuuy?y";
// Base letters of U+0100..U+017F.
constexpr std::string_view kLatinExtABases =
    "aaaaaaccccccccdd" "ddeeeeeeeeeegggg" "gggghhhhiiiiiiii" "ii??jjkkklllllll"
    "lllnnnnnnnnnoooo" "oo??rrrrrrssssss" "ssttttttuuuuuuuu" "uuuuwwyyyzzzzzzs";

std::uint32_t Letter(char c) { return (ccLetter << 24) | static_cast<unsigned char>(c); }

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

void AppendWeights(char32_t c, std::vector<TWeight>& out) {
  auto letters = [&](std::string_view base, std::uint32_t accent) {
    for (char b : base) out.push_back({Letter(b), accent});
  };
  if (c >= U'0' && c <= U'9') return out.push_back({(ccDigit << 24) | c, 0});
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
    return out.push_back({Letter(static_cast<char>(FoldCase(c))), 0});
  if (c < 0x80) return out.push_back({(ccPunct << 24) | c, 0});
  const std::uint32_t folded = FoldCase(c);
  switch (folded) {
    case 0xE6: return letters("ae", folded);   // æ
    case 0xFE: return letters("th", folded);   // þ
    case 0xDF: return letters("ss", folded);   // ß
    case 0x133: return letters("ij", folded);  // ĳ
    case 0x153: return letters("oe", folded);  // œ
    default: break;
  }
  if (folded >= 0xC0 && folded <= 0xFF && kLatin1Bases[folded - 0xC0] != '?')
    return letters(kLatin1Bases.substr(folded - 0xC0, 1), folded);
  if (folded >= 0x100 && folded <= 0x17F && kLatinExtABases[folded - 0x100] != '?')
    return letters(kLatinExtABases.substr(folded - 0x100, 1), folded);
  if (c < 0xC0) return out.push_back({(ccPunct << 24) | c, 0});
  out.push_back({(ccOther << 24) | folded, 0});
}

std::vector<TWeight> Weights(std::string_view S) {
  std::vector<TWeight> weights;
  weights.reserve(S.size());
  for (char32_t c : DecodeText(S)) AppendWeights(c, weights);
  return weights;
}

template <class Key>
int CompareBy(const std::vector<TWeight>& a, const std::vector<TWeight>& b, Key key) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (key(a[i]) != key(b[i])) return key(a[i]) < key(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int AnsiCompareText(std::string_view S1, std::string_view S2) {
  const auto a = Weights(S1);
  const auto b = Weights(S2);
  if (int primary = CompareBy(a, b, [](const TWeight& w) { return w.Primary; })) return primary;
  return CompareBy(a, b, [](const TWeight& w) { return w.Secondary; });
}
