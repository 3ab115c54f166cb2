#pragma once
// Menu paths made local, and the ASCII case-insensitive comparison of names; over the C++
// file system library.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A and B equal when the letters A-Z and a-z are taken as the same; every other byte must
// match exactly (names on CDs and in menus compare this way whatever the locale).
bool SameTextAscii(std::string_view A, std::string_view B);

// A path as the menu file writes it, made local: '\' separates folders, and where the path
// does not exist as written, each part is looked up without regard to case (CDs often show
// their names in another case than the menu file uses). Of names that differ only in case the
// exact one wins, else the first in byte order. A path that cannot be found comes back with
// its separators turned and nothing else changed.
std::string LocalPath(std::string_view WindowsPath);

// LocalPath for many paths of one medium that does not change meanwhile (the checker's): a
// folder is read once, when a name in it is not there as written, and a name that it does not
// hold in any case is then missing without asking the system again. At most MAX_NAMES names
// are kept; past that the folders are read anew. Not thread-safe.
class TLocalPaths {
 public:
  static constexpr std::size_t MAX_NAMES = std::size_t{1} << 20;

  // LocalPath(WindowsPath); Exists: whether that path exists, as std::filesystem::exists says.
  std::string Find(std::string_view WindowsPath, bool& Exists);

 private:
  struct TFolder {
    std::vector<std::string> Names;  // sorted without regard to case, then byte for byte
    std::vector<bool> Links;         // per name: a symbolic link
  };
  const TFolder& Folder(const std::string& Path);

  std::unordered_map<std::string, TFolder> FFolders;
  std::size_t FNames = 0;
};
