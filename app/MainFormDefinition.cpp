// The menu window, record by record in definition order. Each record creates one component
// owned by the window, gives it its parent and its stored properties in stored order.

#include "app/MainFormDefinition.h"

#include <string>
#include <string_view>

#include "app/MainForm.h"
#include "vcl/Exception.h"
#include "vcl/Jpeg.h"
#include "winapi/Resources.h"

namespace {

// Arial, in the window text colour; a negative height is the character height in pixels.
void SetArial(TControl& Control, int Height, TFontStyles Style = 0) {
  TFont& font = Control.Font();
  font.Charset = DEFAULT_CHARSET;
  font.Color = clWindowText;
  font.Height = Height;
  font.Name = "Arial";
  font.Style = Style;
  Control.FontChanged();
}

TPanel* HeadingPanel(TfMain& Form, const char* Name, int Left, int Width, int TabOrder) {
  auto* panel = Create<TPanel>(&Form);
  panel->Name = Name;
  panel->SetParent(Form.BackgroundPanel);
  panel->SetBounds(Left, 76, Width, 33);
  panel->SetColor(clYellow);
  panel->SetTabOrder(TabOrder);
  return panel;
}

TLabel* HeadingLabel(TfMain& Form, TPanel* Panel, const char* Name, const char* Caption) {
  auto* label = Create<TLabel>(&Form);
  label->Name = Name;
  label->SetParent(Panel);
  label->SetBounds(1, 1, Panel->Width() - 2, 31);
  label->SetAlign(TAlign::alClient);
  label->SetAlignment(TAlignment::taCenter);
  label->SetAutoSize(false);
  label->SetCaption(Caption);
  label->SetColor(clBlack);
  SetArial(*label, -16);
  label->SetParentColor(false);
  label->SetTransparent(true);
  label->SetLayout(TTextLayout::tlCenter);
  return label;
}

// The bytes of one of the executable's resources: a picture or the icon of the definition.
std::string_view Resource(LPCSTR Type, const char* Name) {
  const HRSRC found = FindResourceA(nullptr, Name, Type);
  if (!found) throw Exception(std::string("Resource ") + Name + " not found");
  return {static_cast<const char*>(LockResource(LoadResource(nullptr, found))),
          SizeofResource(nullptr, found)};
}

// A picture button; its pictures are resources named after the button and the property. The
// player it names is the window's last component, so it is filled in after all the others.
// Beyond the stored properties: a tab stop after the heading panels, and the name a screen
// reader reads for it.
THoverButton* HoverButton(TfMain& Form, const char* Name, int Left, int Top, int Width, int Height,
                          const char* Hint, void (TfMain::*OnClick)(TObject*), int TabOrder,
                          const char* AccessibleName) {
  auto* button = Create<THoverButton>(&Form);
  button->Name = Name;
  button->SetParent(Form.BackgroundPanel);
  button->SetBounds(Left, Top, Width, Height);
  button->Hint = Hint;
  button->SetTabStop(true);
  button->SetTabOrder(TabOrder);
  button->SetAccessibleName(AccessibleName);
  const std::string prefix = button->Name + "_";
  button->GetNormalPicture()->LoadGraphic<TBitmap>(
      Resource(RT_RCDATA, (prefix + "NORMALPICTURE").c_str()));
  button->GetGlowPicture()->LoadGraphic<TBitmap>(
      Resource(RT_RCDATA, (prefix + "GLOWPICTURE").c_str()));
  button->GetPressedPicture()->LoadGraphic<TBitmap>(
      Resource(RT_RCDATA, (prefix + "PRESSEDPICTURE").c_str()));
  button->GlowSound = "start_glow";
  button->UnglowSound = "start_unglow";
  button->PressSound = "start_press";
  button->UnpressSound = "start_unpress";
  button->OnClick = Bind(&Form, OnClick);
  return button;
}

TListBox* List(TfMain& Form, const char* Name, int Left, const char* Hint, TColor Color,
               int TabOrder) {
  auto* list = Create<TListBox>(&Form);
  list->Name = Name;
  list->SetParent(&Form);
  list->SetBounds(Left, 118, 193, 211);
  list->Hint = Hint;
  list->SetAnchors(akTop | akBottom);
  list->SetColor(Color);
  SetArial(*list, -13);
  list->SetItemHeight(16);
  list->SetParentFont(false);
  list->SetTabOrder(TabOrder);
  return list;
}

}  // namespace

