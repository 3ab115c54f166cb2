#pragma once
// Menu paths made local, and the ASCII case-insensitive comparison of names; over the C++
// file system library.

#include <string>
#include <string_view>

// A and B equal when the letters A-Z and a-z are taken as the same; every other byte must
// match exactly (names on CDs and in menus compare this way whatever the locale).
bool SameTextAscii(std::string_view A, std::string_view B);

// A path as the menu file writes it, made local: '\' separates folders, and where the path
// does not exist as written, each part is looked up without regard to case (CDs often show
// their names in another case than the menu file uses). Of names that differ only in case the
// exact one wins, else the first in byte order. A path that cannot be found comes back with
// its separators turned and nothing else changed.
std::string LocalPath(std::string_view WindowsPath);
