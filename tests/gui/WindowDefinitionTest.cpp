// The menu window as its definition builds it, before it is first shown: every component with
// its class, parent, geometry after loading, alignment, tab order, hint, colours, fonts and
// captions; its pictures and the button sounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuWindow.h"
#include "common/Embedded.h"
#include "common/TestSounds.h"
#include "vcl/Jpeg.h"
#include "winapi/Resources.h"

namespace {

// dynamic_cast also succeeds for a base class, so a listed class that derives from another listed
// one has to be tested before it, or it would be reported under the base's name; a component of
// none of these classes gives "?", which matches no record.
std::string ClassOf(const TComponent* C) {
  if (dynamic_cast<const TfMain*>(C)) return "TfMain";
  if (dynamic_cast<const TBackgroundPanel*>(C)) return "TBackgroundPanel";
  if (dynamic_cast<const THoverButton*>(C)) return "THoverButton";
  if (dynamic_cast<const TWaveQueuePlayer*>(C)) return "TWaveQueuePlayer";
  if (dynamic_cast<const TListBox*>(C)) return "TListBox";
  if (dynamic_cast<const TStatusBar*>(C)) return "TStatusBar";
  if (dynamic_cast<const TRichEdit*>(C)) return "TRichEdit";
  if (dynamic_cast<const TLabel*>(C)) return "TLabel";
  if (dynamic_cast<const TPanel*>(C)) return "TPanel";
  return "?";
}

// Says which layout property a record checks: None marks a component that is no control at all,
// Client and Bottom check Align only, and TopOnly, TopBottom and LeftTop check the Anchors only.
enum TPlace { None, Client, Bottom, TopOnly, TopBottom, LeftTop };

// One expected component; Parent is the empty string for a component without a parent control, and
// the geometry is only compared when Place is not None.
struct TRecord {
  const char* Name;
  const char* Class;
  const char* Parent;
  int Left, Top, Width, Height;
  TPlace Place;
  int TabOrder;  // -1: no tab stop
  const char* Hint;
};

// The definition's records in their order, with the geometry they have once loading ended
// (the layout first changes it when the window shows).
const TRecord kRecords[] = {
    {"BackgroundPanel", "TBackgroundPanel", "fMain", 0, 0, 670, 432, Client, -1, ""},
    {"lCdtitel", "TLabel", "BackgroundPanel", 16, 16, 625, 49, TopOnly, -1, ""},
    {"pSoort", "TPanel", "BackgroundPanel", 8, 76, 193, 33, LeftTop, -1, ""},
    {"lSoort", "TLabel", "pSoort", 1, 1, 191, 31, Client, -1, ""},
    {"pTitel", "TPanel", "BackgroundPanel", 216, 76, 193, 33, LeftTop, -1, ""},
    {"lTitel", "TLabel", "pTitel", 1, 1, 191, 31, Client, -1, ""},
    {"pTekst", "TPanel", "BackgroundPanel", 424, 76, 233, 33, LeftTop, -1, ""},
    {"lTekst", "TLabel", "pTekst", 1, 1, 231, 31, Client, -1, ""},
    // The picture buttons are tab stops after the pane, and their hints name the shortcuts.
    {"hvInstall", "THoverButton", "BackgroundPanel", 200, 352, 253, 82, LeftTop, 3,
     "Klik om het gekozen programma te installeren..."},
    {"hvEmail", "THoverButton", "BackgroundPanel", 16, 368, 32, 32, LeftTop, 4,
     "Wil je een e-mail versturen? (Alt+E)"},
    {"hvHome", "THoverButton", "BackgroundPanel", 624, 376, 33, 33, LeftTop, 5,
     "Wil je naar mijn Homepage? (Alt+H)"},
    {"lbSoort", "TListBox", "fMain", 8, 118, 193, 211, TopBottom, 0,
     "Kies het soort programma dat u wilt installeren..."},
    {"lbTitel", "TListBox", "fMain", 216, 118, 193, 211, TopBottom, 1,
     "Kies een programma dat u wilt installeren..."},
    {"StatusBar", "TStatusBar", "fMain", 0, 432, 670, 27, Bottom, -1, ""},
    {"RichEdit", "TRichEdit", "fMain", 424, 120, 233, 209, TopBottom, 2, ""},
    {"WaveQueuePlayer", "TWaveQueuePlayer", "", 0, 0, 0, 0, None, -1, ""},
};

// The menu text gives one program, so the lists have an entry; the records are compared by index,
// so the window must create its components in exactly the order of kRecords.
TEST(WindowDefinition, ComponentTree) {
  TMenuWindow window("CDTITEL=Definitie\n[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam\nEXEC=x\n");
  TfMain& form = window.Form();
  EXPECT_EQ(ClassOf(&form), "TfMain");
  EXPECT_EQ(form.Name, "fMain");
  // An ASSERT rather than an EXPECT, because with a different count the loop below would index
  // kRecords past its end.
  ASSERT_EQ(form.ComponentCount(), static_cast<int>(std::size(kRecords)));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const TRecord& r = kRecords[i];
    const TComponent* component = form.Components(i);
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(component->Name, r.Name) << "created out of order";
    EXPECT_EQ(component->Owner(), &form);
    EXPECT_EQ(ClassOf(component), r.Class);
    const auto* control = dynamic_cast<const TControl*>(component);
    // The non-visual player must not be a TControl at all; the geometry, parent, hint and tab
    // checks do not apply to it.
    if (r.Place == None) {
      EXPECT_EQ(control, nullptr);
      continue;
    }
    ASSERT_NE(control, nullptr);
    // A control without a parent yields "", which only a record with an empty Parent matches.
    EXPECT_EQ(control->Parent() ? control->Parent()->Name : "", r.Parent);
    EXPECT_EQ(control->Left(), r.Left);
    EXPECT_EQ(control->Top(), r.Top);
    EXPECT_EQ(control->Width(), r.Width);
    EXPECT_EQ(control->Height(), r.Height);
    EXPECT_EQ(control->Hint, r.Hint);
    switch (r.Place) {
      case Client:
        EXPECT_EQ(control->Align(), TAlign::alClient);
        break;
      case Bottom:
        EXPECT_EQ(control->Align(), TAlign::alBottom);
        break;
      case TopOnly:
        EXPECT_EQ(control->Anchors(), TAnchors{akTop});
        break;
      case TopBottom:
        EXPECT_EQ(control->Anchors(), TAnchors{akTop | akBottom});
        break;
      case LeftTop:
        EXPECT_EQ(control->Anchors(), TAnchors{akLeft | akTop});
        break;
      case None:
        break;
    }
    const auto* windowed = dynamic_cast<const TWinControl*>(control);
    // A control that is not windowed counts as having no tab stop, so every record with -1 must be
    // either such a control or a windowed one with TabStop off.
    const bool stop = windowed && windowed->TabStop();
    EXPECT_EQ(stop, r.TabOrder >= 0);
    if (stop) {
      EXPECT_EQ(windowed->TabOrder(), r.TabOrder);
    }
  }
  // The client height is the background panel's 432 plus the status bar's 27, which is 459; the
  // width is the 670 that both of them share.
  EXPECT_EQ(form.ClientWidth(), 670);
  EXPECT_EQ(form.ClientHeight(), 459);
  // These panels are no tab stops but still hold tab positions within their parent: inside
  // BackgroundPanel the three panels take 0 to 2, so the buttons follow at 3 to 5.
  EXPECT_EQ(form.BackgroundPanel->TabOrder(), 4);
  EXPECT_EQ(form.pSoort->TabOrder(), 0);
  EXPECT_EQ(form.pTekst->TabOrder(), 2);
}

