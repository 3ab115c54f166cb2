#include "check/MenuCheck.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/MenuFile.h"
#include "app/MenuLookups.h"
#include "vcl/Exception.h"
#include "vcl/Files.h"
#include "vcl/RtfReader.h"
#include "vcl/StringList.h"
#include "vcl/SysUtils.h"
#include "vcl/TextDecoding.h"
#include "winapi/ShellApi.h"
#include "winapi/SoundFile.h"

namespace fs = std::filesystem;

int TCheckResult::Count(TCheckSeverity Severity) const {
  return static_cast<int>(
      std::count_if(Problems.begin(), Problems.end(),
                    [&](const TCheckProblem& P) { return P.Severity == Severity; }));
}

namespace {

// Menu text as the window shows it.
std::string Shown(std::string_view Raw) {
  return ToUtf8(Raw);
}
std::string Quoted(std::string_view Raw) {
  return "'" + Shown(Raw) + "'";
}

// Bytes that Windows-1252 leaves undefined, and control characters that no text holds.
bool IsStrayByte(unsigned char c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ||
         (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F;
}

// Where Bytes stops being text that the window can show (valid UTF-8, or Windows-1252 without
// undefined bytes and control characters); npos when it all is.
std::size_t FirstNonText(std::string_view Bytes) {
  if (IsValidUtf8(Bytes)) {
    for (std::size_t i = 0; i < Bytes.size(); ++i)
      if (static_cast<unsigned char>(Bytes[i]) < 0x80 &&
          IsStrayByte(static_cast<unsigned char>(Bytes[i])))
        return i;
    return std::string_view::npos;
  }
  for (std::size_t i = 0; i < Bytes.size(); ++i)
    if (IsStrayByte(static_cast<unsigned char>(Bytes[i]))) return i;
  return std::string_view::npos;
}

// The line number (from 1) of byte At, lines ending at CR LF, CR or LF as the menu's do.
int LineOfByte(std::string_view Bytes, std::size_t At) {
  int line = 1;
  for (std::size_t i = 0; i < At && i < Bytes.size(); ++i)
    if (Bytes[i] == '\n' || (Bytes[i] == '\r' && (i + 1 >= Bytes.size() || Bytes[i + 1] != '\n')))
      ++line;
  return line;
}

enum class THow { Missing, Exact, OtherCase };
struct TFound {
  THow How = THow::Missing;
  std::string Path;  // the local path that exists
};

// A menu path found as the program finds it: as written, else without regard to case.
TFound Find(const std::string& WindowsPath) {
  std::string turned = WindowsPath;
  std::replace(turned.begin(), turned.end(), '\\', '/');
  std::error_code ec;
  if (fs::exists(turned, ec)) return {THow::Exact, turned};
  const std::string local = LocalPath(WindowsPath);
  if (local != turned && fs::exists(local, ec)) return {THow::OtherCase, local};
  return {THow::Missing, turned};
}

// Whether the file's own name, not only a folder above it, is spelled otherwise than written.
bool NameDiffers(const TFound& Found, std::string_view WindowsPath) {
  const std::size_t slash = WindowsPath.find_last_of('\\');
  const std::string_view written =
      slash == std::string_view::npos ? WindowsPath : WindowsPath.substr(slash + 1);
  return fs::path(Found.Path).filename().string() != written;
}

class TChecker {
 public:
  explicit TChecker(TCheckResult& AResult) : FResult(AResult) {}

  void Run(const std::string& MenuFile);

 private:
  void Add(int Index, std::string Title, std::string Code, TCheckText Seen, TCheckText Mend,
           TCheckSeverity Severity = TCheckSeverity::Problem) {
    FResult.Problems.push_back({Index < 0 ? 0 : FNumbers[static_cast<std::size_t>(Index)],
                                std::move(Title), std::move(Code), Severity, std::move(Seen),
                                std::move(Mend)});
  }
  void AddAtLine(int Line, std::string Code, TCheckText Seen, TCheckText Mend) {
    FResult.Problems.push_back(
        {Line, {}, std::move(Code), TCheckSeverity::Problem, std::move(Seen), std::move(Mend)});
  }
  int LineOf(int Index) const { return FNumbers[static_cast<std::size_t>(Index)]; }

  void CheckText(std::string_view Bytes);
  void CheckHeader();
  void CheckWelcomeSound(int Index, const std::string& Value);
  void CollectListing();
  void CheckEntry(int t, std::size_t Entry);
  void CheckUnlisted(int t, const std::string& Title);
  bool CheckInstall(int t, int i, const std::string& Title, std::string& Folder,
                    std::string& Installer);
  void CheckDescriptionLookup(int t, const std::vector<int>& Matches, const std::string& Title);
  bool CheckOnMedium(int t, const std::string& Title, const TFound& Found, const char* WhatNl,
                     const char* WhatEn, const TCheckText& Missing);
  void CheckFolder(int t, const std::string& Title, const std::string& Folder,
                   const std::string& Installer);
  void CheckInstaller(int t, const std::string& Title, const std::string& Target);
  void CheckDescription(int t, const std::string& Title, const std::string& Path);

  TCheckResult& FResult;
  TStringList FLines;
  std::vector<int> FNumbers;
  TStringList FCategories;
  std::vector<std::vector<int>> FListedUnder;       // per title line: the categories listing it
  std::vector<std::vector<int>> FInstallLines;      // per entry: the first line with its title
  std::vector<std::vector<int>> FDescriptionLines;  // per entry: the lines with "TITEL=" + title
  std::string FRoot;                                // the medium's folder, canonical
};

void TChecker::Run(const std::string& MenuFile) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(MenuFile, MAX_MENU_FILE_BYTES + 1);
    SetMenuText(FLines, bytes, MenuFile);
  } catch (const EMenuFileTooManyLines&) {
    FResult.Why = {MenuFile + " heeft meer dan " + std::to_string(MAX_MENU_LINES) +
                       " regels; het menu laat het weg (\"Lumacrest.ini is te groot...\")",
                   MenuFile + " has more than " + std::to_string(MAX_MENU_LINES) +
                       " lines; the menu refuses it (\"Lumacrest.ini is te groot...\")"};
    return;
  } catch (const EMenuFileTooLarge&) {
    FResult.Why = {MenuFile + " is groter dan " + std::to_string(MAX_MENU_FILE_BYTES >> 20) +
                       " MB; het menu laat het weg (\"Lumacrest.ini is te groot...\")",
                   MenuFile + " is larger than " + std::to_string(MAX_MENU_FILE_BYTES >> 20) +
                       " MB; the menu refuses it (\"Lumacrest.ini is te groot...\")"};
    return;
  } catch (const std::exception& e) {
    FResult.Why = {MenuFile + " kan niet gelezen worden (" + e.what() +
                       "); het menu meldt \"Lumacrest.ini niet gevonden...\"",
                   MenuFile + " cannot be read (" + e.what() +
                       "); the menu says \"Lumacrest.ini niet gevonden...\""};
    return;
  }
  FResult.Readable = true;
  FNumbers = MenuLineNumbers(bytes);
  std::error_code ec;
  FRoot = fs::canonical(".", ec).string();

