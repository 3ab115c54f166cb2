/*
 * Checks a medium's menu file by doing what the menu window and its Installeer and description
 * pane would do, and hands each problem or note to a sink. CheckMedium enters the medium's folder
 * for the whole check and runs one TChecker. Run reads the raw bytes, checks their text and queues
 * those problems by line, then loads the lines. FindEverything then scans all lines once for every
 * title and kind, building lookup tables. A final walk over the lines in order emits the queued
 * text problems and each line's header, listing and entry checks, so problems come out in line
 * order.
 */
#include "check/MenuCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/MenuFile.h"
#include "app/MenuLookups.h"
#include "vcl/Exception.h"
#include "vcl/Files.h"
#include "vcl/RtfReader.h"
#include "vcl/StringList.h"
#include "vcl/SysUtils.h"
#include "vcl/TextDecoding.h"
#include "winapi/LocalPath.h"
#include "winapi/ShellApi.h"
#include "winapi/SoundFile.h"

namespace fs = std::filesystem;

namespace {

// Menu text as the window shows it: UTF-8 when it is, else Windows-1252; at most
// CHECK_MAX_SHOWN_CHARS characters, then "…".
std::string Shown(std::string_view Raw) {
  // Fast path: a short text of ASCII bytes reads the same as UTF-8 and as Windows-1252, so it is
  // returned unchanged. A long ASCII text still goes through the loop below and gets cut.
  if (Raw.size() <= CHECK_MAX_SHOWN_CHARS && std::all_of(Raw.begin(), Raw.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
      }))
    return std::string(Raw);
  // Validity is judged on the whole of Raw, not only on the part kept. One invalid byte anywhere
  // makes every byte count as one Windows-1252 character.
  const bool utf8 = IsValidUtf8(Raw);
  // cut is a byte offset into Raw; characters counts decoded characters, so a cut never falls
  // inside a UTF-8 sequence.
  std::size_t cut = 0, characters = 0;
  while (cut < Raw.size() && characters < CHECK_MAX_SHOWN_CHARS) {
    char32_t c = 0;
    // Only the sequence length that DecodeUtf8At returns is used here; the decoded character in c
    // is not needed. In Windows-1252 each byte is one character.
    cut += utf8 ? DecodeUtf8At(Raw, cut, c) : 1;
    ++characters;
  }
  const std::string_view shown = Raw.substr(0, cut);
  // Only the kept prefix is converted. For Windows-1252 text, cut equals the character count,
  // because each byte is one character.
  std::string text = utf8 ? std::string(shown) : Cp1252ToUtf8(shown);
  // The ellipsis marks dropped bytes. A text of exactly CHECK_MAX_SHOWN_CHARS characters ends with
  // cut equal to Raw.size() and gets none.
  if (cut < Raw.size()) text += "\u2026";
  return text;
}
// Single quotes around the shown text, as the window's messages put them.
std::string Quoted(std::string_view Raw) {
  return "'" + Shown(Raw) + "'";
}

// Bytes that Windows-1252 leaves undefined, and control characters that no text holds.
bool IsStrayByte(unsigned char c) {
  // Five bytes are undefined in Windows-1252. C0 controls count as stray except tab, LF, CR and
  // form feed, and DEL counts too. NUL is below 0x20 and so is stray as well.
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ||
         (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F;
}

// Where Bytes stops being text that the window can show (valid UTF-8, or Windows-1252 without
// undefined bytes and control characters); npos when it all is.
std::size_t FirstNonText(std::string_view Bytes) {
  // Most menus are plain ASCII: one look at each byte tells.
  const auto plain = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && !IsStrayByte(u);
  };
  // An all-ASCII text without stray bytes reads the same in both encodings, so it needs no UTF-8
  // validation.
  if (std::all_of(Bytes.begin(), Bytes.end(), plain)) return std::string_view::npos;
  // In valid UTF-8 every byte of 0x80 or more belongs to a multi-byte character. Passing such
  // bytes to IsStrayByte would wrongly flag continuation bytes such as 0x81, so only ASCII bytes
  // are tested.
  if (IsValidUtf8(Bytes)) {
    for (std::size_t i = 0; i < Bytes.size(); ++i)
      if (static_cast<unsigned char>(Bytes[i]) < 0x80 &&
          IsStrayByte(static_cast<unsigned char>(Bytes[i])))
        return i;
    // Valid UTF-8 whose ASCII bytes are all text: all of it can be shown.
    return std::string_view::npos;
  }
  // Not UTF-8, so the bytes are read as Windows-1252. Here the undefined high bytes count as stray
  // as well.
  for (std::size_t i = 0; i < Bytes.size(); ++i)
    if (IsStrayByte(static_cast<unsigned char>(Bytes[i]))) return i;
  return std::string_view::npos;
}

// The line number (from 1) of byte At, lines ending at CR LF, CR or LF as the menu's do.
int LineOfByte(std::string_view Bytes, std::size_t At) {
  // Counting starts at 1 and adds one for each line end before At. A CR LF pair counts once, at
  // its LF.
  int line = 1;
  for (std::size_t i = 0; i < At && i < Bytes.size(); ++i)
    if (Bytes[i] == '\n' || (Bytes[i] == '\r' && (i + 1 >= Bytes.size() || Bytes[i + 1] != '\n')))
      ++line;
  return line;
}

// How a path written in the menu was found: not at all, exactly as written, or only under another
// spelling.
enum class THow { Missing, Exact, OtherCase };
// One lookup result: how the path was found and the local path it led to.
struct TFound {
  THow How = THow::Missing;
  // When How is Missing, this holds the path looked for, with forward slashes, so messages can
  // still name it.
  std::string Path;  // the local path that exists

  // The path from the medium's root, as the CD maker wrote it ("dam/setup.sh").
  std::string OnMedium() const { return Path.starts_with("./") ? Path.substr(2) : Path; }
};

// A menu path found as the program finds it: as written, else without regard to case.
TFound Find(TLocalPaths& Paths, const std::string& WindowsPath) {
  // Paths.Find gives back a local path and reports through exists whether anything is there.
  bool exists = false;
  std::string local = Paths.Find(WindowsPath, exists);
  if (!exists) {
    // Backslashes become slashes so a missing path reads like a local one in messages.
    std::replace(local.begin(), local.end(), '\\', '/');
    return {THow::Missing, std::move(local)};
  }
  // The written path, with slashes, is compared with what was found. Any difference, such as
  // letter case, counts as OtherCase; equality counts as Exact.
  std::string turned = WindowsPath;
  std::replace(turned.begin(), turned.end(), '\\', '/');
  return {local == turned ? THow::Exact : THow::OtherCase, std::move(local)};
}

// Whether the file's own name, not only a folder above it, is spelled otherwise than written.
bool NameDiffers(const TFound& Found, std::string_view WindowsPath) {
  // Only the last backslash-separated part of the written path is compared with the found file's
  // name.
  const std::size_t slash = WindowsPath.find_last_of('\\');
  // Example: ".\\Dam\\Setup.sh" found as "./dam/Setup.sh". Both names are "Setup.sh", so the
  // result is false, and only the folder's own case note is given, not a second one for the file.
  const std::string_view written =
      slash == std::string_view::npos ? WindowsPath : WindowsPath.substr(slash + 1);
  return fs::path(Found.Path).filename().string() != written;
}

