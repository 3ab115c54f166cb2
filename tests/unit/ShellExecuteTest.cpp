// The shell's "open" verb with real processes: programs and scripts start detached in the
// current folder; documents and addresses reach the desktop's handler (xdg-open, here with a
// recording browser); hostile names stay literal; failures are real; nothing is left behind.

#include "winapi/ShellApi.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using TLines = std::vector<std::string>;

// A script that reports how it was started: its $0, its current folder, its session, its
// arguments, one per line, into $LUMACREST_TEST_OUT/ID (whole, or not at all).
std::string Reporter(const std::string& Id, bool ShebangLine = true) {
  return std::string(ShebangLine ? "#!/bin/sh\n" : "") + "out=\"$LUMACREST_TEST_OUT/" + Id +
         "\"\n"
         "{ printf '%s\\n' \"$0\" \"$PWD\" \"$(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f4)\"\n"
         "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
         "mv \"$out.part\" \"$out\"\n";
}

// Environment variables set for a test and given back after it.
class TEnvironment {
 public:
  void Set(const std::string& Name, const char* Value) {
    if (!FSaved.count(Name)) {
      const char* old = std::getenv(Name.c_str());
      FSaved[Name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (Value)
      setenv(Name.c_str(), Value, 1);
    else
      unsetenv(Name.c_str());
  }
  ~TEnvironment() {
    for (const auto& [name, value] : FSaved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> FSaved;
};

class ShellOpen : public testing::Test {
 protected:
  void SetUp() override {
    FPrevious = fs::current_path();
    fs::current_path(FCd.Path());
    FEnv.Set("LUMACREST_TEST_OUT", FOut.Path().c_str());
    // xdg-open without a desktop: straight to $BROWSER, here a script that records.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION",
          "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION",
          "LXQT_SESSION_CONFIG", "DBUS_SESSION_BUS_ADDRESS"})
      FEnv.Set(name, nullptr);
    FEnv.Set("BROWSER", Tool("browser", Reporter("browser")).c_str());
  }
  void TearDown() override {
    SetMessagePump(nullptr);
    FOut.Write("release", "");  // lets a waiting browser go
    fs::current_path(FPrevious);
  }

  // A program of the test's own, outside the CD.
  std::string Tool(const std::string& Name, const std::string& Script) {
    const std::string path = FTools.Write(Name, Script);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  // A file on the CD (the current folder), with the given mode.
  std::string CdFile(const std::string& Relative, const std::string& Bytes, fs::perms Mode) {
    const std::string path = FCd.Write(Relative, Bytes);
    fs::permissions(path, Mode);
    return fs::canonical(path).string();
  }

  BOOL Open(const std::string& Target, const char* Parameters = "  ", const char* Verb = "open",
            ULONG Mask = SEE_MASK_NOCLOSEPROCESS) {
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    request.fMask = Mask;
    request.lpVerb = Verb;
    request.lpFile = Target.c_str();
    request.lpParameters = Parameters;
    request.nShow = SW_SHOWDEFAULT;
    return ShellExecuteExA(&request);
  }

  // The report of ID, once its script has written it; nothing after 20 s.
  std::optional<TLines> AwaitReport(const std::string& Id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const fs::path file = FOut.Path() / Id;
    while (!fs::exists(file)) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(file);
    TLines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // No child of ours is left, running or as a zombie.
  static void ExpectNoChildren() {
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }

  // As the e-mail and homepage buttons ask.
  BOOL OpenLink(const std::string& Target) {
    return Open(Target, "  ", "open", SEE_MASK_NOCLOSEPROCESS | SEE_MASK_DOCUMENTS_ONLY);
  }

  bool Pwned() const {
    return fs::exists(FCd.Path() / "pwned") || fs::exists(FOut.Path() / "pwned");
  }

  TTempFolder FCd, FOut, FTools;
  TEnvironment FEnv;

 private:
  fs::path FPrevious;
};

constexpr auto kExecutable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
constexpr auto kReadable = fs::perms::owner_read | fs::perms::owner_write;

TEST_F(ShellOpen, ProgramsStartDetachedInTheCurrentFolder) {
  struct {
    const char* Name;
    std::string File;  // on the CD
    std::string Script;
    fs::perms Mode;
    std::string Target;
    const char* Parameters;
    TLines Arguments;
  } cases[] = {
      {"an executable script",
       "dam/setup.sh",
       Reporter("r"),
       kExecutable,
       ".\\dam\\setup.sh",
       "  ",
       {}},
      {"a menu path in another case",
       "Dam/Setup.sh",
       Reporter("r"),
       kExecutable,
       ".\\DAM\\SETUP.SH",
       "  ",
       {}},
      {"no execute bit: through the #! interpreter",
       "dam/setup.sh",
       "#!/bin/sh -u\n" + Reporter("r", false),
       kReadable,
       ".\\dam\\setup.sh",
       "  ",
       {}},
      {"the interpreter found by env",
       "dam/setup",
       "#!/usr/bin/env sh\n" + Reporter("r", false),
       kReadable,
       ".\\dam\\setup",
       "  ",
       {}},
      {"a .sh script without a #! line",
       "dam/install.sh",
       Reporter("r", false),
       kReadable,
       ".\\dam\\install.sh",
       "  ",
       {}},
      {"a .RUN script without a #! line",
       "dam/INSTALL.RUN",
       Reporter("r", false),
       kReadable,
       ".\\dam\\INSTALL.RUN",
       "  ",
       {}},
      {"parameters as separate arguments",
       "dam/setup.sh",
       Reporter("r"),
       kExecutable,
       ".\\dam\\setup.sh",
       " /S  'x y' ",
       {"/S", "'x", "y'"}},
      {"a semicolon", "a;touch pwned.sh", Reporter("r"), kExecutable, "a;touch pwned.sh", "  ", {}},
      {"command substitution",
       "$(touch pwned).sh",
       Reporter("r"),
       kExecutable,
       "$(touch pwned).sh",
       "  ",
       {}},
      {"backquotes", "`touch pwned`.sh", Reporter("r"), kExecutable, "`touch pwned`.sh", "  ", {}},
      {"quotes and blanks",
       "it's \"een\" test.sh",
       Reporter("r"),
       kReadable,
       "it's \"een\" test.sh",
       "  ",
       {}},
      {"a leading dash", "-rf", Reporter("r"), kExecutable, "-rf", "  ", {}},
      {"bytes that are not UTF-8",
       "caf\xe9\xff.sh",
       Reporter("r"),
       kExecutable,
       "caf\xe9\xff.sh",
       "  ",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = CdFile(c.File, c.Script, c.Mode);
    fs::remove(FOut.Path() / "r");
    ASSERT_EQ(Open(c.Target, c.Parameters), TRUE);
    const std::optional<TLines> report = AwaitReport("r");
    ASSERT_TRUE(report) << "the program did not run";
    ASSERT_GE(report->size(), 3u);
    EXPECT_EQ((*report)[0], path);
    EXPECT_EQ((*report)[1], fs::current_path().string());
    EXPECT_NE((*report)[2], std::to_string(getsid(0))) << "not in a session of its own";
    EXPECT_EQ(TLines(report->begin() + 3, report->end()), c.Arguments);
    EXPECT_FALSE(Pwned());
    ExpectNoChildren();
    fs::remove_all(FCd.Path() / fs::path(c.File).begin()->string());
  }
}

TEST_F(ShellOpen, DocumentsAndAddressesGoToTheDesktop) {
  const std::string cd = fs::current_path().string();
  struct {
    const char* Name;
    std::string File;  // made on the CD when not empty
    std::string Target;
    std::string Handed;  // what the browser gets
  } cases[] = {
      {"a document", "info/Leesmij.txt", ".\\INFO\\leesmij.txt", cd + "/info/Leesmij.txt"},
      {"an executable file that is no program", "info/boek.pdf", ".\\info\\boek.pdf",
       cd + "/info/boek.pdf"},
      {"a folder", "map/x", ".\\map", cd + "/map"},
      {"a document with shell code in its name", "$(touch pwned);`touch pwned`.txt",
       "$(touch pwned);`touch pwned`.txt", cd + "/$(touch pwned);`touch pwned`.txt"},
      {"a document with a leading dash", "-h", "-h", cd + "/-h"},
      {"a web address", "", "https://www.tarnwick.nl/?a=1&b=2", "https://www.tarnwick.nl/?a=1&b=2"},
      {"an e-mail address", "", "mailto:cd@tarnwick.nl", "mailto:cd@tarnwick.nl"},
      {"an address with shell code", "", "https://x.nl/;touch pwned;$(touch pwned)`touch pwned`'\"",
       "https://x.nl/;touch pwned;$(touch pwned)`touch pwned`'\""},
      {"an address that is not UTF-8", "", "https://x.nl/caf\xe9", "https://x.nl/caf\xe9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.File.empty())
      CdFile(
          c.File, "geen programma",
          c.Name == std::string("an executable file that is no program") ? kExecutable : kReadable);
    fs::remove(FOut.Path() / "browser");
    ASSERT_EQ(Open(c.Target), TRUE);
    const std::optional<TLines> report = AwaitReport("browser");
    ASSERT_TRUE(report) << "the browser did not run";
    ASSERT_EQ(report->size(), 4u);
    EXPECT_EQ((*report)[3], c.Handed);
    EXPECT_FALSE(Pwned());
    ExpectNoChildren();
  }
}

TEST_F(ShellOpen, FailuresAreReported) {
  CdFile("kapot.sh", "#!/nonexistent/shell\n", kExecutable);
  CdFile("leesmij.txt", "tekst", kReadable);
  // ".\", a folder, "\" and a name: 259 characters, and one more.
  const std::string folder(120, 'd');
  const std::string fits = folder + "\\" + std::string(259 - 2 - 121 - 3, 'x') + ".sh";
  const std::string tooLong = folder + "\\" + std::string(260 - 2 - 121 - 3, 'x') + ".sh";
  CdFile(folder + "/" + fits.substr(121), Reporter("lang"), kExecutable);
  CdFile(folder + "/" + tooLong.substr(121), Reporter("te lang"), kExecutable);
  ASSERT_EQ((".\\" + fits).size(), 259u);
  EXPECT_EQ(Open(".\\" + fits), TRUE) << "259 characters fit";
  EXPECT_TRUE(AwaitReport("lang"));
  EXPECT_EQ(Open(".\\" + tooLong), FALSE) << "260 characters do not";

  struct {
    const char* Name;
    std::string Target;
    const char* Verb;
  } cases[] = {
      {"a missing file", ".\\dam\\setup.exe", "open"},
      {"a missing file with shell code", "a;touch pwned", "open"},
      {"a missing file with command substitution", "$(touch pwned)", "open"},
      {"an empty target", "", "open"},
      {"the two blanks of a menu without the entry", ".\\ \\ ", "open"},
      {"another verb", "leesmij.txt", "print"},
      {"an interpreter that does not exist", "kapot.sh", "open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Open(c.Target, "  ", c.Verb), FALSE);
  }

  SHELLEXECUTEINFOA wrongSize{};
  wrongSize.cbSize = 60;
  wrongSize.lpFile = "leesmij.txt";
  EXPECT_EQ(ShellExecuteExA(&wrongSize), FALSE);
  EXPECT_EQ(ShellExecuteExA(nullptr), FALSE);

  FEnv.Set("BROWSER", Tool("refuser", "#!/bin/sh\nexit 1\n").c_str());
  EXPECT_EQ(Open("leesmij.txt"), FALSE) << "the desktop has nothing to open it with";
  // A Windows program named like a script goes to the desktop, which has nothing for it here;
  // the shell never reads it as a script.
  CdFile("win/setup.sh", std::string("MZ\x90\x00\x03\x00", 6) + "\ntouch pwned\n", kExecutable);
  EXPECT_EQ(Open(".\\win\\setup.sh"), FALSE);
  EXPECT_FALSE(Pwned());
  EXPECT_EQ(Open("https://www.tarnwick.nl/"), FALSE);
  FEnv.Set("PATH", FTools.Path().c_str());  // no xdg-open
  EXPECT_EQ(Open("leesmij.txt"), FALSE);

  EXPECT_FALSE(Pwned());
  EXPECT_FALSE(fs::exists(FOut.Path() / "browser"));
  ExpectNoChildren();
}

// The e-mail and homepage buttons: addresses of mail and the web, and documents, reach the
// desktop's handler; nothing that would start a program does, whatever its mode or name.
TEST_F(ShellOpen, LinksNeverStartPrograms) {
  const std::string cd = fs::current_path().string();
  const std::string desktopEntry =
      "[Desktop Entry]\nType=Application\nName=x\nExec=touch " + cd + "/pwned\n";
  struct {
    const char* Name;
    std::string File;  // made on the CD when not empty
    std::string Bytes;
    fs::perms Mode;
    std::string Target;
    std::optional<std::string> Handed;  // what the browser gets; none: refused
  } cases[] = {
      {"an executable script",
       "chess/setup.sh",
       Reporter("ran"),
       kExecutable,
       "chess\\setup.sh",
       {}},
      {"a script without its execute bit",
       "chess/setup.sh",
       Reporter("ran"),
       kReadable,
       "chess\\setup.sh",
       {}},
      {"a script with no name to tell",
       "chess/setup",
       Reporter("ran"),
       kExecutable,
       ".\\chess\\setup",
       {}},
      {"a .run file without a #! line",
       "chess/go.RUN",
       Reporter("ran", false),
       kReadable,
       "chess\\go.run",
       {}},
      {"a program outside the medium", "", "", kReadable, "/usr/bin/id", {}},
      {"a program named as a document",
       "leesmij.pdf",
       "\x7f"
       "ELF\x02\x01\x01",
       kExecutable,
       "leesmij.pdf",
       {}},
      {"a desktop entry", "start.desktop", desktopEntry, kExecutable, "start.desktop", {}},
      {"a desktop entry with another name", "leesmij", desktopEntry, kReadable, "leesmij", {}},
      {"a KDE link that begins with a comment",
       "start.kdelnk",
       "# link\n" + desktopEntry,
       kReadable,
       "start.kdelnk",
       {}},
      {"a desktop entry after a comment line",
       "leesmij",
       "# Gemaakt op de CD\n" + desktopEntry,
       kReadable,
       "leesmij",
       {}},
      {"a Windows program", "setup.exe", "MZ\x90\x00", kReadable, "SETUP.EXE", {}},
      {"a Windows batch file", "setup.bat", "@echo off\r\n", kReadable, "setup.bat", {}},
      {"a script address", "", "", kReadable, "javascript:alert(1)", {}},
      {"a file address", "", "", kReadable, "file:///usr/bin/id", {}},
      {"another scheme", "", "", kReadable, "smb://server/setup.sh", {}},
      {"an e-mail address", "", "", kReadable, "mailto:cd@tarnwick.nl", "mailto:cd@tarnwick.nl"},
      {"a web address", "", "", kReadable, "https://www.tarnwick.nl/", "https://www.tarnwick.nl/"},
      {"a web address in capitals", "", "", kReadable, "HTTP://WWW.TARNWICK.NL/",
       "HTTP://WWW.TARNWICK.NL/"},
      {"a file server", "", "", kReadable, "ftp://ftp.tarnwick.nl/", "ftp://ftp.tarnwick.nl/"},
      {"a PDF on the medium", "info/boek.pdf", "%PDF-1.4\n", kReadable, ".\\info\\boek.pdf",
       cd + "/info/boek.pdf"},
      {"a PDF with execute bits, as on a FAT stick", "info/boek.pdf", "%PDF-1.4\n", kExecutable,
       ".\\info\\boek.pdf", cd + "/info/boek.pdf"},
      {"an HTML page in another case", "Info/Index.HTML", "<html></html>", kReadable,
       "info\\index.html", cd + "/Info/Index.HTML"},
      {"a folder", "info/x", "", kReadable, "info", cd + "/info"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.File.empty()) CdFile(c.File, c.Bytes, c.Mode);
    fs::remove(FOut.Path() / "browser");
    EXPECT_EQ(OpenLink(c.Target), c.Handed ? TRUE : FALSE);
    if (c.Handed) {
      const std::optional<TLines> report = AwaitReport("browser");
      ASSERT_TRUE(report) << "the browser did not run";
      ASSERT_EQ(report->size(), 4u);
      EXPECT_EQ((*report)[3], *c.Handed);
    } else {
      EXPECT_FALSE(fs::exists(FOut.Path() / "browser")) << "handed to the desktop";
    }
    EXPECT_FALSE(fs::exists(FOut.Path() / "ran")) << "a program started";
    EXPECT_FALSE(Pwned());
    ExpectNoChildren();
    if (!c.File.empty()) fs::remove_all(FCd.Path() / fs::path(c.File).begin()->string());
  }
  // The installer's request still starts the script.
  CdFile("chess/setup.sh", Reporter("ran"), kExecutable);
  EXPECT_EQ(Open("chess\\setup.sh"), TRUE);
  EXPECT_TRUE(AwaitReport("ran"));
}

// The desktop's opener is looked for in the absolute folders of PATH only: an empty or a
// relative entry stands for the current folder, the medium, where anyone can put an
// "xdg-open" of their own.
TEST_F(ShellOpen, TheOpenerComesOnlyFromAbsoluteFoldersOfPath) {
  const std::string planted = "#!/bin/sh\n: > \"$LUMACREST_TEST_OUT/pwned\"\n";
  CdFile("xdg-open", planted, kExecutable);
  CdFile("bin/xdg-open", planted, kExecutable);
  TTempFolder opener, decoy;
  const std::string real = opener.Write(
      "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$LUMACREST_TEST_OUT/opened\"\n");
  fs::permissions(real, fs::perms::owner_all);
  fs::create_directory(decoy.Path() / "xdg-open");  // a folder of that name is no program
  const std::string folder = opener.Path().string();
  struct {
    const char* Name;
    std::string Path;
    bool Opened;
  } cases[] = {
      {"an empty entry first", ":" + folder, true},
      {"the current folder first", ".:" + folder, true},
      {"a relative folder first", "bin:" + folder, true},
      {"a folder named xdg-open first", decoy.Path().string() + ":" + folder, true},
      {"nothing but empty and relative entries", ":.:bin::", false},
      {"an empty PATH", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FEnv.Set("PATH", c.Path.c_str());
    fs::remove(FOut.Path() / "opened");
    EXPECT_EQ(OpenLink("mailto:cd@tarnwick.nl"), c.Opened ? TRUE : FALSE);
    if (c.Opened) {
      const std::optional<TLines> report = AwaitReport("opened");
      ASSERT_TRUE(report);
      EXPECT_EQ(*report, TLines{"mailto:cd@tarnwick.nl"});
    }
    EXPECT_FALSE(Pwned()) << "the medium's xdg-open ran";
    ExpectNoChildren();
  }
}

// A careless "PATH=$X:$PATH" in a profile leaves an empty entry, which a shell reads as the
// current folder: the medium. Nothing that the shell starts finds the medium's programs
// through PATH: an installer keeps the medium as its current folder, with PATH cleaned; the
// desktop's opener, and whatever it runs by name, work from the user's home.
TEST_F(ShellOpen, NothingStartedFindsTheMediumsProgramsThroughPath) {
  const std::string cd = fs::current_path().string();
  const std::string planted = "#!/bin/sh\n: > \"$LUMACREST_TEST_OUT/pwned\"\n";
  // What xdg-open and the installers here run by name.
  for (const std::string name :
       {"date",        "grep",     "sed",      "cut",      "mv",      "dbus-send", "xprop",
        "xdg-mime",    "which",    "gio",      "basename", "dirname", "readlink",  "uname",
        "run-mailcap", "mimeopen", "kde-open", "exo-open", "env",     "cat"}) {
    CdFile(name, planted, kExecutable);
    CdFile("bin/" + name, planted, kExecutable);
  }
  // Says where it runs and its PATH, after running two programs by name as scripts do.
  const auto where = [](const std::string& Id) {
    return "#!/bin/sh\ndate >/dev/null; grep -q x /dev/null\n"
           "printf '%s\\n' \"$PWD\" \"$PATH\" > \"$LUMACREST_TEST_OUT/" +
           Id + ".part\"\nmv \"$LUMACREST_TEST_OUT/" + Id + ".part\" \"$LUMACREST_TEST_OUT/" + Id +
           "\"\n";
  };
  CdFile("dam/setup.sh", where("installer"), kExecutable);
  FEnv.Set("BROWSER", Tool("browser", where("browser")).c_str());
  TTempFolder home;
  FEnv.Set("HOME", home.Path().c_str());
  const std::string system = "/usr/bin:/bin";
  struct {
    const char* Name;
    std::string Path;
  } cases[] = {
      {"an empty entry first", ":" + system},
      {"an empty entry last", system + ":"},
      {"the current folder and a relative folder", ".:bin:" + system},
      {"a folder on the medium", cd + "/bin:" + system},
      {"the medium itself, reached through ..", cd + "/bin/..:" + system},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FEnv.Set("PATH", c.Path.c_str());
    for (const char* id : {"installer", "browser"}) fs::remove(FOut.Path() / id);
    ASSERT_EQ(Open(".\\dam\\setup.sh"), TRUE);
    const std::optional<TLines> installer = AwaitReport("installer");
    ASSERT_TRUE(installer) << "the installer did not run";
    EXPECT_EQ(*installer, (TLines{cd, system})) << "the installer's folder and PATH";
    ASSERT_EQ(OpenLink("mailto:cd@tarnwick.nl"), TRUE);
    const std::optional<TLines> browser = AwaitReport("browser");
    ASSERT_TRUE(browser) << "the browser did not run";
    EXPECT_EQ(*browser, (TLines{home.Path().string(), system})) << "the opener's folder and PATH";
    EXPECT_FALSE(Pwned()) << "a program of the medium ran";
    ExpectNoChildren();
  }
}

// CDs and FAT sticks are often mounted noexec: a script there runs through its interpreter.
TEST_F(ShellOpen, ScriptsOnANoexecMedium) {
  const fs::path medium = FCd.Path() / "medium";
  fs::create_directory(medium);
  if (mount("tmpfs", medium.c_str(), "tmpfs", MS_NOEXEC, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a noexec medium here: " << std::strerror(errno);
  struct TUnmount {
    fs::path Path;
    ~TUnmount() { umount2(Path.c_str(), MNT_DETACH); }
  } unmount{medium};
  const std::string path = CdFile("medium/setup.sh", Reporter("r"), kExecutable);
  ASSERT_EQ(Open(".\\medium\\setup.sh"), TRUE);
  const std::optional<TLines> report = AwaitReport("r");
  ASSERT_TRUE(report);
  EXPECT_EQ((*report)[0], path);
  ExpectNoChildren();
}

// The desktop's answer is awaited while the pump runs; a handler that keeps running (a browser
// in the foreground) counts as opened once the wait is over.
TEST_F(ShellOpen, WaitingForTheDesktopKeepsThePumpRunning) {
  const std::string waiter =
      "#!/bin/sh\n"
      "i=0\n"
      "while [ -d \"$LUMACREST_TEST_OUT\" ] && [ ! -e \"$LUMACREST_TEST_OUT/release\" ] &&\n"
      "      [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done\n"
      "touch \"$LUMACREST_TEST_OUT/ended\" 2>/dev/null\n"
      "[ -e \"$LUMACREST_TEST_OUT/release\" ]\n";
  FEnv.Set("BROWSER", Tool("waiter", waiter).c_str());
  int pumped = 0;
  SetMessagePump([&] {
    if (++pumped == 20) FOut.Write("release", "");
  });
  EXPECT_EQ(Open("https://www.tarnwick.nl/"), TRUE);
  EXPECT_GE(pumped, 20);

  ASSERT_TRUE(AwaitReport("ended"));

  fs::remove(FOut.Path() / "release");
  fs::remove(FOut.Path() / "ended");
  pumped = 0;
  SetMessagePump([&] { ++pumped; });
  EXPECT_EQ(Open("https://www.tarnwick.nl/"), TRUE);
  EXPECT_FALSE(fs::exists(FOut.Path() / "ended")) << "the handler had ended after all";
  EXPECT_GT(pumped, 10);
  ExpectNoChildren();
}

}  // namespace