  CheckText(bytes);
  CheckHeader();
  CollectListing();
  // The lookups of every title at once: Installeer's (the title anywhere) and the
  // description's ("TITEL=" and the title).
  std::vector<int> entries;
  std::vector<std::string> titles, titleKeys;
  for (int t = 0; t < FLines.Count(); ++t) {
    if (!HasKey(FLines[t], KEY_TITEL)) continue;
    entries.push_back(t);
    titles.push_back(KeyValue(FLines[t], KEY_TITEL));
    titleKeys.push_back(KEY_TITEL + titles.back());
  }
  FInstallLines = FindLinesWithEach(FLines, titles, 1);
  FDescriptionLines = FindLinesWithEach(FLines, titleKeys);
  for (std::size_t e = 0; e < entries.size(); ++e) CheckEntry(entries[e], e);
  std::stable_sort(FResult.Problems.begin(), FResult.Problems.end(),
                   [](const TCheckProblem& A, const TCheckProblem& B) { return A.Line < B.Line; });
}

void TChecker::CheckText(std::string_view Bytes) {
  const void* nul = std::memchr(Bytes.data(), '\0', Bytes.size());
  std::string_view menu = Bytes;
  if (nul) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nul) - Bytes.data());
    menu = Bytes.substr(0, at);
    int hiddenLines = 0, hiddenTitles = 0;
    TStringList::ForEachLine(Bytes.substr(at + 1), [&](std::string_view Line) {
      ++hiddenLines;
      hiddenTitles += HasKey(Line, KEY_TITEL);
    });
    const std::string lines = std::to_string(hiddenLines), titles = std::to_string(hiddenTitles);
    AddAtLine(LineOfByte(Bytes, at), "nul-byte",
              {"een NUL-teken beëindigt het menu hier: wat erna staat (" + lines + " regels, " +
                   titles + " titels) ziet de gebruiker niet",
               "a NUL byte ends the menu here: what follows (" + lines + " lines, " + titles +
                   " titles) the user never sees"},
              {"sla het menu op als gewone tekst (UTF-8 of Windows-1252), zonder NUL-tekens",
               "save the menu as plain text (UTF-8 or Windows-1252), without NUL bytes"});
  }
  const std::size_t stray = FirstNonText(menu);
  if (stray != std::string_view::npos)
    AddAtLine(
        LineOfByte(menu, stray), "encoding",
        {"het menu is geen geldige UTF-8 en geen aannemelijke Windows-1252-tekst: tekens "
         "verschijnen verminkt",
         "the menu is neither valid UTF-8 nor plausible Windows-1252 text: characters show "
         "garbled"},
        {"sla het menu op als UTF-8 of Windows-1252", "save the menu as UTF-8 or Windows-1252"});
}