// The key value as KeyValue reads it, without a copy.
std::string_view ValueOf(std::string_view Line, std::string_view Key) {
  // The value starts right after Key's length, wherever Key stands in Line. A line no longer than
  // Key, such as "TITEL=" alone, gives an empty view. The view points into Line and lives only as
  // long as it.
  return Key.size() < Line.size() ? Line.substr(Key.size()) : std::string_view();
}

// Holds all state of one check of one menu: the loaded lines, their file line numbers, queued text
// problems, and the tables FindEverything builds. The result and sink references must outlive it.
// CheckMedium builds one per check and calls Run once.
class TChecker {
 public:
  TChecker(TCheckResult& AResult, const TCheckSink& ASink) : FResult(AResult), FSink(ASink) {}

  void Run(const std::string& MenuFile);

 private:
  // Counts the problem under its severity in the result, then hands it to the sink; every problem
  // goes through here.
  void Emit(TCheckProblem Problem) {
    ++(Problem.Severity == TCheckSeverity::Problem ? FResult.ProblemCount : FResult.NoteCount);
    FSink(Problem);
  }
  // Index is an index into FLines and becomes a file line number through LineOf; a negative Index
  // gives line number 0. Title is the entry's shown title, or empty for problems of the file or
  // its header.
  void Add(int Index, std::string Title, std::string Code, TCheckText Seen, TCheckText Mend,
           TCheckSeverity Severity = TCheckSeverity::Problem) {
    Emit({Index < 0 ? 0 : LineOf(Index), std::move(Title), std::move(Code), Severity,
          std::move(Seen), std::move(Mend)});
  }
  // A problem of the file's text, at a line that may be blank: said with the lines around it.
  void AddAtLine(int Line, std::string Code, TCheckText Seen, TCheckText Mend) {
    // Queued rather than emitted, because CheckText runs before the lines are loaded. Run emits
    // these, ordered by line, ahead of the problems of the first loaded line at or after them.
    FTextProblems.push_back(
        {Line, {}, std::move(Code), TCheckSeverity::Problem, std::move(Seen), std::move(Mend)});
  }
  // Maps an index into FLines to the line number in the menu file's bytes, as FNumbers was built
  // from them in Run.
  int LineOf(int Index) const { return FNumbers(Index); }

  void CheckText(std::string_view Bytes);
  void CheckHeaderLine(int Index, std::map<std::string_view, int>& Seen);
  void CheckWelcomeSound(int Index, const std::string& Value);
  void CheckLink(int Index, std::string_view Key, const std::string& Value);
  void FindEverything();
  void CheckListing(int Index);
  void CheckEntry(int t);
  void CheckUnlisted(int t, const std::string& Title);
  bool CheckInstall(int t, int i, const std::string& Title, std::string& Folder,
                    std::string& Installer);
  void CheckDescriptionLookup(int t, int Text, const std::string& Title);
  bool CheckOnMedium(int t, const std::string& Title, const TFound& Found, const char* WhatNl,
                     const char* WhatEn, const TCheckText& Missing);
  void CheckFolder(int t, const std::string& Title, const std::string& Folder,
                   const std::string& Installer);
  void CheckInstaller(int t, const std::string& Title, const std::string& Target);
  void CheckDescription(int t, const std::string& Title, const std::string& Path);
  void CheckRtfLosses(int t, const std::string& Title, const TRtfDocument& Rich);
  void CheckPlainTextCut(int t, const std::string& Title, std::string_view Bytes);
  // Whether the description pane opens the comments.txt of the folder Folder.
  bool DescriptionOpens(std::string_view Folder);

  TCheckResult& FResult;
  const TCheckSink& FSink;
  // The menu's lines as the window loads them; every Index and t in this class is an index into
  // this list.
  TStringList FLines;
  TMenuLineNumbers FNumbers;
  std::vector<TCheckProblem> FTextProblems;        // by line; said in line order with the rest
  std::array<int, 4> FLastHeader{-1, -1, -1, -1};  // per header key: the line that counts
  // The kinds, sorted and each once, as CollectCategories gives them; an index into this list is
  // what "kind" means in FKindOf, FListed and FKindsOnLastLine.
  TStringList FCategories;
  // The lookups of every title and kind at once, by text (sorted, each once): Installeer's
  // first line that holds a title anywhere; the description pane's first entry ("TITEL=" and
  // the title, "DIRC=" on the next line) whose description opens; the kind a text is.
  std::vector<std::string_view> FTexts;
  // Per text in FTexts: the first line index the scan reported holding it, or -1.
  std::vector<int> FFirstLine;
  // Per text: the index of the "TITEL=" line whose description opens and that the pane uses, or
  // -1.
  std::vector<int> FDescriptionLine;
  // Per text: its index in FCategories when the text is a kind's name, else -1.
  std::vector<int> FKindOf;
  // The "TITEL=" lines that the kind of their "SOORT=" line lists; the other kinds listing a
  // line, as (line, kind), sorted.
  std::vector<bool> FListedByOwnKind;
  // Filled by FindEverything, then sorted and without duplicates, so that CheckEntry can walk it
  // with FNextListed.
  std::vector<std::pair<int, int>> FListed;
  // A cursor into FListed. It only moves forward, so CheckEntry must be called with rising line
  // indexes, as Run's walk does.
  std::size_t FNextListed = 0;
  std::vector<int> FKindsOnLastLine;  // kinds whose "SOORT=" stands on the last line
  // Resolves menu paths written with backslashes to local files, without regard to case.
  TLocalPaths FPaths;
  std::string FRoot;  // the medium's folder, canonical
  // The number of bytes read from the menu; it sets how large the scan's automatons may grow.
  std::size_t FMenuBytes = 0;
};

// The order of these keys fixes the slot of each key in FLastHeader.
constexpr std::array<std::string_view, 4> kHeaderKeys{KEY_CDTITEL, KEY_EMAIL, KEY_WELKOM,
                                                      KEY_HOMEPAGE};
// A key's position in kHeaderKeys. A key outside the list yields 4, one past the last slot; the
// keys given here come from HeaderKeyOf.
std::size_t HeaderSlot(std::string_view Key) {
  return static_cast<std::size_t>(std::find(kHeaderKeys.begin(), kHeaderKeys.end(), Key) -
                                  kHeaderKeys.begin());
}

