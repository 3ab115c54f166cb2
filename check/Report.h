#pragma once
// The checker's findings for a person (text, one problem a paragraph) and for scripts (JSON),
// written as they come.

#include <ostream>
#include <string>

#include "check/MenuCheck.h"

enum class TCheckLanguage { Dutch, English };

// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG): English for "en...", else
// Dutch, the program's own.
TCheckLanguage LocaleLanguage();

// Writes a report to Out as the check goes: Problem for each problem in turn, then End once
// with the result. The text report shows each control character of a name as an escape
// ("\x1b"), so that a name cannot steer the terminal; JSON escapes them by its own rules. A
// menu that cannot be read is said on Err in the text report, in the JSON on Out.
class TReportWriter {
 public:
  TReportWriter(std::ostream& Out, std::ostream& Err, std::string MenuFile, TCheckLanguage Language,
                bool Json);
  void Problem(const TCheckProblem& P);
  void End(const TCheckResult& Result);

 private:
  std::ostream& FOut;
  std::ostream& FErr;
  std::string FMenuFile;
  TCheckLanguage FLanguage;
  bool FJson;
  bool FBegun = false;  // JSON: the head and the findings' opening are out
};

// The whole report of a result that kept its problems.
std::string TextReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language);
std::string JsonReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language);
