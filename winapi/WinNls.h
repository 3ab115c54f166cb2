#pragma once
// Windows code page conversion stand-in: MultiByteToWideChar and IsDBCSLeadByteEx over the C
// library's iconv, for the code pages that rich text names, the double-byte ones of East Asia
// included. Thread-safe.

#include "winapi/Windows.h"

using WCHAR = char16_t;
using LPWSTR = WCHAR*;

// Whether TestChar begins a character of two bytes in CodePage. FALSE for a single-byte code
// page or one the C library does not know.
BOOL IsDBCSLeadByteEx(UINT CodePage, unsigned char TestChar);

// Converts cbMultiByte bytes of lpMultiByteStr in CodePage to UTF-16; returns the number of
// UTF-16 units written, or with cchWideChar 0 the number needed; 0 when the code page is
// unknown or the bytes are no character of it. dwFlags is ignored.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