// Order matters: text checks, lines, FindEverything, then the line walk. Problems reach the sink
// only during the walk, never from the reading steps.
void TChecker::Run(const std::string& MenuFile) {
  try {
    // At most one byte past the limit is read, which is enough to tell an oversized file without
    // reading all of it.
    std::string bytes = ReadWholeFile(MenuFile, MAX_MENU_FILE_BYTES + 1);
    FMenuBytes = bytes.size();
    // The text check and line numbering run only on a file within the limit. An oversized one goes
    // on to SetMenuText, and the catches below turn its too-large and too-many-lines exceptions
    // into Why.
    if (bytes.size() <= MAX_MENU_FILE_BYTES) {
      CheckText(bytes);
      // Numbers come from the raw bytes, so a reported line is the one an editor shows for the
      // file.
      FNumbers = TMenuLineNumbers(bytes);
    }
    // bytes is moved into the line list here, so it must not be used after this call.
    SetMenuText(FLines, std::move(bytes), MenuFile);
  } catch (const EMenuFileTooManyLines&) {
    // Why carries a Dutch and an English text; Readable stays false and no problems are emitted.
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
    // Any other failure, such as a missing file, is told as the window's "not found" message, with
    // the reason from the exception.
    FResult.Why = {MenuFile + " kan niet gelezen worden (" + e.what() +
                       "); het menu meldt \"Lumacrest.ini niet gevonden...\"",
                   MenuFile + " cannot be read (" + e.what() +
                       "); the menu says \"Lumacrest.ini niet gevonden...\""};
    return;
  }
  // Readable is set only once the lines loaded.
  FResult.Readable = true;
  std::error_code ec;
  // The current folder is the medium's, because CheckMedium has entered it. On error FRoot stays
  // empty, and CheckOnMedium then accepts every path.
  FRoot = fs::canonical(".", ec).string();

  // Header lines in ascending order. For each key, a later line overwrites the earlier one in
  // FLastHeader, so it holds the key's last line.
  std::vector<int> headerLines;
  for (int i = 0; i < FLines.Count(); ++i)
    if (const std::string_view key = HeaderKeyOf(FLines[i]); !key.empty()) {
      FLastHeader[HeaderSlot(key)] = i;
      headerLines.push_back(i);
    }
  // Must run before the walk, since CheckListing and CheckEntry read FKindsOnLastLine, FListed,
  // FFirstLine and FDescriptionLine.
  FindEverything();

  // Line by line, each line's problems as they come: the text's own, the header's, the
  // lists', then the entry's.
  std::map<std::string_view, int> seen;  // header key: the line that set it last
  // Cursors into FTextProblems and headerLines; both lists ascend, so each item is visited once.
  std::size_t text = 0, header = 0;
  // Both lists are ascending, so each cursor only moves forward as the walk goes.
  for (int i = 0; i < FLines.Count(); ++i) {
    for (const int line = LineOf(i);
         text < FTextProblems.size() && FTextProblems[text].Line <= line;)
      Emit(std::move(FTextProblems[text++]));
    // Only lines recorded as header lines are checked as headers.
    if (header < headerLines.size() && headerLines[header] == i) {
      CheckHeaderLine(i, seen);
      ++header;
    }
    CheckListing(i);
    // Any line that holds "TITEL=" is passed on, even a "CDTITEL=" header line; CheckEntry decides
    // whether it is an entry.
    if (HasKey(FLines[i], KEY_TITEL)) CheckEntry(i);
  }
  while (text < FTextProblems.size()) Emit(std::move(FTextProblems[text++]));
}

void TChecker::CheckText(std::string_view Bytes) {
  // Only the first NUL counts; the menu is cut at it.
  const void* nul = std::memchr(Bytes.data(), '\0', Bytes.size());
  std::string_view menu = Bytes;
  if (nul) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nul) - Bytes.data());
    // Everything after the NUL is left out of the encoding check below, so a NUL is reported once,
    // not also as a stray byte.
    menu = Bytes.substr(0, at);
    int hiddenLines = 0, hiddenTitles = 0;
    // The lines and "TITEL=" lines after the NUL are counted, so the message can say how much the
    // user loses.
    TStringList::ForEachLine(Bytes.substr(at + 1), [&](std::string_view Line) {
      ++hiddenLines;
      hiddenTitles += HasKey(Line, KEY_TITEL);
    });
    const std::string lines = std::to_string(hiddenLines), titles = std::to_string(hiddenTitles);
    // The problem is placed at the file line of the NUL byte itself.
    AddAtLine(LineOfByte(Bytes, at), "nul-byte",
              {"een NUL-teken beëindigt het menu hier: wat erna staat (" + lines + " regels, " +
                   titles + " titels) ziet de gebruiker niet",
               "a NUL byte ends the menu here: what follows (" + lines + " lines, " + titles +
                   " titles) the user never sees"},
              {"sla het menu op als gewone tekst (UTF-8 of Windows-1252), zonder NUL-tekens",
               "save the menu as plain text (UTF-8 or Windows-1252), without NUL bytes"});
  }
  // Only the first byte that is not text is reported, with its line.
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
  // Each empty header key has its own effect: no title, no sound, or a button whose message names
  // an empty target.
  if (Key == KEY_CDTITEL)
    return {"CDTITEL is leeg: het venster toont geen titel",
            "CDTITEL is empty: the window shows no title"};
  if (Key == KEY_WELKOM)
    return {"WELKOM is leeg: het menu start zonder geluid",
            "WELKOM is empty: the menu starts silently"};
  // Any key other than EMAIL is taken as the homepage; only header keys reach here.
  const std::string button = Key == KEY_EMAIL ? "E-mail" : "Homepage";
  // The key without its last character, the '=': its name as the messages write it.
  const std::string name(Key.substr(0, Key.size() - 1));
  return {name + " is leeg: de knop " + button + " meldt \"'' niet gelukt...\"",
          name + " is empty: the " + button + " button says \"'' niet gelukt...\""};
}

// Called for each header line in order. Seen maps each key to the line that set it most recently,
// so a repeat is reported at the later line.
void TChecker::CheckHeaderLine(int Index, std::map<std::string_view, int>& Seen) {
  const std::string_view line = FLines[Index];
  const std::string_view key = HeaderKeyOf(line);
  // A line without a header key yields nothing.
  if (key.empty()) return;
  const std::string name(key.substr(0, key.size() - 1));
  const std::string value = KeyValue(line, key);
  // With three lines for one key, the second names the first and the third names the second.
  if (const auto earlier = Seen.find(key); earlier != Seen.end()) {
    const std::string at = std::to_string(LineOf(earlier->second));
    Add(Index, {}, "header-twice",
        {name + " staat ook op regel " + at +
             "; alleen deze laatste waarde geldt: " + Quoted(value),
         name + " is also set on line " + at + "; only this last value counts: " + Quoted(value)},
        {"laat één " + name + "-regel staan", "keep one " + name + " line"});
  }
  // The current line becomes the one the next repeat of this key will name.
  Seen[key] = Index;
  // Pos counts from 1: any other position means the key stands inside the line, and the value is
  // read from there, as the message quotes it.
  if (Pos(key, line) != 1) {
    Add(Index, {}, "header-inside-line",
        {name + "= staat midden in de regel; de waarde wordt " + Quoted(value),
         name + "= stands inside the line; the value becomes " + Quoted(value)},
        {"zet " + name + "= aan het begin van een eigen regel, of haal het uit deze regel",
         "put " + name + "= at the start of a line of its own, or take it out of this line"});
  } else if (value.empty()) {
    // An empty value is reported only for a key at the start of the line; a key inside a line gets
    // the message above instead.
    Add(Index, {}, "header-empty", EmptyHeaderSeen(key),
        {"geef " + name + " een waarde of haal de regel weg",
         "give " + name + " a value or remove the line"});
  }
  // The sound and link checks apply only to the key's last line, since only that value counts.
  if (Index != FLastHeader[HeaderSlot(key)]) return;
  if (key == KEY_WELKOM) CheckWelcomeSound(Index, value);
  if (key == KEY_EMAIL || key == KEY_HOMEPAGE) CheckLink(Index, key, value);
}