// What the window does with a header value that is empty.
TCheckText EmptyHeaderSeen(std::string_view Key) {
  if (Key == KEY_CDTITEL)
    return {"CDTITEL is leeg: het venster toont geen titel",
            "CDTITEL is empty: the window shows no title"};
  if (Key == KEY_WELKOM)
    return {"WELKOM is leeg: het menu start zonder geluid",
            "WELKOM is empty: the menu starts silently"};
  const std::string button = Key == KEY_EMAIL ? "E-mail" : "Homepage";
  const std::string name(Key.substr(0, Key.size() - 1));
  return {name + " is leeg: de knop " + button + " meldt \"'' niet gelukt...\"",
          name + " is empty: the " + button + " button says \"'' niet gelukt...\""};
}

void TChecker::CheckHeader() {
  std::map<std::string_view, int> seen;  // key: the index of the line that set it last
  for (int i = 0; i < FLines.Count(); ++i) {
    const std::string_view line = FLines[i];
    const std::string_view key = HeaderKeyOf(line);
    if (key.empty()) continue;
    const std::string name(key.substr(0, key.size() - 1));
    const std::string value = KeyValue(line, key);
    if (const auto earlier = seen.find(key); earlier != seen.end()) {
      const std::string at = std::to_string(LineOf(earlier->second));
      Add(i, {}, "header-twice",
          {name + " staat ook op regel " + at +
               "; alleen deze laatste waarde geldt: " + Quoted(value),
           name + " is also set on line " + at + "; only this last value counts: " + Quoted(value)},
          {"laat één " + name + "-regel staan", "keep one " + name + " line"});
    }
    seen[key] = i;
    if (Pos(key, line) != 1) {
      Add(i, {}, "header-inside-line",
          {name + "= staat midden in de regel; de waarde wordt " + Quoted(value),
           name + "= stands inside the line; the value becomes " + Quoted(value)},
          {"zet " + name + "= aan het begin van een eigen regel, of haal het uit deze regel",
           "put " + name + "= at the start of a line of its own, or take it out of this line"});
    } else if (value.empty()) {
      Add(i, {}, "header-empty", EmptyHeaderSeen(key),
          {"geef " + name + " een waarde of haal de regel weg",
           "give " + name + " a value or remove the line"});
    }
  }
  if (const auto welcome = seen.find(KEY_WELKOM); welcome != seen.end())
    CheckWelcomeSound(welcome->second, KeyValue(FLines[welcome->second], KEY_WELKOM));
}

void TChecker::CheckWelcomeSound(int Index, const std::string& Value) {
  if (Value.empty()) return;
  const TFound found = Find(Value);
  if (found.How == THow::Missing) {
    Add(Index, {}, "welcome-missing",
        {"het welkomstgeluid " + Quoted(Value) + " ontbreekt: het menu start zonder geluid",
         "the welcome sound " + Quoted(Value) + " is missing: the menu starts silently"},
        {"zet het geluid op de schijf of verbeter WELKOM=",
         "put the sound on the medium or correct WELKOM="});
    return;
  }
  if (!OpenSoundFile(found.Path)) {
    Add(Index, {}, "welcome-unplayable",
        {"het welkomstgeluid " + Quoted(Value) + " is geen geluid dat het menu kan spelen",
         "the welcome sound " + Quoted(Value) + " is no sound the menu can play"},
        {"sla het op als WAV, FLAC, Ogg of MP3, korter dan " + std::to_string(MAX_SOUND_SECONDS) +
             " s",
         "save it as WAV, FLAC, Ogg or MP3, shorter than " + std::to_string(MAX_SOUND_SECONDS) +
             " s"});
    return;
  }
  if (found.How == THow::OtherCase)
    Add(Index, {}, "welcome-case",
        {"het welkomstgeluid staat er alleen als " + Quoted(found.Path.substr(2)),
         "the welcome sound exists only as " + Quoted(found.Path.substr(2))},
        {"schrijf de naam zoals op de schijf", "spell the name as on the medium"},
        TCheckSeverity::Note);
}

