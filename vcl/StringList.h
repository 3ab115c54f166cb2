#pragma once
// TStringList: an ordered list of 8-bit text lines, optionally kept sorted. Toolkit-free.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TObject {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // The item at Index; an index the list does not hold raises EStringListError.
  const std::string& Strings(int Index) const;
  const std::string& operator[](int Index) const { return Strings(Index); }

  // Appends S, or inserts it in order when Sorted. Returns its index; with Sorted and
  // dupIgnore, a text equal to one present is dropped and the present one's index returned.
  int Add(std::string S);
  // Adds each of Strings as Add does, one after another, but sorts once: n log n comparisons
  // however the texts come, where adding them one by one to a sorted list moves the items
  // behind each insertion (the square of n when they come in descending order). The texts
  // are copied; only those that stay are copied.
  void AddStrings(std::vector<std::string_view> Strings);
  void Clear() { FItems.clear(); }
  // Removes every item for which Blank is true, keeping the order of the rest.
  void DeleteIf(const std::function<bool(const std::string&)>& Blank);

  // Replaces the content with the lines of Text: a line ends at CR LF, CR or LF; a NUL ends
  // the text; a last line without a line end counts, and a final line end adds no line. With
  // Keep, only the lines for which it is true.
  void SetText(std::string_view Text, bool (*Keep)(std::string_view Line) = nullptr);
  // How many items SetText would make of Text with Keep.
  static std::size_t CountLines(std::string_view Text,
                                bool (*Keep)(std::string_view Line) = nullptr);
  // Calls Line with every line of Text as SetText splits it, blank ones included, in order.
  static void ForEachLine(std::string_view Text,
                          const std::function<void(std::string_view Line)>& Line);
  // SetText with the whole file. Raises EFOpenError when the file cannot be opened or read.
  void LoadFromFile(const std::string& FileName);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates = TDuplicates::dupAccept;
  // Sorting and equality; AnsiCompareText (without regard to case) unless set.
  std::function<int(std::string_view, std::string_view)> CompareStrings;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  int Compare(std::string_view A, std::string_view B) const;

  std::vector<std::string> FItems;
  bool FSorted = false;
};