// A menu with a title only: none of the properties below depend on the program entries.
TEST(WindowDefinition, WindowAndControlProperties) {
  TMenuWindow window("CDTITEL=Definitie\n");
  TfMain& form = window.Form();
  EXPECT_EQ(form.Caption(), "CD-menu");
  EXPECT_EQ(form.Color(), clBtnFace);
  EXPECT_EQ(form.Constraints().MinWidth, 640);
  EXPECT_EQ(form.Constraints().MinHeight, 400);
  EXPECT_EQ(form.Position, TPosition::poScreenCenter);
  // The list with tab order 0 is also the control that has focus first.
  EXPECT_EQ(form.ActiveControl, form.lbSoort);
  EXPECT_EQ(form.Icon()->Width(), 32);
  EXPECT_EQ(form.Icon()->Height(), 32);

  struct {
    const TControl* Control;
    TColor Color;
    const char* Font;
    int Height;
    TFontStyles Style;
    bool ParentFont;
  } looks[] = {
      {&form, clBtnFace, "Arial", -13, 0, false},
      {form.lbSoort, clSilver, "Arial", -13, 0, false},
      {form.lbTitel, clAqua, "Arial", -13, 0, false},
      {form.lCdtitel, clBtnFace, "Arial", -35, fsBold, false},
      {form.pSoort, clYellow, "Arial", -13, 0, true},
      {form.pTitel, clYellow, "Arial", -13, 0, true},
      {form.pTekst, clYellow, "Arial", -13, 0, true},
      {form.lSoort, clBlack, "Arial", -16, 0, false},
      {form.lTitel, clBlack, "Arial", -16, 0, false},
      {form.lTekst, clBlack, "Arial", -16, 0, false},
      {form.StatusBar, clBtnFace, "Arial", -13, 0, true},
      {form.RichEdit, clWindow, "Arial", -13, 0, true},
  };
  // Every entry's font colour is clWindowText; ParentFont is skipped for the form, which has no
  // parent to take a font from.
  for (const auto& l : looks) {
    SCOPED_TRACE(l.Control->Name);
    EXPECT_EQ(l.Control->Color(), l.Color);
    EXPECT_EQ(l.Control->Font().Name, l.Font);
    EXPECT_EQ(l.Control->Font().Height, l.Height);
    EXPECT_EQ(l.Control->Font().Style, l.Style);
    EXPECT_EQ(l.Control->Font().Color, clWindowText);
    if (l.Control != &form) {
      EXPECT_EQ(l.Control->ParentFont(), l.ParentFont);
    }
  }

  // The labels have AutoSize off, so they keep the sizes that kRecords checks, and their text is
  // centred both ways inside them.
  struct {
    const TLabel* Label;
    const char* Caption;
  } labels[] = {{form.lCdtitel, "Tarnwick's WorkShop"},
                {form.lSoort, "Soort programma"},
                {form.lTitel, "Programmanaam"},
                {form.lTekst, "Toelichting"}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.Caption);
    EXPECT_EQ(l.Label->Caption(), l.Caption);
    EXPECT_EQ(l.Label->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(l.Label->Layout(), TTextLayout::tlCenter);
    EXPECT_FALSE(l.Label->AutoSize());
    EXPECT_TRUE(l.Label->Transparent());
    EXPECT_TRUE(l.Label->ShowAccelChar());
  }
  // The panels have an empty caption, so the only text they show comes from the label that fills
  // each of them.
  for (const TPanel* p : {form.pSoort, form.pTitel, form.pTekst}) EXPECT_EQ(p->Caption(), "");
  for (const TListBox* l : {form.lbSoort, form.lbTitel}) EXPECT_EQ(l->ItemHeight(), 16);
  EXPECT_TRUE(form.RichEdit->ReadOnly());
  EXPECT_EQ(form.RichEdit->ScrollBars(), TScrollStyle::ssVertical);
  EXPECT_TRUE(form.RichEdit->WordWrap());
  // With AutoHint on and the one simple panel, the controls' hints from kRecords are what the
  // status bar shows.
  EXPECT_TRUE(form.StatusBar->AutoHint);
  EXPECT_TRUE(form.StatusBar->SimplePanel);
}

