#include "winapi/LocalPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

bool SameTextAscii(std::string_view A, std::string_view B) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (fold(A[i]) != fold(B[i])) return false;
  return true;
}

namespace {

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Without regard to case first, then byte for byte: names that differ only in case stand
// together, the first in byte order first.
bool FoldedLess(std::string_view A, std::string_view B) {
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Fold(A[i]) != Fold(B[i])) return Fold(A[i]) < Fold(B[i]);
  if (A.size() != B.size()) return A.size() < B.size();
  return A < B;
}

// The entry of Folder named Name without regard to case; empty when there is none.
std::string FindIgnoringCase(const std::filesystem::path& Folder, std::string_view Name) {
  std::error_code ec;
  std::string best;
  for (std::filesystem::directory_iterator it(Folder.empty() ? "." : Folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameTextAscii(entry, Name) && (best.empty() || entry < best)) best = entry;
  }
  return best;
}

}  // namespace

std::string LocalPath(std::string_view WindowsPath) {
  std::string path(WindowsPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::error_code ec;
  if (path.empty() || std::filesystem::exists(path, ec)) return path;

  // Rebuild the path part by part, taking each part as written where it exists.
  std::filesystem::path found;
  std::size_t start = 0;
  if (path[0] == '/') {
    found = "/";
    start = 1;
  }
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") {
      if (!part.empty()) found /= part;
    } else if (std::filesystem::exists(found / part, ec)) {
      found /= part;
    } else {
      const std::string match = FindIgnoringCase(found, part);
      if (match.empty()) return path;
      found /= match;
    }
    start = end + 1;
  }
  std::string result = found.string();
  if (!path.empty() && path.back() == '/' && (result.empty() || result.back() != '/'))
    result += '/';
  return result;
}

const TLocalPaths::TFolder& TLocalPaths::Folder(const std::string& Path) {
  if (const auto known = FFolders.find(Path); known != FFolders.end()) return known->second;
  TFolder folder;
  std::vector<std::pair<std::string, bool>> entries;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(Path.empty() ? "." : Path, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code linkEc;
    entries.emplace_back(it->path().filename().string(), it->is_symlink(linkEc));
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& A, const auto& B) { return FoldedLess(A.first, B.first); });
  for (auto& [name, link] : entries) {
    folder.Names.push_back(std::move(name));
    folder.Links.push_back(link);
  }
  if (FNames + folder.Names.size() > MAX_NAMES) {
    FFolders.clear();
    FNames = 0;
  }
  FNames += folder.Names.size();
  return FFolders.emplace(Path, std::move(folder)).first->second;
}

std::string TLocalPaths::Find(std::string_view WindowsPath, bool& Exists) {
  std::string path(WindowsPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  // What this short way does not take ("..", an absolute path, empty parts) goes the long way.
  const auto longWay = [&] {
    std::string local = LocalPath(WindowsPath);
    std::error_code ec;
    Exists = !local.empty() && std::filesystem::exists(local, ec);
    return local;
  };
  if (path.empty() || path[0] == '/' || path.back() == '/') return longWay();
  std::string found;   // as LocalPath rebuilds it: the parts joined by '/'
  std::string folder;  // the folder the next part is looked up in
  bool exact = true, link = false;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = std::string_view(path).substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == "..") return longWay();
    if (!found.empty()) found += '/';
    if (part == ".") {
      found += '.';
      continue;
    }
    // A folder not read yet is asked about the name as written first: one question, where
    // reading it would be three, and most names are written as they are.
    if (!FFolders.count(folder)) {
      std::error_code ec;
      if (std::filesystem::exists(
              folder.empty() ? std::string(part) : folder + "/" + std::string(part), ec)) {
        found += part;
        folder = found;
        continue;
      }
    }
    const TFolder& listing = Folder(folder);
    const auto at =
        std::lower_bound(listing.Names.begin(), listing.Names.end(), part,
                         [](const std::string& A, std::string_view B) { return FoldedLess(A, B); });
    const bool same = at != listing.Names.end() && *at == part;
    // The first name equal to part without regard to case: the first in byte order.
    auto any = std::lower_bound(listing.Names.begin(), listing.Names.end(), part,
                                [](const std::string& A, std::string_view B) {
                                  const std::size_t n = std::min(A.size(), B.size());
                                  for (std::size_t i = 0; i < n; ++i)
                                    if (Fold(A[i]) != Fold(B[i])) return Fold(A[i]) < Fold(B[i]);
                                  return A.size() < B.size();
                                });
    if (!same && (any == listing.Names.end() || !SameTextAscii(*any, part))) {
      Exists = false;
      return path;
    }
    const auto chosen = same ? at : any;
    exact = exact && same;
    link = link || listing.Links[static_cast<std::size_t>(chosen - listing.Names.begin())];
    found += *chosen;
    folder = found;
  }
  std::error_code ec;
  Exists = !link || std::filesystem::exists(found, ec);
  return exact ? path : found;
}