// The category list and, for each category, the titles the title list would show.
void TChecker::CollectListing() {
  FCategories.SetSorted(true);
  FCategories.Duplicates = TDuplicates::dupIgnore;
  CollectCategories(FLines, FCategories);
  FListedUnder.assign(static_cast<std::size_t>(FLines.Count()), {});
  if (FLines.Count() == 0) return;
  if (FCategories.Count() == 0) {
    bool section = false;
    for (std::string_view line : FLines) section = section || line[0] == '[';
    Add(0, {}, "no-categories",
        {section ? "na de eerste sectieregel staat geen SOORT=-regel: beide lijsten blijven leeg "
                   "en het venster meldt \"List index out of bounds (0)\""
                 : "het menu heeft geen sectieregel ([...]): beide lijsten blijven leeg en het "
                   "venster meldt \"List index out of bounds (0)\"",
         section ? "no SOORT= line follows the first section line: both lists stay empty and the "
                   "window says \"List index out of bounds (0)\""
                 : "the menu has no section line ([...]): both lists stay empty and the window "
                   "says \"List index out of bounds (0)\""},
        {"begin elk programma met een sectieregel zoals [Programma 1], gevolgd door SOORT=",
         "begin every program with a section line such as [Programma 1], followed by SOORT="});
    return;
  }
  std::vector<std::string> keys;
  for (std::string_view name : FCategories) keys.push_back(KEY_SOORT + std::string(name));
  const std::vector<std::vector<int>> matches = FindLinesWithEach(FLines, keys);
  const int last = FLines.Count() - 1;
  for (int k = 0; k < FCategories.Count(); ++k) {
    for (int i : matches[static_cast<std::size_t>(k)]) {
      if (i == last) {
        // The title list reads the line after it: past the end.
        Add(last, {}, "cut-short",
            {"het menu eindigt midden in een programma: wie soort " + Quoted(FCategories[k]) +
                 " kiest, krijgt \"List index out of bounds (" + std::to_string(last + 1) + ")\"",
             "the menu ends in the middle of a program: choosing the kind " +
                 Quoted(FCategories[k]) + " shows \"List index out of bounds (" +
                 std::to_string(last + 1) + ")\""},
            {"maak het programma af met TITEL=, DIRC= en EXEC=, of haal de regel weg",
             "complete the program with TITEL=, DIRC= and EXEC=, or remove the line"});
      } else if (HasKey(FLines[i + 1], KEY_TITEL)) {
        FListedUnder[static_cast<std::size_t>(i + 1)].push_back(k);
      }
    }
  }
}

void TChecker::CheckEntry(int t, std::size_t Entry) {
  const std::string title = KeyValue(FLines[t], KEY_TITEL);
  const std::string shown = Shown(title);
  const auto& listed = FListedUnder[static_cast<std::size_t>(t)];
  if (listed.empty()) {
    // "CDTITEL=" holds "TITEL=": a header line is no entry unless the browsing lists it.
    if (HeaderKeyOf(FLines[t]).empty()) CheckUnlisted(t, title);
    return;
  }
  const std::string own =
      t > 0 && HasKey(FLines[t - 1], KEY_SOORT) ? KeyValue(FLines[t - 1], KEY_SOORT) : "";
  for (int k : listed) {
    if (FCategories[k] == own) continue;
    Add(t, shown, "other-kind",
        {"staat ook onder soort " + Quoted(FCategories[k]) +
             ", want \"SOORT=" + Shown(FCategories[k]) + "\" staat ook in " + Quoted(FLines[t - 1]),
         "is listed under the kind " + Quoted(FCategories[k]) + " as well, since \"SOORT=" +
             Shown(FCategories[k]) + "\" also stands in " + Quoted(FLines[t - 1])},
        {"geef de soorten namen waarvan geen het begin van een andere is",
         "give the kinds names of which none begins another"});
  }
  if (title.empty()) {
    Add(t, shown, "title-empty",
        {"een lege titel: Installeer meldt \"'.\\ \\ ' niet gelukt...\"",
         "an empty title: Installeer says \"'.\\ \\ ' niet gelukt...\""},
        {"geef het programma een titel", "give the program a title"});
    return;
  }
  std::string folder, installer;
  CheckDescriptionLookup(t, FDescriptionLines[Entry], title);
  // The title stands in its own line at least.
  if (CheckInstall(t, FInstallLines[Entry].at(0), title, folder, installer))
    CheckFolder(t, shown, folder, installer);
}

