/*
 * Reads a file given by a Windows-style name after mapping it with LocalPath. It checks that the
 * file is regular, opens it in binary mode and reads it in 64 KiB chunks up to MaxBytes, reporting
 * each failure as EFOpenError with the local name and a reason.
 */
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
  // The size only reserves memory, capped at MaxBytes; if it cannot be read, the loop still reads
  // to the end.
  if (!ec) bytes.reserve(std::min(static_cast<std::size_t>(size), MaxBytes));
  char chunk[1 << 16];
  std::size_t got;
  // Each read asks for no more than what is left under MaxBytes, so the result never exceeds it.
  while (bytes.size() < MaxBytes &&
         (got = std::fread(chunk, 1, std::min(sizeof chunk, MaxBytes - bytes.size()), file.get())) >
             0)
    bytes.append(chunk, got);
  // fread returns 0 both at end of file and on error; only ferror tells them apart.
  if (std::ferror(file.get())) RaiseOpenError(FileName, std::strerror(errno));
  return bytes;
}
