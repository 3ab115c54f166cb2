#pragma once
// Reading whole files. Toolkit-free.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vcl/Exception.h"
#include "winapi/LocalPath.h"  // LocalPath, which ReadWholeFile applies

class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// The bytes of a regular file, or its first MaxBytes. Raises EFOpenError when it is missing,
// not a regular file (a folder, a pipe or a device, which could block or never end), or
// cannot be read.
std::string ReadWholeFile(const std::string& FileName, std::size_t MaxBytes = SIZE_MAX);
