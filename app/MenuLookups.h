#pragma once
// The lookups that browsing and launching make in the menu lines, with the key test, key value
// and next-line rules of the menu file. Toolkit-free; every lookup scans the lines afresh.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/StringList.h"

// Adds to Categories the "SOORT=" value of every line at or after the first section line, as
// adding them in file order would, in one pass and one sort. Categories is expected sorted
// and ignoring duplicates, so it ends as the category list: sorted, each name once, spelled
// as it was met first.
void CollectCategories(const TStringList& MenuLines, TStringList& Categories);

// The index of the first line at or after From that has Key and whose next line has NextKey;
// -1 when there is none. The next line is read only for a line that has Key: for the last
// line, reading it raises the list's index error.
int FindEntryLine(const TStringList& MenuLines, int From, std::string_view Key,
                  std::string_view NextKey);

// The index of the first line that has Text anywhere; -1 when none has (an empty Text is found
// nowhere).
int FindLine(const TStringList& MenuLines, std::string_view Text);

// Hands Add the "TITEL=" value (a view into MenuLines) of the line after every line that has Category's "SOORT=" key
// and whose next line has "TITEL=", one by one in file order. Raises the list's index error
// when such a key stands on the last line (see FindEntryLine); the titles before it are added.
void CollectTitles(const TStringList& MenuLines, std::string_view Category,
                   const std::function<void(std::string_view Title)>& Add);

// The line at or after From that starts an entry of Title (its "TITEL=" line, followed by a
// "DIRC=" line); -1 when there is none.
int FindTitleEntry(const TStringList& MenuLines, int From, std::string_view Title);

// The description file of the entry that FindTitleEntry found at Entry: ".\DIRC\comments.txt".
std::string DescriptionFile(const TStringList& MenuLines, int Entry);

// Where Installeer looks for a title's installer: the first line that holds the title
// anywhere (FindLine), then "DIRC=" on the next line and "EXEC=" on the one after.
struct TInstallLookup {
  enum TResult { irNoTitleLine, irFound, irNoFolder, irNoInstaller };
  TResult Result;
  int Line;               // the title's line; -1 for irNoTitleLine
  std::string Folder;     // " " unless found
  std::string Installer;  // " " unless found
};
TInstallLookup FindInstaller(const TStringList& MenuLines, std::string_view Title);

// Calls Found(Text, Line, End) at each place where one of Texts stands in a line of
// MenuLines: the text's index, the line's, and the position just after the text in the line.
// Texts are sorted (byte order), distinct and not empty. Each text's places come in line
// order, and left to right within a line, until Found returns false for that text and line;
// the places of different texts come in no order among each other. Time is linear in the
// lines' bytes (and the places found), memory in MaxNodes: the texts are looked for in groups
// whose automaton (Aho-Corasick) has at most MaxNodes nodes of some thirty bytes each, one
// pass over the lines per group, and a text longer than MaxNodes on its own, with a rolling
// hash, in the lines at least as long as it.
using TTextFound = std::function<bool(int Text, int Line, std::size_t End)>;
void ScanForTexts(const TStringList& MenuLines, const std::vector<std::string_view>& Texts,
                  std::size_t MaxNodes, const TTextFound& Found);

// For each of Texts, the indexes of the lines that have it anywhere (the key test), in file
// order, at most MaxPerText of them: FindLine's answer is the first. One pass over the lines
// for the texts together (ScanForTexts, with MaxNodes), where asking FindLine for each would
// scan the lines once per text. An empty text is found nowhere.
std::vector<std::vector<int>> FindLinesWithEach(const TStringList& MenuLines,
                                                const std::vector<std::string>& Texts,
                                                std::size_t MaxPerText = SIZE_MAX,
                                                std::size_t MaxNodes = std::size_t{1} << 22);
