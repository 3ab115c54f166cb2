/*
 * Turns a check's findings into a text report for a person or a JSON document for scripts, both
 * written piece by piece through TReportWriter as the problems arrive. Problem writes one finding
 * and End closes the report, so End comes once, after every Problem. FBegun records whether the
 * JSON head is already out, so whichever of the two runs first writes it. Every name and message
 * goes through Printable for the terminal or Json for JSON, and In picks its language. TextReport
 * and JsonReport replay the problems a result kept through the same writer into a string.
 */
#include "check/Report.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "vcl/TextDecoding.h"

namespace {

// Any language other than English gets the Dutch half.
const std::string& In(const TCheckText& Text, TCheckLanguage Language) {
  return Language == TCheckLanguage::English ? Text.En : Text.Nl;
}

std::string Json(std::string_view Text) {
  const std::string utf8 = ToUtf8(Text);  // a file name from outside may be any bytes
  std::string out = "\"";
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// UTF-8 text for a terminal: control characters (C0, DEL and C1) as escapes, so that an
// escape sequence in a name shows as text instead of moving the cursor or rewriting lines.
std::string Printable(std::string_view Utf8) {
  std::string out;
  out.reserve(Utf8.size());
  char escaped[8];
  std::size_t plain = 0;  // the start of the bytes not yet copied
  for (std::size_t i = 0; i < Utf8.size(); ++i) {
    const auto u = static_cast<unsigned char>(Utf8[i]);
    const bool c1 =
        u == 0xC2 && i + 1 < Utf8.size() && static_cast<unsigned char>(Utf8[i + 1]) < 0xA0;
    if (u >= 0x20 && u != 0x7F && !c1) continue;
    // The run of ordinary bytes before the control goes out in one append instead of byte by byte.
    out.append(Utf8, plain, i - plain);
    if (c1)
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(Utf8[++i]));
    else
      std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
    out += escaped;
    plain = i + 1;
  }
  // The bytes after the last control, or the whole text when it has none.
  out.append(Utf8, plain);
  return out;
}

// Two problems and one note in English give "2 problems, 1 note."; none of either gives "No
// problems.".
std::string Summary(const TCheckResult& Result, TCheckLanguage Language) {
  const int problems = Result.Count(TCheckSeverity::Problem);
  const int notes = Result.Count(TCheckSeverity::Note);
  if (Language == TCheckLanguage::English)
    return (problems == 0 ? std::string("No problems")
                          : std::to_string(problems) + (problems == 1 ? " problem" : " problems")) +
           (notes > 0 ? ", " + std::to_string(notes) + (notes == 1 ? " note" : " notes") : "") +
           ".\n";
  return (problems == 0 ? std::string("Geen problemen")
                        : std::to_string(problems) + (problems == 1 ? " probleem" : " problemen")) +
         (notes > 0 ? ", " + std::to_string(notes) + (notes == 1 ? " opmerking" : " opmerkingen")
                    : "") +
         ".\n";
}

}  // namespace

// The first variable that is set and not empty decides, even when it does not start with "en":
// with LC_ALL=C and LANG=en_GB the language is Dutch.
TCheckLanguage LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    return std::string_view(value).starts_with("en") ? TCheckLanguage::English
                                                     : TCheckLanguage::Dutch;
  }
  return TCheckLanguage::Dutch;
}

TReportWriter::TReportWriter(std::ostream& Out, std::ostream& Err, std::string MenuFile,
                             TCheckLanguage Language, bool Json)
    : FOut(Out),
      FErr(Err),
      FMenuFile(ToUtf8(MenuFile)),  // a file name may be any bytes
      FLanguage(Language),
      FJson(Json) {}

void TReportWriter::Problem(const TCheckProblem& P) {
  const bool en = FLanguage == TCheckLanguage::English;
  if (FJson) {
    FOut << (FBegun ? ",\n"
                    : "{\"menu\": " + Json(FMenuFile) + ", \"readable\": true, \"findings\": [\n");
    FBegun = true;
    FOut << "  {\"line\": " << P.Line << ", \"title\": " << Json(P.Title)
         << ", \"code\": " << Json(P.Code) << ", \"severity\": "
         << (P.Severity == TCheckSeverity::Problem ? "\"problem\"" : "\"note\"")
         << ", \"seen\": " << Json(In(P.Seen, FLanguage))
         << ", \"fix\": " << Json(In(P.Mend, FLanguage)) << "}";
    return;
  }
  std::string out = Printable(FMenuFile) + ":" + std::to_string(P.Line) + ": ";
  if (P.Severity == TCheckSeverity::Note) out += en ? "note: " : "opmerking: ";
  if (!P.Title.empty()) out += Printable(P.Title) + ": ";
  out += Printable(In(P.Seen, FLanguage)) + "\n";
  out += (en ? "    fix: " : "    oplossing: ") + Printable(In(P.Mend, FLanguage)) + "\n";
  FOut << out;
}

// An unreadable menu gets a JSON object of its own with readable false and the error, and no
// findings array. A readable one with no findings still gets the head here, so its array is
// written empty.
void TReportWriter::End(const TCheckResult& Result) {
  if (FJson) {
    if (!Result.Readable) {
      FOut << "{\"menu\": " << Json(FMenuFile)
           << ", \"readable\": false, \"error\": " << Json(In(Result.Why, FLanguage)) << "}\n";
      return;
    }
    FOut << (FBegun ? "\n"
                    : "{\"menu\": " + Json(FMenuFile) + ", \"readable\": true, \"findings\": [\n")
         << "], \"problems\": " << Result.Count(TCheckSeverity::Problem)
         << ", \"notes\": " << Result.Count(TCheckSeverity::Note) << "}\n";
    return;
  }
  // In the text report the reason goes to Err, and no summary follows.
  if (!Result.Readable) {
    FErr << Printable(FMenuFile) << ": " << Printable(In(Result.Why, FLanguage)) << "\n";
    return;
  }
  FOut << Summary(Result, FLanguage);
}

// Out and Err are the same stream here, so the reason for an unreadable menu ends up in the
// returned string too.
std::string TextReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language) {
  std::ostringstream out;
  TReportWriter writer(out, out, MenuFile, Language, false);
  for (const TCheckProblem& p : Result.Problems) writer.Problem(p);
  writer.End(Result);
  return out.str();
}

std::string JsonReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language) {
  std::ostringstream out;
  TReportWriter writer(out, out, MenuFile, Language, true);
  for (const TCheckProblem& p : Result.Problems) writer.Problem(p);
  writer.End(Result);
  return out.str();
}