void TChecker::CheckWelcomeSound(int Index, const std::string& Value) {
  // An empty value was reported as an empty header already.
  if (Value.empty()) return;
  // The value is looked up as a path written in Windows form.
  const TFound found = Find(FPaths, Value);
  if (found.How == THow::Missing) {
    Add(Index, {}, "welcome-missing",
        {"het welkomstgeluid " + Quoted(Value) + " ontbreekt: het menu start zonder geluid",
         "the welcome sound " + Quoted(Value) + " is missing: the menu starts silently"},
        {"zet het geluid op de schijf of verbeter WELKOM=",
         "put the sound on the medium or correct WELKOM="});
    return;
  }
  // OpenSoundFile decides whether the menu could play the file. A file that exists but fails here
  // gets the unplayable problem, and no case note.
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
  // A sound found only under another spelling still plays, so this is a note, not a problem.
  if (found.How == THow::OtherCase)
    Add(Index, {}, "welcome-case",
        {"het welkomstgeluid staat er alleen als " + Quoted(found.OnMedium()),
         "the welcome sound exists only as " + Quoted(found.OnMedium())},
        {"schrijf de naam zoals op de schijf", "spell the name as on the medium"},
        TCheckSeverity::Note);
}

// What the e-mail or homepage button does with the value of Key.
void TChecker::CheckLink(int Index, std::string_view Key, const std::string& Value) {
  if (Value.empty()) return;  // said as an empty header value
  const std::string name(Key.substr(0, Key.size() - 1));
  const std::string button = Key == KEY_EMAIL ? "E-mail" : "Homepage";
  // The message that the button shows, quoted in both languages.
  const std::string said = "\"'" + Shown(Value) + "' niet gelukt...\"";
  const std::string nl = "de knop " + button + " meldt " + said;
  const std::string en = "the " + button + " button says " + said;
  // LinkVerdict decides what the button would do with the value. Handed means it opens, so nothing
  // is said.
  switch (LinkVerdict(Value)) {
    case TLinkVerdict::Handed:
      return;
    case TLinkVerdict::NoSuchFile:
      // An EMAIL value with '@' that is no file is taken as an address lacking "mailto:", and that
      // remedy is given instead.
      if (Key == KEY_EMAIL && Value.find('@') != std::string::npos) {
        Add(Index, {}, "email-no-mailto",
            {"EMAIL=" + Shown(Value) + " is geen adres dat de computer kan openen: " + nl,
             "EMAIL=" + Shown(Value) + " is no address the computer can open: " + en},
            {"schrijf het adres met mailto: ervoor: EMAIL=mailto:" + Shown(Value),
             "write the address with mailto: before it: EMAIL=mailto:" + Shown(Value)});
      } else {
        Add(Index, {}, "link-missing",
            {name + "=" + Shown(Value) + " is geen adres en geen bestand op de schijf: " + nl,
             name + "=" + Shown(Value) + " is no address and no file on the medium: " + en},
            {"schrijf het hele adres (met https:// of mailto:), of zet het bestand op de schijf",
             "write the whole address (with https:// or mailto:), or put the file on the medium"});
      }
      return;
    case TLinkVerdict::NoDocument:
      Add(Index, {}, "link-not-document",
          {name + "=" + Shown(Value) + " is een programma, geen document: " + nl,
           name + "=" + Shown(Value) + " is a program, not a document: " + en},
          {"laat de knop een adres of een document openen (HTML, PDF, tekst)",
           "let the button open an address or a document (HTML, PDF, text)"});
      return;
    // Addresses of other schemes share the code of the not-a-document case, with their own text.
    case TLinkVerdict::OtherAddress:
      Add(Index, {}, "link-not-document",
          {name + "=" + Shown(Value) + " is geen adres van mail of het web: " + nl,
           name + "=" + Shown(Value) + " is no mail or web address: " + en},
          {"schrijf een adres dat begint met mailto:, http:, https: of ftp:",
           "write an address that begins with mailto:, http:, https: or ftp:"});
      return;
  }
}

