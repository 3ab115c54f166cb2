#pragma once
// The checker's findings for a person (text, one problem a paragraph) and for scripts (JSON).

#include <string>

#include "check/MenuCheck.h"

enum class TCheckLanguage { Dutch, English };

// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG): English for "en...", else
// Dutch, the program's own.
TCheckLanguage LocaleLanguage();

std::string TextReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language);
std::string JsonReport(const TCheckResult& Result, const std::string& MenuFile,
                       TCheckLanguage Language);
