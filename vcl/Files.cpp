#include "vcl/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

[[noreturn]] void RaiseOpenError(const std::string& FileName, const std::string& Reason) {
  throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string ReadWholeFile(const std::string& WindowsName, std::size_t MaxBytes) {
  const std::string FileName = LocalPath(WindowsName);
  std::error_code ec;
  const auto status = std::filesystem::status(FileName, ec);
  if (ec) RaiseOpenError(FileName, ec.message());
  if (!std::filesystem::is_regular_file(status)) RaiseOpenError(FileName, "Not a regular file");

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(FileName.c_str(), "rb"));
  if (!file) RaiseOpenError(FileName, std::strerror(errno));

  std::string bytes;
  const auto size = std::filesystem::file_size(FileName, ec);
  if (!ec) bytes.reserve(std::min(static_cast<std::size_t>(size), MaxBytes));
  char chunk[1 << 16];
  std::size_t got;
  while (bytes.size() < MaxBytes &&
         (got = std::fread(chunk, 1, std::min(sizeof chunk, MaxBytes - bytes.size()), file.get())) > 0)
    bytes.append(chunk, got);
  if (std::ferror(file.get())) RaiseOpenError(FileName, std::strerror(errno));
  return bytes;
}

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// The entry of Folder named Name without regard to case; empty when there is none.
std::string FindIgnoringCase(const std::filesystem::path& Folder, std::string_view Name) {
  std::error_code ec;
  std::string best;
  for (std::filesystem::directory_iterator it(Folder.empty() ? "." : Folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, Name) && (best.empty() || entry < best)) best = entry;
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
  if (!path.empty() && path.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
  return result;
}
