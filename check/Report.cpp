#include "check/Report.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "vcl/TextDecoding.h"

namespace {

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

}  // namespace

TCheckLanguage LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    return std::string_view(value).starts_with("en") ? TCheckLanguage::English
                                                     : TCheckLanguage::Dutch;
  }
  return TCheckLanguage::Dutch;
}

std::string TextReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language) {
  const bool en = Language == TCheckLanguage::English;
  if (!Result.Readable) return ToUtf8(MenuFile) + ": " + In(Result.Why, Language) + "\n";
  std::string out;
  for (const TCheckProblem& p : Result.Problems) {
    out += ToUtf8(MenuFile) + ":" + std::to_string(p.Line) + ": ";
    if (p.Severity == TCheckSeverity::Note) out += en ? "note: " : "opmerking: ";
    if (!p.Title.empty()) out += p.Title + ": ";
    out += In(p.Seen, Language) + "\n";
    out += (en ? "    fix: " : "    oplossing: ") + In(p.Mend, Language) + "\n";
  }
  const int problems = Result.Count(TCheckSeverity::Problem);
  const int notes = Result.Count(TCheckSeverity::Note);
  if (en)
    out += (problems == 0 ? std::string("No problems")
                          : std::to_string(problems) + (problems == 1 ? " problem" : " problems")) +
           (notes > 0 ? ", " + std::to_string(notes) + (notes == 1 ? " note" : " notes") : "") +
           ".\n";
  else
    out +=
        (problems == 0 ? std::string("Geen problemen")
                       : std::to_string(problems) + (problems == 1 ? " probleem" : " problemen")) +
        (notes > 0 ? ", " + std::to_string(notes) + (notes == 1 ? " opmerking" : " opmerkingen")
                   : "") +
        ".\n";
  return out;
}

std::string JsonReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language) {
  std::string out =
      "{\"menu\": " + Json(MenuFile) + ", \"readable\": " + (Result.Readable ? "true" : "false");
  if (!Result.Readable) return out + ", \"error\": " + Json(In(Result.Why, Language)) + "}\n";
  out += ", \"problems\": " + std::to_string(Result.Count(TCheckSeverity::Problem)) +
         ", \"notes\": " + std::to_string(Result.Count(TCheckSeverity::Note)) + ", \"findings\": [";
  bool first = true;
  for (const TCheckProblem& p : Result.Problems) {
    out += first ? "\n" : ",\n";
    first = false;
    out +=
        "  {\"line\": " + std::to_string(p.Line) + ", \"title\": " + Json(p.Title) +
        ", \"code\": " + Json(p.Code) +
        ", \"severity\": " + (p.Severity == TCheckSeverity::Problem ? "\"problem\"" : "\"note\"") +
        ", \"seen\": " + Json(In(p.Seen, Language)) + ", \"fix\": " + Json(In(p.Mend, Language)) +
        "}";
  }
  return out + "\n]}\n";
}
