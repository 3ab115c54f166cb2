#pragma once
// The code pages that rich text names (\ansicpg, \fcharset): which character a byte, or a pair
// of bytes, stands for; and the symbol fonts' characters. Toolkit-free; the double-byte code
// pages of East Asia are decoded by the system (winapi/WinNls.h).

#include <string_view>

// The code page of a font's character set (\fcharsetN); 0 for the default character set,
// which takes the document's code page; CP_SYMBOL for symbol fonts.
constexpr int CP_SYMBOL = 42;
int CharsetCodePage(int Charset);

// The character Byte stands for in a single-byte CodePage. Bytes below 0x80 are ASCII; a byte
// that a code page leaves undefined stays the control character of its number. Code pages
// without a table here read as Windows-1252.
char32_t CodePageChar(int CodePage, unsigned char Byte);

// The character of a byte that is not a lead byte, in any code page: the double-byte ones
// have single-byte characters too (half-width katakana in 932).
char32_t SingleByteChar(int CodePage, unsigned char Byte);

// Whether Byte begins a character of two bytes in CodePage (932, 936, 949, 950, ...).
bool IsLeadByte(int CodePage, unsigned char Byte);
// The character of a lead byte and the byte after it; U+FFFD when they are none.
char32_t DoubleByteChar(int CodePage, unsigned char Lead, unsigned char Trail);

enum class TSymbolFont { None, Symbol, Wingdings, Webdings, ZapfDingbats, OpenSymbol };
// The symbol font a font name names; None for a text font.
TSymbolFont SymbolFontOf(std::string_view FontName);
// The standard character that a symbol font shows for Byte, from the fonts' published
// mappings to Unicode; 0 where there is none.
char32_t SymbolChar(TSymbolFont Font, unsigned char Byte);