void TChecker::CheckUnlisted(int t, const std::string& Title) {
  const std::string shown = Shown(Title);
  const TCheckText mend{
      "zet direct boven de TITEL=-regel een regel SOORT= met de soort, precies "
      "zoals de soortenlijst hem schrijft, na de eerste sectieregel",
      "put a SOORT= line with the kind, spelled exactly as the list of kinds "
      "shows it, directly above the TITEL= line, after the first section line"};
  if (t == 0 || !HasKey(FLines[t - 1], KEY_SOORT)) {
    Add(t, shown, "unlisted",
        {"staat onder geen enkele soort: de regel erboven is geen SOORT=-regel",
         "is listed under no kind: the line above is no SOORT= line"},
        mend);
    return;
  }
  const std::string own = KeyValue(FLines[t - 1], KEY_SOORT);
  for (std::string_view name : FCategories) {
    if (AnsiCompareText(name, own) != 0) continue;
    Add(t, shown, "kind-case",
        {"staat onder geen enkele soort: de soort " + Quoted(own) + " wijkt af van " +
             Quoted(name) + ", zoals de soortenlijst hem schrijft",
         "is listed under no kind: the kind " + Quoted(own) + " differs from " + Quoted(name) +
             ", as the list of kinds writes it"},
        {"schrijf de soort in elk programma als " + Quoted(name),
         "spell the kind in every program as " + Quoted(name)});
    return;
  }
  Add(t, shown, "unlisted",
      {"staat onder geen enkele soort: de soort " + Quoted(own) +
           " komt in de lijst niet voor (staat "
           "hij voor de eerste sectieregel?)",
       "is listed under no kind: the kind " + Quoted(own) +
           " is not in the list (does it stand "
           "before the first section line?)"},
      mend);
}

// What Installeer does for Title, as the window does it. False when it goes wrong.
bool TChecker::CheckInstall(int t, int i, const std::string& Title, std::string& Folder,
                            std::string& Installer) {
  const std::string shown = Shown(Title);
  const auto next = [&](int At) -> std::optional<std::string_view> {
    if (At < FLines.Count()) return FLines[At];
    return std::nullopt;
  };
  const std::optional<std::string_view> dirc = next(i + 1);
  const std::optional<std::string_view> exec = next(i + 2);
  std::string seenNl, seenEn;
  if (!dirc || (HasKey(*dirc, KEY_DIRC) && !exec)) {
    const std::string error =
        "List index out of bounds (" + std::to_string(dirc ? i + 2 : i + 1) + ")";
    seenNl = "\"" + error + "\"";
    seenEn = seenNl;
  } else if (!HasKey(*dirc, KEY_DIRC)) {
    seenNl = seenEn = "\"DIRC van " + Shown(FLines[i]) + " niet gevonden...\"";
  } else if (!HasKey(*exec, KEY_EXEC)) {
    seenNl = seenEn = "\"EXEC van " + Shown(FLines[i]) + " niet gevonden...\"";
  } else if (i == t) {
    Folder = KeyValue(*dirc, KEY_DIRC);
    Installer = KeyValue(*exec, KEY_EXEC);
    return true;
  } else {
    const std::string target = ".\\" + KeyValue(*dirc, KEY_DIRC) + "\\" + KeyValue(*exec, KEY_EXEC);
    seenNl = "het installatieprogramma van een ander programma: " + Quoted(target);
    seenEn = "another program's installer: " + Quoted(target);
  }
  if (i != t) {
    Add(t, shown, "title-elsewhere",
        {"Installeer zoekt de titel in alle regels en vindt hem eerst op regel " +
             std::to_string(LineOf(i)) + " (" + Quoted(FLines[i]) + "); de gebruiker krijgt " +
             seenNl,
         "Installeer looks for the title in every line and finds it first on line " +
             std::to_string(LineOf(i)) + " (" + Quoted(FLines[i]) + "); the user gets " + seenEn},
        {"kies een titel waarvan de tekst in geen eerdere regel staat",
         "choose a title whose text stands in no earlier line"});
  } else {
    const bool noDirc = dirc && !HasKey(*dirc, KEY_DIRC);
    Add(t, shown, dirc && exec ? (noDirc ? "dirc-misplaced" : "exec-misplaced") : "cut-short",
        {"Installeer meldt " + seenNl, "Installeer says " + seenEn},
        {"zet direct onder de TITEL=-regel de regel DIRC= en daaronder EXEC=",
         "put the DIRC= line directly below the TITEL= line, and EXEC= below it"});
  }
  return false;
}

