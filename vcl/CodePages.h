#pragma once
// The 8-bit code pages that rich text names (\ansicpg, \fcharset): which character a byte
// stands for. Toolkit-free.

#include <string_view>

// The code page of a font's character set (\fcharsetN); 0 for the default character set,
// which takes the document's code page; CP_SYMBOL for symbol fonts.
constexpr int CP_SYMBOL = 42;
int CharsetCodePage(int Charset);

// The character Byte stands for in CodePage. Bytes below 0x80 are ASCII; a byte that a code
// page leaves undefined stays the control character of its number. Code pages that this
// table does not hold (the double-byte ones of East Asia) read as Windows-1252. For CP_SYMBOL
// the font's name tells Symbol from Wingdings; characters without a standard equivalent
// read as Windows-1252.
char32_t CodePageChar(int CodePage, unsigned char Byte, std::string_view FontName = {});
