#include "app/Media.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/MenuFile.h"
#include "vcl/TextDecoding.h"
#include "winapi/AccountName.h"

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

// A name that makes one folder under a mount root, and no other.
bool IsFolderName(std::string_view Name) {
  return !Name.empty() && Name.find('/') == std::string_view::npos && Name != "." && Name != "..";
}

std::string UserName() {
  for (const char* variable : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(variable);
    if (value && IsFolderName(value)) return value;
  }
  std::string account = AccountName();
  return IsFolderName(account) ? account : std::string();
}

// The menu file in Folder, its name in any case; empty when there is none.
std::string MenuFileIn(const std::string& Folder) {
  std::error_code ec;
  // The exact name first: on most media it is there, and no listing is needed.
  const fs::path exact = fs::path(Folder) / MENU_FILE_NAME;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  fs::directory_iterator it(Folder, fs::directory_options::skip_permission_denied, ec);
  for (std::size_t seen = 0; !ec && it != fs::directory_iterator() && seen < 10000;
       it.increment(ec), ++seen)
    if (IsMenuFileName(it->path().filename().string()) && it->is_regular_file(ec))
      return it->path().string();
  return {};
}

}  // namespace

std::vector<std::string> MediaRoots() {
  std::vector<std::string> roots;
  const std::string user = UserName();
  if (!user.empty()) {
    roots.push_back("/media/" + user);
    roots.push_back("/run/media/" + user);
  }
  roots.push_back("/media");
  return roots;
}

bool HoldsMenu(const std::string& Folder) {
  return !MenuFileIn(Folder).empty();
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

std::string MediumLabel(const std::string& Folder) {
  std::string title;
  // A menu that cannot be read shows its folder alone; opened, the window says what is wrong.
  try {
    TStringList lines;
    LoadMenuFile(lines, MenuFileIn(Folder));
    title = ScanMenuLines(lines).CdTitle;
  } catch (const std::exception&) {
    title.clear();
  }
  const std::string folder = ToUtf8(Folder);
  if (title.empty()) return folder;
  return ToShortUtf8(title, MEDIUM_TITLE_CHARS) + " (" + folder + ")";
}
