#include "winapi/LocalPath.h"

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
