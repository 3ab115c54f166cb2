// The lookups of browsing and launching on plain lists of menu lines.

#include "app/MenuLookups.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/MenuFile.h"
#include "vcl/Exception.h"
#include "vcl/StringList.h"
#include "vcl/SysUtils.h"

namespace {

using TLines = std::vector<std::string>;

// Fills List with Lines, for the lookups that read a string list.
const TStringList& Fill(TStringList& List, const TLines& Lines) {
  for (const std::string& line : Lines) List.Add(line);
  return List;
}

std::vector<std::string> Items(const TStringList& List) {
  return {List.begin(), List.end()};
}

std::vector<std::string> Categories(const TStringList& MenuLines) {
  TStringList list;
  list.SetSorted(true);
  list.Duplicates = TDuplicates::dupIgnore;
  CollectCategories(MenuLines, list);
  return Items(list);
}

// The category fill exactly as its steps read: a pass over the rest of the file for every
// section line, adding every "SOORT=" value to a sorted list that ignores duplicates.
std::vector<std::string> CategoriesStepByStep(const TStringList& MenuLines) {
  TStringList list;
  for (int i = 0; i < MenuLines.Count(); ++i) {
    if (MenuLines[i][0] != '[') continue;
    for (int j = i; j < MenuLines.Count(); ++j) {
      list.SetSorted(true);
      list.Duplicates = TDuplicates::dupIgnore;
      if (HasKey(MenuLines[j], KEY_SOORT)) list.Add(KeyValue(MenuLines[j], KEY_SOORT));
    }
  }
  return Items(list);
}

TEST(MenuLookups, Categories) {
  struct {
    const char* Name;
    TLines Menu;
    std::vector<std::string> Expected;
  } cases[] = {
      {"worked example",
       TLines({"CDTITEL=Mijn Software-CD",
               "WELKOM=welkom.wav",
               "[Programma 1]",
               "SOORT=Spellen",
               "TITEL=Schaakmat",
               "DIRC=schaak",
               "EXEC=setup.exe",
               "[Programma 2]",
               "SOORT=Hulpmiddelen",
               "TITEL=Klokje",
               "DIRC=klok",
               "EXEC=install.exe",
               "[Programma 3]",
               "SOORT=Spellen",
               "TITEL=Dammen",
               "DIRC=dam",
               "EXEC=setup.exe",
               "[Programma 4]",
               "SOORT=spellen",
               "TITEL=Puzzel",
               "DIRC=puzzel",
               "EXEC=start.exe"}),
       {"Hulpmiddelen", "Spellen"}},
      {"before the first section line nothing counts",
       TLines({"SOORT=Vroeg", "[p]", "SOORT=Laat", "[q]", "SOORT=Vroeg"}),
       {"Laat", "Vroeg"}},
      {"no section line", TLines({"SOORT=Spellen", "TITEL=Dammen"}), {}},
      {"the first spelling met wins",
       TLines({"[p]", "SOORT=spellen", "SOORT=SPELLEN", "SOORT=Spellen"}),
       {"spellen"}},
      {"accents sort with their base letter",
       TLines({"[p]", "SOORT=Zee", "SOORT=\xc3\x89\xc3\xa9n", "SOORT=Drie", "SOORT=Eenvoud",
               "SOORT=Ezel"}),
       {"Drie", "\xc3\x89\xc3\xa9n", "Eenvoud", "Ezel", "Zee"}},
      {"an empty name sorts first", TLines({"[p]", "SOORT=Spellen", "SOORT="}), {"", "Spellen"}},
      {"a key further in takes its value from the fixed position",
       TLines({"[p]", "xxSOORT=Spellen"}),
       {"T=Spellen"}},
      {"the section line's own key counts",
       TLines({"[SOORT=Binnen", "[SOORT=binnen"}),
       {"=Binnen"}},
      {"a name that begins another",
       TLines({"[p]", "SOORT=Spel", "SOORT=Spellen"}),
       {"Spel", "Spellen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringList menu;
    Fill(menu, c.Menu);
    EXPECT_EQ(Categories(menu), c.Expected);
    EXPECT_EQ(CategoriesStepByStep(menu), c.Expected);
  }
}

// One pass gives what the step-by-step passes give, on menus that mix every kind of line.
TEST(MenuLookups, OnePassMatchesEveryPassOnRandomMenus) {
  const char* vocabulary[] = {"[p]",
                              "[",
                              "SOORT=Spellen",
                              "SOORT=spellen",
                              "SOORT=SPELLEN",
                              "SOORT=\xc3\xa9\xc3\xa9n",
                              "SOORT=\xc3\x89\xc3\x89N",
                              "SOORT=een",
                              "SOORT=",
                              "SOORT=Spel",
                              "  SOORT=Spellen",
                              "xSOORT=ab",
                              "TITEL=Dammen",
                              "SOORT=caf\xe9",
                              "SOORT=Caf\xc3\xa9",
                              "DIRC=dam",
                              "SOORT=Zee "};
  std::mt19937 random(11);
  for (int menu = 0; menu < 300; ++menu) {
    TStringList lines;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) lines.Add(vocabulary[random() % std::size(vocabulary)]);
    SCOPED_TRACE(testing::PrintToString(Items(lines)));
    ASSERT_EQ(Categories(lines), CategoriesStepByStep(lines));
  }
}

TEST(MenuLookups, EntryLines) {
  TStringList list;
  const TStringList& menu = Fill(
      list, {"[p]", "SOORT=Spellen", "TITEL=Dammen", "DIRC=dam", "SOORT=Spellen", "DIRC=geen titel",
             "SOORT=Spellenpret", "TITEL=Puzzel", "SOORT=Spel", "TITEL=Kaart"});
  struct {
    const char* Name;
    int From;
    const char* Key;
    const char* NextKey;
    int Found;
  } cases[] = {
      {"first match", 0, "SOORT=Spellen", "TITEL=", 1},
      {"a match whose next line lacks the key is passed", 2, "SOORT=Spellen", "TITEL=", 6},
      {"a longer name matches the shorter key", 5, "SOORT=Spellen", "TITEL=", 6},
      {"nothing after the last", 7, "SOORT=Spellen", "TITEL=", -1},
      {"the shorter name also matches longer names", 0, "SOORT=Spel", "TITEL=", 1},
      {"title to folder", 0, "TITEL=Dammen", "DIRC=", 2},
      {"from past the end", 99, "SOORT=Spel", "TITEL=", -1},
      {"an empty key is found nowhere", 0, "", "TITEL=", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FindEntryLine(menu, c.From, c.Key, c.NextKey), c.Found);
  }
}

TEST(MenuLookups, AMatchOnTheLastLineReadsPastTheEnd) {
  TStringList list;
  const TStringList& menu = Fill(list, {"[p]", "SOORT=Spellen", "TITEL=Dammen", "SOORT=Spellen"});
  EXPECT_EQ(FindEntryLine(menu, 0, "SOORT=Spellen", "TITEL="), 1);
  try {
    FindEntryLine(menu, 2, "SOORT=Spellen", "TITEL=");
    FAIL() << "no index error";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (4)");
  }
  // A last line without the key is not a match: nothing is read past it.
  EXPECT_EQ(FindEntryLine(menu, 2, "SOORT=Anders", "TITEL="), -1);
}

TEST(MenuLookups, LineWithText) {
  TStringList list;
  const TStringList& menu =
      Fill(list, {"CDTITEL=Alles over Dammen", "[p]", "SOORT=Spellen", "TITEL=Dammen"});
  EXPECT_EQ(FindLine(menu, "Dammen"), 0);
  EXPECT_EQ(FindLine(menu, "TITEL=Dammen"), 3);
  EXPECT_EQ(FindLine(menu, "Schaak"), -1);
  EXPECT_EQ(FindLine(menu, ""), -1);
}

// The titles of a category arrive in file order; a key on the last line raises the index
// error after the titles before it were handed over, as the window lists them.
TEST(MenuLookups, TitlesOfACategory) {
  TStringList list;
  const TStringList& menu =
      Fill(list, {"[a]", "SOORT=Spellen", "TITEL=Schaak", "DIRC=s", "[b]", "SOORT=Hulp",
                  "TITEL=Klok", "[c]", "SOORT=Spellen", "TITEL=Dammen", "SOORT=Spellen"});
  std::vector<std::string> titles;
  auto add = [&](std::string_view Title) { titles.emplace_back(Title); };
  CollectTitles(menu, "Hulp", add);
  EXPECT_EQ(titles, std::vector<std::string>({"Klok"}));
  titles.clear();
  EXPECT_THROW(CollectTitles(menu, "Spellen", add), EStringListError);
  EXPECT_EQ(titles, std::vector<std::string>({"Schaak", "Dammen"}));
}

TEST(MenuLookups, DescriptionOfATitle) {
  TStringList list;
  const TStringList& menu = Fill(list, {"[a]", "TITEL=Dammen", "EXEC=x", "[b]", "TITEL=Dammen",
                                        "DIRC=dam", "[c]", "TITEL=Dammen", "DIRC=dam2"});
  const int first = FindTitleEntry(menu, 0, "Dammen");
  ASSERT_EQ(first, 4);
  EXPECT_EQ(DescriptionFile(menu, first), ".\\dam\\comments.txt");
  EXPECT_EQ(FindTitleEntry(menu, first + 1, "Dammen"), 7);
  EXPECT_EQ(FindTitleEntry(menu, 0, "Schaak"), -1);
}

TEST(MenuLookups, InstallerOfATitle) {
  using R = TInstallLookup;
  struct {
    const char* Name;
    TLines Menu;
    R::TResult Result;
    int Line;
    std::string Folder, Installer;
  } cases[] = {
      {"found",
       {"[p]", "TITEL=Klok", "DIRC=klok", "EXEC=setup.exe"},
       R::irFound,
       1,
       "klok",
       "setup.exe"},
      // The first line holding the title anywhere, even the CD's own title.
      {"first holder",
       {"CDTITEL=Klok", "DIRC=cd", "EXEC=cd.exe", "TITEL=Klok", "DIRC=klok", "EXEC=s"},
       R::irFound,
       0,
       "cd",
       "cd.exe"},
      {"no title line",
       {"[p]", "TITEL=Dammen", "DIRC=dam", "EXEC=s"},
       R::irNoTitleLine,
       -1,
       " ",
       " "},
      {"no folder",
       {"[p]", "TITEL=Klok", "EXEC=setup.exe", "DIRC=klok"},
       R::irNoFolder,
       1,
       " ",
       " "},
      {"no installer", {"[p]", "TITEL=Klok", "DIRC=klok", "[q]"}, R::irNoInstaller, 1, " ", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringList list;
    const TInstallLookup found = FindInstaller(Fill(list, c.Menu), "Klok");
    EXPECT_EQ(found.Result, c.Result);
    EXPECT_EQ(found.Line, c.Line);
    EXPECT_EQ(found.Folder, c.Folder);
    EXPECT_EQ(found.Installer, c.Installer);
  }
  // The folder line read past the end raises the list's index error.
  TStringList list;
  EXPECT_THROW(FindInstaller(Fill(list, {"[p]", "TITEL=Klok"}), "Klok"), EStringListError);
}

}  // namespace

namespace {

// Every line that has Text, by the key test, line by line.
std::vector<int> LinesWith(const TStringList& MenuLines, const std::string& Text) {
  std::vector<int> found;
  for (int i = 0; i < MenuLines.Count(); ++i)
    if (HasKey(MenuLines[i], Text)) found.push_back(i);
  return found;
}

// The key test's search at each '=' finds what a plain search finds, on lines and keys full of
// '=' and of the key's other bytes.
TEST(MenuLookups, KeyTestMatchesPlainSearch) {
  std::mt19937 random(7);
  const std::string alphabet = "==SOT";
  const auto word = [&](int Most) {
    std::string text;
    for (int n = static_cast<int>(random() % static_cast<unsigned>(Most + 1)); n > 0; --n)
      text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string line = word(14), key = word(6);
    ASSERT_EQ(HasKey(line, key), Pos(key, line) != 0) << "'" << line << "' '" << key << "'";
  }
}

// All texts at once give what the key test gives for each alone, on random lines of a small
// alphabet (many texts inside others, overlapping, repeated in a line) and on texts that
// repeat, are empty or hold bytes above 127.
TEST(MenuLookups, ManyTextsAtOnceMatchEachAlone) {
  std::mt19937 random(14);
  const std::string alphabet = "aab\xe9=";
  const auto word = [&](int Most) {
    std::string text;
    for (int n = static_cast<int>(random() % static_cast<unsigned>(Most + 1)); n > 0; --n)
      text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (int menu = 0; menu < 200; ++menu) {
    TStringList lines;
    for (int i = static_cast<int>(random() % 30); i > 0; --i) lines.Add(word(12));
    std::vector<std::string> texts;
    for (int i = static_cast<int>(random() % 20); i > 0; --i) texts.push_back(word(5));
    if (!texts.empty()) texts.push_back(texts.front());
    SCOPED_TRACE(testing::PrintToString(Items(lines)) + " / " + testing::PrintToString(texts));
    const auto all = FindLinesWithEach(lines, texts);
    const auto first = FindLinesWithEach(lines, texts, 1);
    // Automatons of three nodes at most: many groups, and every longer text on its own.
    const auto grouped = FindLinesWithEach(lines, texts, SIZE_MAX, 3);
    ASSERT_EQ(all.size(), texts.size());
    for (std::size_t t = 0; t < texts.size(); ++t) {
      EXPECT_EQ(all[t], LinesWith(lines, texts[t])) << texts[t];
      EXPECT_EQ(grouped[t], all[t]) << texts[t];
      const int line = FindLine(lines, texts[t]);
      EXPECT_EQ(first[t], line < 0 ? std::vector<int>{} : std::vector<int>{line}) << texts[t];
    }
  }
  // Texts too long for an automaton are looked for on their own, with the same answers.
  TStringList lines;
  const TStringList& menu =
      Fill(lines, {"kort", std::string(6000, 'a'), "b" + std::string(5000, 'a'), "a"});
  const std::vector<std::string> texts{std::string(5000, 'a'), "b" + std::string(4999, 'a'),
                                       std::string(7000, 'a'), "a"};
  const auto all = FindLinesWithEach(menu, texts, SIZE_MAX, 4096);
  for (std::size_t t = 0; t < texts.size(); ++t) EXPECT_EQ(all[t], LinesWith(menu, texts[t])) << t;
  EXPECT_EQ(FindLinesWithEach(menu, texts, 1, 4096)[0], std::vector<int>{1});
}

}  // namespace
