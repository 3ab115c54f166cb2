// Browsing in the real window: the category list, the titles of a picked category and the
// description of a picked title, with real clicks on the real list boxes.

#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Browsing.h"
#include "MenuWindow.h"
#include "app/MenuFile.h"
#include "vcl/Files.h"

namespace {

using TTexts = std::vector<std::string>;
using TBoxes = std::vector<std::pair<TDialogKind, std::string>>;

// The menu uses CRLF line ends throughout. A line of two blanks sits between TITEL and DIRC in the
// third section, and sections 3 and 4 follow without a blank line before them. The fourth entry
// spells its category in lower case, so the other sections check that this spelling merges into
// "Spellen" and that its title is listed under neither spelling.
const char kWorkedExample[] =
    "CDTITEL=Mijn Software-CD\r\nWELKOM=welkom.wav\r\n\r\n[Programma 1]\r\nSOORT=Spellen\r\n"
    "TITEL=Schaakmat\r\nDIRC=schaak\r\nEXEC=setup.exe\r\n\r\n[Programma 2]\r\n"
    "SOORT=Hulpmiddelen\r\nTITEL=Klokje\r\nDIRC=klok\r\nEXEC=install.exe\r\n[Programma 3]\r\n"
    "SOORT=Spellen\r\nTITEL=Dammen\r\n  \r\nDIRC=dam\r\nEXEC=setup.exe\r\n[Programma 4]\r\n"
    "SOORT=spellen\r\nTITEL=Puzzel\r\nDIRC=puzzel\r\nEXEC=start.exe\r\n";

const char kDamRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
    "\\pard\\qc\\b\\fs28 Dammen\\b0\\fs20\\par\r\n"
    "Het damspel met \\ul alle\\ulnone  offici\\'eble regels.\\par\r\n}\r\n";

// The worked example: the categories are sorted, the first is picked at start and its titles are
// listed, but no title is picked and the pane stays empty until a click.
TEST(Browse, WorkedExample) {
  TMenuWindow window(kWorkedExample, {{"dam/comments.txt", kDamRtf}});
  window.Show();
  // "Hulpmiddelen" sorts before "Spellen", and the lower-case "spellen" adds no third item because
  // the two are one item without regard to case.
  EXPECT_EQ(Items(window->lbSoort), (TTexts{"Hulpmiddelen", "Spellen"}));
  EXPECT_EQ(window->lbSoort->ItemIndex(), 0);
  EXPECT_EQ(Items(window->lbTitel), (TTexts{"Klokje"}));
  EXPECT_EQ(window->lbTitel->ItemIndex(), -1);
  EXPECT_EQ(window->RichEdit->Lines().Count(), 0);

  // Item 1 is "Spellen": its titles keep menu order, and the blank-looking line inside the third
  // section does not stop "Dammen" from being found.
  ClickItem(window->lbSoort, 1);
  EXPECT_EQ(Items(window->lbTitel), (TTexts{"Schaakmat", "Dammen"}));  // Puzzel is nowhere
  ClickItem(window->lbTitel, 1);
  EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Dammen",
                                                 "Het damspel met alle offici\xc3\xab"
                                                 "le regels."}));

  // The recorder must exist before the click so that the install request is captured rather than
  // run. It is removed again when the test ends.
  TRecordedShell shell;
  window->hvInstallClick(window->hvInstall);
  // The file is built as ".\\" + DIRC + "\\" + EXEC of the picked title: dam and setup.exe give
  // ".\\dam\\setup.exe".
  EXPECT_EQ(shell.Files(), (TTexts{".\\dam\\setup.exe"}));
  EXPECT_TRUE(window.Dialogs.Boxes.empty());
}

// One edge case of browsing: the menu and files, the category and title picked with the mouse
// (-1: none), and what the window then shows.
struct TBrowseCase {
  // Name is also the trace text that SCOPED_TRACE prints when an expectation fails.
  const char* Name;
  std::string Menu;
  // These are the files placed beside the menu, keyed by a path relative to its folder.
  TFiles Files;
  // This is the row of the category list clicked after Show; -1 keeps the pick made at start.
  int Category;
  // This is the row clicked in the title list. It is also the ItemIndex expected at the end, so -1
  // asserts that no title is picked.
  int Title;
  TTexts Categories;
  TTexts Titles;
  // These are the pane lines expected after any load ends; an empty list means the pane holds no
  // line at all.
  TTexts Pane;
  // These are the dialog boxes expected in the order shown, each with its kind and exact message.
  TBoxes Boxes;
};

