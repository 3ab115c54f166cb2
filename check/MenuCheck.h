#pragma once
// The check of a medium before it is burned: every problem that a user of its menu would meet,
// found with the menu core's own reading and lookups. Toolkit-free.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A text in both of the checker's languages, UTF-8.
struct TCheckText {
  std::string Nl;
  std::string En;
};

enum class TCheckSeverity {
  Problem,  // the user meets it: a wrong program, a message, something missing
  Note      // the menu copes, but the CD maker may not have meant it
};

struct TCheckProblem {
  int Line = 0;       // in the menu file, from 1; 0 for the medium as a whole
  std::string Title;  // the entry's title, UTF-8; empty outside entries
  std::string Code;   // a stable name for scripts: "title-elsewhere", "installer-missing"...
  TCheckSeverity Severity = TCheckSeverity::Problem;
  TCheckText Seen;  // what the user would see
  TCheckText Mend;  // how to mend it
};

struct TCheckResult {
  bool Readable = false;  // false: the menu itself could not be read (Why says what)
  TCheckText Why;
  std::vector<TCheckProblem> Problems;  // in line order; empty when they went to a sink
  int Count(TCheckSeverity Severity) const {
    return Severity == TCheckSeverity::Problem ? ProblemCount : NoteCount;
  }
  int ProblemCount = 0;
  int NoteCount = 0;
};

// Hands on one problem as soon as it is known.
using TCheckSink = std::function<void(const TCheckProblem& Problem)>;

// Checks the menu MenuFile (a name in Folder) and what it names on the medium Folder, and
// hands each problem to Found, in line order, keeping none: time and memory grow with the
// menu file (its bytes and about as much again for its lines and lookups), whatever the
// number of problems. The current folder is Folder while it runs, as it is for the menu
// program, and is restored.
TCheckResult CheckMedium(const std::string& Folder, const std::string& MenuFile,
                         const TCheckSink& Found);
// The same, with the problems kept in the result.
TCheckResult CheckMedium(const std::string& Folder, const std::string& MenuFile);

// A description is read as the description pane reads it: this many bytes of the file at
// most, this many bytes of rich text, this many characters of plain text.
constexpr std::size_t CHECK_MAX_DESCRIPTION_BYTES = std::size_t{16} << 20;
constexpr std::size_t CHECK_MAX_DESCRIPTION_TEXT = std::size_t{1} << 20;
// A value (a title, a line, a name) is quoted this far, as the window shows at most this many
// characters of a title or a label; the rest is "…".
constexpr std::size_t CHECK_MAX_SHOWN_CHARS = 4096;
