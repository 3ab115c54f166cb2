#include "vcl/StringList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "vcl/Exception.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

const std::string& TStringList::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

int TStringList::Compare(std::string_view A, std::string_view B) const {
  return CompareStrings ? CompareStrings(A, B) : AnsiCompareText(A, B);
}

int TStringList::Add(std::string S) {
  if (!FSorted) {
    FItems.push_back(std::move(S));
    return Count() - 1;
  }
  const auto at = std::lower_bound(FItems.begin(), FItems.end(), S,
                                   [this](const std::string& a, const std::string& b) {
                                     return Compare(a, b) < 0;
                                   });
  if (at != FItems.end() && Compare(*at, S) == 0) {
    if (Duplicates == TDuplicates::dupIgnore) return static_cast<int>(at - FItems.begin());
    if (Duplicates == TDuplicates::dupError) throw EStringListError("String list does not allow duplicates");
  }
  return static_cast<int>(FItems.insert(at, std::move(S)) - FItems.begin());
}

void TStringList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  FItems.erase(FItems.begin() + Index);
}

void TStringList::DeleteIf(const std::function<bool(const std::string&)>& Blank) {
  FItems.erase(std::remove_if(FItems.begin(), FItems.end(), Blank), FItems.end());
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  if (FSorted)
    std::stable_sort(FItems.begin(), FItems.end(), [this](const std::string& a, const std::string& b) {
      return Compare(a, b) < 0;
    });
}

void TStringList::SetText(std::string_view Text) {
  FItems.clear();
  if (const void* nul = std::memchr(Text.data(), '\0', Text.size()))
    Text = Text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - Text.data()));
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      FItems.emplace_back(Text.substr(start));
      break;
    }
    FItems.emplace_back(Text.substr(start, end - start));
    start = end + 1;
    if (Text[end] == '\r' && start < Text.size() && Text[start] == '\n') ++start;
  }
}

void TStringList::LoadFromFile(const std::string& FileName) {
  SetText(ReadWholeFile(FileName));
}