// Each entry starts its own "[p]" section, so repeating the same section name is allowed, and each
// entry fills exactly the four lines browsing reads. Newlines are LF here, unlike the CRLF of the
// worked example.
std::string Entry(const std::string& Kind, const std::string& Title, const std::string& Folder) {
  return "[p]\nSOORT=" + Kind + "\nTITEL=" + Title + "\nDIRC=" + Folder + "\nEXEC=setup.exe\n";
}

// Each case builds a fresh window, so no pick or dialog carries over from the case before.
TEST(Browse, EdgeCases) {
  const TTexts none;
  // Where a category name is only a prefix of another, or a title only a prefix of another, the
  // cases show that matching goes by beginnings: "Spel" lists the titles of "Spellen", and
  // "Dammen" finds the entry of "Dammen Pro" when that comes first.
  const TBrowseCase cases[] = {
      {"a category line before the first section line adds no category, its entry is listed",
       "SOORT=Vroeg\nTITEL=Eerst\nDIRC=a\nEXEC=b\n" + Entry("Laat", "Later", "l") +
           Entry("Vroeg", "Daarna", "d"),
       {},
       1,
       -1,
       {"Laat", "Vroeg"},
       {"Eerst", "Daarna"},
       none,
       {}},
      {"names that differ in case: one item, entries of its exact spelling",
       Entry("spellen", "Klein", "k") + Entry("Spellen", "Groot", "g"),
       {},
       0,
       -1,
       {"spellen"},
       {"Klein"},
       none,
       {}},
      {"a name that begins another lists the titles of both",
       Entry("Spel", "Kort", "k") + Entry("Spellen", "Lang", "l"),
       {},
       0,
       -1,
       {"Spel", "Spellen"},
       {"Kort", "Lang"},
       none,
       {}},
      {"an empty name sorts first and lists every entry",
       Entry("Spellen", "Een", "a") + Entry("", "Twee", "b") + Entry("Zee", "Drie", "c"),
       {},
       0,
       -1,
       {"", "Spellen", "Zee"},
       {"Een", "Twee", "Drie"},
       none,
       {}},
      {"accented names sort with their base letters",
       Entry("\xc3\x89\xc3\xa9n", "A", "a") + Entry("Ezel", "B", "b") + Entry("Eenvoud", "C", "c") +
           Entry("Drie", "D", "d"),
       {},
       -1,
       -1,
       {"Drie", "\xc3\x89\xc3\xa9n", "Eenvoud", "Ezel"},
       {"D"},
       none,
       {}},
      {"a title line not directly after its category line is listed nowhere",
       "[p]\nSOORT=Spellen\nDIRC=x\nTITEL=Verdwaald\n" + Entry("Spellen", "Gevonden", "g"),
       {},
       0,
       -1,
       {"Spellen"},
       {"Gevonden"},
       none,
       {}},
      {"the same title twice: either item shows the first entry whose file loads",
       Entry("Spellen", "Dammen", "weg") + Entry("Spellen", "Dammen", "dam"),
       {{"dam/comments.txt", "Tweede"}},
       0,
       1,
       {"Spellen"},
       {"Dammen", "Dammen"},
       {"Tweede"},
       {}},
      {"a title that begins a longer one shows the longer one's description when that comes first",
       Entry("Spellen", "Dammen Pro", "pro") + Entry("Spellen", "Dammen", "dam"),
       {{"pro/comments.txt", "Pro"}, {"dam/comments.txt", "Gewoon"}},
       0,
       1,
       {"Spellen"},
       {"Dammen Pro", "Dammen"},
       {"Pro"},
       {}},
      {"a missing description",
       Entry("Spellen", "Dammen", "dam"),
       {},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       {"Geen bestand gevonden..."},
       {}},
      {"each matching entry whose file fails says so",
       Entry("Spellen", "Dammen", "a") + Entry("Spellen", "Dammen", "b"),
       {},
       0,
       0,
       {"Spellen"},
       {"Dammen", "Dammen"},
       {"Geen bestand gevonden...", "Geen bestand gevonden..."},
       {}},
      {"a folder value keeps its trailing blanks",
       Entry("Spellen", "Dammen", "dam  "),
       {{"dam  /comments.txt", "Met spaties"}, {"dam/comments.txt", "Zonder"}},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       {"Met spaties"},
       {}},
      {"menu paths are found without regard to case",
       Entry("Spellen", "Dammen", "DAM"),
       {{"dam/Comments.TXT", "Gevonden"}},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       {"Gevonden"},
       {}},
      {"plain text in Windows-1252 and its line ends",
       Entry("Spellen", "Caf\xe9", "cafe"),
       {{"cafe/comments.txt", "Caf\xe9 Kassa\r\n\r\nVoor \x80 10\rKlaar\n"}},
       0,
       0,
       {"Spellen"},
       {"Caf\xe9"},
       {"Caf\xc3\xa9 Kassa", "", "Voor \xe2\x82\xac 10", "Klaar", ""},
       {}},
      {"plain text in UTF-8",
       Entry("Spellen", "Dammen", "dam"),
       {{"dam/comments.txt", "Offici\xc3\xable \xe2\x82\xac"}},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       {"Offici\xc3\xable \xe2\x82\xac"},
       {}},
      {"an empty description shows nothing",
       Entry("Spellen", "Dammen", "dam"),
       {{"dam/comments.txt", ""}},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       none,
       {}},
      {"a folder where the description should be",
       Entry("Spellen", "Dammen", "dam"),
       {{"dam/comments.txt/x", ""}},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       {"Geen bestand gevonden..."},
       {}},
      {"damaged rich text shows what can be read",
       Entry("Spellen", "Dammen", "dam"),
       {{"dam/comments.txt", "{\\rtf1{\\b Half}{\\i af"}},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       {"Halfaf"},
       {}},
      {"a category line on the last line: the titles so far stay, the index error shows",
       Entry("Spellen", "Eerst", "e") + "SOORT=Spellen",
       {},
       0,
       -1,
       {"Spellen"},
       {"Eerst"},
       none,
       {{TDialogKind::dkError, "List index out of bounds (6)"},    // the fill at start
        {TDialogKind::dkError, "List index out of bounds (6)"}}},  // the click
      {"a title line on the last line: the index error shows",
       Entry("Spellen", "Dammen", "weg") + "TITEL=Dammen",
       {},
       0,
       0,
       {"Spellen"},
       {"Dammen"},
       {"Geen bestand gevonden..."},
       {{TDialogKind::dkError, "List index out of bounds (6)"}}},
  };
  // The clicks go category first and then title, because a category click refills the title list
  // and drops any title already picked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuWindow window(c.Menu, c.Files);
    window.Show();
    if (c.Category >= 0) ClickItem(window->lbSoort, c.Category);
    // The title click comes after the category click so that its row refers to the refilled list.
    if (c.Title >= 0) ClickItem(window->lbTitel, c.Title);
    EXPECT_EQ(Items(window->lbSoort), c.Categories);
    EXPECT_EQ(Items(window->lbTitel), c.Titles);
    EXPECT_EQ(PaneLines(window->RichEdit), c.Pane);
    // Boxes are compared whole, so an error box in a case that expects none fails that case.
    EXPECT_EQ(window.Dialogs.Boxes, c.Boxes);
    EXPECT_EQ(window->lbTitel->ItemIndex(), c.Title);
  }
}

