// lumacrest-check on small media, each broken in one way: it reports exactly that problem, on
// its line; and the sample CD is clean.

#include "check/MenuCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "check/Report.h"
#include "common/Bounded.h"
#include "common/TempFolder.h"
#include "common/Wav.h"

namespace fs = std::filesystem;

namespace {

// A good medium of two entries; each case breaks one thing.
const char* const kMenu =
    "CDTITEL=Test-CD\n"             // 1
    "EMAIL=mailto:cd@example.nl\n"  // 2
    "WELKOM=welkom.wav\n"           // 3
    "\n"                            // 4
    "[Programma 1]\n"               // 5
    "SOORT=Spellen\n"               // 6
    "TITEL=Schaakmat\n"             // 7
    "DIRC=schaak\n"                 // 8
    "EXEC=setup.sh\n"               // 9
    "[Programma 2]\n"               // 10
    "SOORT=Hulpmiddelen\n"          // 11
    "TITEL=Klokje\n"                // 12
    "DIRC=klok\n"                   // 13
    "EXEC=install.sh\n";            // 14

// Builds a medium with no findings under a temporary root. The cd/ folder holds the menu, a
// welcome sound, and two program folders, each with an installer and a description. Each case
// edits Menu or the files, and Check writes the menu and runs the checker.
class TMedium {
 public:
  TMedium() {
    Menu = kMenu;
    Cd = FRoot.Path() / "cd";
    // A short valid sound, so the WELKOM line of the clean baseline is playable.
    File("welkom.wav", WavBytes(22050, 1, std::vector<std::int16_t>(2205, 1000)));
    Program("schaak/setup.sh", "#!/bin/sh\necho schaak\n");
    // Schaak gets a plain-text description and Klok gets rich text, so the clean baseline covers
    // both formats.
    File("schaak/comments.txt", "Schaken tegen de computer.\n");
    Program("klok/install.sh", "#!/bin/sh\necho klok\n");
    File("klok/comments.txt", "{\\rtf1\\ansi Een {\\b klok}.\\par}");
  }
  void File(const std::string& Relative, const std::string& Bytes) const {
    FRoot.Write("cd/" + Relative, Bytes);
  }
  // Gives the owner every right, execute included. Cases that want a program without the execute
  // right use File instead.
  void Program(const std::string& Relative, const std::string& Bytes) const {
    File(Relative, Bytes);
    fs::permissions(Cd / Relative,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  }
  // Writes beside cd/, not under it, so that paths and links can lead off the medium to a file
  // that exists.
  void Outside(const std::string& Relative, const std::string& Bytes) const {
    FRoot.Write(Relative, Bytes);
  }
  // Replaces the first occurrence of From in the menu.
  void Replace(const std::string& From, const std::string& To) {
    // ASSERT_NE returns only from Replace. The case then goes on with the menu unchanged, but the
    // failure is already recorded.
    const std::size_t at = Menu.find(From);
    ASSERT_NE(at, std::string::npos) << From;
    Menu.replace(at, From.size(), To);
  }
  // The menu file is written only here, so a case may edit Menu in any order before checking.
  TCheckResult Check() const {
    File("Lumacrest.ini", Menu);
    return CheckMedium(Cd.string(), "Lumacrest.ini");
  }

  std::string Menu;
  fs::path Cd;

 private:
  TTempFolder FRoot;
};

using TFindings = std::vector<std::pair<std::string, int>>;  // code, line

// Keeps (code, line) pairs of one severity in report order. By default notes are left out unless
// Note is asked for.
TFindings Findings(const TCheckResult& Result, TCheckSeverity Severity = TCheckSeverity::Problem) {
  TFindings found;
  for (const TCheckProblem& p : Result.Problems)
    if (p.Severity == Severity) found.emplace_back(p.Code, p.Line);
  return found;
}

// One line per finding of every severity, used only in failure messages.
std::string Describe(const TCheckResult& Result) {
  std::string text;
  for (const TCheckProblem& p : Result.Problems)
    text += std::to_string(p.Line) + " " + p.Code + ": " + p.Seen.En + "\n";
  return text;
}

// The built medium must yield no finding of any severity. The sample CD may carry notes but no
// problems.
TEST(MenuCheck, TheGoodMediumAndTheSampleCdAreClean) {
  TMedium medium;
  const TCheckResult good = medium.Check();
  ASSERT_TRUE(good.Readable);
  EXPECT_TRUE(good.Problems.empty()) << Describe(good);

  // This relies on string-literal concatenation, so LUMACREST_SOURCE_DIR must expand to a string
  // literal.
  const TCheckResult sample =
      CheckMedium(LUMACREST_SOURCE_DIR "/examples/demo-cd", "Lumacrest.ini");
  ASSERT_TRUE(sample.Readable);
  EXPECT_EQ(Findings(sample), TFindings{}) << Describe(sample);
  // The sample's EXEC=SETUP.SH for dam/setup.sh: found, but only without regard to case.
  EXPECT_EQ(Findings(sample, TCheckSeverity::Note), (TFindings{{"installer-case", 13}}))
      << Describe(sample);
}

TEST(MenuCheck, EachBrokenMediumReportsItsProblemOnItsLine) {
  const std::string elf = [] {
    std::ifstream in("/bin/true", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  std::string longName(255, 'x');
  struct {
    const char* Name;
    std::function<void(TMedium&)> Break;
    TFindings Expected;
  } cases[] = {
      // Browsing
      {"title not directly under its kind",
       [](TMedium& m) { m.Replace("TITEL=Klokje", "; klok\nTITEL=Klokje"); },
       {{"unlisted", 13}}},
      {"kind before the first section line",
       [](TMedium& m) {
         m.Replace("[Programma 1]\nSOORT=Spellen\nTITEL=Schaakmat\nDIRC=schaak\nEXEC=setup.sh\n",
                   "");
         m.Replace("CDTITEL=Test-CD\n",
                   "CDTITEL=Test-CD\nSOORT=Spellen\nTITEL=Schaakmat\nDIRC=schaak\nEXEC=setup.sh\n");
       },
       {{"unlisted", 3}}},
      {"kind spelled in another case",
       [](TMedium& m) { m.Replace("SOORT=Hulpmiddelen", "SOORT=spellen"); },
       {{"kind-case", 12}}},
      {"kind that begins another",
       [](TMedium& m) { m.Replace("SOORT=Hulpmiddelen", "SOORT=Spel"); },
       {{"other-kind", 7}}},
      // Install and description lookups
      {"title inside an earlier line",
       [](TMedium& m) { m.Replace("CDTITEL=Test-CD", "CDTITEL=Klokje-CD"); },
       {{"title-elsewhere", 12}}},
      {"title that begins an earlier title",
       [](TMedium& m) { m.Replace("TITEL=Klokje", "TITEL=Schaak"); },
       {{"description-elsewhere", 12}, {"title-elsewhere", 12}}},
      {"the same, the earlier title without a description",
       [](TMedium& m) {
         m.Replace("TITEL=Klokje", "TITEL=Schaak");
         fs::remove(m.Cd / "schaak/comments.txt");  // the pane goes on to Schaak's own
       },
       {{"description-missing", 7}, {"title-elsewhere", 12}}},
      {"DIRC not under the title",
       [](TMedium& m) { m.Replace("DIRC=klok\nEXEC=install.sh", "EXEC=install.sh\nDIRC=klok"); },
       {{"dirc-misplaced", 12}}},
      {"EXEC not under DIRC",
       [](TMedium& m) { m.Replace("EXEC=setup.sh\n", ""); },
       {{"exec-misplaced", 7}}},
      {"last entry cut short after DIRC",
       [](TMedium& m) { m.Replace("EXEC=install.sh\n", ""); },
       {{"cut-short", 12}}},
      {"menu ends with a kind",
       [](TMedium& m) { m.Menu += "[Programma 3]\nSOORT=Spellen\n"; },
       {{"cut-short", 16}}},
      {"no kinds at all",
       [](TMedium& m) { m.Menu = "CDTITEL=Leeg\n[Programma 1]\n"; },
       {{"no-categories", 1}}},
      {"empty title",
       [](TMedium& m) { m.Replace("TITEL=Klokje", "TITEL="); },
       {{"title-empty", 12}}},
      // Folders, installers and descriptions
      {"folder missing",
       [](TMedium& m) { m.Replace("DIRC=klok", "DIRC=wekker"); },
       {{"folder-missing", 12}}},
      {"installer missing",
       [](TMedium& m) { m.Replace("EXEC=install.sh", "EXEC=setup.sh"); },
       {{"installer-missing", 12}}},
      {"description missing",
       [](TMedium& m) { fs::remove(m.Cd / "klok/comments.txt"); },
       {{"description-missing", 12}}},
      {"description is a pipe",
       [](TMedium& m) {
         // This is a FIFO with no writer, and opening one for reading blocks. The expected result
         // is a description-unreadable finding rather than a hang.
         fs::remove(m.Cd / "klok/comments.txt");
         ASSERT_EQ(mkfifo((m.Cd / "klok/comments.txt").c_str(), 0644), 0);
       },
       {{"description-unreadable", 12}}},
      {"installer is a pipe",
       [](TMedium& m) {
         fs::remove(m.Cd / "klok/install.sh");
         ASSERT_EQ(mkfifo((m.Cd / "klok/install.sh").c_str(), 0755), 0);
       },
       {{"installer-unreadable", 12}}},
      {"installer is a folder",
       [](TMedium& m) {
         // A folder under the installer's name exists but cannot be started.
         fs::remove(m.Cd / "klok/install.sh");
         fs::create_directory(m.Cd / "klok/install.sh");
       },
       {{"installer-not-startable", 12}}},
      {"Linux program without the right to execute",
       [&](TMedium& m) {
         // Real ELF bytes written by File, without execute bits. Compare the #!-less script below,
         // which Program does make executable.
         m.File("klok/install", elf);
         m.Replace("EXEC=install.sh", "EXEC=install");
       },
       {{"no-execute-right", 12}}},
      {"script without a #! line",
       [](TMedium& m) {
         // This one is executable, so the finding is about its missing #! line and not its rights.
         m.Program("klok/install", "echo klok\n");
         m.Replace("EXEC=install.sh", "EXEC=install");
       },
       {{"no-interpreter-line", 12}}},
      {"Windows program",
       [](TMedium& m) {
         // The length is given explicitly so the string keeps the bytes after the embedded NUL.
         m.File("klok/setup.exe", std::string("MZ\x90\0\3\0\0\0", 8));
         m.Replace("EXEC=install.sh", "EXEC=setup.exe");
       },
       {{"windows-program", 12}}},
      {"target of 260 characters",
       [&](TMedium& m) { m.Replace("EXEC=install.sh", "EXEC=" + longName); },
       {{"target-too-long", 12}}},
      {"description is binary",
       [](TMedium& m) {
         // Again the length keeps the NUL bytes that a C string would end at.
         m.File("klok/comments.txt", std::string("\x7f"
                                                 "ELF\2\1\1\0\0\0",
                                                 10));
       },
       {{"description-not-text", 12}}},
      {"description in UTF-16",
       [](TMedium& m) { m.File("klok/comments.txt", std::string("\xff\xfeK\0l\0o\0k\0", 10)); },
       {{"description-not-text", 12}}},
      {"rich text too long to show whole",
       [](TMedium& m) {
         // Opens a rich-text document that the loop fills with 20010 paragraphs, more than the
         // pane shows whole.
         std::string rtf = "{\\rtf1 ";
         for (int i = 0; i < 20010; ++i) rtf += "a\\par ";
         m.File("klok/comments.txt", rtf + "}");
       },
       {{"rtf-truncated", 12}}},
      {"rich text with a metafile picture",
       [](TMedium& m) {
         // A metafile picture inside the rich text, reported as rtf-picture.
         m.File("klok/comments.txt",
                "{\\rtf1 Klok {\\pict\\wmetafile8\\picw100\\pich100 0100090000}\\par}");
       },
       {{"rtf-picture", 12}}},
      {"rich text whose \\bin swallows the rest",
       [](TMedium& m) {
         // The \bin count is 2147483648, one past the largest signed 32-bit value. It claims far
         // more bytes than follow, so the closing text would be taken as binary data.
         m.File("klok/comments.txt", "{\\rtf1 Een klok\\bin2147483648 rest\\par}");
       },
       {{"rtf-lost", 12}}},
      {"rich text after its closing brace",
       [](TMedium& m) { m.File("klok/comments.txt", "{\\rtf1 Een klok.}\nEn nog meer.\n"); },
       {{"rtf-lost", 12}}},
      {"rich text whose font table is never closed",
       [](TMedium& m) {
         // The font table group never closes, so the text after it stays inside that group.
         m.File("klok/comments.txt", "{\\rtf1{\\fonttbl{\\f0 Arial;}Een klok.\\par");
       },
       {{"rtf-lost", 12}}},
      {"plain text of more lines than the pane shows",
       [](TMedium& m) {
         // 20001 CR LF lines are more than the pane shows, while the file stays small.
         std::string text;
         for (int i = 0; i < 20001; ++i) text += "regel\r\n";
         m.File("klok/comments.txt", text);
       },
       {{"description-cut", 12}}},
      {"plain text larger than the pane reads",
       [](TMedium& m) { m.File("klok/comments.txt", std::string((16 << 20) + 10, 'a')); },
       {{"description-cut", 12}, {"description-cut", 12}}},
      {"installer reached through ..",
       [](TMedium& m) {
         // From cd/klok, two .. steps lead to the temporary root, where buiten/install.sh really
         // exists outside cd/.
         m.Outside("buiten/install.sh", "#!/bin/sh\n");
         m.Replace("EXEC=install.sh", "EXEC=..\\..\\buiten\\install.sh");
       },
       {{"leaves-medium", 12}}},
      {"folder is a link that leaves the medium",
       [](TMedium& m) {
         // The folder is replaced by a relative directory link that resolves next to cd/. Both
         // files exist there, so the only finding is leaving the medium.
         m.Outside("buiten/install.sh", "#!/bin/sh\n");
         m.Outside("buiten/comments.txt", "Buiten.\n");
         fs::remove_all(m.Cd / "klok");
         fs::create_directory_symlink("../buiten", m.Cd / "klok");
       },
       {{"leaves-medium", 12}}},
      // Header and the file as a whole
      {"header set twice",
       [](TMedium& m) { m.Replace("WELKOM=welkom.wav\n", "WELKOM=welkom.wav\nCDTITEL=Tweede\n"); },
       {{"header-twice", 4}}},
      {"header empty",
       [](TMedium& m) { m.Replace("EMAIL=mailto:cd@example.nl", "EMAIL="); },
       {{"header-empty", 2}}},
      {"e-mail address without mailto:",
       [](TMedium& m) { m.Replace("EMAIL=mailto:cd@example.nl", "EMAIL=cd@example.nl"); },
       {{"email-no-mailto", 2}}},
      {"homepage that is the medium's installer",
       [](TMedium& m) { m.Replace("\n\n", "\nHOMEPAGE=klok\\install.sh\n"); },
       {{"link-not-document", 4}}},
      {"homepage of another kind of address",
       [](TMedium& m) { m.Replace("\n\n", "\nHOMEPAGE=javascript:alert(1)\n"); },
       {{"link-not-document", 4}}},
      {"homepage that is no file on the medium",
       [](TMedium& m) { m.Replace("\n\n", "\nHOMEPAGE=www.example.nl\n"); },
       {{"link-missing", 4}}},
      {"header key inside a line",
       [](TMedium& m) { m.Replace("CDTITEL=Test-CD", "  CDTITEL=Test-CD"); },
       {{"header-inside-line", 1}}},
      {"welcome sound missing",
       [](TMedium& m) { fs::remove(m.Cd / "welkom.wav"); },
       {{"welcome-missing", 3}}},
      {"welcome sound unplayable",
       [](TMedium& m) { m.File("welkom.wav", "RIFF nonsense"); },
       {{"welcome-unplayable", 3}}},
      {"menu neither UTF-8 nor Windows-1252",
       [](TMedium& m) { m.Replace("TITEL=Klokje", "TITEL=Klok\x81je"); },
       {{"encoding", 12}}},
      {"NUL byte ends the menu",
       [](TMedium& m) { m.Replace("[Programma 2]", std::string("\0[Programma 2]", 14)); },
       {{"nul-byte", 10}}},
      {"NUL byte with CR LF line ends",
       [](TMedium& m) {
         std::string crlf;
         for (char c : m.Menu) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         m.Menu = crlf;
         m.Replace("[Programma 2]", std::string("\0[Programma 2]", 14));
       },
       {{"nul-byte", 10}}},
  };
  // Each case gets its own TMedium, so no break leaks into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMedium medium;
    c.Break(medium);
    const TCheckResult result = medium.Check();
    ASSERT_TRUE(result.Readable) << result.Why.En;
    TFindings found = Findings(result);
    // The order of findings is not under test. Sorting compares code first, then line, matching
    // how each Expected list is written.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.Expected) << Describe(result);
    for (const TCheckProblem& p : result.Problems) {
      // Every finding carries both what the window shows and how to mend it, in Dutch and in
      // English.
      EXPECT_FALSE(p.Seen.Nl.empty() || p.Seen.En.empty() || p.Mend.Nl.empty() ||
                   p.Mend.En.empty());
      // Identical Dutch and English texts are taken as a missing translation.
      EXPECT_NE(p.Seen.Nl, p.Seen.En) << "not translated: " << p.Code;
    }
  }
}

// Where nothing else tells, the message quotes what the window does.
TEST(MenuCheck, MessagesSayWhatTheWindowDoes) {
  // Each case must produce exactly one problem, whose Dutch text must contain Seen as a substring.
  struct {
    const char* Name;
    std::function<void(TMedium&)> Break;
    const char* Code;
    const char* Seen;  // part of the Dutch message
  } cases[] = {
      {"empty e-mail address",
       [](TMedium& m) { m.Replace("EMAIL=mailto:cd@example.nl", "EMAIL="); }, "header-empty",
       "de knop E-mail meldt \"'' niet gelukt...\""},
      {"empty homepage", [](TMedium& m) { m.Replace("\n\n", "\nHOMEPAGE=\n"); }, "header-empty",
       "de knop Homepage meldt \"'' niet gelukt...\""},
      {"empty title", [](TMedium& m) { m.Replace("CDTITEL=Test-CD", "CDTITEL="); }, "header-empty",
       "het venster toont geen titel"},
      {"empty welcome sound", [](TMedium& m) { m.Replace("WELKOM=welkom.wav", "WELKOM="); },
       "header-empty", "het menu start zonder geluid"},
      {"installer outside",
       [](TMedium& m) {
         m.Outside("buiten/install.sh", "#!/bin/sh\n");
         m.Replace("EXEC=install.sh", "EXEC=..\\..\\buiten\\install.sh");
       },
       "leaves-medium",
       "Installeer meldt \"'.\\klok\\..\\..\\buiten\\install.sh' niet gelukt...\""},
      {"folder outside",
       [](TMedium& m) {
         // With klok a link off the medium, both the description pane and the installer fail, and
         // one message names both.
         m.Outside("buiten/install.sh", "#!/bin/sh\n");
         fs::remove_all(m.Cd / "klok");
         fs::create_directory_symlink("../buiten", m.Cd / "klok");
       },
       "leaves-medium",
       "de toelichting meldt \"Geen bestand gevonden...\" en Installeer \"'.\\klok\\install.sh' "
       "niet "
       "gelukt...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMedium medium;
    c.Break(medium);
    const TCheckResult result = medium.Check();
    // Count includes only problems, so notes do not make this fail.
    ASSERT_EQ(result.Count(TCheckSeverity::Problem), 1) << Describe(result);
    EXPECT_EQ(result.Problems[0].Code, c.Code);
    EXPECT_NE(result.Problems[0].Seen.Nl.find(c.Seen), std::string::npos)
        << result.Problems[0].Seen.Nl;
  }
}

TEST(MenuCheck, NotesAreNoProblems) {
  TMedium medium;
  medium.Replace("DIRC=klok", "DIRC=KLOK");
  medium.Replace("EXEC=setup.sh", "EXEC=Setup.sh");
  const TCheckResult result = medium.Check();
  EXPECT_EQ(Findings(result), TFindings{}) << Describe(result);
  EXPECT_EQ(Findings(result, TCheckSeverity::Note),
            (TFindings{{"installer-case", 7}, {"folder-case", 12}}));
  // The second note is the folder note. It quotes the spelling found on disk, not the menu's KLOK.
  EXPECT_NE(result.Problems[1].Seen.En.find("'klok'"), std::string::npos)
      << "names the spelling that exists";
}

// A name found only in another case is quoted as it stands on the medium, whole.
TEST(MenuCheck, NotesNameWhatIsOnTheMedium) {
  struct {
    const char* Welcome;  // the WELKOM= value
    const char* File;     // where the sound lies
    const char* Quoted;
  } cases[] = {
      {"Welkom.wav", "welkom.wav", "'welkom.wav'"},
      {"Geluid\\Hallo.wav", "geluid/hallo.wav", "'geluid/hallo.wav'"},
      {".\\GELUID\\hallo.wav", "geluid/hallo.wav", "'geluid/hallo.wav'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Welcome);
    TMedium medium;
    // Moves the sound so that only the case-different spelling can find it.
    fs::remove(medium.Cd / "welkom.wav");
    medium.File(c.File, WavBytes(22050, 1, std::vector<std::int16_t>(2205, 1000)));
    medium.Replace("WELKOM=welkom.wav", std::string("WELKOM=") + c.Welcome);
    const TCheckResult result = medium.Check();
    ASSERT_EQ(Findings(result, TCheckSeverity::Note), (TFindings{{"welcome-case", 3}}))
        << Describe(result);
    // With no problems in a clean medium, the single note is the first entry of Problems.
    EXPECT_NE(result.Problems[0].Seen.Nl.find(std::string("alleen als ") + c.Quoted),
              std::string::npos)
        << result.Problems[0].Seen.Nl;
  }
}

TEST(MenuCheck, EveryProblemAtOnceIsReported) {
  TMedium medium;
  medium.Replace("CDTITEL=Test-CD", "CDTITEL=Klokje-CD");  // Klokje: title-elsewhere
  medium.Replace("EMAIL=mailto:cd@example.nl", "EMAIL=");  // header-empty
  fs::remove(medium.Cd / "welkom.wav");                    // welcome-missing
  fs::remove(medium.Cd / "schaak/comments.txt");           // description-missing
  medium.Menu +=
      "[Programma 3]\nSOORT=Internet\nTITEL=Post\nDIRC=post\nEXEC=setup.sh\n"  // folder-missing
      "[Programma 4]\nSOORT=internet\nTITEL=Web\nDIRC=web\nEXEC=setup.sh\n"    // kind-case
      "[Programma 5]\nSOORT=Internet\nTITEL=Kaart\nDIRC=klok\n";               // cut-short
  const TCheckResult result = medium.Check();
  TFindings found = Findings(result);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (TFindings{{"cut-short", 27},
                              {"description-missing", 7},
                              {"folder-missing", 17},
                              {"header-empty", 2},
                              {"kind-case", 22},
                              {"title-elsewhere", 12},
                              {"welcome-missing", 3}}))
      << Describe(result);
}

// Each case makes the menu path something other than a readable file. The result must be
// unreadable, with a reason in both languages.
TEST(MenuCheck, AMenuThatCannotBeReadIsSaidSo) {
  struct {
    const char* Name;
    std::function<void(const fs::path&)> Make;
  } cases[] = {
      {"missing", [](const fs::path&) {}},
      {"a folder", [](const fs::path& Menu) { fs::create_directory(Menu); }},
      {"a pipe", [](const fs::path& Menu) { ASSERT_EQ(mkfifo(Menu.c_str(), 0644), 0); }},
      {"larger than the menu takes",
       [](const fs::path& Menu) {
         std::ofstream(Menu).close();
         // A file one byte past 64 MiB, grown by resize_file rather than written.
         fs::resize_file(Menu, (std::size_t{64} << 20) + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    c.Make(folder.Path() / "Lumacrest.ini");
    const TCheckResult result = CheckMedium(folder.Path().string(), "Lumacrest.ini");
    EXPECT_FALSE(result.Readable);
    EXPECT_FALSE(result.Why.Nl.empty());
    EXPECT_FALSE(result.Why.En.empty());
  }
}

// Hostile media: the check ends in bounded time and memory and says what it could not read.
TEST(MenuCheck, HostileMediaAreBounded) {
  // 1 MiB of pseudo-random bytes from the fixed seed 3, so each run checks the same binary menu.
  std::string binary(1 << 20, '\0');
  std::mt19937 random(3);
  for (char& c : binary) c = static_cast<char>(random());
  struct {
    const char* Name;
    std::function<void(TMedium&)> Make;
    std::function<bool(const TCheckResult&)> Right;
  } cases[] = {
      {"binary menu", [&](TMedium& m) { m.Menu = binary; },
       [](const TCheckResult& r) { return r.Readable && !r.Problems.empty(); }},
      {"one line of 50 MB", [](TMedium& m) { m.Menu = "TITEL=" + std::string(50 << 20, 'a'); },
       [](const TCheckResult& r) { return r.Readable && r.Count(TCheckSeverity::Problem) >= 1; }},
      // A link to a device: it leaves the medium, and is never read.
      {"a device as the description",
       [](TMedium& m) {
         // A link to /dev/zero, a device that never runs out of bytes.
         fs::remove(m.Cd / "klok/comments.txt");
         fs::create_symlink("/dev/zero", m.Cd / "klok/comments.txt");
       },
       [](const TCheckResult& r) {
         return r.Problems.size() == 1 && r.Problems[0].Code == "leaves-medium";
       }},
      {"every name 4 KB of escape sequences",
       [](TMedium& m) {
         // Each name is 4096 bytes of terminal escape sequences, and the menu repeats them over
         // 2000 entries. The text report must contain no ESC byte at all.
         std::string escapes;
         while (escapes.size() < 4096) escapes += "\x1b[31m\x1b]0;weg\x07";
         escapes.resize(4096);
         m.Menu = "CDTITEL=" + escapes + "\n";
         for (int i = 0; i < 2000; ++i)
           m.Menu += "[" + escapes + "]\nSOORT=" + escapes + "\nTITEL=" + escapes +
                     std::to_string(i) + "\nDIRC=" + escapes + "\nEXEC=" + escapes + "\n";
       },
       [](const TCheckResult& r) {
         // The English text report is built inside the bounded call, so its escaping is also held
         // to the limits.
         const std::string text = TextReport(r, "Lumacrest.ini", TCheckLanguage::English);
         return r.Readable && r.Count(TCheckSeverity::Problem) >= 2000 &&
                text.find('\x1b') == std::string::npos;
       }},
      {"deeply nested rich text",
       [](TMedium& m) {
         // 200000 opening braces that never close are expected to give no finding and to stay
         // within bounds.
         m.File("klok/comments.txt", "{\\rtf1 " + std::string(200000, '{') + "diep");
       },
       [](const TCheckResult& r) { return r.Readable && r.Problems.empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMedium medium;
    c.Make(medium);
    // The menu is written before the bounded call, so only CheckMedium and the check on its result
    // are measured.
    medium.File("Lumacrest.ini", medium.Menu);
    // RunBounded runs the check and reports whether it passed, with the time taken and the memory
    // grown.
    const TBounded bounded = RunBounded(
        60, 600, [&] { return c.Right(CheckMedium(medium.Cd.string(), "Lumacrest.ini")); });
    EXPECT_TRUE(bounded.Passed) << bounded.Why << " (" << bounded.Seconds << " s, "
                                << bounded.GrownMb << " MB)";
  }
  // A device named like the menu file: refused, not read.
  TMedium medium;
  // The menu name itself is a link to a device.
  fs::create_symlink("/dev/zero", medium.Cd / "Lumacrest.ini");
  const TBounded bounded = RunBounded(30, 100, [&] {
    const TCheckResult result = CheckMedium(medium.Cd.string(), "Lumacrest.ini");
    return !result.Readable && !result.Why.En.empty();
  });
  EXPECT_TRUE(bounded.Passed) << bounded.Why;
}

// Names with control characters: escaped in the text report, so that a terminal shows them
// rather than obeying them; escaped by JSON's own rules in the JSON. Long names end in "…"
// where the window cuts them.
TEST(MenuCheck, ReportsShowNamesAsText) {
  TMedium medium;
  const std::string longTitle(10000, 'x');
  medium.Replace("TITEL=Klokje", "TITEL=Klok\x1b[2J\x1b]0;weg\x07\x7f\xc2\x9bje");
  medium.Replace("DIRC=klok", "DIRC=wekker");
  // A 10000-character title whose folder is also missing, so its finding carries a name long
  // enough to be cut.
  medium.Replace("TITEL=Schaakmat", "TITEL=" + longTitle);
  medium.Replace("DIRC=schaak", "DIRC=weg");
  const TCheckResult result = medium.Check();
  ASSERT_EQ(Findings(result),
            (TFindings{{"folder-missing", 7}, {"encoding", 12}, {"folder-missing", 12}}))
      << Describe(result);
  // The stored title is cut to 4096 characters plus an ellipsis.
  EXPECT_EQ(result.Problems[0].Title, std::string(4096, 'x') + "\u2026");
  const std::string text = TextReport(result, "Lumacrest.ini", TCheckLanguage::Dutch);
  EXPECT_NE(text.find("Lumacrest.ini:12: Klok\\x1b[2J\\x1b]0;weg\\x07\\x7f\\u009bje: "),
            std::string::npos)
      << text;
  // The cast lets UTF-8 bytes such as those of the ellipsis pass. Only C0 controls other than
  // newline, and DEL, are rejected.
  for (char c : text)
    EXPECT_TRUE((static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) || c == '\n')
        << "a control character in the text report: " << static_cast<int>(c);
  EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << "a C1 control in the text report";
  const std::string json = JsonReport(result, "Lumacrest.ini", TCheckLanguage::Dutch);
  EXPECT_NE(json.find("\"title\": \"Klok\\u001b[2J\\u001b]0;weg\\u0007\x7f\xc2\x9bje\""),
            std::string::npos)
      << json;
}

TEST(MenuCheck, ReportsInBothLanguagesAndAsJson) {
  TMedium medium;
  // A double quote in the title: the text reports keep it raw, and the JSON escapes it.
  medium.Replace("TITEL=Klokje", "TITEL=Klok\"je");
  medium.Replace("DIRC=klok", "DIRC=wekker");
  const TCheckResult result = medium.Check();
  ASSERT_EQ(result.Count(TCheckSeverity::Problem), 1) << Describe(result);
  const std::string nl = TextReport(result, "Lumacrest.ini", TCheckLanguage::Dutch);
  const std::string en = TextReport(result, "Lumacrest.ini", TCheckLanguage::English);
  EXPECT_NE(nl.find("Lumacrest.ini:12: Klok\"je: de map 'wekker' ontbreekt"), std::string::npos)
      << nl;
  // Each report ends with a count of its problems, in the report's language.
  EXPECT_NE(nl.find("1 probleem."), std::string::npos) << nl;
  EXPECT_NE(en.find("Lumacrest.ini:12: Klok\"je: the folder 'wekker' is missing"),
            std::string::npos)
      << en;
  const std::string json = JsonReport(result, "Lumacrest.ini", TCheckLanguage::English);
  // The fields of a problem appear in this order: line, title, code, severity.
  EXPECT_NE(json.find("{\"line\": 12, \"title\": \"Klok\\\"je\", \"code\": \"folder-missing\", "
                      "\"severity\": \"problem\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"problems\": 1"), std::string::npos) << json;
}

}  // namespace
