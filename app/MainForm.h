#pragma once
// TfMain, the menu window: start-up and life of the window, the menu file, the layout,
// browsing the categories and titles with their descriptions, launching installers and links.

#include <memory>
#include <string>

#include "controls/BackgroundPanel.h"
#include "controls/HoverButton.h"
#include "sound/WaveQueuePlayer.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/StringList.h"

// The longest that the window waits for the welcome sound before it shows.
inline constexpr unsigned WELCOME_SOUND_MAX_WAIT_MS = 10000;

class TfMain : public TForm {
 public:
  // The window's components, in declaration order; the window definition creates them
  // (owned by the window) and fills these fields.
  TListBox* lbSoort = nullptr;
  TListBox* lbTitel = nullptr;
  TStatusBar* StatusBar = nullptr;
  TRichEdit* RichEdit = nullptr;
  TBackgroundPanel* BackgroundPanel = nullptr;
  TLabel* lCdtitel = nullptr;
  TPanel* pSoort = nullptr;
  TLabel* lSoort = nullptr;
  TPanel* pTitel = nullptr;
  TLabel* lTitel = nullptr;
  TPanel* pTekst = nullptr;
  TLabel* lTekst = nullptr;
  THoverButton* hvInstall = nullptr;
  TWaveQueuePlayer* WaveQueuePlayer = nullptr;
  THoverButton* hvEmail = nullptr;
  THoverButton* hvHome = nullptr;

  explicit TfMain(TComponent* AOwner);

  // Handlers that the window definition binds to the window's events.
  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void lbSoortClick(TObject* Sender);
  void lbTitelClick(TObject* Sender);
  void hvInstallClick(TObject* Sender);
  void hvEmailClick(TObject* Sender);
  void hvHomeClick(TObject* Sender);
  // The keyboard's ways to the buttons: Return or a double-click on a title installs it;
  // Alt+E and Alt+H, anywhere in the window, press the e-mail and homepage buttons.
  void lbTitelDblClick(TObject* Sender);
  void lbTitelKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void lbTitelKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void lbTitelExit(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

  // The header values that the menu file set, for whoever shows or tests them.
  const std::string& CdTitle() const { return FCdTitle; }
  const std::string& Email() const { return FEmail; }
  const std::string& WelcomeSound() const { return FWelcomeSound; }
  const std::string& Homepage() const { return FHomepage; }
  // The menu lines; null before FormCreate and after FormDestroy.
  const TStringList* MenuLines() const { return FMenuLines.get(); }

 private:
  void ArrangeControls();
  void FillCategories();
  void FillTitles(int categoryIndex);
  void ShowDescription(int titleIndex);
  // An installer may be a program; the e-mail and homepage links only open addresses and
  // documents, whatever the menu file names.
  enum class TTargetKind { tkInstaller, tkLink };
  void ShellOpen(const std::string& Target, TTargetKind Kind);

  std::unique_ptr<TStringList> FMenuLines;
  std::string FCdTitle;
  std::string FEmail;
  std::string FWelcomeSound;
  std::string FHomepage;
  // The target last started, and the time of the last press for it, for the double-press mend.
  std::string FLastTarget;
  DWORD FLastPress = 0;
  bool FReturnDown = false;  // Return is down on the title list
};

extern TfMain* fMain;