// The first title's folder "weg" has no comments.txt, while "Schaak" does. This lets a failing
// load and a loading one sit next to each other.
TEST(Browse, PickingAgainAndPickingACategory) {
  TMenuWindow window(Entry("Spellen", "Dammen", "weg") + Entry("Spellen", "Schaak", "schaak") +
                         Entry("Zee", "Zeilen", "z"),
                     {{"schaak/comments.txt", "Schaken"}});
  window.Show();
  ClickItem(window->lbSoort, 0);
  // Clicking the picked title again must replace the pane's text rather than append to it: two
  // clicks still leave exactly one "Geen bestand gevonden..." line.
  for (int i = 0; i < 2; ++i) {  // the same title again: the same one line
    ClickItem(window->lbTitel, 0);
    EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Geen bestand gevonden..."}));
  }
  // The keyboard picks too.
  QTest::keyClick(window->lbTitel->Widget(), Qt::Key_Down);
  EXPECT_EQ(window->lbTitel->ItemIndex(), 1);
  EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Schaken"}));
  // A category empties the pane and leaves no title picked, even the same category.
  ClickItem(window->lbSoort, 0);
  EXPECT_EQ(window->lbTitel->ItemIndex(), -1);
  EXPECT_EQ(window->RichEdit->Lines().Count(), 0);
  ClickItem(window->lbSoort, 1);
  EXPECT_EQ(Items(window->lbTitel), (TTexts{"Zeilen"}));
  EXPECT_TRUE(window.Dialogs.Boxes.empty());
}

