// Start-up and the life of the menu window: menu load, title, width, layout, welcome sound.

#include <QFont>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "MenuWindow.h"
#include "app/MenuFile.h"
#include "common/RecordingOutput.h"
#include "common/Wav.h"

namespace {

const char kShortMenu[] =
    "CDTITEL=Kort\r\n[p]\r\nSOORT=Spellen\r\nTITEL=Dammen\r\nDIRC=dam\r\nEXEC=setup.exe\r\n";

// A control's bounds as one value, so a whole layout check is a single comparison; the operator
// below lets gtest print a box that differs.
struct TBox {
  int Left, Top, Width, Height;
  bool operator==(const TBox&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TBox& b) {
  return os << "(" << b.Left << ", " << b.Top << ", " << b.Width << ", " << b.Height << ")";
}
TBox BoxOf(const TControl* c) {
  return {c->Left(), c->Top(), c->Width(), c->Height()};
}

// At the design client size of 670 x 459 every box is a fixed number.
TEST(Startup, LayoutAtTheDesignSize) {
  TMenuWindow window(kShortMenu);
  window.Show();
  window->SetClientWidth(670);
  window->SetClientHeight(459);
  ASSERT_EQ(window->ClientWidth(), 670);
  ASSERT_EQ(window->ClientHeight(), 459);

  // The panel takes the client area above the status bar: 432 + 27 = 459.
  EXPECT_EQ(BoxOf(window->BackgroundPanel), (TBox{0, 0, 670, 432}));
  EXPECT_EQ(BoxOf(window->StatusBar), (TBox{0, 432, 670, 27}));
  // Three columns of (670 - 40) / 3 = 210 with 10-pixel gaps and margins, at lefts 10, 230 and
  // 450.
  EXPECT_EQ(BoxOf(window->lbSoort), (TBox{10, 118, 210, 211}));
  EXPECT_EQ(BoxOf(window->lbTitel), (TBox{230, 118, 210, 211}));
  // The text pane sits 2 pixels lower and is 2 shorter than the lists beside it.
  EXPECT_EQ(BoxOf(window->RichEdit), (TBox{450, 120, 210, 209}));
  EXPECT_EQ(BoxOf(window->pSoort), (TBox{10, 76, 210, 33}));
  EXPECT_EQ(BoxOf(window->pTitel), (TBox{230, 76, 210, 33}));
  EXPECT_EQ(BoxOf(window->pTekst), (TBox{450, 76, 210, 33}));
  EXPECT_EQ(BoxOf(window->lSoort), (TBox{1, 1, 208, 31}));  // fills its panel inside the bevel
  // The install button is centred: (670 - 253) / 2 = 208.
  EXPECT_EQ(BoxOf(window->hvInstall), (TBox{208, 337, 253, 82}));
  // The home button keeps 30 pixels to the right edge: 670 - 33 - 30 = 607.
  EXPECT_EQ(BoxOf(window->hvHome), (TBox{607, 367, 33, 33}));
  EXPECT_EQ(BoxOf(window->hvEmail), (TBox{30, 367, 32, 32}));
  EXPECT_EQ(window->lCdtitel->Left(), 0);
  // The title label spans the outer width, frame included, not only the client width.
  EXPECT_EQ(window->lCdtitel->Width(), window->Width());
  EXPECT_EQ(window->lCdtitel->Top(), 16);
}

TEST(Startup, ColumnsStayEqualAtEveryWidth) {
  TMenuWindow window(kShortMenu);
  window.Show();
  // 640 to 643 give each remainder of (cw - 40) / 3: 600, 601 and 602 leave 0, 1 and 2, and 603
  // leaves 0 again.
  for (int cw : {640, 641, 642, 643, 700, 1001, 1600}) {
    SCOPED_TRACE(cw);
    window->SetClientWidth(cw);
    // For cw = 641, w = 601 / 3 = 200, so the lefts are 10, 220 and 430, and the right margin is
    // 641 - 630 = 11.
    const int w = (cw - 40) / 3;
    EXPECT_EQ(BoxOf(window->lbSoort).Left, 10);
    EXPECT_EQ(BoxOf(window->lbTitel).Left, w + 20);
    EXPECT_EQ(BoxOf(window->RichEdit).Left, 2 * w + 30);
    for (const TControl* c :
         {static_cast<TControl*>(window->lbSoort), static_cast<TControl*>(window->lbTitel),
          static_cast<TControl*>(window->RichEdit), static_cast<TControl*>(window->pTekst)})
      EXPECT_EQ(c->Width(), w);
    const int rightMargin = cw - (window->RichEdit->Left() + w);
    EXPECT_GE(rightMargin, 10);
    EXPECT_LE(rightMargin, 12);  // the remainder of the division, at most 2
    // Centred with integer division, so an odd remainder leaves the extra pixel on the right.
    EXPECT_EQ(window->hvInstall->Left(), (cw - 253) / 2);
    EXPECT_EQ(window->hvHome->Left(), cw - 33 - 30);
  }
}

TEST(Startup, ListsGrowWithTheWindowAndTheMinimumHolds) {
  TMenuWindow window(kShortMenu);
  window.Show();
  window->SetClientHeight(459);
  // Read at the design height so only the growth of 100 pixels is compared.
  const int listHeight = window->lbSoort->Height();
  const int paneHeight = window->RichEdit->Height();
  window->SetClientHeight(459 + 100);
  EXPECT_EQ(window->lbSoort->Height(), listHeight + 100);
  EXPECT_EQ(window->lbTitel->Height(), listHeight + 100);
  EXPECT_EQ(window->RichEdit->Height(), paneHeight + 100);
  EXPECT_EQ(window->lbSoort->Top(), 118);
  EXPECT_EQ(window->RichEdit->Top(), 120);
  // 559 - 82 - 40 = 437: the install button keeps its bottom 40 pixels above the client area's
  // bottom.
  EXPECT_EQ(window->hvInstall->Top(), 559 - 82 - 40);  // the buttons stay at the bottom
  EXPECT_EQ(window->StatusBar->Top(), 559 - 27);

  // Asking for a 100 x 100 client area is overruled by the minimum outer size.
  window->SetClientWidth(100);
  window->SetClientHeight(100);
  EXPECT_EQ(window->Width(), 640);  // outer sizes, frame included
  EXPECT_EQ(window->Height(), 400);
}

// Bold 35-pixel Arial, the font the expected title widths below are measured in.
QFont TitleFont() {
  QFont font("Arial");
  font.setPixelSize(35);
  font.setBold(true);
  return font;
}

TEST(Startup, TitleDecidesTheWidth) {
  struct {
    const char* Name;
    std::string Title;
    QString Shown;  // what the label's text measures as
  } cases[] = {
      {"short", "Kort", "Kort"},
      {"empty", "", " "},
      {"long", "Een heel erg lange titel voor een software-CD van Tarnwick",
       "Een heel erg lange titel voor een software-CD van Tarnwick"},
      {"doubled ampersand draws one", "Spel && Plezier, en nog veel meer dingen daarbij",
       "Spel & Plezier, en nog veel meer dingen daarbij"},
      {"wider than the screen", std::string(300, 'W'), QString(300, 'W')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A menu of the title line alone, with a bare newline ending it.
    TMenuWindow window("CDTITEL=" + c.Title + "\n");
    window.Show();
    EXPECT_EQ(window->lCdtitel->Caption(), c.Title);
    EXPECT_FALSE(window->lCdtitel->AutoSize());
    const int textWidth = QFontMetrics(TitleFont()).horizontalAdvance(c.Shown);
    // The frame is what the outer width adds to the client width; the limits below are outer
    // sizes, so it is taken off each.
    const int frame = window->Width() - window->ClientWidth();
    // As wide as the title, but never wider than the screen's work area.
    EXPECT_EQ(window->ClientWidth(),
              std::min(std::max(640 - frame, textWidth), TScreen::WorkAreaWidth() - frame));
    EXPECT_LE(window->Left() + window->Width(), TScreen::WorkAreaLeft() + TScreen::WorkAreaWidth());
    EXPECT_GE(window->Left(), TScreen::WorkAreaLeft());
    // A screen reader hears the whole title, also where the label shows it cut short.
    EXPECT_EQ(window->Widget()->accessibleDescription(), QString::fromStdString(c.Title));
    // The caption stays; the task bar may show the title (the caption where there is none).
    EXPECT_EQ(window->Caption(), "CD-menu");
    // With no title the icon text falls back to the caption.
    EXPECT_EQ(window->Widget()->windowIconText(),
              c.Title.empty() ? QString("CD-menu") : QString::fromStdString(c.Title));
    EXPECT_EQ(window->lCdtitel->Width(), window->Width());
    EXPECT_EQ(window->lCdtitel->Left(), 0);
    // The columns follow whatever client width the title chose, by the same formula as at every
    // width.
    EXPECT_EQ(window->lbTitel->Left(), (window->ClientWidth() - 40) / 3 + 20);
  }
}

TEST(Startup, WindowIsCentredOnTheScreen) {
  TMenuWindow window(kShortMenu);
  window.Show();
  // Centred, but clamped to 0 where the window is larger than the screen.
  EXPECT_EQ(window->Left(), std::max(0, (TScreen::Width() - window->Width()) / 2));
  EXPECT_EQ(window->Top(), std::max(0, (TScreen::Height() - window->Height()) / 2));
  EXPECT_EQ(window->Caption(), "CD-menu");
}

TEST(Startup, MissingMenuFile) {
  TMenuWindow window(std::nullopt);
  // Without a menu file the constructor raises exactly one box.
  EXPECT_EQ(window.Dialogs.Boxes.size(), 1u);
  // The message as it always was, then where the menu was looked for.
  const std::string here = window.Folder().Path().string();
  EXPECT_EQ(window.Dialogs.Texts(), std::vector<std::string>{"Lumacrest.ini niet gevonden...\n\n"
                                                             "Gezocht in de map " +
                                                             here + "."});
  EXPECT_EQ(window.Dialogs.Boxes[0].first, TDialogKind::dkMessage);
  // The request to end is only recorded; the window is still built and usable.
  EXPECT_TRUE(Application->Terminated());
  ASSERT_NE(window->MenuLines(), nullptr);
  EXPECT_EQ(window->MenuLines()->Count(), 0);
  // With nothing loaded the title and homepage keep their defaults.
  EXPECT_EQ(window->CdTitle(), DEFAULT_CD_TITLE);
  EXPECT_EQ(window->Homepage(), MAKER_HOMEPAGE);
  window.Show();  // the window still shows, empty, before the loop takes the request to end
  EXPECT_EQ(window->lCdtitel->Caption(), "Tarnwick's Aanbod");
  EXPECT_EQ(window->lbSoort->Items().Count(), 0);
}

TEST(Startup, EmptyOrBinaryMenuFilesAreNoError) {
  // The load reports nothing; lines without any category make the first title fill read an
  // item that the category list does not hold, which the exception display shows.
  const std::vector<std::pair<TDialogKind, std::string>> noCategory = {
      {TDialogKind::dkError, "List index out of bounds (0)"}};
  struct {
    std::string Bytes;
    std::vector<std::pair<TDialogKind, std::string>> Boxes;
  } cases[] = {{std::string(), {}},
               {std::string("\xff\xfe\x00\x01garbage", 11), noCategory},
               {std::string(4096, '\x9c'), noCategory}};
  // The empty file must raise no box at all, the two others exactly the one index error.
  for (const auto& c : cases) {
    TMenuWindow window(c.Bytes);
    window.Show();
    EXPECT_EQ(window.Dialogs.Boxes, c.Boxes);
    EXPECT_EQ(window->CdTitle(), DEFAULT_CD_TITLE);
  }
}

TEST(Startup, WelcomeSoundPlaysBeforeTheWindowShows) {
  TRecordingOutput output;
  std::vector<std::int16_t> samples;
  // 799 * 37 = 29563 still fits in a 16-bit sample, so the sound is read back unchanged.
  for (int i = 0; i < 800; ++i) samples.push_back(static_cast<std::int16_t>(i * 37));

  struct {
    const char* Name;
    std::string Menu;
    TFiles Files;
    int Plays;
    int Rate;                    // of the sound played
    const char* Pipe = nullptr;  // made as a named pipe with no writer
  } cases[] = {
      {"a wave file",
       "WELKOM=geluid\\Welkom.WAV\n",
       {{"geluid/welkom.wav", WavBytes(8000, 1, samples)}},
       1,
       8000},
      {"no welcome sound", "CDTITEL=x\n", {}, 0, 0},
      {"a missing file: the default sound", "WELKOM=weg.wav\n", {}, 1, -1},
      {"not a sound: the default sound",
       "WELKOM=tekst.wav\n",
       {{"tekst.wav", "geen geluid"}},
       1,
       -1},
      {"a damaged wave: the default sound",
       "WELKOM=kapot.wav\n",
       {{"kapot.wav", WavBytes(8000, 1, samples).substr(0, 30)}},
       1,
       -1},
      {"a pipe: the default sound, without waiting for a writer",
       "WELKOM=welkom.wav\n",
       {},
       1,
       -1,
       "welkom.wav"},
      {"a folder: the default sound", "WELKOM=geluid\n", {{"geluid/x", ""}}, 1, -1},
  };
  // One recording output serves every case, so plays are counted from the size it had before each
  // case.
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::size_t before = output.Plays().size();
    TMenuWindow window(c.Menu, c.Files);
    if (c.Pipe) {
      // Made after the window is built but before it shows, so the pipe is in the folder when the
      // sound is looked for.
      ASSERT_EQ(mkfifo((window.Folder().Path() / c.Pipe).c_str(), 0600), 0);
    }
    // Each recorded play keeps what Probe returned at that moment; it is cleared again before the
    // window goes out of scope.
    output.Probe = [&] { return window->Widget()->isVisible(); };
    window.Show();
    output.Probe = nullptr;
    const auto plays = output.Plays();
    ASSERT_EQ(static_cast<int>(plays.size() - before), c.Plays);
    if (c.Plays == 0) continue;
    EXPECT_FALSE(plays.back().Probe) << "the window was visible while the welcome sound played";
    if (c.Rate > 0) {
      EXPECT_EQ(plays.back().SampleRate, c.Rate);
      EXPECT_EQ(plays.back().Samples, samples);
    } else {
      EXPECT_FALSE(plays.back().Samples.empty());
    }
  }
}

TEST(Startup, DestroyHidesThenRunsFormDestroy) {
  TMenuWindow window(kShortMenu);
  window.Show();
  bool visible = true, linesBefore = false, linesAfter = true;
  TfMain* form = &window.Form();
  const TNotifyEvent original = form->OnDestroy;
  // Wraps the window's own handler to see the state just before and just after it runs.
  form->OnDestroy = [&](TObject* Sender) {
    visible = form->Widget()->isVisible();
    linesBefore = form->MenuLines() != nullptr;
    // The original handler frees the menu lines, which linesAfter shows.
    original(Sender);
    linesAfter = form->MenuLines() != nullptr;
  };
  window.Destroy();
  EXPECT_FALSE(visible);
  EXPECT_TRUE(linesBefore);
  EXPECT_FALSE(linesAfter);
}

TEST(ExceptionDisplay, AddsAFullStopWhereTheMessageEndsAfterOne) {
  struct {
    const char* Message;
    const char* Shown;
  } cases[] = {
      {"List index out of bounds (0)", "List index out of bounds (0)"},  // ')' sorts before '.'
      {"Can only use bitmap graphics", "Can only use bitmap graphics."},
      {"Klaar.", "Klaar."},
      {"Klaar...", "Klaar..."},
      {"Wat!", "Wat!"},  // '!' sorts before '.'
      {"Hallo", "Hallo."},
      {"", ""},
  };
  TRecordedDialogs dialogs;
  // Each message goes through the exception display and is recorded as one error box; "Hallo" ends
  // in a letter that sorts after '.', so it gains a full stop, while "" stays empty.
  for (const auto& c : cases) Application->ShowException(Exception(c.Message));
  ASSERT_EQ(dialogs.Boxes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(dialogs.Boxes[i].first, TDialogKind::dkError);
    EXPECT_EQ(dialogs.Boxes[i].second, cases[i].Shown);
  }
}

}  // namespace