void TChecker::CheckDescriptionLookup(int t, const std::vector<int>& Matches,
                                      const std::string& Title) {
  if (t + 1 >= FLines.Count()) return;  // cut short: said by the install lookup
  const std::string ownFolder =
      HasKey(FLines[t + 1], KEY_DIRC) ? KeyValue(FLines[t + 1], KEY_DIRC) : "";
  // The pane tries the lines with the key whose next line has "DIRC=", in file order, until a
  // description opens; lines before t are never the last, so no index error comes before t.
  int j = -1;
  for (int i : Matches) {
    if (i == t || i + 1 >= FLines.Count()) return;
    if (!HasKey(FLines[i + 1], KEY_DIRC)) continue;
    const std::string folder = KeyValue(FLines[i + 1], KEY_DIRC);
    if (folder == ownFolder) return;
    try {
      ReadWholeFile(LocalPath(".\\" + folder + "\\comments.txt"), 0);
    } catch (const std::exception&) {
      continue;  // "Geen bestand gevonden...", and on to the next
    }
    j = i;
    break;
  }
  if (j < 0) return;
  Add(t, Shown(Title), "description-elsewhere",
      {"de toelichting komt van het programma op regel " + std::to_string(LineOf(j)) + " (" +
           Quoted(FLines[j]) + "), want ook die regel bevat \"TITEL=" + Shown(Title) + "\"",
       "the description is that of the program on line " + std::to_string(LineOf(j)) + " (" +
           Quoted(FLines[j]) + "), since that line holds \"TITEL=" + Shown(Title) + "\" too"},
      {"kies titels waarvan geen het begin van een andere is",
       "choose titles of which none begins another"});
}

// False, after saying so, when Found lies outside the medium; Missing: what the window does
// where it does not exist.
bool TChecker::CheckOnMedium(int t, const std::string& Title, const TFound& Found,
                             const char* WhatNl, const char* WhatEn, const TCheckText& Missing) {
  std::error_code ec;
  const std::string real = fs::weakly_canonical(Found.Path, ec).string();
  if (ec || FRoot.empty() || real == FRoot || real.starts_with(FRoot + "/")) return true;
  Add(t, Title, "leaves-medium",
      {std::string(WhatNl) + " " + Quoted(Found.Path.substr(2)) + " ligt buiten de schijf (" +
           real + "): bij de gebruiker bestaat het niet, en " + Missing.Nl,
       std::string(WhatEn) + " " + Quoted(Found.Path.substr(2)) + " lies outside the medium (" +
           real + "): on the user's computer it does not exist, and " + Missing.En},
      {"zet het op de schijf, zonder .. of een koppeling naar buiten",
       "put it on the medium, without .. or a link that leads outside"});
  return false;
}

void TChecker::CheckFolder(int t, const std::string& Title, const std::string& Folder,
                           const std::string& Installer) {
  const std::string target = ".\\" + Folder + "\\" + Installer;
  if (target.size() >= static_cast<std::size_t>(MAX_PATH)) {
    Add(t, Title, "target-too-long",
        {"het pad van het installatieprogramma is " + std::to_string(target.size()) +
             " tekens lang; Installeer meldt \"'" + Shown(target) + "' niet gelukt...\"",
         "the installer's path is " + std::to_string(target.size()) +
             " characters long; Installeer says \"'" + Shown(target) + "' niet gelukt...\""},
        {"maak map en bestandsnaam samen korter dan " + std::to_string(MAX_PATH) + " tekens",
         "make folder and file name together shorter than " + std::to_string(MAX_PATH) +
             " characters"});
    return;
  }
  const TFound folder = Find(".\\" + Folder);
  if (folder.How == THow::Missing) {
    Add(t, Title, "folder-missing",
        {"de map " + Quoted(Folder) +
             " ontbreekt: de toelichting meldt \"Geen bestand gevonden...\" en "
             "Installeer \"'" +
             Shown(target) + "' niet gelukt...\"",
         "the folder " + Quoted(Folder) +
             " is missing: the description says \"Geen bestand "
             "gevonden...\" and Installeer \"'" +
             Shown(target) + "' niet gelukt...\""},
        {"zet de map op de schijf of verbeter DIRC=",
         "put the folder on the medium or correct DIRC="});
    return;
  }
  std::error_code ec;
  if (!fs::is_directory(folder.Path, ec)) {
    Add(t, Title, "folder-missing",
        {Quoted(Folder) + " is geen map", Quoted(Folder) + " is no folder"},
        {"verbeter DIRC=", "correct DIRC="});
    return;
  }
  const std::string said = "\"'" + Shown(target) + "' niet gelukt...\"";
  if (!CheckOnMedium(t, Title, folder, "de map", "the folder",
                     {"de toelichting meldt \"Geen bestand gevonden...\" en Installeer " + said,
                      "the description says \"Geen bestand gevonden...\" and Installeer " + said}))
    return;
  if (folder.How == THow::OtherCase)
    Add(t, Title, "folder-case",
        {"de map staat er alleen als " + Quoted(folder.Path.substr(2)),
         "the folder exists only as " + Quoted(folder.Path.substr(2))},
        {"schrijf DIRC= zoals de map op de schijf heet",
         "spell DIRC= as the folder is named on the medium"},
        TCheckSeverity::Note);
  CheckInstaller(t, Title, target);
  CheckDescription(t, Title, ".\\" + Folder + "\\comments.txt");
}

