#!/usr/bin/env bash
# The manual pages as man shows them once installed (cmake --install, into a folder of the
# test's own): English where the locale is English, Dutch where it is Dutch and where it is
# neither, as lumacrest-check chooses the language of its report; a list of languages
# (LANGUAGE, as desktops set it: "nl:en") does not turn a Dutch locale's pages English. Each page reads without a
# warning from the formatter. The locales are made for the test alone (localedef, LOCPATH).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
DESTDIR=$work/root cmake --install "$LUMACREST_BUILD" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
man=$work/root/usr/share/man
check=$work/root/usr/bin/lumacrest-check

for page in "$man"/man1/*.1.gz "$man"/en/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "$page does not read: $warnings"
  [ -z "$warnings" ] || fail "$page: $warnings"
done
for name in lumacrest lumacrest-check; do
  [ -f "$man/man1/$name.1.gz" ] && [ -f "$man/en/man1/$name.1.gz" ] || fail "$name: not in both languages"
done

export LOCPATH=$work/locales
mkdir "$LOCPATH"
for locale in en_US en_GB nl_NL nl_BE de_DE; do
  localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>"$work/localedef.log" ||
    fail "localedef $locale (package locales): $(cat "$work/localedef.log")"
done

unset LC_ALL LC_MESSAGES LANG LANGUAGE
# environment | language of the pages and of the checker
while IFS='|' read -r environment language; do
  for name in lumacrest lumacrest-check; do
    # shellcheck disable=SC2086  # one word per variable
    shown=$(env $environment MANPATH="$man" MANWIDTH=80 man "$name" 2>"$work/man.err") ||
      fail "$environment: man $name: $(cat "$work/man.err")"
    heading=$(sed -n 3p <<<"$shown")
    case $language in
      en) [ "$heading" = NAME ] || fail "$environment: man $name is not in English: $(head -5 <<<"$shown")" ;;
      nl) [ "$heading" = NAAM ] || fail "$environment: man $name is not in Dutch: $(head -5 <<<"$shown")" ;;
    esac
    [ ! -s "$work/man.err" ] || fail "$environment: man $name said: $(cat "$work/man.err")"
  done
  # shellcheck disable=SC2086
  usage=$(env $environment "$check" --help | head -1)
  case $language in
    en) [[ $usage == Usage:* ]] || fail "$environment: the checker speaks another language than its page: $usage" ;;
    nl) [[ $usage == Gebruik:* ]] || fail "$environment: the checker speaks another language than its page: $usage" ;;
  esac
done <<'CASES'
LANG=en_US.UTF-8|en
LANG=en_GB.UTF-8|en
LANG=nl_NL.UTF-8|nl
LANG=nl_BE.UTF-8|nl
LANG=de_DE.UTF-8|nl
LANG=C.UTF-8|nl
LC_ALL=en_US.UTF-8 LANG=nl_NL.UTF-8|en
LC_ALL=nl_NL.UTF-8 LANG=en_US.UTF-8|nl
LC_MESSAGES=en_US.UTF-8 LANG=nl_NL.UTF-8|en
LC_MESSAGES=nl_NL.UTF-8 LANG=en_US.UTF-8|nl
LANGUAGE=nl:en LANG=nl_NL.UTF-8|nl
LANGUAGE=en LANG=nl_NL.UTF-8|nl
LANGUAGE=nl LANG=en_US.UTF-8|en
LANGUAGE=de LANG=de_DE.UTF-8|nl
CASES
echo "ok: manual pages in English and Dutch, chosen by the locale as the checker chooses"