// A pick stays until another item is picked: a click on blank space below the items, Ctrl+click
// or Ctrl+Space on the picked item, a press dragged off the items, leave it and its description.
TEST(Browse, OnlyAnotherPickChangesThePick) {
  // The description file exists only for "Dammen", so any action that moves the pick to "Schaak"
  // would change the pane to the not-found line.
  TMenuWindow window(Entry("Spellen", "Dammen", "dam") + Entry("Spellen", "Schaak", "schaak"),
                     {{"dam/comments.txt", "Over dammen"}});
  window.Show();
  auto* view = static_cast<QListView*>(window->lbTitel->Widget());
  // This point is 5 pixels above the bottom of the viewport, below the two items, so nothing is
  // under it.
  const QPoint blank(20, view->viewport()->height() - 5);
  // The centre of row 0's rectangle is where a real click on the picked item lands.
  const QPoint picked = view->visualRect(view->model()->index(0, 0)).center();
  struct {
    const char* Name;
    std::function<void()> Do;
  } cases[] = {
      {"a click on blank space",
       [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, blank); }},
      {"Ctrl+click on the picked item",
       [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, picked); }},
      {"Ctrl+Space on it", [&] { QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier); }},
      {"a press dragged off the items",
       [&] {
         QTest::mousePress(view->viewport(), Qt::LeftButton, {}, picked);
         QTest::mouseMove(view->viewport(), blank);
         QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, blank);
       }},
  };
  // Row 0 is picked in both lists before any case runs; every case then starts from that pick, and
  // the pick must survive each of them.
  for (TListBox* list : {window->lbSoort, window->lbTitel}) ClickItem(list, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Do();
    EXPECT_EQ(window->lbTitel->ItemIndex(), 0);
    EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Over dammen"}));
  }
  // The category list holds its pick the same way.
  auto* kinds = static_cast<QListView*>(window->lbSoort->Widget());
  // A refill of the titles would reset their ItemIndex to -1 (see the test above), so an unchanged
  // 0 afterwards shows the blank click did not count as a pick.
  QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {},
                    QPoint(20, kinds->viewport()->height() - 5));
  EXPECT_EQ(window->lbSoort->ItemIndex(), 0);
  EXPECT_EQ(window->lbTitel->ItemIndex(), 0) << "the titles were filled again";
  ClickItem(window->lbTitel, 1);
  EXPECT_EQ(window->lbTitel->ItemIndex(), 1);
  EXPECT_TRUE(window.Dialogs.Boxes.empty());
}

// The pane shows a selection only while it has the focus, and the same selection again when
// the focus comes back.
TEST(Browse, ThePaneHidesItsSelectionWithoutFocus) {
  TMenuWindow window(Entry("Spellen", "Dammen", "dam"),
                     {{"dam/comments.txt", "Over dammen en meer"}});
  window.Show();
  // Focus changes below only mean something once the window is active; without this wait, SetFocus
  // may have no effect.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
  ClickItem(window->lbTitel, 0);
  WaitForPane(window->RichEdit);
  auto* editor = static_cast<QTextEdit*>(window->RichEdit->Widget());
  const QImage plain = editor->viewport()->grab().toImage();
  window->RichEdit->SetFocus();
  // Ctrl+A selects all the text; the test then moves the focus away and back to see that the same
  // selection returns.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor->textCursor().selectedText(), "Over dammen en meer");
  window->lbSoort->SetFocus();
  EXPECT_FALSE(editor->textCursor().hasSelection());
  EXPECT_EQ(editor->viewport()->grab().toImage(), plain);
  window->RichEdit->SetFocus();
  EXPECT_EQ(editor->textCursor().selectedText(), "Over dammen en meer");
  // A new text meanwhile drops the hidden selection.
  window->lbSoort->SetFocus();
  // The text changes while the pane has no focus. The remembered selection must then be dropped
  // rather than put back over a different text.
  window->RichEdit->Lines().Add("meer");
  window->RichEdit->SetFocus();
  EXPECT_FALSE(editor->textCursor().hasSelection());
}