void TChecker::CheckInstaller(int t, const std::string& Title, const std::string& Target) {
  const std::string said = "\"'" + Shown(Target) + "' niet gelukt...\"";
  const TFound found = Find(Target);
  if (found.How == THow::Missing) {
    Add(t, Title, "installer-missing",
        {"het installatieprogramma ontbreekt: Installeer meldt " + said,
         "the installer is missing: Installeer says " + said},
        {"zet het op de schijf of verbeter EXEC=", "put it on the medium or correct EXEC="});
    return;
  }
  if (!CheckOnMedium(t, Title, found, "het installatieprogramma", "the installer",
                     {"Installeer meldt " + said, "Installeer says " + said}))
    return;
  std::error_code ec;
  if (fs::is_directory(found.Path, ec)) {
    Add(t, Title, "installer-not-startable",
        {"het installatieprogramma is een map: Installeer opent een bestandsbeheerder",
         "the installer is a folder: Installeer opens a file manager"},
        {"verbeter EXEC=", "correct EXEC="});
    return;
  }
  std::string head;
  try {
    head = ReadWholeFile(found.Path, 256);
  } catch (const std::exception& e) {
    Add(t, Title, "installer-unreadable",
        {"het installatieprogramma kan niet gelezen worden (" + std::string(e.what()) +
             "): Installeer meldt " + said,
         "the installer cannot be read (" + std::string(e.what()) + "): Installeer says " + said},
        {"maak er een leesbaar, gewoon bestand van", "make it a readable regular file"});
    return;
  }
  const std::optional<TShellOpenCommand> command = ShellOpenCommand(Target);
  const bool elf = head.starts_with(
      "\x7f"
      "ELF");
  const bool windows = head.starts_with("MZ");
  const bool viaDesktop = !command || command->Desktop;
  if (elf && viaDesktop) {
    const bool noexec = IsOnNoExecMount(found.Path);
    Add(t, Title, noexec ? "noexec-medium" : "no-execute-right",
        {noexec
             ? "het installatieprogramma is een Linux-programma op een schijf die geen programma's "
               "mag starten (noexec): Installeer meldt " +
                   said
             : "het installatieprogramma is een Linux-programma zonder recht om te starten: "
               "Installeer meldt " +
                   said,
         noexec
             ? "the installer is a Linux program on a medium that may start no programs (noexec): "
               "Installeer says " +
                   said
             : "the installer is a Linux program without the right to execute: Installeer says " +
                   said},
        {"start het met een script dat begint met een regel #! (dat werkt ook op een "
         "noexec-schijf)",
         "start it from a script that begins with a #! line (which works on a noexec medium too)"});
  } else if (windows) {
    Add(t, Title, "windows-program",
        {"het installatieprogramma is een Windows-programma: op Linux start het alleen waar een "
         "programma voor Windows-programma's (Wine) is ingesteld, anders meldt Installeer " +
             said,
         "the installer is a Windows program: on Linux it starts only where a handler for Windows "
         "programs (Wine) is set up, otherwise Installeer says " +
             said},
        {"geef een Linux-installatie, bijvoorbeeld een script met een regel #!",
         "provide a Linux installer, such as a script with a #! line"});
  } else if (viaDesktop && !head.starts_with("#!")) {
    const std::string name = fs::path(found.Path).filename().string();
    std::error_code permEc;
    const auto perms = fs::status(found.Path, permEc).permissions();
    const bool meantToRun =
        (perms & fs::perms::owner_exec) != fs::perms::none || name.find('.') == std::string::npos;
    if (meantToRun)
      Add(t, Title, "no-interpreter-line",
          {"het installatieprogramma is geen programma en heeft geen regel #!: Installeer opent "
           "het als document in plaats van het te starten",
           "the installer is no program and has no #! line: Installeer opens it as a document "
           "instead of running it"},
          {"begin het script met een regel zoals #!/bin/sh",
           "begin the script with a line such as #!/bin/sh"});
  }
  if (found.How == THow::OtherCase && NameDiffers(found, Target))
    Add(t, Title, "installer-case",
        {"het installatieprogramma staat er alleen als " + Quoted(found.Path.substr(2)),
         "the installer exists only as " + Quoted(found.Path.substr(2))},
        {"schrijf EXEC= zoals het bestand op de schijf heet",
         "spell EXEC= as the file is named on the medium"},
        TCheckSeverity::Note);
}

