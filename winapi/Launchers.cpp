#include "winapi/Launchers.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "winapi/LocalPath.h"

namespace {

std::string Lower(std::string_view Text) {
  std::string lower(Text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

bool EndsWithIgnoringCase(std::string_view S, std::string_view Suffix) {
  return S.size() >= Suffix.size() && SameTextAscii(S.substr(S.size() - Suffix.size()), Suffix);
}

// Names that run something on the desktops we know of, whether or not a mime database says so.
constexpr std::string_view kLauncherNames[] = {
    ".sh",  ".run", ".desktop", ".kdelnk", ".directory", ".exe", ".com",      ".bat",
    ".cmd", ".msi", ".lnk",     ".scr",    ".pif",       ".jar", ".appimage",
};

// The types of shared-mime-info that stand for something run, not shown; a type that is a
// kind of one of these (its subclasses file says so) is one too.
constexpr std::string_view kLauncherTypes[] = {
    "application/x-executable", "application/x-shellscript",       "application/x-desktop",
    "application/x-sharedlib",  "application/x-ms-dos-executable", "application/x-msdownload",
    "application/x-msi",        "application/x-ms-shortcut",       "application/x-java-archive",
    "application/vnd.appimage", "application/x-iso9660-appimage",
};

struct TGlob {
  std::string Pattern;  // lower case unless CaseSensitive
  bool CaseSensitive = false;
};

// The folders of the mime databases that a desktop reads, each as an absolute path: a
// relative entry would be read from the current folder, the medium.
std::vector<std::filesystem::path> MimeFolders() {
  std::vector<std::filesystem::path> folders;
  const auto add = [&](std::string_view Base) {
    if (!Base.empty() && Base[0] == '/') folders.push_back(std::filesystem::path(Base) / "mime");
  };
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home && *home) {
    add(home);
  } else if (const char* user = std::getenv("HOME")) {
    if (*user == '/') add(std::string(user) + "/.local/share");
  }
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  const std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    add(list.substr(start, end - start));
    start = end + 1;
  }
  // The system's own, whatever the environment says: a type it knows is run stays refused.
  add("/usr/share");
  return folders;
}

// The globs of every launcher type in the mime databases: read once.
const std::vector<TGlob>& LauncherGlobs() {
  static std::vector<TGlob> globs;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::vector<std::filesystem::path> folders = MimeFolders();
    std::set<std::string, std::less<>> types(std::begin(kLauncherTypes), std::end(kLauncherTypes));
    // Subclasses, to a fixed point: a kind of a kind of executable is one too.
    std::vector<std::pair<std::string, std::string>> parents;
    for (const auto& folder : folders) {
      std::ifstream in(folder / "subclasses");
      for (std::string child, parent; in >> child >> parent;) parents.emplace_back(child, parent);
    }
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [child, parent] : parents)
        if (types.count(parent) && types.insert(child).second) grew = true;
    }
    // "weight:type:pattern" and, optionally, ":flags" ("cs": the pattern's case counts).
    for (const auto& folder : folders) {
      std::ifstream in(folder / "globs2");
      for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        if (!types.count(std::string_view(line).substr(first + 1, second - first - 1))) continue;
        const std::size_t third = line.find(':', second + 1);
        std::string pattern = line.substr(second + 1, third - second - 1);
        const bool caseSensitive =
            third != std::string::npos && line.find("cs", third) != std::string::npos;
        globs.push_back({caseSensitive ? std::move(pattern) : Lower(pattern), caseSensitive});
      }
    }
  });
  return globs;
}

bool HasLauncherName(std::string_view Name) {
  for (std::string_view suffix : kLauncherNames)
    if (EndsWithIgnoringCase(Name, suffix)) return true;
  const std::string name(Name), lower = Lower(Name);
  for (const TGlob& glob : LauncherGlobs())
    if (fnmatch(glob.Pattern.c_str(), (glob.CaseSensitive ? name : lower).c_str(), 0) == 0)
      return true;
  return false;
}

// A group header of a desktop entry on a line of its own (blanks before it count for nothing,
// as the desktop's key file reader takes them).
bool HasDesktopGroup(std::string_view Head) {
  for (std::size_t start = 0; start < Head.size();) {
    std::size_t end = Head.find('\n', start);
    if (end == std::string_view::npos) end = Head.size();
    std::string_view line = Head.substr(start, end - start);
    while (!line.empty() && (line[0] == ' ' || line[0] == '\t' || line[0] == '\r'))
      line.remove_prefix(1);
    if (start == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // a BOM
    for (std::string_view group : {"[Desktop Entry]", "[KDE Desktop Entry]", "[Desktop Action"})
      if (line.starts_with(group)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsLauncher(std::string_view Name, std::string_view Head) {
  const std::size_t slash = Name.find_last_of('/');
  if (slash != std::string_view::npos) Name.remove_prefix(slash + 1);
  if (Head.size() > LAUNCHER_HEAD_BYTES) Head = Head.substr(0, LAUNCHER_HEAD_BYTES);
  for (std::string_view magic : {"#!",
                                 "\x7f"
                                 "ELF",
                                 "MZ", "# Config File", "# KDE Config File"})
    if (Head.starts_with(magic)) return true;
  return HasDesktopGroup(Head) || HasLauncherName(Name);
}

bool IsLauncherFile(const std::string& Path) {
  const int fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  std::string head(LAUNCHER_HEAD_BYTES, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return true;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  head.resize(got);
  if (IsLauncher(Path, head)) return true;
  // A link named like a document may lead to a launcher's name.
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(Path, ec);
  return !ec && IsLauncher(real.filename().string(), head);
}
