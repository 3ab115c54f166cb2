// The command line (lumacrest [FOLDER | MENU-FILE], --help, --version) and the search of the
// mounted media for a menu, on folders made for each test.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Media.h"
#include "app/MenuFile.h"
#include "common/Bounded.h"
#include "common/TempFolder.h"
#include "winapi/AccountName.h"

namespace {

namespace fs = std::filesystem;
using TAction = TCommandLine::TAction;

// Builds one folder holding every kind of entry that a case names: menu files in two spellings, a
// plain file, a pipe that carries the menu file's name, a directory that looks like a menu file
// and a folder whose name is not UTF-8.
TEST(CommandLine, ArgumentsAndWhatTheyOpen) {
  TTempFolder cd;
  const std::string folder = cd.Path().string();
  cd.Write("Lumacrest.ini", "CDTITEL=x\n");
  cd.Write("iso/LUMACREST.INI", "CDTITEL=y\n");
  cd.Write("leesmij.txt", "tekst");
  const std::string fifoFolder = (cd.Path() / "fifo").string();
  fs::create_directory(fifoFolder);
  // mkfifo returns 0 on success; without the pipe, the pipe case would check a missing file
  // instead.
  ASSERT_EQ(mkfifo((fifoFolder + "/Lumacrest.ini").c_str(), 0644), 0);
  fs::create_directory(cd.Path() / "map.ini");
  // A lone byte 0xE9 is not valid UTF-8, so the folder name has to pass through as raw bytes.
  const std::string latin1 = folder + "/caf\xe9";
  fs::create_directory(latin1);

  // Medium is only set for Run and Message only for Error; every other action expects both to be
  // empty. A relative menu file yields "." as its folder, a directory named like a menu file stays
  // a folder, an option after a folder still wins, and after -- a leading '-' is taken as a name.
  struct {
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    std::string Medium;   // for Run
    std::string Message;  // for Error
  } cases[] = {
      {"nothing: the current folder", {}, TAction::Run, "", ""},
      {"a folder", {folder}, TAction::Run, folder, ""},
      {"the menu file: its folder", {folder + "/Lumacrest.ini"}, TAction::Run, folder, ""},
      {"a menu file in capitals",
       {folder + "/iso/LUMACREST.INI"},
       TAction::Run,
       folder + "/iso",
       ""},
      {"a menu file in the current folder", {"Lumacrest.ini"}, TAction::Run, ".", ""},
      {"a folder with a non-UTF-8 name", {latin1}, TAction::Run, latin1, ""},
      {"a folder named like a menu file",
       {folder + "/map.ini"},
       TAction::Run,
       folder + "/map.ini",
       ""},
      {"after --, a name that starts with -",
       {"--", "-x"},
       TAction::Error,
       "",
       "'-x' bestaat niet..."},
      {"--help", {"--help"}, TAction::Help, "", ""},
      {"-h, even after a folder", {folder, "-h"}, TAction::Help, "", ""},
      {"--version", {"--version"}, TAction::Version, "", ""},
      {"-V", {"-V"}, TAction::Version, "", ""},
      {"a missing folder",
       {folder + "/weg"},
       TAction::Error,
       "",
       "'" + folder + "/weg' bestaat niet..."},
      {"a path through a file",
       {folder + "/leesmij.txt/x"},
       TAction::Error,
       "",
       "'" + folder + "/leesmij.txt/x' bestaat niet..."},
      {"another file",
       {folder + "/leesmij.txt"},
       TAction::Error,
       "",
       "'" + folder + "/leesmij.txt' is geen map en geen menubestand (Lumacrest.ini)..."},
      {"a device",
       {"/dev/null"},
       TAction::Error,
       "",
       "'/dev/null' is geen map en geen menubestand (Lumacrest.ini)..."},
      {"a pipe named as the menu file",
       {fifoFolder + "/Lumacrest.ini"},
       TAction::Error,
       "",
       "'" + fifoFolder + "/Lumacrest.ini' is geen gewoon bestand..."},
      {"a missing non-UTF-8 name",
       {folder + "/\xff\xfe"},
       TAction::Error,
       "",
       "'" + folder + "/\xff\xfe' bestaat niet..."},
      {"two folders",
       {folder, folder},
       TAction::Error,
       "",
       "Geef hoogstens een map of een menubestand..."},
      {"an unknown option",
       {"--fullscreen"},
       TAction::Error,
       "",
       "Onbekende optie '--fullscreen'..."},
      {"an empty name",
       {""},
       TAction::Error,
       "",
       "Een lege naam is geen map en geen menubestand..."},
  };
  // The case with the relative "Lumacrest.ini" resolves against the current folder, so the cases
  // run inside the test folder.
  const fs::path previous = fs::current_path();
  fs::current_path(cd.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCommandLine command = ParseCommandLine(c.Arguments);
    EXPECT_EQ(command.Action, c.Action);
    EXPECT_EQ(command.Medium, c.Medium);
    EXPECT_EQ(command.Message, c.Message);
  }
  // The count afterwards is six: the two files, the three folders (iso, fifo, map.ini) and the
  // non-UTF-8 folder, which together make six entries.
  fs::current_path(previous);
  // Looking wrote nothing and read no pipe (a read would have hung here).
  EXPECT_EQ(std::distance(fs::directory_iterator(cd.Path()), fs::directory_iterator()), 6);
}

TEST(CommandLine, HelpAndVersionTexts) {
  // rfind with position 0 only matches at the start, so this checks that the text begins with the
  // usage line.
  EXPECT_EQ(HelpText().rfind("Gebruik: lumacrest [MAP | MENUBESTAND]\n", 0), 0u);
  EXPECT_NE(HelpText().find("--version"), std::string::npos);
  EXPECT_NE(HelpText().find("\n  --  "), std::string::npos);  // what ends the options
  // LUMACREST_VERSION comes from the build, so the text follows whatever version is built.
  EXPECT_EQ(VersionText(), std::string("lumacrest ") + LUMACREST_VERSION + "\n");
}

// Only a direct child folder of a root counts as a medium, and only when it holds a regular file
// with the menu's name in any case; a directory or a pipe under that name does not count. A link
// to a folder is listed under the link's own path.
TEST(Media, FoundRightUnderTheRoots) {
  TTempFolder root, other;
  root.Write("CDROM/Lumacrest.ini", "CDTITEL=cd\n");
  root.Write("Stick/lumacrest.INI", "CDTITEL=stick\n");       // FAT shows names in any case
  root.Write("Foto's/DCIM/x.jpg", "");                        // a medium without a menu
  root.Write("Diep/map/Lumacrest.ini", "");                   // too deep: not a medium's root
  root.Write("Lumacrest.ini", "");                            // the root itself is no medium
  fs::create_directories(root.Path() / "Map/Lumacrest.ini");  // a folder, not a menu
  fs::create_directory(root.Path() / "Pijp");
  ASSERT_EQ(mkfifo((root.Path() / "Pijp/Lumacrest.ini").c_str(), 0644), 0);
  other.Write("USB/Lumacrest.ini", "");
  fs::create_directory_symlink(root.Path() / "CDROM", other.Path() / "Koppeling");
  const std::string r = root.Path().string(), o = other.Path().string();

  EXPECT_EQ(FindMedia({r}), (std::vector<std::string>{r + "/CDROM", r + "/Stick"}));
  std::vector<std::string> all{r + "/CDROM", r + "/Stick", o + "/Koppeling", o + "/USB"};
  std::sort(all.begin(), all.end());  // one list, sorted, whichever root a medium is under
  EXPECT_EQ(FindMedia({r, o, r + "/weg"}), all);
  // Missing roots are skipped, as is a root that is not a directory, and the result is an empty
  // list, not an error.
  EXPECT_EQ(FindMedia({r + "/weg", "/proc/self/fdinfo/0"}), std::vector<std::string>{});
  EXPECT_TRUE(HoldsMenu(r + "/Stick"));
  EXPECT_FALSE(HoldsMenu(r + "/Pijp"));
  EXPECT_FALSE(HoldsMenu(r + "/Map"));
}

// Numbering from 1000 gives every name four digits, so the sorted order matches the numeric order:
// medium1000 first and medium1099 last.
TEST(Media, AHundredMediaAndACrowdedRoot) {
  TTempFolder root;
  for (int i = 0; i < 100; ++i)
    root.Write("medium" + std::to_string(1000 + i) + "/Lumacrest.ini", "");
  for (int i = 0; i < 2000; ++i) root.Write("leeg" + std::to_string(i), "");
  // The bound of 100000 is well above the 2100 entries, so every medium is found.
  const std::vector<std::string> all = FindMedia({root.Path().string()}, 100000);
  ASSERT_EQ(all.size(), 100u);
  EXPECT_EQ(all.front(), root.Path().string() + "/medium1000");
  EXPECT_EQ(all.back(), root.Path().string() + "/medium1099");
  // Bounded: no more entries are looked at than asked.
  EXPECT_LE(FindMedia({root.Path().string()}, 50).size(), 50u);
}

// The user name is taken from USER, then from LOGNAME, then from the account; a name that is
// empty, contains '/' or is "." or ".." is passed over, while one that merely starts with dots is
// kept.
TEST(Media, RootsOfTheUser) {
  // Without a usable name in the environment, the account's own name from the system.
  const std::string account = AccountName();
  // The account's name must itself pass the same rules, or the ofAccount rows would expect roots
  // that could never be produced.
  ASSERT_FALSE(account.empty());
  ASSERT_EQ(account.find('/'), std::string::npos);
  const std::vector<std::string> ofAccount{"/media/" + account, "/run/media/" + account, "/media"};
  struct {
    const char* User;
    const char* LogName;
    std::vector<std::string> Roots;
  } cases[] = {
      {"anna", nullptr, {"/media/anna", "/run/media/anna", "/media"}},
      {"anna", "bram", {"/media/anna", "/run/media/anna", "/media"}},
      {nullptr, "bram", {"/media/bram", "/run/media/bram", "/media"}},
      {nullptr, nullptr, ofAccount},
      {"", "", ofAccount},
      {"../etc", nullptr, ofAccount},
      {"..", nullptr, ofAccount},
      {".", "", ofAccount},
      {"anna/..", "bram", {"/media/bram", "/run/media/bram", "/media"}},
      {"/", "../..", ofAccount},
      {"..anna", nullptr, {"/media/..anna", "/run/media/..anna", "/media"}},  // a name all the same
  };
  // getenv's string may change with the next setenv, so the values are copied before the cases
  // overwrite them.
  const char* savedUser = std::getenv("USER");
  const char* savedLogName = std::getenv("LOGNAME");
  const std::string user = savedUser ? savedUser : "", logName = savedLogName ? savedLogName : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.User ? c.User : "(unset)") + " " +
                 (c.LogName ? c.LogName : "(unset)"));
    // nullptr unsets the variable, while "" sets it to an empty value; the cases cover both.
    c.User ? setenv("USER", c.User, 1) : unsetenv("USER");
    c.LogName ? setenv("LOGNAME", c.LogName, 1) : unsetenv("LOGNAME");
    EXPECT_EQ(MediaRoots(), c.Roots);
  }
  // Restores each variable as it was, including leaving it unset when it was unset before.
  savedUser ? setenv("USER", user.c_str(), 1) : unsetenv("USER");
  savedLogName ? setenv("LOGNAME", logName.c_str(), 1) : unsetenv("LOGNAME");
}

