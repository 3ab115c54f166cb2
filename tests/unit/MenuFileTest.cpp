/*
 * Tests the menu-file layer: how raw bytes split into lines, how a line's key is found and its
 * value cut out, how ScanMenuLines drops blank lines and fills the header, and how loading fails
 * or copes on bad, huge and hostile files. Each test builds text in memory or writes it into a
 * TTempFolder, loads it into a TStringList by SetText, LoadFromFile or LoadMenuFile, then runs
 * ScanMenuLines, which both edits the list in place and returns the header. Table-driven tests tag
 * every case with SCOPED_TRACE so a failure names its case. The hostile cases run inside
 * RunBounded, which reports time taken and memory grown against the limits given.
 */
#include "app/MenuFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/MenuLookups.h"
#include "common/Bounded.h"
#include "common/TempFolder.h"
#include "vcl/Files.h"
#include "vcl/StringList.h"
#include "vcl/SysUtils.h"

namespace {

// Copies a list into a vector so gtest can compare whole lists and print them on failure.
std::vector<std::string> Lines(const TStringList& List) {
  return {List.begin(), List.end()};
}

// Splits Text the way SetText does, for cases that need no file on disk.
std::vector<std::string> Split(std::string_view Text) {
  TStringList list;
  list.SetText(Text);
  return Lines(list);
}

// One split case: a name for the trace, the input bytes and the lines expected from them.
struct TSplitCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Lines;
};

