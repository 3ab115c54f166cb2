#pragma once
// Reading whole files. Toolkit-free.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vcl/Exception.h"

class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// The bytes of a regular file, or its first MaxBytes. Raises EFOpenError when it is missing,
// not a regular file (a folder, a pipe or a device, which could block or never end), or
// cannot be read.
std::string ReadWholeFile(const std::string& FileName, std::size_t MaxBytes = SIZE_MAX);

// A path as the menu file writes it, made local: '\' separates folders, and where the path
// does not exist as written, each part is looked up without regard to case (CDs often show
// their names in another case than the menu file uses). Of names that differ only in case the
// exact one wins, else the first in byte order. A path that cannot be found comes back with
// its separators turned and nothing else changed.
std::string LocalPath(std::string_view WindowsPath);