void LoadMainFormDefinition(TfMain& Form) {
  // fMain
  Form.Name = "fMain";
  Form.SetClientWidth(670);
  Form.SetClientHeight(459);
  Form.SetCaption("CD-menu");
  Form.SetColor(clBtnFace);
  Form.SetConstraints({.MinWidth = 640, .MinHeight = 400});
  SetArial(Form, -13);
  Form.Position = TPosition::poScreenCenter;
  Form.OnCreate = Bind(&Form, &TfMain::FormCreate);
  Form.OnDestroy = Bind(&Form, &TfMain::FormDestroy);
  Form.OnResize = Bind(&Form, &TfMain::FormResize);
  Form.OnShow = Bind(&Form, &TfMain::FormShow);
  Form.KeyPreview = true;
  Form.OnKeyDown = [&Form](TObject* Sender, WORD& Key, TShiftState Shift) {
    Form.FormKeyDown(Sender, Key, Shift);
  };
  Form.Icon()->LoadFromBytes(Resource(RT_GROUP_ICON, "MAINICON"));

  // BackgroundPanel
  Form.BackgroundPanel = Create<TBackgroundPanel>(&Form);
  Form.BackgroundPanel->Name = "BackgroundPanel";
  Form.BackgroundPanel->SetParent(&Form);
  Form.BackgroundPanel->SetBounds(0, 0, 670, 432);
  Form.BackgroundPanel->SetAlign(TAlign::alClient);
  Form.BackgroundPanel->SetTabOrder(4);
  Form.BackgroundPanel->Picture()->LoadGraphic<TJPEGImage>(
      Resource(RT_RCDATA, "BACKGROUNDPANEL_PICTURE"));

  // lCdtitel
  Form.lCdtitel = Create<TLabel>(&Form);
  Form.lCdtitel->Name = "lCdtitel";
  Form.lCdtitel->SetParent(Form.BackgroundPanel);
  Form.lCdtitel->SetBounds(16, 16, 625, 49);
  Form.lCdtitel->SetAlignment(TAlignment::taCenter);
  Form.lCdtitel->SetAnchors(akTop);
  Form.lCdtitel->SetAutoSize(false);
  Form.lCdtitel->SetCaption("Tarnwick's WorkShop");
  SetArial(*Form.lCdtitel, -35, fsBold);
  Form.lCdtitel->SetTransparent(true);
  Form.lCdtitel->SetLayout(TTextLayout::tlCenter);
  Form.lCdtitel->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);

  // The heading panels with their labels
  Form.pSoort = HeadingPanel(Form, "pSoort", 8, 193, 0);
  Form.lSoort = HeadingLabel(Form, Form.pSoort, "lSoort", "Soort programma");
  Form.pTitel = HeadingPanel(Form, "pTitel", 216, 193, 1);
  Form.lTitel = HeadingLabel(Form, Form.pTitel, "lTitel", "Programmanaam");
  Form.pTekst = HeadingPanel(Form, "pTekst", 424, 233, 2);
  Form.lTekst = HeadingLabel(Form, Form.pTekst, "lTekst", "Toelichting");

  // The picture buttons
  // The hints name the shortcuts of the e-mail and homepage buttons (FormKeyDown).
  Form.hvInstall = HoverButton(Form, "hvInstall", 200, 352, 253, 82,
                               "Klik om het gekozen programma te installeren...",
                               &TfMain::hvInstallClick, 3, "Installeer");
  Form.hvEmail =
      HoverButton(Form, "hvEmail", 16, 368, 32, 32, "Wil je een e-mail versturen? (Alt+E)",
                  &TfMain::hvEmailClick, 4, "E-mail");
  Form.hvHome = HoverButton(Form, "hvHome", 624, 376, 33, 33, "Wil je naar mijn Homepage? (Alt+H)",
                            &TfMain::hvHomeClick, 5, "Homepage");

  // The lists
  Form.lbSoort =
      List(Form, "lbSoort", 8, "Kies het soort programma dat u wilt installeren...", clSilver, 0);
  Form.lbTitel =
      List(Form, "lbTitel", 216, "Kies een programma dat u wilt installeren...", clAqua, 1);
  Form.lbSoort->OnClick = Bind(&Form, &TfMain::lbSoortClick);
  Form.lbTitel->OnClick = Bind(&Form, &TfMain::lbTitelClick);
  Form.lbTitel->OnDblClick = Bind(&Form, &TfMain::lbTitelDblClick);
  Form.lbTitel->OnKeyDown = [&Form](TObject* Sender, WORD& Key, TShiftState Shift) {
    Form.lbTitelKeyDown(Sender, Key, Shift);
  };
  Form.lbTitel->OnKeyUp = [&Form](TObject* Sender, WORD& Key, TShiftState Shift) {
    Form.lbTitelKeyUp(Sender, Key, Shift);
  };
  Form.lbTitel->OnExit = Bind(&Form, &TfMain::lbTitelExit);

  // StatusBar
  Form.StatusBar = Create<TStatusBar>(&Form);
  Form.StatusBar->Name = "StatusBar";
  Form.StatusBar->SetParent(&Form);
  Form.StatusBar->SetBounds(0, 432, 670, 27);
  Form.StatusBar->AutoHint = true;
  Form.StatusBar->SimplePanel = true;

  // RichEdit
  Form.RichEdit = Create<TRichEdit>(&Form);
  Form.RichEdit->Name = "RichEdit";
  Form.RichEdit->SetParent(&Form);
  Form.RichEdit->SetBounds(424, 120, 233, 209);
  Form.RichEdit->SetAnchors(akTop | akBottom);
  Form.RichEdit->SetReadOnly(true);
  Form.RichEdit->SetScrollBars(TScrollStyle::ssVertical);
  Form.RichEdit->SetTabOrder(2);

  Form.ActiveControl = Form.lbSoort;

  // WaveQueuePlayer, no parent (its design-view place, 56, 376, means nothing at run time);
  // its worker starts now.
  Form.WaveQueuePlayer = Create<TWaveQueuePlayer>(&Form);
  Form.WaveQueuePlayer->Name = "WaveQueuePlayer";

  // References by name, resolved now that every component exists.
  for (THoverButton* button : {Form.hvInstall, Form.hvEmail, Form.hvHome})
    button->WaveQueuePlayer = Form.WaveQueuePlayer;
  // Each heading names its column for a screen reader.
  Form.lSoort->SetFocusControl(Form.lbSoort);
  Form.lTitel->SetFocusControl(Form.lbTitel);
  Form.lTekst->SetFocusControl(Form.RichEdit);

  // Loading has ended: from here on alignment and anchors act.
  for (int i = 0; i < Form.ComponentCount(); ++i) Form.Components(i)->Loaded();
  Form.Loaded();
}
