#include "app/Media.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/MenuFile.h"

namespace fs = std::filesystem;

namespace {

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool IsMenuFileName(const std::string& Name) {
  const std::string_view wanted = MENU_FILE_NAME;
  return Name.size() == wanted.size() &&
         std::equal(Name.begin(), Name.end(), wanted.begin(),
                    [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
}

}  // namespace

std::vector<std::string> MediaRoots() {
  std::vector<std::string> roots;
  const char* user = std::getenv("USER");
  if (!user || !*user) user = std::getenv("LOGNAME");
  if (user && *user && std::string_view(user).find('/') == std::string_view::npos &&
      std::string_view(user) != "." && std::string_view(user) != "..") {
    roots.push_back(std::string("/media/") + user);
    roots.push_back(std::string("/run/media/") + user);
  }
  roots.push_back("/media");
  return roots;
}

bool HoldsMenu(const std::string& Folder) {
  std::error_code ec;
  // The exact name first: on most media it is there, and no listing is needed.
  if (fs::is_regular_file(fs::path(Folder) / MENU_FILE_NAME, ec)) return true;
  fs::directory_iterator it(Folder, fs::directory_options::skip_permission_denied, ec);
  for (std::size_t seen = 0; !ec && it != fs::directory_iterator() && seen < 10000;
       it.increment(ec), ++seen)
    if (IsMenuFileName(it->path().filename().string()) && it->is_regular_file(ec)) return true;
  return false;
}

std::vector<std::string> FindMedia(const std::vector<std::string>& Roots, std::size_t MaxEntries) {
  std::vector<std::string> media;
  for (const std::string& root : Roots) {
    std::error_code ec;
    fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (std::size_t seen = 0; !ec && it != fs::directory_iterator() && seen < MaxEntries;
         it.increment(ec), ++seen) {
      std::error_code typeError;
      if (it->is_directory(typeError) && HoldsMenu(it->path().string()))
        media.push_back(it->path().string());
    }
  }
  std::sort(media.begin(), media.end());
  media.erase(std::unique(media.begin(), media.end()), media.end());
  return media;
}
