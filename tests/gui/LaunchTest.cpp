// Launching from the real window: the install, e-mail and homepage handlers, the request they
// hand the shell, and every message they show.

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Browsing.h"
#include "MenuWindow.h"
#include "app/MenuFile.h"
#include "vcl/Exception.h"

namespace {

using TTexts = std::vector<std::string>;

std::string Entry(const std::string& Kind, const std::string& Title, const std::string& Folder,
                  const std::string& Installer = "setup.exe") {
  return "[p]\nSOORT=" + Kind + "\nTITEL=" + Title + "\nDIRC=" + Folder + "\nEXEC=" + Installer +
         "\n";
}

TEST(Launch, TheRequest) {
  TMenuWindow window(Entry("Spellen", "Dammen", "dam"));
  window.Show();
  ClickItem(window->lbTitel, 0);
  TRecordedShell shell;
  window->hvInstallClick(window->hvInstall);
  ASSERT_EQ(shell.Requests.size(), 1u);
  const TRecordedShell::TRequest& r = shell.Requests[0];
  // The request carries the size of the ANSI structure and asks to keep the process handle.
  EXPECT_EQ(r.Size, sizeof(SHELLEXECUTEINFOA));
  EXPECT_EQ(r.Mask, SEE_MASK_NOCLOSEPROCESS);
  EXPECT_EQ(r.Window, nullptr);
  EXPECT_EQ(r.Verb, "open");
  // The target is built as ".\" + folder + "\" + installer.
  EXPECT_EQ(r.File, ".\\dam\\setup.exe");
  // Parameters are two blanks, not an empty string.
  EXPECT_EQ(r.Parameters, "  ");
  // No working directory is passed, so the installer starts in the current folder, as TheRealShell
  // checks.
  EXPECT_EQ(r.Directory, std::nullopt);
  EXPECT_EQ(r.Show, SW_SHOWDEFAULT);
  EXPECT_TRUE(window.Dialogs.Boxes.empty());
}

// One edge case of the install button: the menu, the category and title picked (-1: none),
// the target handed to the shell and the messages shown.
TEST(Launch, InstallEdgeCases) {
  struct {
    const char* Name;
    std::string Menu;
    int Category;
    int Title;
    TTexts Targets;
    TTexts Messages;
  } cases[] = {
      {"right after start-up no title is picked",
       Entry("Spellen", "Dammen", "dam"),
       -1,
       -1,
       {},
       {"Kies eerst een Titel..."}},
      {"right after picking a category",
       Entry("Spellen", "Dammen", "dam"),
       0,
       -1,
       {},
       {"Kies eerst een Titel..."}},
      {"the title's text in the CD title line comes first",
       "CDTITEL=Alles over Dammen\n" + Entry("Spellen", "Dammen", "dam"),
       0,
       0,
       {},
       {"DIRC van CDTITEL=Alles over Dammen niet gevonden..."}},
      {"the title's text inside a category name",
       Entry("Dammen en meer", "Schaak", "s") + Entry("Spellen", "Dammen", "dam"),
       1,
       0,
       {},
       {"DIRC van SOORT=Dammen en meer niet gevonden..."}},
      {"the same title twice: always the first entry's installer",
       Entry("Spellen", "Dammen", "eerste") + Entry("Spellen", "Dammen", "tweede"),
       0,
       1,
       {".\\eerste\\setup.exe"},
       {}},
      {"a folder line but no installer line",
       "[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam\n[q]\nEXEC=los.exe\n",
       0,
       0,
       {},
       {"EXEC van TITEL=Dammen niet gevonden..."}},
      {"folder and installer keep their trailing blanks",
       Entry("Spellen", "Dammen", "dam  ", "setup.exe "),
       0,
       0,
       {".\\dam  \\setup.exe "},
       {}},
      {"an installer that names a document",
       Entry("Spellen", "Dammen", "dam", "leesmij.pdf"),
       0,
       0,
       {".\\dam\\leesmij.pdf"},
       {}},
      {"an empty title is found in no line: two blanks",
       "[p]\nSOORT=Spellen\nTITEL=\nDIRC=dam\nEXEC=setup.exe\n",
       0,
       0,
       {".\\ \\ "},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuWindow window(c.Menu);
    window.Show();
    if (c.Category >= 0) ClickItem(window->lbSoort, c.Category);
    if (c.Title >= 0) ClickItem(window->lbTitel, c.Title);
    // The window state before the click is kept so the checks below can show the install changed
    // nothing.
    const int category = window->lbSoort->ItemIndex(), title = window->lbTitel->ItemIndex();
    const TTexts titles = Items(window->lbTitel), pane = PaneLines(window->RichEdit);
    // Boxes from start-up or picking are dropped, so only the install's messages are compared.
    window.Dialogs.Boxes.clear();
    TRecordedShell shell;
    window->hvInstallClick(window->hvInstall);
    EXPECT_EQ(shell.Files(), c.Targets);
    EXPECT_EQ(window.Dialogs.Texts(), c.Messages);
    // Every failure is reported as a plain message box, not as another dialog kind.
    for (const auto& box : window.Dialogs.Boxes) EXPECT_EQ(box.first, TDialogKind::dkMessage);
    // Whatever the outcome, the window stays as it was.
    EXPECT_EQ(window->lbSoort->ItemIndex(), category);
    EXPECT_EQ(window->lbTitel->ItemIndex(), title);
    EXPECT_EQ(Items(window->lbTitel), titles);
    EXPECT_EQ(PaneLines(window->RichEdit), pane);
  }
}

TEST(Launch, ADescriptionShowsWhileTheInstallFails) {
  // The second argument creates schaak/comments.txt in the menu's folder. "Schaakclub" contains
  // "Schaak", so the install search stops at the CDTITEL line and fails, while the pane still
  // shows the description.
  TMenuWindow window("CDTITEL=Schaakclub\n" + Entry("Spellen", "Schaak", "schaak"),
                     {{"schaak/comments.txt", "Over schaken"}});
  window.Show();
  ClickItem(window->lbTitel, 0);
  EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Over schaken"}));
  TRecordedShell shell;
  window->hvInstallClick(window->hvInstall);
  EXPECT_TRUE(shell.Requests.empty());
  EXPECT_EQ(window.Dialogs.Texts(), (TTexts{"DIRC van CDTITEL=Schaakclub niet gevonden..."}));
}

TEST(Launch, ReadingPastTheLastLineIsAnIndexError) {
  struct {
    const char* Name;
    std::string Menu;
    const char* Message;
  } cases[] = {
      {"the title's line is the last", "[p]\nSOORT=Spellen\nTITEL=Dammen",
       "List index out of bounds (3)"},
      {"its folder line is the last", "[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam",
       "List index out of bounds (4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuWindow window(c.Menu);
    window.Show();
    ClickItem(window->lbTitel, 0);
    TRecordedShell shell;
    try {
      window->hvInstallClick(window->hvInstall);
      // Reached only if the click returned without throwing.
      ADD_FAILURE() << "no index error";
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_TRUE(shell.Requests.empty());
  }
}

TEST(Launch, LinkButtons) {
  struct {
    const char* Name;
    std::string Menu;
    bool Email;  // else the homepage
    // The value the recorded shell returns for each request.
    BOOL Answer;
    TTexts Targets;
    TTexts Messages;
  } cases[] = {
      {"the e-mail address as given",
       "EMAIL=mailto:cd@tarnwick.nl \n[p]\n",
       true,
       TRUE,
       {"mailto:cd@tarnwick.nl "},
       {}},
      {"the homepage as given",
       "HOMEPAGE=www.tarnwick.nl\n[p]\n",
       false,
       TRUE,
       {"www.tarnwick.nl"},
       {}},
      {"no homepage line: the maker's", "[p]\n", false, TRUE, {MAKER_HOMEPAGE}, {}},
      {"no e-mail line: an empty target, refused",
       "[p]\n",
       true,
       FALSE,
       {""},
       {"'' niet gelukt..."}},
      {"the shell refuses",
       "HOMEPAGE=gopher:x\n[p]\n",
       false,
       FALSE,
       {"gopher:x"},
       {"'gopher:x' niet gelukt..."}},
      {"259 characters fit the request",
       "EMAIL=mailto:" + std::string(252, 'a') + "\n",
       true,
       TRUE,
       {"mailto:" + std::string(252, 'a')},
       {}},
      {"260 characters do not: refused without asking the shell",
       "EMAIL=mailto:" + std::string(253, 'a') + "\n",
       true,
       TRUE,
       {},
       {"'mailto:" + std::string(253, 'a') + "' niet gelukt..."}},
  };
  // "mailto:" is 7 characters, so 7 + 252 = 259 goes to the shell. At 7 + 253 = 260 the request is
  // refused before the shell is asked, and the message shows the whole target.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuWindow window(c.Menu);
    window.Show();
    window.Dialogs.Boxes.clear();
    // The recorder answers every request with c.Answer. FALSE makes the handler show "'target'
    // niet gelukt...".
    TRecordedShell shell(c.Answer);
    if (c.Email)
      window->hvEmailClick(window->hvEmail);
    else
      window->hvHomeClick(window->hvHome);
    EXPECT_EQ(shell.Files(), c.Targets);
    EXPECT_EQ(window.Dialogs.Texts(), c.Messages);
    // A link is opened as a document or an address, never started as a program.
    for (const auto& r : shell.Requests)
      EXPECT_EQ(r.Mask, SEE_MASK_NOCLOSEPROCESS | SEE_MASK_DOCUMENTS_ONLY);
  }
}

// A press of the mouse on a button, made at the given time as the desktop stamps it.
void PressAt(THoverButton* Button, DWORD Time) {
  // (4,4) lies inside the button. Both events are delivered synchronously, so the click handler
  // has run when PressAt returns.
  QWidget* widget = Button->Widget();
  const QPointF local(4, 4), global = widget->mapToGlobal(QPointF(4, 4));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // The guard compares these stamps, not the time at which the event is handled.
  press.setTimestamp(Time);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  release.setTimestamp(Time + 1);
  QApplication::sendEvent(widget, &release);
}

// A second press within the double-click time of the one before that would start the same
// target again starts nothing (a double-click, a storm of clicks), timed as the user made the
// presses, however late they are handled; any other press goes through, and so does every
// press of a screen reader, which has no time.
TEST(Launch, ASecondPressOfTheSameTargetWithinTheDoubleClickTime) {
  const DWORD doubleClick = GetDoubleClickTime();
  // A double-click time above 10 keeps the press times built below from it strictly increasing.
  ASSERT_GT(doubleClick, 10u);
  enum TButton { Install, Email, Home, ScreenReaderHome };
  struct TPress {
    DWORD At;
    TButton Button;
    // Press times are in desktop milliseconds. Answer is what the shell returns for this press.
    BOOL Answer = TRUE;
  };
  struct {
    const char* Name;
    std::vector<TPress> Presses;
    TTexts Opened;
    std::size_t Boxes;
  } cases[] = {
      {"a double-click: one installer",
       {{1000, Install}, {1000 + doubleClick - 1, Install}},
       {".\\dam\\setup.exe"},
       0},
      {"the double-click time later: a second one",
       {{1000, Install}, {1000 + doubleClick, Install}},
       {".\\dam\\setup.exe", ".\\dam\\setup.exe"},
       0},
      {"a storm of presses, each soon after the last: one",
       {{1000, Install},
        {1000 + doubleClick - 1, Install},
        {1000 + 2 * doubleClick - 2, Install},
        {1000 + 3 * doubleClick - 3, Install}},
       {".\\dam\\setup.exe"},
       0},
      {"another target at once goes through",
       {{1000, Install}, {1001, Home}, {1002, Email}},
       {".\\dam\\setup.exe", "https://www.tarnwick.nl/", "mailto:cd@tarnwick.nl"},
       0},
      {"after a refusal the next press tries again",
       {{1000, Email, FALSE}, {1001, Email, TRUE}, {1002, Email}},
       {"mailto:cd@tarnwick.nl", "mailto:cd@tarnwick.nl"},
       1},
      {"across the wrap of the desktop's clock",
       {{0xFFFFFFFF - 5, Home}, {3, Home}},
       {"https://www.tarnwick.nl/"},
       0},
      {"a screen reader's presses",
       {{1000, ScreenReaderHome}, {1000, ScreenReaderHome}},
       {"https://www.tarnwick.nl/", "https://www.tarnwick.nl/"},
       0},
  };
  // In the storm, each press comes doubleClick-1 after the one before, so the guard measures from
  // the previous press and the last press is blocked too. After a refusal at 1000, the press at
  // 1001 goes through and the one at 1002 is blocked. Across the wrap, 0xFFFFFFFF-5 to 3 is 9 ms
  // in unsigned arithmetic, so the second press is blocked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuWindow window("EMAIL=mailto:cd@tarnwick.nl\nHOMEPAGE=https://www.tarnwick.nl/\n" +
                       Entry("Spellen", "Dammen", "dam"));
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    ClickItem(window->lbTitel, 0);
    TRecordedShell shell;
    for (const TPress& p : c.Presses) {
      // The answer is set before each press, so one case can mix refusals and successes.
      shell.Answer = p.Answer;
      switch (p.Button) {
        case Install:
          PressAt(window->hvInstall, p.At);
          break;
        case Email:
          PressAt(window->hvEmail, p.At);
          break;
        case Home:
          PressAt(window->hvHome, p.At);
          break;
        case ScreenReaderHome:
          // An accessible press carries no timestamp, so the guard never blocks it.
          window->hvHome->AccessiblePress();
          break;
      }
    }
    EXPECT_EQ(shell.Files(), c.Opened);
    EXPECT_EQ(window.Dialogs.Boxes.size(), c.Boxes);
  }
}

// While the shell answers, the pointer shows the program busy; afterwards it is as before.
TEST(Launch, BusyPointerWhileTheShellAnswers) {
  TMenuWindow window("HOMEPAGE=https://www.tarnwick.nl/\n[p]\n");
  window.Show();
  std::vector<int> shapes;
  // The hook records the override cursor's shape at the moment the shell is called, or -1 when
  // none is set.
  SetShellExecuteHook([&](const SHELLEXECUTEINFOA&) {
    shapes.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
    return TRUE;
  });
  window->hvHomeClick(window->hvHome);
  // The hook is cleared so later tests do not call this lambda after the local vector is gone.
  SetShellExecuteHook(nullptr);
  EXPECT_EQ(shapes, std::vector<int>{Qt::WaitCursor});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(TScreen::Cursor(), TCursor::crDefault);
}

// The real shell behind the window: the installer of the sample layout runs, in the menu's
// folder; a target that names nothing is refused with the failure message.
TEST(Launch, TheRealShell) {
  // The script writes to ran.part and then renames it, so the polling loop never reads a
  // half-written "ran".
  const std::string installer =
      "#!/bin/sh\nprintf '%s\\n' \"$PWD\" > \"$PWD/ran.part\" && mv \"$PWD/ran.part\" "
      "\"$PWD/ran\"\n";
  // The entry names DAM and SETUP.SH in capitals and the target uses backslashes, while the file
  // on disk is dam/setup.sh. The test expects it to run anyway.
  TMenuWindow window(Entry("Spellen", "Dammen", "DAM", "SETUP.SH") + Entry("Spellen", "Weg", "weg"),
                     {{"dam/setup.sh", installer}});
  // Gives the script the execute permission it needs to run.
  std::filesystem::permissions(window.Folder().Path() / "dam/setup.sh",
                               std::filesystem::perms::owner_all);
  window.Show();
  ClickItem(window->lbTitel, 0);
  window->hvInstallClick(window->hvInstall);
  const auto ran = window.Folder().Path() / "ran";
  // The installer runs as a separate process, so the test polls for its output for up to 20
  // seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(ran) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(std::filesystem::exists(ran));
  std::ifstream in(ran);
  std::string folder;
  std::getline(in, folder);
  // The script's working directory is the test's current folder, as the request passes no
  // directory.
  EXPECT_EQ(folder, std::filesystem::current_path().string());
  EXPECT_TRUE(window.Dialogs.Boxes.empty());

  // The second entry's folder "weg" has no installer on disk, so the shell refuses it and the
  // failure message names the full target.
  ClickItem(window->lbTitel, 1);
  window->hvInstallClick(window->hvInstall);
  EXPECT_EQ(window.Dialogs.Texts(), (TTexts{"'.\\weg\\setup.exe' niet gelukt..."}));
}

}  // namespace
