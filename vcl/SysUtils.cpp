#include "vcl/SysUtils.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "vcl/Exception.h"

void PrintException(std::exception_ptr Error) noexcept {
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown exception\n");
  }
}

void RaiseListIndexError(long long Index) {
  throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int Pos(std::string_view Substr, std::string_view S) {
  if (Substr.empty() || S.empty() || Substr.size() > S.size()) return 0;
  // The C library's memmem takes time in proportion to the texts whatever their bytes; a plain
  // search would take the product of the two lengths on a long run of one letter, and the
  // menu lines and titles come from outside. A Substr longer than S is not looked for at all:
  // a long title is tested against every line, and a checking build reads all of it each time.
  const void* at = memmem(S.data(), S.size(), Substr.data(), Substr.size());
  if (!at) return 0;
  const auto offset = static_cast<std::size_t>(static_cast<const char*>(at) - S.data());
  return offset >= static_cast<std::size_t>(INT_MAX) ? 0 : static_cast<int>(offset) + 1;
}

std::string Copy(std::string_view S, long long Index, long long Count) {
  if (Index < 1 || Count <= 0 || static_cast<unsigned long long>(Index) > S.size()) return {};
  return std::string(
      S.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count)));
}

std::string Trim(std::string_view S) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  const auto first = std::find_if_not(S.begin(), S.end(), blank);
  const auto last = std::find_if_not(S.rbegin(), S.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}
