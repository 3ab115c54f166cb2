// Text helpers, sorted lists, the reading of outside text and of menu paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "vcl/Exception.h"
#include "vcl/Files.h"
#include "vcl/StringList.h"
#include "vcl/SysUtils.h"
#include "vcl/TextDecoding.h"

namespace {

TEST(SysUtils, PosAndCopy) {
  EXPECT_EQ(Pos("b", "abcb"), 2);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("a", ""), 0);
  EXPECT_EQ(Pos("B", "abc"), 0);
  EXPECT_EQ(Copy("abcdef", 3, 2), "cd");
  EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
  EXPECT_EQ(Copy("abcdef", 0, 2), "");
  EXPECT_EQ(Copy("abcdef", 7, 2), "");
  EXPECT_EQ(Trim(" \t\x01 a b \r\n"), "a b");
  EXPECT_EQ(Trim(" \x1f "), "");
}

TEST(SysUtils, AnsiCompareTextReadsLikeAPerson) {
  struct {
    const char* A;
    const char* B;
    int Sign;
  } cases[] = {
      {"Spellen", "spellen", 0},
      {"SPELLEN", "Spellen", 0},
      {"Hulpmiddelen", "Spellen", -1},
      {"abc", "ABD", -1},
      {"Ab", "abc", -1},
      {"", "a", -1},
      {"\xc3\xa9t\xc3\xa9", "ete", 1},                // été after ete, same base letters
      {"\xc3\xa9t\xc3\xa9", "ETF", -1},               // but before etf: the accent is secondary
      {"\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9", 0},  // ÉTÉ equals été without regard to case
      {"\xe9t\xe9", "\xc3\xa9t\xc3\xa9", 0},          // Windows-1252 and UTF-8 spell the same word
      {"\xe6on", "aeon", 1},                          // æ weighs as ae
      {"Zebra", "\xc3\x84pfel", 1},                   // Äpfel among the a's
      {"9 levens", "Apen", -1},                       // digits before letters
      {"-Extra", "1e", -1},                           // punctuation before digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
    const int r = AnsiCompareText(c.A, c.B);
    EXPECT_EQ((r > 0) - (r < 0), c.Sign);
    const int back = AnsiCompareText(c.B, c.A);
    EXPECT_EQ((back > 0) - (back < 0), -c.Sign);
  }
}

TEST(StringList, SortedIgnoringDuplicatesKeepsTheFirstSpelling) {
  TStringList list;
  list.SetSorted(true);
  list.Duplicates = TDuplicates::dupIgnore;
  for (const char* name :
       {"Spellen", "Hulpmiddelen", "spellen", "SPELLEN", "\xc3\x89tui", "Etui", "abc"})
    list.Add(name);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()),
            (std::vector<std::string>{"abc", "Etui", "\xc3\x89tui", "Hulpmiddelen", "Spellen"}));
}

// Adding many texts at once gives what adding them one by one gives, in every duplicates
// mode, on lists that mix spellings of one name.
TEST(StringList, AddStringsAddsAsAddDoes) {
  const char* vocabulary[] = {
      "Spellen", "spellen", "SPELLEN", "\xc3\xa9t\xc3\xa9", "ETE",  "\xe9t\xe9", "ete", "",
      "a",       "A",       "b",       "\xc3\xa6on",        "aeon", "Zee",       "9"};
  std::mt19937 random(3);
  for (TDuplicates mode : {TDuplicates::dupIgnore, TDuplicates::dupAccept}) {
    for (bool sorted : {true, false}) {
      for (int round = 0; round < 200; ++round) {
        TStringList oneByOne, atOnce;
        for (TStringList* list : {&oneByOne, &atOnce}) {
          list->SetSorted(sorted);
          list->Duplicates = mode;
        }
        std::vector<std::string> texts;
        for (int i = static_cast<int>(random() % 6); i > 0; --i)
          texts.push_back(vocabulary[random() % std::size(vocabulary)]);
        for (const std::string& text : texts) {  // present before
          oneByOne.Add(text);
          atOnce.Add(text);
        }
        texts.clear();
        for (int i = static_cast<int>(random() % 12); i > 0; --i)
          texts.push_back(vocabulary[random() % std::size(vocabulary)]);
        for (const std::string& text : texts) oneByOne.Add(text);
        atOnce.AddStrings(std::vector<std::string_view>(texts.begin(), texts.end()));
        SCOPED_TRACE(testing::PrintToString(texts));
        ASSERT_EQ(std::vector<std::string>(atOnce.begin(), atOnce.end()),
                  std::vector<std::string>(oneByOne.begin(), oneByOne.end()));
      }
    }
  }
}