// Bits per pixel of an embedded BMP, from its information header.
int BitsPerPixel(const char* Name) {
  // Returns 0 for a resource shorter than 30 bytes, so a missing or truncated one fails against
  // any real depth.
  const std::string_view bmp = Embedded(Name);
  if (bmp.size() < 30) return 0;
  // The BMP file header takes 14 bytes, and the bit count lies 14 bytes into the information
  // header, at offsets 28 and 29, little-endian; the bytes 0x18 0x00, for example, give 24.
  return static_cast<unsigned char>(bmp[28]) | (static_cast<unsigned char>(bmp[29]) << 8);
}

// The states do not all share one size (the e-mail glow picture is 32 x 31, the home pressed one
// 33 x 30) or one depth (24, 8 and 4 bits), so every picture is checked on its own.
TEST(WindowDefinition, PicturesAndSounds) {
  TMenuWindow window("CDTITEL=Definitie\n");
  TfMain& form = window.Form();
  struct {
    const TPicture* Picture;
    const char* Resource;
    int Width, Height, Bits;
  } pictures[] = {
      {form.hvInstall->GetNormalPicture(), "HVINSTALL_NORMALPICTURE", 253, 82, 24},
      {form.hvInstall->GetGlowPicture(), "HVINSTALL_GLOWPICTURE", 253, 82, 24},
      {form.hvInstall->GetPressedPicture(), "HVINSTALL_PRESSEDPICTURE", 253, 82, 24},
      {form.hvEmail->GetNormalPicture(), "HVEMAIL_NORMALPICTURE", 32, 32, 8},
      {form.hvEmail->GetGlowPicture(), "HVEMAIL_GLOWPICTURE", 32, 31, 4},
      {form.hvEmail->GetPressedPicture(), "HVEMAIL_PRESSEDPICTURE", 32, 32, 8},
      {form.hvHome->GetNormalPicture(), "HVHOME_NORMALPICTURE", 33, 33, 8},
      {form.hvHome->GetGlowPicture(), "HVHOME_GLOWPICTURE", 32, 32, 8},
      {form.hvHome->GetPressedPicture(), "HVHOME_PRESSEDPICTURE", 33, 30, 8},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.Resource);
    EXPECT_NE(dynamic_cast<const TBitmap*>(p.Picture->Graphic()), nullptr);
    EXPECT_EQ(p.Picture->Width(), p.Width);
    EXPECT_EQ(p.Picture->Height(), p.Height);
    // The depth is read from the embedded bytes, not from the loaded picture.
    EXPECT_EQ(BitsPerPixel(p.Resource), p.Bits);
  }
  // The background is the only picture loaded as a JPEG; all the button pictures are bitmaps.
  EXPECT_NE(dynamic_cast<const TJPEGImage*>(form.BackgroundPanel->Picture()->Graphic()), nullptr);
  EXPECT_EQ(form.BackgroundPanel->Picture()->Width(), 214);
  EXPECT_EQ(form.BackgroundPanel->Picture()->Height(), 171);

  struct {
    const char* Name;
    std::size_t Samples;
  } sounds[] = {
      {"START_GLOW", 1445}, {"START_UNGLOW", 4017}, {"START_PRESS", 1332}, {"START_UNPRESS", 1859}};
  // The counts are the lengths of the embedded sounds, which all three buttons play.
  for (const auto& s : sounds)
    EXPECT_EQ(TTestSounds::EmbeddedSamples(s.Name).size(), s.Samples) << s.Name;
}

}  // namespace