// SetText takes CR LF, a lone CR and a lone LF each as one line end, so LF followed by CR counts
// twice and leaves an empty line between. The first NUL ends the text, and bytes above 127 pass
// through untouched.
TEST(MenuFileSplit, LineEndsNulAndLastLine) {
  using namespace std::string_literals;
  // The std::string literals keep the embedded NULs; a plain char pointer would stop the text at
  // the first one.
  const TSplitCase cases[] = {
      {"CR LF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
      {"CR only", "a\rb\rc\r", {"a", "b", "c"}},
      {"LF only", "a\nb\nc\n", {"a", "b", "c"}},
      {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"last line without end", "a\nb", {"a", "b"}},
      {"one line end alone", "\n", {""}},
      {"empty lines kept at load", "a\n\n\nb\n", {"a", "", "", "b"}},
      {"blanks kept", "  a \t\n", {"  a \t"}},
      {"NUL ends the text", "a\nb\0c\nd"s, {"a", "b"}},
      {"NUL first", "\0a\nb"s, {}},
      {"empty file", "", {}},
      {"8-bit bytes as they are", "caf\xe9\n\xff\xfe", {"caf\xe9", "\xff\xfe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Split(c.Text), c.Lines);
  }
}

// KeyValue does not look where the key sits: it drops as many leading bytes as the key is long.
// For "  CDTITEL=Mijn CD" the 8-byte key "CDTITEL=" cuts "  CDTITE", leaving "L=Mijn CD". With an
// empty key nothing is cut and the whole line returns, while HasKey reports false.
TEST(MenuFileRules, KeyTestAndKeyValue) {
  struct {
    const char* Line;
    const char* Key;
    bool Has;
    const char* Value;
  } cases[] = {
      {"CDTITEL=Mijn CD", "CDTITEL=", true, "Mijn CD"},
      {"CDTITEL=", "CDTITEL=", true, ""},
      {"  CDTITEL=Mijn CD", "CDTITEL=", true, "L=Mijn CD"},      // value begins inside the key
      {"xxxxxxxxxxCDTITEL=A", "CDTITEL=", true, "xxCDTITEL=A"},  // ... or before it
      {"cdtitel=Mijn CD", "CDTITEL=", false, ""},
      {"TITEL=Dammen extra", "TITEL=Dammen", true, " extra"},
      {"SOORT=Spellen", "", false, "SOORT=Spellen"},  // an empty key is found nowhere
      {"", "EMAIL=", false, ""},
      {"DIRC=dam  ", "DIRC=", true, "dam  "},  // not trimmed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Line) + " / " + c.Key);
    EXPECT_EQ(HasKey(c.Line, c.Key), c.Has);
    // KeyValue is checked only where its answer is recorded: a found key, or the empty key with
    // its whole-line result.
    if (c.Has || *c.Key == '\0') {
      EXPECT_EQ(KeyValue(c.Line, c.Key), c.Value);
    }
  }
}

TEST(MenuFileLoad, WorkedExample) {
  const std::string menu =
      "CDTITEL=Mijn Software-CD\r\nWELKOM=welkom.wav\r\n\r\n[Programma 1]\r\nSOORT=Spellen\r\n"
      "TITEL=Schaakmat\r\nDIRC=schaak\r\nEXEC=setup.exe\r\n\r\n[Programma 2]\r\n"
      "SOORT=Hulpmiddelen\r\nTITEL=Klokje\r\nDIRC=klok\r\nEXEC=install.exe\r\n[Programma 3]\r\n"
      "SOORT=Spellen\r\nTITEL=Dammen\r\n  \r\nDIRC=dam\r\nEXEC=setup.exe\r\n[Programma 4]\r\n"
      "SOORT=spellen\r\nTITEL=Puzzel\r\nDIRC=puzzel\r\nEXEC=start.exe\r\n";
  TTempFolder folder;
  TStringList lines;
  // Write returns the path of the file it wrote, which LoadFromFile then reads.
  lines.LoadFromFile(folder.Write("Lumacrest.ini", menu));
  // 25 still counts the three blank lines: two empty ones and one of two spaces.
  ASSERT_EQ(lines.Count(), 25);

  // ScanMenuLines removes the blank lines from the list itself, leaving 22. EMAIL is absent, so
  // Email stays empty and Homepage falls back to MAKER_HOMEPAGE.
  const TMenuHeader header = ScanMenuLines(lines);
  EXPECT_EQ(header.CdTitle, "Mijn Software-CD");
  EXPECT_EQ(header.WelcomeSound, "welkom.wav");
  EXPECT_EQ(header.Email, "");
  EXPECT_EQ(header.Homepage, MAKER_HOMEPAGE);
  const std::vector<std::string> expected = {"CDTITEL=Mijn Software-CD",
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
                                             "EXEC=start.exe"};
  EXPECT_EQ(Lines(lines), expected);

  // The window's load leaves out the blank lines at once: the same lines, the same header.
  TStringList loaded;
  LoadMenuFile(loaded, folder.Path() / "Lumacrest.ini");
  EXPECT_EQ(ScanMenuLines(loaded).CdTitle, "Mijn Software-CD");
  EXPECT_EQ(Lines(loaded), expected);
}

// The header fields run title, e-mail, welcome sound, homepage. A value is the line minus the
// key's length from its start, so a key met later still cuts from the front. "EMAIL=x CDTITEL=y"
// loses its first 8 bytes to CDTITEL and gives "CDTITEL=y", and no other key is taken from that
// line. A later line with the same key overwrites an earlier one.
TEST(MenuFileLoad, HeaderValues) {
  using namespace std::string_literals;
  struct {
    const char* Name;
    std::string Menu;
    TMenuHeader Header;
  } cases[] = {
      {"defaults", "[x]\nSOORT=a\n", {DEFAULT_CD_TITLE, "", "", MAKER_HOMEPAGE}},
      {"empty file", "", {DEFAULT_CD_TITLE, "", "", MAKER_HOMEPAGE}},
      {"all four",
       "EMAIL=mailto:a@b.nl\nHOMEPAGE=https://b.nl\nWELKOM=w.wav\nCDTITEL=T\n",
       {"T", "mailto:a@b.nl", "w.wav", "https://b.nl"}},
      {"key alone empties the title", "CDTITEL=\n", {"", "", "", MAKER_HOMEPAGE}},
      {"key further in", "  CDTITEL=Mijn CD\n", {"L=Mijn CD", "", "", MAKER_HOMEPAGE}},
      {"two keys set only the first in key order, from its fixed position",
       "EMAIL=x CDTITEL=y\n",
       {"CDTITEL=y", "", "", MAKER_HOMEPAGE}},
      {"a key inside an entry line",
       "[p]\nTITEL=Post EMAIL=van mij\n",
       {DEFAULT_CD_TITLE, "Post EMAIL=van mij", "", MAKER_HOMEPAGE}},
      {"lower case is no key", "cdtitel=x\nemail=y\n", {DEFAULT_CD_TITLE, "", "", MAKER_HOMEPAGE}},
      {"the last line wins",
       "CDTITEL=a\nCDTITEL=b\nHOMEPAGE=h1\nHOMEPAGE=h2\n",
       {"b", "", "", "h2"}},
      {"header after blank lines", "\n\t\nCDTITEL=na leeg\n", {"na leeg", "", "", MAKER_HOMEPAGE}},
      {"NUL ends the menu", "CDTITEL=a\n\0CDTITEL=b\n"s, {"a", "", "", MAKER_HOMEPAGE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringList lines;
    lines.SetText(c.Menu);
    const TMenuHeader h = ScanMenuLines(lines);
    EXPECT_EQ(h.CdTitle, c.Header.CdTitle);
    EXPECT_EQ(h.Email, c.Header.Email);
    EXPECT_EQ(h.WelcomeSound, c.Header.WelcomeSound);
    EXPECT_EQ(h.Homepage, c.Header.Homepage);
  }
}

// Lines made only of bytes 32 or below, with tab, vertical tab and form feed included, are removed
// in place. The returned header is not needed here.
TEST(MenuFileLoad, BlankLinesGo) {
  TStringList lines;
  lines.SetText("\n \n\t\t\n\x01\x1f \x7f\nSOORT=a\n\n\nTITEL=b\n \x20\r\nCDTITEL=c\n\v\f\n[x]\n");
  ScanMenuLines(lines);
  // 0x7F is above 32: that line is not blank.
  EXPECT_EQ(Lines(lines),
            (std::vector<std::string>{"\x01\x1f \x7f", "SOORT=a", "TITEL=b", "CDTITEL=c", "[x]"}));
}

// Four sources that are no readable plain file must raise EFOpenError from both loaders: a missing
// path, a directory, a FIFO and an endless device.
TEST(MenuFileLoad, MissingOrUnreadableFileRaises) {
  TTempFolder folder;
  std::filesystem::create_directory(folder.Path() / "folder.ini");
  // mkfifo returns 0 on success, and the test never opens the pipe for writing.
  ASSERT_EQ(mkfifo((folder.Path() / "pipe.ini").c_str(), 0600), 0);
  TStringList lines;
  // None waits: a pipe without a writer, a device without an end.
  for (std::string name :
       {(folder.Path() / "missing.ini").string(), (folder.Path() / "folder.ini").string(),
        (folder.Path() / "pipe.ini").string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(lines.LoadFromFile(name), EFOpenError);
    EXPECT_THROW(LoadMenuFile(lines, name), EFOpenError);
  }
  if (geteuid() != 0) {  // root reads whatever the mode says
    const std::string locked = folder.Write("locked.ini", "CDTITEL=x\n");
    // No permission bits at all removes read rights for the owner too, so the open fails for any
    // user but root.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_THROW(lines.LoadFromFile(locked), EFOpenError);
  }
}

// Loading must keep the content of files that are not text, very large, or made of one huge line.
// Line ends are not counted in the byte sum, so the check asks for more than half the input. Each
// 34-byte repeat of the big case holds 28 bytes of text.
TEST(MenuFileLoad, HostileFilesLoadWhole) {
  TTempFolder folder;
  std::mt19937 random(7);
  std::string garbage(1 << 20, '\0');
  // The modulus gives 0 to 254, and the +1 moves that to 1 to 255, keeping out NUL, which would
  // end the text early.
  for (char& c : garbage) c = static_cast<char>(random() % 255 + 1);  // no NUL: all of it counts
  std::string big;
  while (big.size() < 10u << 20) big += "SOORT=Spellen\r\nTITEL=Een titel\r\n\r\n";
  const std::string longLine = "CDTITEL=" + std::string(1 << 20, 'x') + "\n[x]\n";

  struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {{"binary garbage", garbage}, {"10 MB", big}, {"1 MB line", longLine}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringList lines;
    lines.LoadFromFile(folder.Write("Lumacrest.ini", c.Bytes));
    std::size_t bytes = 0;
    for (const auto& line : lines) bytes += line.size();
    // For the garbage case, only its CR and LF bytes, about 2 in 255, fall outside the sum.
    EXPECT_GT(bytes, c.Bytes.size() / 2);
    ScanMenuLines(lines);
  }
  TStringList lines;
  lines.LoadFromFile(folder.Write("Lumacrest.ini", longLine));
  // The title survives whole: the 8 bytes of "CDTITEL=" are cut and all 1 << 20 'x' bytes remain.
  EXPECT_EQ(ScanMenuLines(lines).CdTitle.size(), 1u << 20);
}

// Menus made to hang the window or eat its memory, read and browsed as the window does: each
// within a time limit and a memory cap, with the right result.
TEST(MenuFileLoad, HostileMenusAreBounded) {
  const std::string run(1 << 20, 'a');  // a title's text, and a longer run of its letter
  std::string descending = "[p]\n";
  // i runs from 199999 down to 0, so k1199999 arrives first and k1000000 last. Each new kind sorts
  // before every kind already listed.
  for (int i = 200000; i-- > 0;) descending += "SOORT=k" + std::to_string(1000000 + i) + "\n";
  // Fills the text with line ends, then puts 'a' on every even position, giving MAX_MENU_LINES
  // lines of "a". The refusals below add one more.
  std::string lines(2 * MAX_MENU_LINES, '\n');
  for (std::size_t i = 0; i < lines.size(); i += 2) lines[i] = 'a';
  const std::string header = "CDTITEL=Groot\n[p]\nSOORT=Spel\n";

  struct {
    const char* Name;
    std::string Bytes;
    std::uintmax_t Size;  // the file made this large with zero bytes, when larger
    long MaxGrowthMb;
    // Right judges the loaded lines and the scanned header inside the bounded run.
    std::function<bool(const TStringList& Lines, const TMenuHeader& Header)> Right;
  } cases[] = {
      {"200 000 kinds in descending order", descending, 0, 200,
       [](const TStringList& Lines, const TMenuHeader&) {
         TStringList kinds;
         // Sorted with duplicates ignored, as the category list is built. The seven-digit numbers
         // make text order equal number order.
         kinds.SetSorted(true);
         kinds.Duplicates = TDuplicates::dupIgnore;
         CollectCategories(Lines, kinds);
         return kinds.Count() == 200000 && kinds[0] == "k1000000" && kinds[199999] == "k1199999";
       }},
      {"a long title, looked for through a longer run of its letter",
       "[p]\nx" + run + run + "\nSOORT=Spel\nTITEL=" + run + "b\nDIRC=d\nEXEC=e\n", 0, 200,
       [&](const TStringList& Lines, const TMenuHeader&) {
         const std::string title = run + "b";
         return FindLine(Lines, title) == 3 &&
                FindEntryLine(Lines, 0, KEY_TITEL + title, KEY_DIRC) == 3 &&
                FindEntryLine(Lines, 0, "SOORT=Spel", KEY_TITEL) == 2;
       }},
      {"nothing but line ends", std::string(4 << 20, '\n'), 0, 60,
       [](const TStringList& Lines, const TMenuHeader&) { return Lines.Count() == 0; }},
      {"as large as allowed (a zero byte ends the text)", header, MAX_MENU_FILE_BYTES, 200,
       [](const TStringList& Lines, const TMenuHeader& Header) {
         // The zero bytes that pad the file to MAX_MENU_FILE_BYTES end the text, so only the three
         // header lines load.
         return Lines.Count() == 3 && Header.CdTitle == "Groot";
       }},
  };
  TTempFolder folder;
  const std::string file = (folder.Path() / "Lumacrest.ini").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    folder.Write("Lumacrest.ini", c.Bytes);
    // resize_file extends the file with zero bytes up to Size. Cases with Size 0 keep the written
    // length.
    if (c.Size > c.Bytes.size()) std::filesystem::resize_file(file, c.Size);
    // RunBounded gets the limit 30 and the case's growth cap in MB, and reports Passed, Why,
    // Seconds and GrownMb.
    const TBounded bounded = RunBounded(30, c.MaxGrowthMb, [&] {
      TStringList lines;
      LoadMenuFile(lines, file);
      const TMenuHeader header = ScanMenuLines(lines);
      return c.Right(lines, header);
    });
    EXPECT_TRUE(bounded.Passed) << bounded.Why << " (" << bounded.Seconds << " s, "
                                << bounded.GrownMb << " MB)";
  }

  // One byte more, or one line more, is refused, read no further than needed to tell; the
  // lines stay as they were.
  struct {
    const char* Name;
    std::string Bytes;
    std::uintmax_t Size;
    std::string Message;
  } refusals[] = {
      {"a byte more than allowed", header, MAX_MENU_FILE_BYTES + 1,
       "Menu file \"" + file + "\" is larger than 64 MB"},
      {"a gigabyte", header, std::uintmax_t{1} << 30,
       "Menu file \"" + file + "\" is larger than 64 MB"},
      {"a line more than allowed", lines + "a\n", 0,
       "Menu file \"" + file + "\" has more than 8000000 lines"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.Name);
    folder.Write("Lumacrest.ini", c.Bytes);
    if (c.Size > c.Bytes.size()) std::filesystem::resize_file(file, c.Size);
    // The 100 MB cap stays far below the 1 GB case, so that refusal must come without reading the
    // file whole.
    const TBounded refused = RunBounded(30, 100, [&] {
      TStringList kept;
      // A line put in first shows whether the list is left as it was when the load is refused.
      kept.Add("voor");
      try {
        LoadMenuFile(kept, file);
      } catch (const EMenuFileTooLarge& e) {
        // Passing needs both the exact message, naming the path and the limit, and the single
        // untouched line. A load that returns normally yields false.
        return e.Message() == c.Message && kept.Count() == 1;
      }
      return false;
    });
    EXPECT_TRUE(refused.Passed) << refused.Why << " (" << refused.Seconds << " s, "
                                << refused.GrownMb << " MB)";
  }
}

}  // namespace
