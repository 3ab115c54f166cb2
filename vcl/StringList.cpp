#include "vcl/StringList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "vcl/Exception.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

std::string_view TStringList::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  return View(FItems[static_cast<std::size_t>(Index)]);
}

int TStringList::Compare(std::string_view A, std::string_view B) const {
  return CompareStrings ? CompareStrings(A, B) : AnsiCompareText(A, B);
}

TStringList::TItem TStringList::Own(std::string S) {
  FOwned.push_back(std::move(S));
  return {static_cast<std::uint32_t>(FOwned.size() - 1), OWNED};
}

void TStringList::Clear() {
  FItems.clear();
  FOwned.clear();
  FText.clear();
}

int TStringList::Add(std::string S) {
  if (!FSorted) {
    FItems.push_back(Own(std::move(S)));
    return Count() - 1;
  }
  const auto at =
      std::lower_bound(FItems.begin(), FItems.end(), std::string_view(S),
                       [this](TItem a, std::string_view b) { return Compare(View(a), b) < 0; });
  if (at != FItems.end() && Compare(View(*at), S) == 0) {
    if (Duplicates == TDuplicates::dupIgnore) return static_cast<int>(at - FItems.begin());
    if (Duplicates == TDuplicates::dupError)
      throw EStringListError("String list does not allow duplicates");
  }
  return static_cast<int>(FItems.insert(at, Own(std::move(S))) - FItems.begin());
}

void TStringList::AddStrings(std::vector<std::string_view> Strings) {
  if (FSorted &&
      Duplicates == TDuplicates::dupError) {  // raises at the first duplicate, as Add does
    for (std::string_view S : Strings) Add(std::string(S));
    return;
  }
  const auto less = [this](std::string_view a, std::string_view b) { return Compare(a, b) < 0; };
  const auto itemLess = [this](TItem a, std::string_view b) { return Compare(View(a), b) < 0; };
  if (FSorted && Duplicates == TDuplicates::dupAccept) {
    // Add puts a text before the equal ones present: among equals, the last added comes first.
    std::reverse(Strings.begin(), Strings.end());
    std::stable_sort(Strings.begin(), Strings.end(), less);
  } else if (FSorted) {
    // Add keeps the text present and drops the new one: among equals, the first met stays.
    std::stable_sort(Strings.begin(), Strings.end(), less);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Strings.size(); ++i) {
      if (kept > 0 && Compare(Strings[kept - 1], Strings[i]) == 0) continue;
      const auto at = std::lower_bound(FItems.begin(), FItems.end(), Strings[i], itemLess);
      if (at != FItems.end() && Compare(View(*at), Strings[i]) == 0) continue;
      Strings[kept++] = Strings[i];
    }
    Strings.resize(kept);
  }
  // Only the texts that stay are copied.
  if (!FSorted) {
    for (std::string_view S : Strings) FItems.push_back(Own(std::string(S)));
    return;
  }
  std::vector<TItem> merged;
  merged.reserve(FItems.size() + Strings.size());
  // Equal texts: the new ones first for dupAccept; for dupIgnore none is left.
  auto present = FItems.begin();
  for (std::string_view S : Strings) {
    for (; present != FItems.end() && itemLess(*present, S); ++present) merged.push_back(*present);
    merged.push_back(Own(std::string(S)));
  }
  merged.insert(merged.end(), present, FItems.end());
  FItems = std::move(merged);
}

void TStringList::DeleteIf(const std::function<bool(std::string_view)>& Blank) {
  FItems.erase(
      std::remove_if(FItems.begin(), FItems.end(), [&](TItem Item) { return Blank(View(Item)); }),
      FItems.end());
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  if (FSorted)
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](TItem a, TItem b) { return Compare(View(a), View(b)) < 0; });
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

void TStringList::ForEachLine(std::string_view Text,
                              const std::function<void(std::string_view Line)>& Line) {
  ::ForEachLine(Text, Line);
}

bool TStringList::SetText(std::string_view Text, bool (*Keep)(std::string_view Line),
                          std::size_t MaxLines) {
  return AdoptText(std::string(Text), Keep, MaxLines);
}

bool TStringList::AdoptText(std::string Text, bool (*Keep)(std::string_view Line),
                            std::size_t MaxLines) {
  const std::string_view text = Text;
  // Every line but the last ends at a CR or LF: their count bounds the lines, in a pass many
  // times faster than splitting. Only a text that may hold too many is counted line by line,
  // so that it is refused before its lines take room; the others are made at once.
  std::size_t room = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                              std::count(text.begin(), text.end(), '\r')) +
                     1;
  if (room > MaxLines) {
    room = 0;
    ::ForEachLine(text, [&](std::string_view line) { room += !Keep || Keep(line); });
    if (room > MaxLines) return false;
  }
  std::vector<TItem> lines;
  lines.reserve(room);
  // A text too long for the items' positions (4 GB) keeps each line as a text of its own.
  const bool pieces = text.size() < OWNED;
  std::deque<std::string> owned;
  ::ForEachLine(text, [&](std::string_view line) {
    if (Keep && !Keep(line)) return;
    if (pieces) {
      lines.push_back({static_cast<std::uint32_t>(line.data() - text.data()),
                       static_cast<std::uint32_t>(line.size())});
    } else {
      owned.emplace_back(line);
      lines.push_back({static_cast<std::uint32_t>(owned.size() - 1), OWNED});
    }
  });
  // Positions count from the text's start, wherever the text itself then lies.
  FItems = std::move(lines);
  FOwned = std::move(owned);
  FText = pieces ? std::move(Text) : std::string();
  return true;
}

void TStringList::LoadFromFile(const std::string& FileName) {
  AdoptText(ReadWholeFile(FileName));
}