// Installeer's and the description pane's lookups of every title, and the kinds that list
// each title, in one scan of the lines for all of them.
void TChecker::FindEverything() {
  // Sorted with duplicates dropped, so every kind is there once and can be found by binary search.
  FCategories.SetSorted(true);
  FCategories.Duplicates = TDuplicates::dupIgnore;
  CollectCategories(FLines, FCategories);
  // Non-empty title values, read as ValueOf reads them. They are views into FLines, which stays
  // unchanged for the rest of the check.
  for (std::string_view line : FLines)
    if (HasKey(line, KEY_TITEL))
      if (const std::string_view title = ValueOf(line, KEY_TITEL); !title.empty())
        FTexts.push_back(title);
  // Kind names join the same table, so one scan of the lines finds titles and kinds together.
  for (std::string_view kind : FCategories)
    if (!kind.empty()) FTexts.push_back(kind);
  // Sorted by bytes and made unique: a title that equals a kind's name shares one entry, and
  // FKindOf then marks it as a kind.
  std::sort(FTexts.begin(), FTexts.end());
  FTexts.erase(std::unique(FTexts.begin(), FTexts.end()), FTexts.end());
  FTexts.shrink_to_fit();
  FKindOf.assign(FTexts.size(), -1);
  // Each non-empty kind was put into FTexts above, so lower_bound lands on its exact entry.
  for (int k = 0; k < FCategories.Count(); ++k)
    if (!FCategories[k].empty())
      FKindOf[static_cast<std::size_t>(
          std::lower_bound(FTexts.begin(), FTexts.end(), FCategories[k]) - FTexts.begin())] = k;
  // -1 means not found yet; the scan fills each entry at most once.
  FFirstLine.assign(FTexts.size(), -1);
  FDescriptionLine.assign(FTexts.size(), -1);
  // One flag per line index; only "TITEL=" lines that follow a "SOORT=" line get set.
  FListedByOwnKind.assign(static_cast<std::size_t>(FLines.Count()), false);

  // The last line index; -1 for an empty menu.
  const int last = FLines.Count() - 1;
  // Whether Key ends exactly where the match begins, that is, whether the match is Key's value.
  // Example: text "Spel" at offset 6 in "SOORT=Spel" gives true.
  const auto keyBefore = [](std::string_view Line, std::size_t Begin, std::string_view Key) {
    return Begin >= Key.size() && Line.substr(Begin - Key.size(), Key.size()) == Key;
  };
  // Automatons of at most a node for every 32 bytes of the menu: about as much memory as the
  // menu's text, whatever the titles.
  const std::size_t nodes = std::max<std::size_t>(std::size_t{1} << 16, FMenuBytes / 32);
  // What a line's next line is, asked once for all the texts found in the line.
  struct TNext {
    // The line index these facts describe; -1 before the first match.
    int Line = -1;
    bool Titel = false, Dirc = false;
    // Empty until a match on this line first needs it, so each folder's file is opened at most
    // once per line.
    std::optional<bool> Opens;  // the description of its folder, when asked
  } next;
  // Called with a text's index k, a line index i and End, the offset just past the match. The
  // result is true only where a kind or title match was not at its key's place.
  ScanForTexts(FLines, FTexts, nodes, [&](int k, int i, std::size_t End) {
    const auto text = static_cast<std::size_t>(k);
    const std::string_view line = FLines[i];
    // Where the match begins in the line.
    const std::size_t begin = End - FTexts[text].size();
    // The facts about the next line are worked out once per line and shared by all matches in it.
    if (next.Line != i) {
      next = {i, i < last && HasKey(FLines[i + 1], KEY_TITEL),
              i < last && HasKey(FLines[i + 1], KEY_DIRC), std::nullopt};
    }
    bool more = false;
    // The match is a kind's name, so it may be the value of a "SOORT=" line.
    if (FKindOf[text] >= 0) {
      if (keyBefore(line, begin, KEY_SOORT)) {
        // A "SOORT=" on the last line has no title line after it; CheckListing reports it.
        if (i == last) {
          FKindsOnLastLine.push_back(FKindOf[text]);
        } else if (next.Titel) {
          // Nearly always the kind the line names: noted in a bit, the others in a list.
          if (FTexts[text] == ValueOf(line, KEY_SOORT))
            FListedByOwnKind[static_cast<std::size_t>(i + 1)] = true;
          else
            FListed.emplace_back(i + 1, FKindOf[text]);
        }
      } else {
        // A kind's name outside a "SOORT=" value.
        more = true;
      }
    }
    // Kept from the first match reported: the line where Installeer's search for this title stops.
    if (FFirstLine[text] < 0) FFirstLine[text] = i;
    // Only entries followed by a "DIRC=" line can give the pane a description, and the first one
    // whose file opens is kept.
    if (FDescriptionLine[text] < 0 && next.Dirc) {
      if (keyBefore(line, begin, KEY_TITEL)) {
        // The folder is read from the next line and asked once, then cached in next.
        if (!next.Opens) next.Opens = DescriptionOpens(ValueOf(FLines[i + 1], KEY_DIRC));
        if (*next.Opens) FDescriptionLine[text] = i;
      } else {
        // A title's text outside a "TITEL=" value.
        more = true;
      }
    }
    return more;
  });
  // Sorted by line, then kind, without repeats, so CheckEntry can take each line's kinds in one
  // pass.
  std::sort(FListed.begin(), FListed.end());
  FListed.erase(std::unique(FListed.begin(), FListed.end()), FListed.end());
  // Each kind once, so each gets one cut-short problem.
  std::sort(FKindsOnLastLine.begin(), FKindsOnLastLine.end());
  FKindsOnLastLine.erase(std::unique(FKindsOnLastLine.begin(), FKindsOnLastLine.end()),
                         FKindsOnLastLine.end());
}

