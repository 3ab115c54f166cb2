#pragma once
// Text helpers over 8-bit strings with positions counted from 1. Toolkit-free.

#include <string>
#include <string_view>

// 1-based position of the first occurrence of Substr in S; 0 when it does not occur or
// when either text is empty. Exact, byte for byte.
int Pos(std::string_view Substr, std::string_view S);

// At most Count characters of S from position Index (1-based); empty when Index is below 1
// or beyond the end of S.
std::string Copy(std::string_view S, long long Index, long long Count);

// S without the characters of code 32 or less at either end.
std::string Trim(std::string_view S);

// Orders two texts as a reader of the user's language does: without regard to case, with
// accented letters beside their base letter (an accent only decides between texts that are
// otherwise equal). Texts that are valid UTF-8 are read as UTF-8, others as Windows-1252.
// Negative, zero or positive, as strcmp.
int AnsiCompareText(std::string_view S1, std::string_view S2);
