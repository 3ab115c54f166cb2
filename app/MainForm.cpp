#include "app/MainForm.h"

#include <exception>

#include "app/MenuFile.h"
#include "resources/MainFormDefinition.h"
#include "vcl/Dialogs.h"
#include "winapi/MMSystem.h"

TfMain* fMain = nullptr;

TfMain::TfMain(TComponent* AOwner) : TForm(AOwner) { LoadMainFormDefinition(*this); }

void TfMain::FormCreate(TObject*) {
  FMenuLines = std::make_unique<TStringList>();
  try {
    FMenuLines->LoadFromFile(MENU_FILE_NAME);
  } catch (const std::exception&) {
    ShowMessage("Lumacrest.ini niet gevonden...");
    Application->Terminate();
    FMenuLines->Clear();
  }
  TMenuHeader header = ScanMenuLines(*FMenuLines);
  FCdTitle = std::move(header.CdTitle);
  FEmail = std::move(header.Email);
  FWelcomeSound = std::move(header.WelcomeSound);
  FHomepage = std::move(header.Homepage);
}

void TfMain::FormShow(TObject*) {
  lCdtitel->SetCaption(FCdTitle);
  lCdtitel->SetAutoSize(true);
  // The window is as wide as the title; its minimum size keeps a short title's window at 640.
  SetClientWidth(lCdtitel->Width());
  lCdtitel->SetAutoSize(false);
  ArrangeControls();
  // Played to its end before the window first shows.
  PlaySoundA(FWelcomeSound.c_str(), nullptr, SND_FILENAME);
}

void TfMain::FormResize(TObject*) { ArrangeControls(); }

void TfMain::FormDestroy(TObject*) { FMenuLines.reset(); }

// Three columns of equal width with margins of 10, the buttons near the bottom.
void TfMain::ArrangeControls() {
  const int CW = ClientWidth();
  const int CH = ClientHeight();
  const int W = (CW - 40) / 3;

  lCdtitel->SetWidth(Width());
  lCdtitel->SetLeft(0);
  lbSoort->SetWidth(W);
  lbTitel->SetWidth(W);
  hvInstall->SetLeft((CW - hvInstall->Width()) / 2);
  hvInstall->SetTop(CH - hvInstall->Height() - 40);
  hvHome->SetTop(hvInstall->Top() + 30);
  hvHome->SetLeft(CW - hvHome->Width() - 30);
  hvEmail->SetTop(hvInstall->Top() + 30);
  hvEmail->SetLeft(30);
  RichEdit->SetWidth(W);
  for (TControl* c : {static_cast<TControl*>(lSoort), static_cast<TControl*>(pSoort),
                      static_cast<TControl*>(lTitel), static_cast<TControl*>(pTitel),
                      static_cast<TControl*>(lTekst), static_cast<TControl*>(pTekst)})
    c->SetWidth(W);
  lbSoort->SetLeft(10);
  pSoort->SetLeft(10);
  lbTitel->SetLeft(lbSoort->Width() + 20);
  pTitel->SetLeft(lbTitel->Left());
  RichEdit->SetLeft(lbTitel->Left() + lbTitel->Width() + 10);
  pTekst->SetLeft(RichEdit->Left());
}
