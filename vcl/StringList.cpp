#include "vcl/StringList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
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
  const auto at = std::lower_bound(
      FItems.begin(), FItems.end(), S,
      [this](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
  if (at != FItems.end() && Compare(*at, S) == 0) {
    if (Duplicates == TDuplicates::dupIgnore) return static_cast<int>(at - FItems.begin());
    if (Duplicates == TDuplicates::dupError)
      throw EStringListError("String list does not allow duplicates");
  }
  return static_cast<int>(FItems.insert(at, std::move(S)) - FItems.begin());
}

void TStringList::AddStrings(std::vector<std::string_view> Strings) {
  if (!FSorted) {
    FItems.insert(FItems.end(), Strings.begin(), Strings.end());
    return;
  }
  if (Duplicates == TDuplicates::dupError) {  // raises at the first duplicate, as Add does
    for (std::string_view S : Strings) Add(std::string(S));
    return;
  }
  const auto less = [this](std::string_view a, std::string_view b) { return Compare(a, b) < 0; };
  if (Duplicates == TDuplicates::dupAccept) {
    // Add puts a text before the equal ones present: among equals, the last added comes first.
    std::reverse(Strings.begin(), Strings.end());
    std::stable_sort(Strings.begin(), Strings.end(), less);
  } else {
    // Add keeps the text present and drops the new one: among equals, the first met stays.
    std::stable_sort(Strings.begin(), Strings.end(), less);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Strings.size(); ++i) {
      if (kept > 0 && Compare(Strings[kept - 1], Strings[i]) == 0) continue;
      const auto at = std::lower_bound(FItems.begin(), FItems.end(), Strings[i], less);
      if (at != FItems.end() && Compare(*at, Strings[i]) == 0) continue;
      Strings[kept++] = Strings[i];
    }
    Strings.resize(kept);
  }
  std::vector<std::string> merged;
  merged.reserve(FItems.size() + Strings.size());
  // Equal texts: the new ones first for dupAccept; for dupIgnore none is left.
  auto present = FItems.begin();
  for (std::string_view S : Strings) {
    for (; present != FItems.end() && less(*present, S); ++present)
      merged.push_back(std::move(*present));
    merged.emplace_back(S);
  }
  std::move(present, FItems.end(), std::back_inserter(merged));
  FItems = std::move(merged);
}

void TStringList::DeleteIf(const std::function<bool(const std::string&)>& Blank) {
  FItems.erase(std::remove_if(FItems.begin(), FItems.end(), Blank), FItems.end());
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  if (FSorted)
    std::stable_sort(
        FItems.begin(), FItems.end(),
        [this](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
}

namespace {

// Calls Line with each line of Text, as SetText splits it.
template <class F>
void ForEachLine(std::string_view Text, F Line) {
  if (const void* nul = std::memchr(Text.data(), '\0', Text.size()))
    Text = Text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - Text.data()));
  // The next CR and the next LF, each found with memchr and kept until passed: one scan of the
  // text for each, where looking for either byte at every byte is several times slower.
  const char* const begin = Text.data();
  const char* const end = begin + Text.size();
  const auto next = [end](const char* From, char C) {
    const void* at = std::memchr(From, C, static_cast<std::size_t>(end - From));
    return at ? static_cast<const char*>(at) : end;
  };
  const char* cr = next(begin, '\r');
  const char* lf = next(begin, '\n');
  const char* start = begin;
  while (start < end) {
    if (cr < start) cr = next(start, '\r');
    if (lf < start) lf = next(start, '\n');
    const char* const stop = std::min(cr, lf);
    if (stop == end) {
      Line(std::string_view(start, static_cast<std::size_t>(end - start)));
      break;
    }
    Line(std::string_view(start, static_cast<std::size_t>(stop - start)));
    start = stop + 1;
    if (*stop == '\r' && start < end && *start == '\n') ++start;
  }
}

}  // namespace

std::size_t TStringList::CountLines(std::string_view Text, bool (*Keep)(std::string_view Line)) {
  std::size_t count = 0;
  ::ForEachLine(Text, [&](std::string_view line) { count += !Keep || Keep(line); });
  return count;
}

void TStringList::ForEachLine(std::string_view Text,
                              const std::function<void(std::string_view Line)>& Line) {
  ::ForEachLine(Text, Line);
}

void TStringList::SetText(std::string_view Text, bool (*Keep)(std::string_view Line)) {
  FItems.clear();
  // Counted first, so that the list is made at its size and never holds two copies of itself
  // while it grows: a text of many short lines takes many times its own size as items.
  FItems.reserve(CountLines(Text, Keep));
  ::ForEachLine(Text, [&](std::string_view line) {
    if (!Keep || Keep(line)) FItems.emplace_back(line);
  });
}

void TStringList::LoadFromFile(const std::string& FileName) {
  SetText(ReadWholeFile(FileName));
}
