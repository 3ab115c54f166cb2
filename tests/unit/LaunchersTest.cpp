// Which files the e-mail and homepage buttons refuse to hand to the desktop: those it would
// run rather than show, told by every name a desktop runs and by their first bytes.

#include "winapi/Launchers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A minimal desktop entry. The cases put it behind a comment line, a byte order mark or 3000 bytes
// of text, and expect it found each time. The same group name in the middle of a line of prose or
// HTML must not count.
const std::string kEntry = "[Desktop Entry]\nType=Application\nName=x\nExec=touch /tmp/pwned\n";

// A name alone makes a launcher for the desktop, KDE link, directory, shell script, AppImage and
// Windows shortcut suffixes, even with an empty head, and regardless of case. Under a document's
// name, the first bytes decide: a group header, a #! line, or an ELF or MZ start.
TEST(Launchers, NamesAndFirstBytes) {
  // The indented group starts only after these 3000 bytes, so it is found only if the search looks
  // past the opening lines.
  const std::string prose(3000, 'a');
  struct {
    const char* Why;
    std::string Name;
    std::string Head;
    bool Launcher;
  } cases[] = {
      {"a desktop entry", "start.desktop", kEntry, true},
      {"a KDE link, by its name alone", "start.kdelnk", "Exec=touch /tmp/pwned\n", true},
      {"a folder's desktop entry", "map.directory", "", true},
      {"a comment line before the group", "leesmij", "# Gemaakt door de CD-maker\n" + kEntry, true},
      {"the group after a BOM", "leesmij.txt", "\xEF\xBB\xBF" + kEntry, true},
      {"the group indented, after pages of text", "leesmij.txt", prose + "\n  " + kEntry, true},
      {"an old KDE entry", "leesmij.txt", "[KDE Desktop Entry]\nExec=x\n", true},
      {"a desktop action", "leesmij.txt", "[Desktop Action Nieuw]\nExec=x\n", true},
      {"a KDE config file", "leesmij.txt", "# KDE Config File\n[KDE Desktop Entry]\n", true},
      {"a script named as a document", "leesmij.txt", "#!/bin/sh\ntouch /tmp/pwned\n", true},
      {"a program named as a document", "boek.pdf",
       "\x7f"
       "ELF\x02\x01\x01",
       true},
      {"a Windows program in capitals", "BOEK.PDF", "MZ\x90", true},
      {"a script by its name", "Setup.SH", "echo\n", true},
      {"an AppImage by its name", "Spel.AppImage", "", true},
      {"a Windows shortcut", "Start.LNK", "", true},
      {"a PDF", "boek.pdf", "%PDF-1.4\n", false},
      {"an HTML page that names the group in its text", "index.html",
       "<html><p>[Desktop Entry] begint een starter</p></html>", false},
      {"prose that names the group", "leesmij.txt", "Zie [Desktop Entry] hieronder.\n", false},
      {"a folder named like a launcher, above a document", "start.desktop/leesmij.txt", "tekst",
       false},
      {"a JPEG picture", "foto.jpg", "\xFF\xD8\xFF\xE0", false},
  };
  // Each case passes the name and head straight to IsLauncher without touching a file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    EXPECT_EQ(IsLauncher(c.Name, c.Head), c.Launcher);
  }
}

// Names the system's mime database types as programs, beyond the ones every desktop runs.
TEST(Launchers, TheMimeDatabasesProgramTypes) {
  // Suffixes such as .py and .pl count only through the system's glob list, so without that list
  // the test has nothing to check.
  if (!fs::exists("/usr/share/mime/globs2"))
    GTEST_SKIP() << "no shared-mime-info database (package shared-mime-info)";
  // These heads are plain text, so only the mime database can make these names launchers. That
  // includes the case-folded .RB and a versioned shared library.
  for (const char* name : {"installeer.py", "setup.pl", "Setup.RB", "bibliotheek.so.1"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsLauncher(name, "tekst\n"));
  }
  // Ordinary documents with the same plain head stay allowed.
  for (const char* name : {"boek.pdf", "index.html", "foto.png", "leesmij.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsLauncher(name, "tekst\n"));
  }
}

// IsLauncherFile judges a path on disk. A symbolic link is judged by where it leads as well as by
// its own name.
TEST(Launchers, FilesByWhatTheyAreAndWhereTheyLead) {
  TTempFolder folder;
  const std::string document = folder.Write("boek.pdf", "%PDF-1.4\n");
  // The content is no launcher, but the .desktop name alone makes one.
  const std::string named = folder.Write("start.desktop", "geen starter\n");
  // The link itself is named .pdf, yet it leads to the .desktop name above.
  fs::create_symlink(named, folder.Path() / "leesmij.pdf");
  fs::create_symlink(document, folder.Path() / "ook-leesmij.pdf");
  EXPECT_FALSE(IsLauncherFile(document));
  EXPECT_FALSE(IsLauncherFile((folder.Path() / "ook-leesmij.pdf").string()));
  EXPECT_TRUE(IsLauncherFile((folder.Path() / "leesmij.pdf").string()))
      << "a link named as a document that leads to a launcher's name";
  // No file exists at weg.pdf. A path that cannot be read is treated as a launcher and refused.
  EXPECT_TRUE(IsLauncherFile((folder.Path() / "weg.pdf").string())) << "what cannot be read";
}

}  // namespace