// Builds the same ".\\folder\\comments.txt" path CheckFolder uses later and resolves it as other
// menu paths are.
bool TChecker::DescriptionOpens(std::string_view Folder) {
  bool exists = false;
  const std::string local = FPaths.Find(".\\" + std::string(Folder) + "\\comments.txt", exists);
  if (!exists) return false;
  try {
    // A read of at most 0 bytes: only whether the file opens matters. A failure throws and is
    // caught below.
    ReadWholeFile(local, 0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// What the two lists show wrong, said at line Index.
void TChecker::CheckListing(int Index) {
  // Said once, at the first line, when there are no kinds at all.
  if (Index == 0 && FCategories.Count() == 0) {
    bool section = false;
    // Whether any line starts with '[' picks which of the two explanations is given.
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
  }
  const int last = FLines.Count() - 1;
  // The remaining problems belong to the last line, after its other checks.
  if (Index != last) return;
  // The title list reads the line after it: past the end.
  for (int k : FKindsOnLastLine)
    Add(last, {}, "cut-short",
        {"het menu eindigt midden in een programma: wie soort " + Quoted(FCategories[k]) +
             " kiest, krijgt \"List index out of bounds (" + std::to_string(last + 1) + ")\"",
         "the menu ends in the middle of a program: choosing the kind " + Quoted(FCategories[k]) +
             " shows \"List index out of bounds (" + std::to_string(last + 1) + ")\""},
        {"maak het programma af met TITEL=, DIRC= en EXEC=, of haal de regel weg",
         "complete the program with TITEL=, DIRC= and EXEC=, or remove the line"});
}

// Called for each line holding "TITEL=", in rising order. In turn it checks which kinds list the
// line, the title, the description the pane would pick, and what Installeer would start.
void TChecker::CheckEntry(int t) {
  const std::string title = KeyValue(FLines[t], KEY_TITEL);
  const std::string shown = Shown(title);
  std::vector<int> others;  // the kinds other than its own that list it
  while (FNextListed < FListed.size() && FListed[FNextListed].first < t) ++FNextListed;
  for (; FNextListed < FListed.size() && FListed[FNextListed].first == t; ++FNextListed)
    others.push_back(FListed[FNextListed].second);
  // Listed by no kind: the only check left is why.
  if (others.empty() && !FListedByOwnKind[static_cast<std::size_t>(t)]) {
    // "CDTITEL=" holds "TITEL=": a header line is no entry unless the browsing lists it.
    if (HeaderKeyOf(FLines[t]).empty()) CheckUnlisted(t, title);
    return;
  }
  // One problem for each other kind that lists this line, naming the "SOORT=" line just above it.
  for (int k : others) {
    Add(t, shown, "other-kind",
        {"staat ook onder soort " + Quoted(FCategories[k]) +
             ", want \"SOORT=" + Shown(FCategories[k]) + "\" staat ook in " + Quoted(FLines[t - 1]),
         "is listed under the kind " + Quoted(FCategories[k]) + " as well, since \"SOORT=" +
             Shown(FCategories[k]) + "\" also stands in " + Quoted(FLines[t - 1])},
        {"geef de soorten namen waarvan geen het begin van een andere is",
         "give the kinds names of which none is the start of a second one"});
  }
  // An empty title has no entry in FTexts, so the lookups below are skipped.
  if (title.empty()) {
    Add(t, shown, "title-empty",
        {"een lege titel: Installeer meldt \"'.\\ \\ ' niet gelukt...\"",
         "an empty title: Installeer says \"'.\\ \\ ' niet gelukt...\""},
        {"geef het programma een titel", "give the program a title"});
    return;
  }
  // The title is non-empty and stands in its own line, so it is in FTexts and lower_bound finds
  // it.
  const int text = static_cast<int>(
      std::lower_bound(FTexts.begin(), FTexts.end(), std::string_view(title)) - FTexts.begin());
  std::string folder, installer;
  // Both lookups are made; only a complete install lookup leads on to the folder checks.
  CheckDescriptionLookup(t, text, title);
  // The title stands in its own line at least.
  if (CheckInstall(t, FFirstLine[static_cast<std::size_t>(text)], title, folder, installer))
    CheckFolder(t, shown, folder, installer);
}

// Finds why a title line is listed by no kind: no "SOORT=" line above it, a kind spelled in other
// case, or a kind not in the list.
void TChecker::CheckUnlisted(int t, const std::string& Title) {
  const std::string shown = Shown(Title);
  const TCheckText mend{
      "zet direct boven de TITEL=-regel een regel SOORT= met de soort, precies "
      "zoals de soortenlijst hem schrijft, na de eerste sectieregel",
      "put a SOORT= line with the kind, spelled exactly as the list of kinds "
      "shows it, directly above the TITEL= line, after the first section line"};
  // The line above must be a "SOORT=" line, and the first line has none above it.
  if (t == 0 || !HasKey(FLines[t - 1], KEY_SOORT)) {
    Add(t, shown, "unlisted",
        {"staat onder geen enkele soort: de regel erboven is geen SOORT=-regel",
         "is listed under no kind: the line above is no SOORT= line"},
        mend);
    return;
  }
  const std::string own = KeyValue(FLines[t - 1], KEY_SOORT);
  // The list is sorted as AnsiCompareText orders: the name equal to own, if any, is the first
  // that is not before it.
  const auto match = std::lower_bound(
      FCategories.begin(), FCategories.end(), std::string_view(own),
      [](std::string_view A, std::string_view B) { return AnsiCompareText(A, B) < 0; });
  // AnsiCompareText ignores case, so an equal name means only the spelling differs. Example:
  // "spel" above the title against "Spel" in the list.
  if (match != FCategories.end() && AnsiCompareText(*match, own) == 0) {
    const std::string_view name = *match;
    Add(t, shown, "kind-case",
        {"staat onder geen enkele soort: de soort " + Quoted(own) + " wijkt af van " +
             Quoted(name) + ", zoals de soortenlijst hem schrijft",
         "is listed under no kind: the kind " + Quoted(own) + " differs from " + Quoted(name) +
             ", as the list of kinds writes it"},
        {"schrijf de soort in elk programma als " + Quoted(name),
         "spell the kind in every program as " + Quoted(name)});
    return;
  }
  // No name in the list matches even without regard to case.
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
  // t is the entry's line; i is the first line holding its title, where Installeer stops. Only
  // when they are equal and the two lines below are DIRC= and EXEC= does it succeed, filling
  // Folder and Installer.
  const std::string shown = Shown(Title);
  // The line at At, or none when At is past the end of the list.
  const auto next = [&](int At) -> std::optional<std::string_view> {
    if (At < FLines.Count()) return FLines[At];
    return std::nullopt;
  };
  const std::optional<std::string_view> dirc = next(i + 1);
  const std::optional<std::string_view> exec = next(i + 2);
  std::string seenNl, seenEn;
  // Past the end: the index named is the line read beyond it. Example: a title on index 9 of 10
  // lines gives "List index out of bounds (10)". With DIRC= on index 10 of 11 lines, it gives
  // (11).
  if (!dirc || (HasKey(*dirc, KEY_DIRC) && !exec)) {
    const std::string error =
        "List index out of bounds (" + std::to_string(dirc ? i + 2 : i + 1) + ")";
    seenNl = "\"" + error + "\"";
    seenEn = seenNl;
  } else if (!HasKey(*dirc, KEY_DIRC)) {
    // Both languages quote the same message of the window.
    seenNl = seenEn = "\"DIRC van " + Shown(FLines[i]) + " niet gevonden...\"";
  } else if (!HasKey(*exec, KEY_EXEC)) {
    seenNl = seenEn = "\"EXEC van " + Shown(FLines[i]) + " niet gevonden...\"";
  } else if (i == t) {
    Folder = KeyValue(*dirc, KEY_DIRC);
    Installer = KeyValue(*exec, KEY_EXEC);
    return true;
  } else {
    // Another entry's line comes first, so Installeer would start that entry's installer.
    const std::string target = ".\\" + KeyValue(*dirc, KEY_DIRC) + "\\" + KeyValue(*exec, KEY_EXEC);
    seenNl = "het installatieprogramma van een ander programma: " + Quoted(target);
    seenEn = "another program's installer: " + Quoted(target);
  }
  // When the title is found earlier, that first-found line is the problem, whatever happened
  // there.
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
    // With both lines present, the code says which line is wrong; otherwise the menu ends too
    // early.
    const bool noDirc = dirc && !HasKey(*dirc, KEY_DIRC);
    Add(t, shown, dirc && exec ? (noDirc ? "dirc-misplaced" : "exec-misplaced") : "cut-short",
        {"Installeer meldt " + seenNl, "Installeer says " + seenEn},
        {"zet direct onder de TITEL=-regel de regel DIRC= en daaronder EXEC=",
         "put the DIRC= line directly below the TITEL= line, and EXEC= below it"});
  }
  // The caller then skips the folder checks.
  return false;
}

// The description the pane shows for Title: that of the first entry of the title whose
// description opens (after "Geen bestand gevonden..." for each before it that does not).
void TChecker::CheckDescriptionLookup(int t, int Text, const std::string& Title) {
  // Nothing follows this line, so it has no description.
  if (t + 1 >= FLines.Count()) return;  // cut short: said by the install lookup
  const int j = FDescriptionLine[static_cast<std::size_t>(Text)];
  // No entry's description opens, or this entry's own is used: this entry's file checks say the
  // rest.
  if (j < 0 || j == t) return;
  // Another entry of the same folder shows the same file.
  if (HasKey(FLines[t + 1], KEY_DIRC) &&
      ValueOf(FLines[j + 1], KEY_DIRC) == ValueOf(FLines[t + 1], KEY_DIRC))
    return;
  // The pane would show the description of an earlier entry whose line also holds this title.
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
  // Resolves ".." and links, so a path that leads out of the medium shows its real place.
  const std::string real = fs::weakly_canonical(Found.Path, ec).string();
  // Errors and an unknown root count as on the medium. The "/" keeps a root "/media/cd" from
  // accepting "/media/cd2/x".
  if (ec || FRoot.empty() || real == FRoot || real.starts_with(FRoot + "/")) return true;
  Add(t, Title, "leaves-medium",
      {std::string(WhatNl) + " " + Quoted(Found.OnMedium()) + " ligt buiten de schijf (" + real +
           "): bij de gebruiker bestaat het niet, en " + Missing.Nl,
       std::string(WhatEn) + " " + Quoted(Found.OnMedium()) + " lies outside the medium (" + real +
           "): on the user's computer it does not exist, and " + Missing.En},
      {"zet het op de schijf, zonder .. of een koppeling naar buiten",
       "put it on the medium, without .. or a link that leads outside"});
  // The caller stops checking this path.
  return false;
}

void TChecker::CheckFolder(int t, const std::string& Title, const std::string& Folder,
                           const std::string& Installer) {
  // The path Installeer builds, with backslashes, as the messages quote it.
  const std::string target = ".\\" + Folder + "\\" + Installer;
  // A path of exactly MAX_PATH characters already counts as too long.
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
  // The folder must exist before the installer and description inside it are looked for.
  const TFound folder = Find(FPaths, ".\\" + Folder);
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
  // A file where the folder should be; an error in the test also counts as not a folder.
  if (!fs::is_directory(folder.Path, ec)) {
    Add(t, Title, "folder-missing",
        {Quoted(Folder) + " is geen map", Quoted(Folder) + " is no folder"},
        {"verbeter DIRC=", "correct DIRC="});
    return;
  }
  const std::string said = "\"'" + Shown(target) + "' niet gelukt...\"";
  // A folder outside the medium ends the checks here; its installer and description are not looked
  // at.
  if (!CheckOnMedium(t, Title, folder, "de map", "the folder",
                     {"de toelichting meldt \"Geen bestand gevonden...\" en Installeer " + said,
                      "the description says \"Geen bestand gevonden...\" and Installeer " + said}))
    return;
  // The folder works as found, so its spelling is only a note.
  if (folder.How == THow::OtherCase)
    Add(t, Title, "folder-case",
        {"de map staat er alleen als " + Quoted(folder.OnMedium()),
         "the folder exists only as " + Quoted(folder.OnMedium())},
        {"schrijf DIRC= zoals de map op de schijf heet",
         "spell DIRC= as the folder is named on the medium"},
        TCheckSeverity::Note);
  // The installer and description are checked separately; a problem in one does not stop the
  // other.
  CheckInstaller(t, Title, target);
  CheckDescription(t, Title, ".\\" + Folder + "\\comments.txt");
}

void TChecker::CheckInstaller(int t, const std::string& Title, const std::string& Target) {
  const std::string said = "\"'" + Shown(Target) + "' niet gelukt...\"";
  // The whole target is resolved again, so the case of the file's name is judged separately.
  const TFound found = Find(FPaths, Target);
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
  // A folder given as the installer.
  if (fs::is_directory(found.Path, ec)) {
    Add(t, Title, "installer-not-startable",
        {"het installatieprogramma is een map: Installeer opent een bestandsbeheerder",
         "the installer is a folder: Installeer opens a file manager"},
        {"verbeter EXEC=", "correct EXEC="});
    return;
  }
  std::string head;
  try {
    // The first 256 bytes are enough to tell the file's kind by its first bytes.
    head = ReadWholeFile(found.Path, 256);
  } catch (const std::exception& e) {
    Add(t, Title, "installer-unreadable",
        {"het installatieprogramma kan niet gelezen worden (" + std::string(e.what()) +
             "): Installeer meldt " + said,
         "the installer cannot be read (" + std::string(e.what()) + "): Installeer says " + said},
        {"maak er een leesbaar, gewoon bestand van", "make it a readable regular file"});
    return;
  }
  // The path found already: the shell would find the same file, and look for it anew.
  const std::optional<TShellOpenCommand> command = ShellOpenCommand(found.Path);
  // Split in two literals so the hex escape "\x7f" ends before "E", which is itself a hex digit.
  const bool elf = head.starts_with(
      "\x7f"
      "ELF");
  // "MZ" starts a Windows program.
  const bool windows = head.starts_with("MZ");
  // No command found, or one that goes through the desktop, counts as opened via the desktop.
  const bool viaDesktop = !command || command->Desktop;
  if (elf && viaDesktop) {
    // Whether the medium forbids starting programs picks the code and text.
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
    // Neither kind of program and no "#!" line: reported only when the file looks meant to run.
    const std::string name = fs::path(found.Path).filename().string();
    std::error_code permEc;
    const auto perms = fs::status(found.Path, permEc).permissions();
    // Either the owner may execute it, or its name has no dot. Example: "setup" counts, but
    // "readme.html" without that right does not. If the status fails, its permissions read as
    // unknown, which has the owner's execute bit set.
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
  // Only a difference in the file's own name is noted; the folder's spelling was noted in
  // CheckFolder.
  if (found.How == THow::OtherCase && NameDiffers(found, Target))
    Add(t, Title, "installer-case",
        {"het installatieprogramma staat er alleen als " + Quoted(found.OnMedium()),
         "the installer exists only as " + Quoted(found.OnMedium())},
        {"schrijf EXEC= zoals het bestand op de schijf heet",
         "spell EXEC= as the file is named on the medium"},
        TCheckSeverity::Note);
}

void TChecker::CheckDescription(int t, const std::string& Title, const std::string& Path) {
  // Reports the first problem that stops the pane, or else notes and what the pane would drop.
  const TFound found = Find(FPaths, Path);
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
    // Reads no more than the window reads.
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
  // The description is readable, so its spelling is only a note.
  if (found.How == THow::OtherCase && NameDiffers(found, Path))
    Add(t, Title, "description-case",
        {"de toelichting staat er alleen als " + Quoted(found.OnMedium()),
         "the description exists only as " + Quoted(found.OnMedium())},
        {"noem het bestand comments.txt", "name the file comments.txt"}, TCheckSeverity::Note);
  std::error_code ec;
  // Only a file larger than the part read is cut. Its size is rounded up to whole MB: 5,300,000
  // bytes gives 6, while the limit is rounded down.
  if (const auto size = fs::file_size(found.Path, ec); !ec && size > bytes.size()) {
    const std::string mb = std::to_string((size + (1 << 20) - 1) >> 20);
    const std::string most = std::to_string(CHECK_MAX_DESCRIPTION_BYTES >> 20);
    Add(t, Title, "description-cut",
        {"comments.txt is " + mb + " MB: het venster leest alleen de eerste " + most +
             " MB, de rest valt weg",
         "comments.txt is " + mb + " MB: the window reads only the first " + most +
             " MB, the rest is dropped"},
        {"maak de toelichting kleiner dan " + most + " MB",
         "make the description smaller than " + most + " MB"});
  }
  // A value means the bytes are RTF. Only then are the rich-text checks made, and the plain-text
  // checks below are skipped.
  if (const std::optional<TRtfDocument> rich = ReadRtf(bytes, CHECK_MAX_DESCRIPTION_TEXT)) {
    CheckRtfLosses(t, Title, *rich);
    int pictures = 0;
    // Pictures in paragraphs and notes both count, when they are of a kind the window cannot show.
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
  // Not RTF: checked as plain text, first for where it is cut, then for bytes that are not text.
  CheckPlainTextCut(t, Title, bytes);
  // stray is counted from 0; the message gives it counted from 1.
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

// Where the pane shows less of rich text than its bytes hold, though rich text does not leave
// it out: one problem for each kind of place, with its first place and how many there are.
void TChecker::CheckRtfLosses(int t, const std::string& Title, const TRtfDocument& Rich) {
  using K = TRtfDocument::TLoss::TKind;
  // The shared remedy for every loss except text after the end.
  const TCheckText again{
      "sla de toelichting opnieuw op met een tekstverwerker (WordPad, Word, "
      "LibreOffice)",
      "save the description again from a word processor (WordPad, Word, "
      "LibreOffice)"};
  // One problem per kind, in this order, for the kinds that occur.
  for (const K kind : {K::BinaryPastEnd, K::BinaryInText, K::AfterEnd, K::UnclosedGroup}) {
    std::size_t places = 0;
    const TRtfDocument::TLoss* first = nullptr;
    for (const auto& loss : Rich.Losses)
      if (loss.Kind == kind && places++ == 0) first = &loss;
    if (!first) continue;
    // Positions are counted from 0 in the document, and from 1 in the messages.
    const std::string at = std::to_string(first->At + 1), bytes = std::to_string(first->Bytes);
    switch (kind) {
      case K::BinaryPastEnd:
        Add(t, Title, "rtf-lost",
            {"een \\bin-blok op byte " + at +
                 " loopt voorbij het einde van het bestand: de rest van de toelichting (" + bytes +
                 " bytes) toont het venster niet",
             "a \\bin block at byte " + at +
                 " runs past the end of the file: the rest of the description (" + bytes +
                 " bytes) the window never shows"},
            again);
        break;
      case K::BinaryInText:
        // Only this kind says how many places there are; the others stop all text from their first
        // place on.
        Add(t, Title, "rtf-lost",
            {std::to_string(places) +
                 " \\bin-blok(ken) met gegevens in de tekst, het eerste op byte " + at + " (" +
                 bytes + " bytes): die bytes toont het venster niet",
             std::to_string(places) + " \\bin block(s) of data in the text, the first at byte " +
                 at + " (" + bytes + " bytes): the window never shows those bytes"},
            again);
        break;
      case K::AfterEnd:
        Add(t, Title, "rtf-lost",
            {"na de afsluitende } staat nog tekst, vanaf byte " + at + " (" + bytes +
                 " bytes): die toont het venster niet",
             "text follows the closing }, from byte " + at + " (" + bytes +
                 " bytes): the window never shows it"},
            {"zet alle tekst voor de laatste }", "put all text before the last }"});
        break;
      case K::UnclosedGroup:
        Add(t, Title, "rtf-lost",
            {"de groep die op byte " + at +
                 " begint (een tabel of een deel dat het venster overslaat) wordt nooit gesloten: "
                 "alles vanaf daar (" +
                 bytes + " bytes) toont het venster niet",
             "the group that begins at byte " + at +
                 " (a table or a part the window skips) is never closed: everything from there (" +
                 bytes + " bytes) the window never shows"},
            again);
        break;
    }
  }
}

// Where the pane stops showing plain text: past CHECK_MAX_DESCRIPTION_TEXT characters (as the
// toolkit counts them, two for a character beyond 0xFFFF), or past RTF_MAX_PARAGRAPHS lines.
void TChecker::CheckPlainTextCut(int t, const std::string& Title, std::string_view Bytes) {
  // As in Shown, one invalid byte makes every byte one character.
  const bool utf8 = IsValidUtf8(Bytes);
  std::size_t units = 0, lines = 0;
  for (std::size_t i = 0; i < Bytes.size();) {
    // Starts as the byte's own value, so Windows-1252 text never counts above 0xFFFF.
    char32_t c = static_cast<unsigned char>(Bytes[i]);
    const std::size_t length = utf8 ? DecodeUtf8At(Bytes, i, c) : 1;
    // A CR LF pair ends one line, as does a lone CR or LF.
    if (Bytes[i] == '\r' || Bytes[i] == '\n') {
      const std::size_t end =
          Bytes[i] == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n' ? 2 : 1;
      // Cut only when bytes follow the line end that reaches the limit. A text of exactly
      // RTF_MAX_PARAGRAPHS lines that ends with a line end passes.
      if (++lines >= RTF_MAX_PARAGRAPHS && i + end < Bytes.size()) {
        const std::string most = std::to_string(RTF_MAX_PARAGRAPHS);
        Add(t, Title, "description-cut",
            {"de toelichting heeft meer dan " + most +
                 " regels: het venster toont alleen de eerste " + most,
             "the description has more than " + most + " lines: the window shows only the first " +
                 most},
            {"maak de toelichting korter", "make the description shorter"});
        return;
      }
      // Line ends count toward the characters too: two for CR LF, one otherwise.
      units += end;
      i += end;
      continue;
    }
    // A character beyond 0xFFFF takes two units.
    units += c > 0xFFFF ? 2 : 1;
    // The first unit past the limit gives the problem, and the check stops.
    if (units > CHECK_MAX_DESCRIPTION_TEXT) {
      const std::string most = std::to_string(CHECK_MAX_DESCRIPTION_TEXT);
      Add(t, Title, "description-cut",
          {"de toelichting heeft meer dan " + most +
               " tekens: het venster toont alleen de eerste " + most,
           "the description has more than " + most +
               " characters: the window shows only the first " + most},
          {"maak de toelichting korter", "make the description shorter"});
      return;
    }
    i += length;
  }
}

// The current folder for a while.
class TFolderScope {
 public:
  // Enters Folder for this object's lifetime.
  explicit TFolderScope(const std::string& Folder) {
    std::error_code ec;
    // With the error code: on failure the old path stays empty.
    FOld = fs::current_path(ec);
    // Throws when Folder cannot be entered; CheckMedium catches that.
    fs::current_path(Folder);
  }
  ~TFolderScope() {
    // Errors are ignored here, since a destructor must not throw.
    std::error_code ec;
    fs::current_path(FOld, ec);
  }
  // Not copyable, so the old folder is restored exactly once.
  TFolderScope(const TFolderScope&) = delete;
  TFolderScope& operator=(const TFolderScope&) = delete;

 private:
  fs::path FOld;
};

}  // namespace

// Runs one whole check inside Folder, giving each problem to Found as it is found. The result
// holds the counts, Readable and Why.
TCheckResult CheckMedium(const std::string& Folder, const std::string& MenuFile,
                         const TCheckSink& Found) {
  TCheckResult result;
  // Empty until the folder is entered, so a folder that cannot be opened is never left again.
  std::optional<TFolderScope> scope;
  try {
    // An empty Folder means the current folder.
    scope.emplace(Folder.empty() ? "." : Folder);
  } catch (const std::exception& e) {
    result.Why = {"de map " + Folder + " kan niet geopend worden (" + e.what() + ")",
                  "the folder " + Folder + " cannot be opened (" + e.what() + ")"};
    return result;
  }
  // The checker lives only for this call, while the scope still holds the medium's folder; the old
  // folder returns when the function ends.
  TChecker(result, Found).Run(MenuFile);
  return result;
}

// Gathers every problem into the result instead of handing them to a sink.
TCheckResult CheckMedium(const std::string& Folder, const std::string& MenuFile) {
  std::vector<TCheckProblem> problems;
  TCheckResult result = CheckMedium(
      Folder, MenuFile, [&](const TCheckProblem& Problem) { problems.push_back(Problem); });
  // The counts were set as problems were emitted; only the list is added here.
  result.Problems = std::move(problems);
  return result;
}
