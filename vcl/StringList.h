#pragma once
// TStringList: an ordered list of 8-bit text lines, optionally kept sorted. Toolkit-free.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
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

  // The items in order, as std::string_view.
  class const_iterator;
  const_iterator begin() const;
  const_iterator end() const;

 private:
  // An item is a piece of FText, or (Size == OWNED) the text FOwned[At]: 8 bytes for a line
  // of a menu of millions, where a view would take 16.
  struct TItem {
    std::uint32_t At;
    std::uint32_t Size;
  };
  static constexpr std::uint32_t OWNED = UINT32_MAX;

  int Compare(std::string_view A, std::string_view B) const;
  std::string_view View(TItem Item) const {
    return Item.Size == OWNED ? std::string_view(FOwned[Item.At])
                              : std::string_view(FText.data() + Item.At, Item.Size);
  }
  // Keeps S for the life of its item.
  TItem Own(std::string S);

  std::vector<TItem> FItems;
  // The text whose lines SetText made items; its lines take no allocation each.
  std::string FText;
  // The texts added one by one. A deque never moves what it holds as it grows, so that what
  // Strings returned stays valid.
  std::deque<std::string> FOwned;
  bool FSorted = false;
};

class TStringList::const_iterator {
 public:
  using iterator_concept = std::random_access_iterator_tag;
  using iterator_category = std::input_iterator_tag;  // its items are made as read
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using reference = std::string_view;

  const_iterator() = default;
  std::string_view operator*() const { return FList->View(FList->FItems[FIndex]); }
  std::string_view operator[](difference_type N) const { return *(*this + N); }
  const_iterator& operator++() { return ++FIndex, *this; }
  const_iterator operator++(int) { return {FList, FIndex++}; }
  const_iterator& operator--() { return --FIndex, *this; }
  const_iterator operator--(int) { return {FList, FIndex--}; }
  const_iterator& operator+=(difference_type N) {
    FIndex = static_cast<std::size_t>(static_cast<difference_type>(FIndex) + N);
    return *this;
  }
  const_iterator& operator-=(difference_type N) { return *this += -N; }
  friend const_iterator operator+(const_iterator I, difference_type N) { return I += N; }
  friend const_iterator operator+(difference_type N, const_iterator I) { return I += N; }
  friend const_iterator operator-(const_iterator I, difference_type N) { return I -= N; }
  friend difference_type operator-(const const_iterator& A, const const_iterator& B) {
    return static_cast<difference_type>(A.FIndex) - static_cast<difference_type>(B.FIndex);
  }
  friend bool operator==(const const_iterator& A, const const_iterator& B) {
    return A.FIndex == B.FIndex;
  }
  friend auto operator<=>(const const_iterator& A, const const_iterator& B) {
    return A.FIndex <=> B.FIndex;
  }

 private:
  friend class TStringList;
  const_iterator(const TStringList* List, std::size_t Index) : FList(List), FIndex(Index) {}
  const TStringList* FList = nullptr;
  std::size_t FIndex = 0;
};

inline TStringList::const_iterator TStringList::begin() const {
  return {this, 0};
}
inline TStringList::const_iterator TStringList::end() const {
  return {this, FItems.size()};
}