// The items are views of text the list keeps: what was read stays readable, unchanged,
// however the list grows, and a text refused for its number of lines leaves all as it was.
TEST(StringList, ItemsStayWhereTheyAreAsTheListGrows) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "unsorted");
    TStringList list;
    list.SetText("kort\r\neen regel langer dan een korte tekst\nx");
    list.SetSorted(sorted);
    std::vector<std::string_view> read(list.begin(), list.end());
    const std::vector<std::string> expected(read.begin(), read.end());
    for (int i = 0; i < 5000; ++i) list.Add("item " + std::to_string(i) + std::string(i % 40, 'z'));
    list.AddStrings({read[0], read[1]});
    EXPECT_FALSE(list.SetText("a\nb\nc", nullptr, 2));
    EXPECT_EQ(list.Count(), 5005);
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.end()), expected);
    EXPECT_EQ(std::count(list.begin(), list.end(), expected[1]), 2);
  }
}

TEST(StringList, IndexErrors) {
  TStringList list;
  list.Add("a");
  EXPECT_EQ(list[0], "a");
  for (int bad : {-1, 1, 5}) {
    try {
      (void)list[bad];
      ADD_FAILURE() << bad;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
}

TEST(TextDecoding, Utf8WhenValidElseWindows1252) {
  EXPECT_EQ(ToUtf8("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(ToUtf8("caf\xe9"), "caf\xc3\xa9");
  EXPECT_EQ(ToUtf8("\x80 \x93x\x94"), "\xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d");
  EXPECT_EQ(ToUtf8("\xc3"), "\xc3\x83");                              // cut-off UTF-8 is not UTF-8
  EXPECT_EQ(ToUtf8("\xed\xa0\x80"), "\xc3\xad\xc2\xa0\xe2\x82\xac");  // a surrogate neither
  EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));                              // overlong
  EXPECT_TRUE(IsValidUtf8("\xf0\x9f\x92\xbf"));
}

TEST(LocalPath, BackslashesAndCase) {
  TTempFolder folder;
  folder.Write("Dam/Setup.EXE", "x");
  folder.Write("dam/setup.exe", "y");  // a second folder differing only in case
  folder.Write("klok/INSTALL.EXE", "z");
  folder.Write("spaties /a.txt", "s");
  const auto root = folder.Path().string();
  struct {
    std::string Menu;
    std::string Local;
  } cases[] = {
      {root + "\\klok\\install.exe", root + "/klok/INSTALL.EXE"},
      {root + "\\Dam\\Setup.EXE", root + "/Dam/Setup.EXE"},  // exact wins
      {root + "\\dam\\setup.exe", root + "/dam/setup.exe"},
      {root + "\\DAM\\SETUP.EXE", root + "/Dam/Setup.EXE"},    // else the first in byte order
      {root + "\\SPATIES \\A.TXT", root + "/spaties /a.txt"},  // blanks are part of the name
      {root + "\\spaties\\a.txt", root + "/spaties/a.txt"},    // ... and not optional
      {root + "\\nergens\\x", root + "/nergens/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Menu);
    EXPECT_EQ(LocalPath(c.Menu), c.Local);
  }
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(LocalPath(".\\KLOK\\install.exe"), "./klok/INSTALL.EXE");
  EXPECT_EQ(ReadWholeFile(".\\Klok\\Install.exe"), "z");
  std::filesystem::current_path(cwd);
}

// The checker's LocalPath, which reads each folder once, answers as LocalPath does.
TEST(LocalPath, ManyPathsOfOneMediumAnswerAsOne) {
  TTempFolder folder;
  folder.Write("Dam/Setup.EXE", "x");
  folder.Write("dam/setup.exe", "y");
  folder.Write("klok/INSTALL.EXE", "z");
  folder.Write("spaties /a.txt", "s");
  folder.Write("buiten/b.txt", "b");
  std::filesystem::create_directory_symlink("buiten", folder.Path() / "Link");
  std::filesystem::create_symlink("weg.txt", folder.Path() / "klok/kapot.txt");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  TLocalPaths paths;
  for (int round = 0; round < 2; ++round) {  // the second from what the first has read
    for (const char* menu :
         {".\\klok\\install.exe", "klok\\INSTALL.EXE", ".\\Dam\\Setup.EXE", ".\\DAM\\SETUP.EXE",
          ".\\dam\\setup.exe", ".\\SPATIES \\A.TXT", ".\\spaties\\a.txt", ".\\nergens\\x",
          ".\\klok\\INSTALL.EXE\\x", ".\\link\\B.TXT", ".\\Link\\b.txt", ".\\klok\\kapot.txt",
          ".\\KLOK\\KAPOT.TXT", ".\\klok\\..\\DAM\\setup.exe", ".\\.\\KLOK", "klok\\\\x", ""}) {
      SCOPED_TRACE(menu);
      bool exists = false;
      const std::string local = paths.Find(menu, exists);
      EXPECT_EQ(local, LocalPath(menu));
      std::error_code ec;
      EXPECT_EQ(exists, std::filesystem::exists(LocalPath(menu), ec));
    }
  }
  std::filesystem::current_path(cwd);
}

}  // namespace