TEST(Browse, LinesWithoutCategoriesShowTheIndexErrorAtStart) {
  // The category and title lines come before any section line. Both lists stay empty, and one
  // index error is shown at start.
  TMenuWindow window("CDTITEL=Leeg\nSOORT=Spellen\nTITEL=Dammen\n");
  window.Show();
  EXPECT_TRUE(Items(window->lbSoort).empty());
  EXPECT_TRUE(Items(window->lbTitel).empty());
  EXPECT_EQ(window.Dialogs.Boxes, (TBoxes{{TDialogKind::dkError, "List index out of bounds (0)"}}));
}

// Menus near the size allowed, clicked as a person clicks: a title of megabytes is listed
// showing its beginning, while its bytes stay whole for the description and the install; a
// kind of half a million titles lists them all. A generous deadline per click catches a window
// that hangs (how fast the clicks are is for the benchmarks).
TEST(Browse, LargeMenusAnswerEveryClick) {
  using Clock = std::chrono::steady_clock;
  // 2 << 20 is 2,097,152 letters 'a' plus a final 'b', so any cut of the title would lose the 'b'.
  const std::string longTitle = std::string(2 << 20, 'a') + "b";
  std::string menu = Entry("Groot", longTitle, "groot");
  // This adds 100,000 category and title pairs under the "Veel" category, all within the entry's
  // one section and without DIRC or EXEC lines.
  for (int i = 0; i < 100000; ++i) menu += "SOORT=Veel\nTITEL=t" + std::to_string(i) + "\n";
  // The closing section line keeps the last TITEL from being the menu's last line, which (see the
  // edge cases) would show an index error.
  menu += "[einde]\n";
  ASSERT_LE(menu.size(), MAX_MENU_FILE_BYTES);
  TMenuWindow window(menu, {{"groot/comments.txt", "Een lange titel"}});
  window.Show();
  auto* view = static_cast<QListView*>(window->lbTitel->Widget());
  // The lambda returns the seconds a single click took, measured on the steady clock.
  auto clicked = [](auto Click) {
    const auto start = Clock::now();
    Click();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  const double deadline = 60;

  EXPECT_LT(clicked([&] { ClickItem(window->lbSoort, 0); }), deadline);
  ASSERT_EQ(Items(window->lbTitel), (TTexts{longTitle}));
  const QString shown = view->model()->index(0, 0).data(Qt::DisplayRole).toString();
  // The list shows 4096 characters of the title plus one ellipsis character, 4097 in all, while
  // Items still returns the whole 2 MB string.
  EXPECT_EQ(shown.size(), 4097);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_EQ(view->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), shown);
  EXPECT_LT(clicked([&] { ClickItem(window->lbTitel, 0); }), deadline);
  EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Een lange titel"}));
  TRecordedShell shell;
  // The install still goes by the entry of the whole title, so the requested file is that of
  // folder "groot".
  EXPECT_LT(clicked([&] { window->hvInstallClick(window->hvInstall); }), deadline);
  EXPECT_EQ(shell.Files(), (TTexts{".\\groot\\setup.exe"}));

  // "Groot" sorts before "Veel", so row 1 is the category with 100,000 titles.
  EXPECT_LT(clicked([&] { ClickItem(window->lbSoort, 1); }), deadline);
  ASSERT_EQ(window->lbTitel->Items().Count(), 100000);
  EXPECT_LT(clicked([&] { ClickItem(window->lbTitel, 99999); }), deadline);
  EXPECT_EQ(window->lbTitel->ItemIndex(), 99999);
  // These titles have no DIRC or EXEC lines; the pane is expected to stay empty, and no dialog may
  // appear.
  EXPECT_EQ(PaneLines(window->RichEdit), TTexts{});
  EXPECT_TRUE(window.Dialogs.Boxes.empty());
}