// The chooser of media shows each by the title its window would show, then its folder.
TEST(Media, LabelsInTheChooser) {
  // The last CDTITEL wins; a menu without one shows DEFAULT_CD_TITLE, an empty title or a missing
  // menu shows the folder alone, a title ends at a NUL, and more than 80 characters are cut to 80
  // plus "...".
  TTempFolder root;
  const std::string r = root.Path().string();
  struct {
    const char* Folder;
    std::string Menu;  // empty: no menu file
    std::string Label;
  } cases[] = {
      {"PUZZEL", "CDTITEL=Puzzel-CD\r\n[1]\r\n", "Puzzel-CD (" + r + "/PUZZEL)"},
      {"LAATSTE", "CDTITEL=Eerste\nCDTITEL=Laatste\n", "Laatste (" + r + "/LAATSTE)"},
      {"GEEN", "[1]\nSOORT=Spellen\n", std::string(DEFAULT_CD_TITLE) + " (" + r + "/GEEN)"},
      {"LEEG", "CDTITEL=\n", r + "/LEEG"},
      {"CP1252", "CDTITEL=Caf\xe9 \x80 5\n", "Caf\xc3\xa9 \xe2\x82\xac 5 (" + r + "/CP1252)"},
      {"NIET-UTF8-\xff", "CDTITEL=Schijf\n", "Schijf (" + r + "/NIET-UTF8-\xc3\xbf)"},
      {"80", "CDTITEL=" + std::string(80, 'x') + "\n", std::string(80, 'x') + " (" + r + "/80)"},
      {"81", "CDTITEL=" + std::string(81, 'x') + "\n", std::string(80, 'x') + "... (" + r + "/81)"},
      {"NUL", std::string("CDTITEL=Voor\0Na\n", 16), "Voor (" + r + "/NUL)"},
      {"WEG", "", r + "/WEG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Folder);
    fs::create_directories(root.Path() / c.Folder);
    // The folder is created even without a menu, so WEG exists but holds no menu file.
    if (!c.Menu.empty()) root.Write(std::string(c.Folder) + "/lumacrest.INI", c.Menu);
    // The menu file is written as lumacrest.INI, so finding the title depends on a
    // case-insensitive name match.
    EXPECT_EQ(MediumLabel(r + "/" + c.Folder), c.Label);
  }
  // A title of many characters (here with letters of two bytes) costs no more than its start.
  std::string title;
  // 200 letters of two bytes each make 400 bytes; the cut counts characters, so the 80 that are
  // kept take 160 bytes.
  for (int i = 0; i < 200; ++i) title += "\xc3\xa9";
  root.Write("LANG/Lumacrest.ini", "CDTITEL=" + title + "\n");
  std::string shown;
  for (int i = 0; i < 80; ++i) shown += "\xc3\xa9";
  EXPECT_EQ(MediumLabel(r + "/LANG"), shown + "... (" + r + "/LANG)");
}

TEST(Media, AHugeTitleIsBounded) {
  TTempFolder root;
  // 50u << 20 is 52428800 bytes of title, followed by a byte that is not valid UTF-8, which lies
  // past the 80 characters that are kept.
  const std::string huge = "CDTITEL=" + std::string(50u << 20, 'T') + "\xff\n";
  root.Write("GROOT/Lumacrest.ini", huge);
  const std::string folder = (root.Path() / "GROOT").string();
  const TBounded bounded = RunBounded(30, 400, [&] {
    return MediumLabel(folder) == std::string(80, 'T') + "... (" + folder + ")";
  });
  // Finished and Passed are checked apart, so a label that is right but too slow to produce still
  // fails, with Why saying which bound it ran into.
  EXPECT_TRUE(bounded.Finished) << bounded.Why;
  EXPECT_TRUE(bounded.Passed) << bounded.Why;
}

}  // namespace
