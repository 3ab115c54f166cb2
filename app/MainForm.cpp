#include "app/MainForm.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "app/MainFormDefinition.h"
#include "app/MenuFile.h"
#include "app/MenuLookups.h"
#include "app/OpenMedium.h"
#include "vcl/Dialogs.h"
#include "winapi/MMSystem.h"
#include "winapi/ShellApi.h"

TfMain* fMain = nullptr;

TfMain::TfMain(TComponent* AOwner) : TForm(AOwner) {
  LoadMainFormDefinition(*this);
}

void TfMain::FormCreate(TObject*) {
  FMenuLines = std::make_unique<TStringList>();
  // A menu refused as too large ends the program as a missing one does; the window shows empty.
  const auto refuse = [this](const std::string& Message) {
    ShowMessage(Message);
    Application->Terminate();
    FMenuLines->Clear();
  };
  try {
    LoadMenuFile(*FMenuLines, MENU_FILE_NAME);
  } catch (const EMenuFileTooManyLines&) {
    refuse("Lumacrest.ini is te groot (meer dan " + std::to_string(MAX_MENU_LINES) + " regels)...");
  } catch (const EMenuFileTooLarge&) {
    refuse("Lumacrest.ini is te groot (meer dan " + std::to_string(MAX_MENU_FILE_BYTES >> 20) +
           " MB)...");
  } catch (const std::exception&) {
    refuse("Lumacrest.ini niet gevonden...\n\n" + MenuSearchText());
  }
  TMenuHeader header = ScanMenuLines(*FMenuLines);
  FCdTitle = std::move(header.CdTitle);
  FEmail = std::move(header.Email);
  FWelcomeSound = std::move(header.WelcomeSound);
  FHomepage = std::move(header.Homepage);
  FillCategories();
  FillTitles(0);
}

void TfMain::FormShow(TObject*) {
  lCdtitel->SetCaption(FCdTitle);
  lCdtitel->SetAutoSize(true);
  // The window is as wide as the title; its minimum size keeps a short title's window at 640.
  // It never grows past the screen's work area: a longer title ends in "...", and the window
  // tells the whole title to a screen reader.
  const int areaWidth = TScreen::WorkAreaWidth(), areaHeight = TScreen::WorkAreaHeight();
  int width = lCdtitel->Width();
  if (areaWidth > 0) width = std::min(width, areaWidth - (Width() - ClientWidth()));
  SetClientWidth(width);
  if (areaHeight > 0 && Height() > areaHeight)
    SetClientHeight(areaHeight - (Height() - ClientHeight()));
  SetAccessibleDescription(FCdTitle);
  // The caption stays the same on every medium; the task bar shows the medium's title.
  SetIconCaption(FCdTitle);
  lCdtitel->SetAutoSize(false);
  ArrangeControls();
  // Played before the window first shows, but a window that stays away for minutes looks
  // dead: after WELCOME_SOUND_MAX_WAIT_MS the window shows while the sound plays on.
  PlaySoundWaitA(FWelcomeSound.c_str(), nullptr, SND_FILENAME, WELCOME_SOUND_MAX_WAIT_MS);
}

void TfMain::FormResize(TObject*) {
  ArrangeControls();
}

void TfMain::FormDestroy(TObject*) {
  FMenuLines.reset();
}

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

// ---- Browsing ---------------------------------------------------------------------------

void TfMain::FillCategories() {
  lbSoort->Clear();
  lbTitel->Clear();
  RichEdit->Clear();
  TStringList categories;
  categories.SetSorted(true);
  categories.Duplicates = TDuplicates::dupIgnore;
  CollectCategories(*FMenuLines, categories);
  lbSoort->Items().AddStrings(categories);
  lbSoort->SetItemIndex(0);
}

void TfMain::FillTitles(int categoryIndex) {
  lbTitel->Clear();
  RichEdit->Clear();
  // The category's name is read for the first line; the list does not change while we scan.
  if (FMenuLines->Count() == 0) return;
  // Into the list in one go: a list told of each title on its own takes as long again as
  // the scan when a kind holds many thousands. Titles found before an index error still show.
  std::vector<std::string_view> titles;  // views into FMenuLines
  try {
    CollectTitles(*FMenuLines, lbSoort->Items()[categoryIndex],
                  [&titles](std::string_view Title) { titles.push_back(Title); });
  } catch (...) {
    lbTitel->Items().AddStrings(titles);
    throw;
  }
  lbTitel->Items().AddStrings(titles);
}

