#pragma once
// A rich text document of about Bytes bytes, as WordPad saves one: a font and colour table,
// then paragraphs with bold, italic, underlined and coloured words, accented letters, bullet
// and numbered lists, repeated to size. Also its text alone, one paragraph a line.

#include <string>
#include <utility>

inline std::pair<std::string, std::string> BenchRtf(std::size_t Bytes) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1043{\\fonttbl{\\f0\\fnil\\fcharset0 "
      "Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl "
      ";\\red192\\green0\\blue0;\\red0\\green112"
      "\\blue192;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n";
  std::string text;
  for (int n = 1; rtf.size() < Bytes; ++n) {
    const std::string number = std::to_string(n);
    rtf += "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f0\\fs32 Hoofdstuk " + number +
           "\\par\r\n"
           "\\pard\\sa200\\sl276\\slmult1\\qj\\b0\\fs22 Een programma voor \\i school\\i0  en "
           "\\ul kantoor\\ulnone , met een \\cf1 rode\\cf0  knop en \\cf2 blauwe\\cf0  letters. "
           "Caf\\'e9, "
           "na\\'efef en \\u8364\\'80 5 per maand.\\par\r\n"
           "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
           "\\fi-360\\li720\\sa200\\sl276\\slmult1 Optellen en aftrekken\\par\r\n"
           "{\\pntext\\f1\\'B7\\tab}Wortels en machten\\par\r\n"
           "\\pard{\\pntext\\f0 "
           "1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}"
           "\\fi-360\\li720\\sa200\\sl276\\slmult1 Installeer versie " +
           number + "\\par\r\n";
    text += "Hoofdstuk " + number +
            "\n"
            "Een programma voor school en kantoor, met een rode knop en blauwe letters. "
            "Caf\xc3\xa9, na\xc3\xaf"
            "ef en \xe2\x82\xac 5 per maand.\n"
            "\xe2\x80\xa2\tOptellen en aftrekken\n\xe2\x80\xa2\tWortels en machten\n"
            "1.\tInstalleer versie " +
            number + "\n";
  }
  rtf += "}\r\n";
  return {rtf, text};
}