// The description pane: rich text formatted, plain text plain, hostile files bounded.
TEST(Browse, DescriptionPane) {
  // This builds 100,000 nested groups around one word; the pane must still show "Begin diep" on
  // one line.
  const std::string deep =
      "{\\rtf1 Begin " + std::string(100000, '{') + "diep" + std::string(100000, '}') + "}";
  // The seed is fixed at 5, so the 4096 random bytes are the same on every run; a readable
  // 13-letter phrase is written over offset 100.
  std::string binary(4096, '\0');
  std::mt19937 random(5);
  for (char& c : binary) c = static_cast<char>(random());
  binary.replace(100, 13, "LEESBAAR DEEL");
  TMenuWindow window(
      Entry("Spellen", "Rijk", "rijk") + Entry("Spellen", "Diep", "diep") +
          Entry("Spellen", "Binair", "bin") + Entry("Spellen", "Groot", "groot") +
          Entry("Spellen", "GrootRtf", "grootrtf") + Entry("Spellen", "Woord", "woord") +
          Entry("Spellen", "WoordRtf", "woordrtf") + Entry("Spellen", "Utf8", "utf8"),
      {{"rijk/comments.txt", kDamRtf},
       {"diep/comments.txt", deep},
       {"bin/comments.txt", binary},
       {"woord/comments.txt", std::string(1 << 20, 'x')},
       {"woordrtf/comments.txt", "{\\rtf1 " + std::string(1 << 20, 'x') + "}"}});
  // 100 MB of plain text and of rich text.
  {
    // The three large files are written straight to the window's folder, as they are too big to
    // pass in as files.
    std::filesystem::create_directories(window.Folder().Path() / "groot");
    std::filesystem::create_directories(window.Folder().Path() / "grootrtf");
    std::string block;
    // The block is whole lines of 51 bytes, just over 1 MiB. A hundred blocks make roughly 100 MB,
    // about two million lines.
    while (block.size() < (1 << 20))
      block += "Een regel tekst van een veel te grote toelichting.\n";
    std::filesystem::create_directories(window.Folder().Path() / "utf8");
    std::string accents = "x";  // the read bound falls inside a two-byte letter
    while (accents.size() < (17 << 20)) accents += "\xc3\xa9";
    std::ofstream(window.Folder().Path() / "utf8/comments.txt", std::ios::binary) << accents;
    std::ofstream plain(window.Folder().Path() / "groot/comments.txt", std::ios::binary);
    std::ofstream rich(window.Folder().Path() / "grootrtf/comments.txt", std::ios::binary);
    // The rich file gets only its opening group and no closing brace.
    rich << "{\\rtf1 ";
    for (int i = 0; i < 100; ++i) {
      plain << block;
      rich << block;
    }
  }
  window.Show();
  ClickItem(window->lbSoort, 0);
  auto* editor = static_cast<QTextEdit*>(window->RichEdit->Widget());

  ClickItem(window->lbTitel, 0);
  WaitForPane(window->RichEdit);
  QTextCursor cursor(editor->document());
  // Position 1 is just after the first character; charFormat there gives the format of the first
  // letter of "Dammen", which is bold.
  cursor.setPosition(1);
  EXPECT_TRUE(cursor.charFormat().font().bold());
  EXPECT_EQ(editor->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  // "Het damspel met " is 16 characters, so position 17 sits just after the 'a' of "alle". The
  // format read there is that of the underlined, non-bold word.
  cursor.setPosition(editor->document()->begin().next().position() + 17);  // in "alle"
  EXPECT_TRUE(cursor.charFormat().fontUnderline());
  EXPECT_FALSE(cursor.charFormat().font().bold());

  ClickItem(window->lbTitel, 1);
  EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Begin diep"}));

  // The random bytes must neither stop the load nor hide the readable phrase; the lines are joined
  // first in case the phrase is split across lines.
  ClickItem(window->lbTitel, 2);
  const TTexts binaryLines = PaneLines(window->RichEdit);
  ASSERT_FALSE(binaryLines.empty());
  std::string all;
  for (const auto& line : binaryLines) all += line;
  EXPECT_NE(all.find("LEESBAAR DEEL"), std::string::npos);

  for (int title : {3, 4}) {
    SCOPED_TRACE(title);
    ClickItem(window->lbTitel, title);
    const TTexts lines = PaneLines(window->RichEdit);
    ASSERT_GT(lines.size(), 20u);
    // The two large files have about two million lines. Between 20 and 200,000 lines shows that
    // only their beginning was read.
    EXPECT_LT(lines.size(), 200000u);  // the beginning, not all two million lines
    EXPECT_TRUE(lines[0].starts_with("Een regel tekst van een veel te grote toelichting."));
    // The pane must open at the top of the text, not at the end of what was loaded.
    EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
  }
  // One word of a million letters: all of it, and the window goes on.
  for (int title : {5, 6}) {
    SCOPED_TRACE(title);
    ClickItem(window->lbTitel, title);
    std::size_t letters = 0;
    for (const auto& line : PaneLines(window->RichEdit))
      letters += static_cast<std::size_t>(std::count(line.begin(), line.end(), 'x'));
    EXPECT_EQ(letters, 1u << 20);
  }
  // Cut at the bound, UTF-8 stays UTF-8.
  ClickItem(window->lbTitel, 7);
  // The pane must begin with the 'x' and then whole letters, so the cut at the bound did not break
  // the text's decoding from the start.
  EXPECT_TRUE(PaneLines(window->RichEdit).at(0).starts_with("x\xc3\xa9\xc3\xa9"));
  // The window goes on: another pick shows its description.
  ClickItem(window->lbTitel, 1);
  EXPECT_EQ(PaneLines(window->RichEdit), (TTexts{"Begin diep"}));
  EXPECT_TRUE(window.Dialogs.Boxes.empty());
}

// The sample CD's Word document in the pane: the formatting reaches Qt's document.
TEST(Browse, RichTextReachesThePane) {
  TMenuWindow window(
      Entry("Grafisch", "Fotoalbum", "fotos"),
      {{"fotos/comments.txt", ReadWholeFile(std::string(LUMACREST_SOURCE_DIR) +
                                            "/examples/demo-cd/fotos/comments.txt")}});
  window.Show();
  ClickItem(window->lbTitel, 0);
  WaitForPane(window->RichEdit);
  QTextDocument* document = static_cast<QTextEdit*>(window->RichEdit->Widget())->document();
  // This finds the first match of Text and reads the formats one character into it. Reading at
  // selectionStart itself would give the format of the character before the match.
  auto formatAt = [&](const QString& Text) {
    const QTextCursor found = document->find(Text);
    EXPECT_FALSE(found.isNull()) << Text.toStdString();
    QTextCursor inside(document);
    inside.setPosition(found.selectionStart() + 1);
    return std::pair(inside.charFormat(), inside.blockFormat());
  };
  const auto [title, titleBlock] = formatAt("Fotoalbum");
  EXPECT_TRUE(title.font().bold());
  EXPECT_EQ(title.fontPointSize(), 16);
  EXPECT_EQ(titleBlock.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const auto [red, body] = formatAt("kleuren");
  EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  // Lengths in proportion: the page between its margins (A4 less 2 x 1417 twips) is the pane.
  const double perTwip =
      static_cast<QTextEdit*>(window->RichEdit->Widget())->viewport()->width() / 9072.0;
  EXPECT_NEAR(body.bottomMargin(), 160 * perTwip, 0.01);
  EXPECT_EQ(formatAt("Nieuw").first.background().color(), QColor(255, 255, 0));
  EXPECT_TRUE(formatAt("bijschriften").first.fontItalic());
  EXPECT_TRUE(formatAt("A3").first.fontStrikeOut());
  EXPECT_TRUE(formatAt("www.tarnwick").first.fontUnderline());
  const auto [item, list] = formatAt("Diavoorstelling");
  // A 720-twip left margin with a -360 first-line indent starts the bullet at 360 twips, and the
  // text after its tab continues at 720.
  EXPECT_NEAR(list.leftMargin(), 720 * perTwip, 0.01);
  EXPECT_NEAR(list.textIndent(), -360 * perTwip, 0.01);
  ASSERT_FALSE(list.tabPositions().isEmpty());
  EXPECT_NEAR(list.tabPositions().front().position, 360 * perTwip,
              0.01);  // the text lines up at the indent
  // The picture, at the size the document gives it (60 twips at 500 %).
  int pictures = 0;
  // This walks every fragment of every block and counts those whose format is an image. Exactly
  // one is expected, and its resource must be registered in the document.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
        // 60 twips at 500 % is 300 twips, which at 15 twips per pixel (96 dpi) is the 20-pixel
        // width.
        EXPECT_EQ(image.width(), 20);
        EXPECT_EQ(image.height(), 15);
        EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl(image.name())).isNull());
        ++pictures;
      }
  EXPECT_EQ(pictures, 1);
}

}  // namespace
