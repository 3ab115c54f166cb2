#pragma once
// TStringList: an ordered list of 8-bit text lines, optionally kept sorted. Toolkit-free.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TObject {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // The item at Index; an index the list does not hold raises EStringListError. The text
  // stays valid until the item is removed or the list cleared or set anew.
  std::string_view Strings(int Index) const;
  std::string_view operator[](int Index) const { return Strings(Index); }

  // Appends S, or inserts it in order when Sorted. Returns its index; with Sorted and
  // dupIgnore, a text equal to one present is dropped and the present one's index returned.
  int Add(std::string S);
  // Adds each of Strings as Add does, one after another, but sorts once: n log n comparisons
  // however the texts come, where adding them one by one to a sorted list moves the items
  // behind each insertion (the square of n when they come in descending order). The texts
  // are copied; only those that stay are copied.
  void AddStrings(std::vector<std::string_view> Strings);
  void Clear();
  // Removes every item for which Blank is true, keeping the order of the rest.
  void DeleteIf(const std::function<bool(std::string_view)>& Blank);

  // Replaces the content with the lines of Text: a line ends at CR LF, CR or LF; a NUL ends
  // the text; a last line without a line end counts, and a final line end adds no line. With
  // Keep, only the lines for which it is true. A text of more than MaxLines such lines leaves
  // the list as it was and returns false.
  bool SetText(std::string_view Text, bool (*Keep)(std::string_view Line) = nullptr,
               std::size_t MaxLines = SIZE_MAX);
  // SetText, taking Text itself rather than a copy of it: the items are parts of it.
  bool AdoptText(std::string Text, bool (*Keep)(std::string_view Line) = nullptr,
                 std::size_t MaxLines = SIZE_MAX);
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
  // Keeps Text for the life of the items made of it, and returns it.
  std::string_view Store(std::string Text);

  // The items are views of texts kept in FTexts: a text of many lines is kept whole, once,
  // and its lines take no allocation each. A deque never moves what it holds as it grows.
  std::vector<std::string_view> FItems;
  std::deque<std::string> FTexts;
  bool FSorted = false;
};
