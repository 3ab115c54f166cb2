#pragma once
// How 8-bit text from outside (menu file, descriptions) is read as characters: valid UTF-8
// as UTF-8, anything else as Windows-1252, the code page the CDs were written in.
// Toolkit-free.

#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view Bytes);
// One character of text that IsValidUtf8 accepted: the sequence at Bytes[At] into C; returns
// its length in bytes.
std::size_t DecodeUtf8At(std::string_view Bytes, std::size_t At, char32_t& C);
// One character of Windows-1252 text.
char32_t DecodeCp1252(unsigned char Byte);
std::u32string DecodeText(std::string_view Bytes);
// DecodeText, written back as UTF-8.
std::string ToUtf8(std::string_view Bytes);
// ToUtf8 of the first MaxChars characters, and "..." in place of any more: a huge text costs
// no more than its start. The whole text decides whether it reads as UTF-8.
std::string ToShortUtf8(std::string_view Bytes, std::size_t MaxChars);
// Bytes read as Windows-1252, written as UTF-8.
std::string Cp1252ToUtf8(std::string_view Bytes);