void TChecker::CheckDescription(int t, const std::string& Title, const std::string& Path) {
  const TFound found = Find(Path);
  if (found.How == THow::Missing) {
    Add(t, Title, "description-missing",
        {"comments.txt ontbreekt: de toelichting meldt \"Geen bestand gevonden...\"",
         "comments.txt is missing: the description says \"Geen bestand gevonden...\""},
        {"zet een comments.txt in de map van het programma",
         "put a comments.txt in the program's folder"});
    return;
  }
  if (!CheckOnMedium(t, Title, found, "de toelichting", "the description",
                     {"de toelichting meldt \"Geen bestand gevonden...\"",
                      "the description says \"Geen bestand gevonden...\""}))
    return;
  std::string bytes;
  try {
    bytes = ReadWholeFile(found.Path, CHECK_MAX_DESCRIPTION_BYTES);
  } catch (const std::exception& e) {
    Add(t, Title, "description-unreadable",
        {"comments.txt kan niet gelezen worden (" + std::string(e.what()) +
             "): de toelichting meldt \"Geen bestand gevonden...\"",
         "comments.txt cannot be read (" + std::string(e.what()) +
             "): the description says \"Geen bestand gevonden...\""},
        {"maak er een leesbaar, gewoon bestand van", "make it a readable regular file"});
    return;
  }
  if (found.How == THow::OtherCase && NameDiffers(found, Path))
    Add(t, Title, "description-case",
        {"de toelichting staat er alleen als " + Quoted(found.Path.substr(2)),
         "the description exists only as " + Quoted(found.Path.substr(2))},
        {"noem het bestand comments.txt", "name the file comments.txt"}, TCheckSeverity::Note);
  if (const std::optional<TRtfDocument> rich = ReadRtf(bytes, std::size_t{1} << 20)) {
    int pictures = 0;
    for (const auto* list : {&rich->Paragraphs, &rich->Notes})
      for (const TRtfParagraph& p : *list)
        for (const TRtfRun& run : p.Runs)
          pictures += run.Picture && run.Picture->Kind == TRtfPicture::TKind::Other;
    if (rich->Truncated)
      Add(t, Title, "rtf-truncated",
          {"de toelichting is te groot voor het venster: na " +
               std::to_string(rich->Paragraphs.size()) + " alinea's valt de rest weg",
           "the description is too large for the window: after " +
               std::to_string(rich->Paragraphs.size()) + " paragraphs the rest is dropped"},
          {"maak de toelichting korter", "make the description shorter"});
    if (pictures > 0)
      Add(t, Title, "rtf-picture",
          {std::to_string(pictures) + " afbeelding(en) in een vorm die het venster niet toont "
                                      "(Windows-metabestand of bitmap): alleen een lege ruimte",
           std::to_string(pictures) + " picture(s) in a form the window cannot show (a Windows "
                                      "metafile or bitmap): only an empty space"},
          {"sla afbeeldingen op als PNG of JPEG", "save pictures as PNG or JPEG"});
    return;
  }
  const std::size_t stray = FirstNonText(bytes);
  if (stray != std::string::npos)
    Add(t, Title, "description-not-text",
        {"comments.txt is geen RTF en geen leesbare tekst (vreemd teken op byte " +
             std::to_string(stray + 1) + "): de toelichting toont tekenbrij",
         "comments.txt is neither RTF nor readable text (a stray byte at " +
             std::to_string(stray + 1) + "): the description shows garbage"},
        {"sla de toelichting op als RTF, of als tekst in UTF-8 of Windows-1252",
         "save the description as RTF, or as text in UTF-8 or Windows-1252"});
}

// The current folder for a while.
class TFolderScope {
 public:
  explicit TFolderScope(const std::string& Folder) {
    std::error_code ec;
    FOld = fs::current_path(ec);
    fs::current_path(Folder);
  }
  ~TFolderScope() {
    std::error_code ec;
    fs::current_path(FOld, ec);
  }
  TFolderScope(const TFolderScope&) = delete;
  TFolderScope& operator=(const TFolderScope&) = delete;

 private:
  fs::path FOld;
};

}  // namespace

TCheckResult CheckMedium(const std::string& Folder, const std::string& MenuFile) {
  TCheckResult result;
  std::optional<TFolderScope> scope;
  try {
    scope.emplace(Folder.empty() ? "." : Folder);
  } catch (const std::exception& e) {
    result.Why = {"de map " + Folder + " kan niet geopend worden (" + e.what() + ")",
                  "the folder " + Folder + " cannot be opened (" + e.what() + ")"};
    return result;
  }
  TChecker(result).Run(MenuFile);
  return result;
}
