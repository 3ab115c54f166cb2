#pragma once
// The check of a medium before it is burned: every problem that a user of its menu would meet,
// found with the menu core's own reading and lookups. Toolkit-free.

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
  std::vector<TCheckProblem> Problems;  // in line order
  int Count(TCheckSeverity Severity) const;
};

// Checks the menu MenuFile (a name in Folder) and what it names on the medium Folder. The
// current folder is Folder while it runs, as it is for the menu program, and is restored.
TCheckResult CheckMedium(const std::string& Folder, const std::string& MenuFile);

// Descriptions larger than this are read only this far, as the description pane does.
constexpr std::size_t CHECK_MAX_DESCRIPTION_BYTES = std::size_t{16} << 20;