void TfMain::ShowDescription(int titleIndex) {
  RichEdit->Clear();
  if (FMenuLines->Count() == 0) return;
  const std::string title = lbTitel->Items()[titleIndex];
  // Each matching entry in file order, until one's description loads.
  for (int i = FindTitleEntry(*FMenuLines, 0, title); i >= 0;
       i = FindTitleEntry(*FMenuLines, i + 1, title)) {
    try {
      RichEdit->Lines().LoadFromFile(DescriptionFile(*FMenuLines, i));
      return;
    } catch (const std::exception&) {
      RichEdit->Lines().Add("Geen bestand gevonden...");
    }
  }
}

void TfMain::lbSoortClick(TObject*) {
  FillTitles(lbSoort->ItemIndex());
}

void TfMain::lbTitelClick(TObject*) {
  ShowDescription(lbTitel->ItemIndex());
}

// ---- Launching --------------------------------------------------------------------------

void TfMain::hvInstallClick(TObject*) {
  const int selected = lbTitel->ItemIndex();
  if (selected == -1) {
    ShowMessage("Kies eerst een Titel...");
    return;
  }
  // The first line that holds the title anywhere, key or not.
  const TInstallLookup found = FindInstaller(*FMenuLines, lbTitel->Items()[selected]);
  if (found.Result == TInstallLookup::irNoFolder) {
    ShowMessage("DIRC van " + std::string((*FMenuLines)[found.Line]) + " niet gevonden...");
    return;
  }
  if (found.Result == TInstallLookup::irNoInstaller) {
    ShowMessage("EXEC van " + std::string((*FMenuLines)[found.Line]) + " niet gevonden...");
    return;
  }
  ShellOpen(".\\" + found.Folder + "\\" + found.Installer, TTargetKind::tkInstaller);
}

void TfMain::hvEmailClick(TObject*) {
  ShellOpen(FEmail, TTargetKind::tkLink);
}

void TfMain::hvHomeClick(TObject*) {
  ShellOpen(FHomepage, TTargetKind::tkLink);
}

void TfMain::lbTitelDblClick(TObject*) {
  hvInstall->Click();
}

void TfMain::lbTitelKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Key != VK_RETURN || (Shift & (ssAlt | ssCtrl))) return;
  Key = 0;
  if (FReturnDown) return;  // Return held down repeats its down; one install
  FReturnDown = true;
  hvInstall->Click();
}

void TfMain::lbTitelKeyUp(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_RETURN) FReturnDown = false;
}

void TfMain::lbTitelExit(TObject*) {
  FReturnDown = false;
}

void TfMain::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if ((Shift & (ssAlt | ssCtrl | ssShift)) != ssAlt) return;
  if (Key == 'E') {
    Key = 0;
    hvEmail->Click();
  } else if (Key == 'H') {
    Key = 0;
    hvHome->Click();
  }
}

void TfMain::ShellOpen(const std::string& Target, TTargetKind Kind) {
  // A second press within the double-click time of the one before that would start the same
  // target again (the second half of a double-click, a storm of clicks) starts nothing: two
  // installers of one program must not run at once. The presses are timed as the user made
  // them, so a press held back while the first one started counts as made then.
  const DWORD pressed = GetMessageTime();
  if (pressed != 0 && Target == FLastTarget && pressed - FLastPress < GetDoubleClickTime()) {
    FLastPress = pressed;
    return;
  }
  FLastTarget.clear();
  // The request carries the target in a buffer of MAX_PATH bytes, its zero included. A longer
  // target is refused: cut short, it would name another file.
  std::array<char, MAX_PATH> file{};
  if (Target.size() < file.size()) {
    std::copy(Target.begin(), Target.end(), file.begin());
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    switch (Kind) {
      case TTargetKind::tkInstaller:
        break;
      // A person asking to write an e-mail must never start a program from the medium.
      case TTargetKind::tkLink:
        request.fMask |= SEE_MASK_DOCUMENTS_ONLY;
        break;
    }
    request.hwnd = nullptr;
    request.lpVerb = "open";
    request.lpFile = file.data();
    request.lpParameters = "  ";
    request.lpDirectory = nullptr;
    request.nShow = SW_SHOWDEFAULT;
    // Busy while the shell answers: the pointer says so, and what the user does meanwhile
    // waits until it is done.
    TScreen::SetCursor(TCursor::crHourGlass);
    const BOOL opened = ShellExecuteExA(&request);
    TScreen::SetCursor(TCursor::crDefault);
    if (opened) {
      FLastTarget = pressed != 0 ? Target : std::string();
      FLastPress = pressed;
      return;
    }
  }
  ShowMessage("'" + Target + "' niet gelukt...");
}
