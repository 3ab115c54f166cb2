#pragma once
// Menu files of a given number of lines for the benchmarks: header lines, then entries of a
// section line and four entry lines, a blank line after every third entry, CR LF line ends.

#include <filesystem>
#include <fstream>
#include <string>

inline std::string WriteBenchMenu(const std::filesystem::path& Path, long Lines) {
  std::ofstream out(Path, std::ios::binary);
  out << "CDTITEL=Benchmark-CD\r\nEMAIL=mailto:a@b.nl\r\nWELKOM=welkom.wav\r\n\r\n";
  const char* kinds[] = {"Spellen", "Hulpmiddelen", "Grafisch", "Internet", "Educatief"};
  long written = 4;
  for (long i = 0; written < Lines; ++i) {
    out << "[Programma " << i << "]\r\nSOORT=" << kinds[i % 5] << "\r\nTITEL=Programma nummer " << i
        << "\r\nDIRC=prog" << i << "\r\nEXEC=setup.exe\r\n";
    written += 5;
    if (i % 3 == 2) {
      out << "\r\n";
      ++written;
    }
  }
  return Path.string();
}

// A menu of Entries entries, as small as entries come (a million fit the menu's 64 MB): a
// section line and the four entry lines each, in five kinds; every title and folder its own,
// none of the folders on the medium.
inline std::string WriteBenchEntries(const std::filesystem::path& Path, long Entries) {
  std::ofstream out(Path, std::ios::binary);
  out << "CDTITEL=Benchmark-CD\nEMAIL=mailto:a@b.nl\n";
  const char* kinds[] = {"Spel", "Hulp", "Tekenen", "Net", "Leren"};
  for (long i = 0; i < Entries; ++i)
    out << "[" << i << "]\nSOORT=" << kinds[i % 5] << "\nTITEL=Title " << i << "\nDIRC=d" << i
        << "\nEXEC=s.sh\n";
  return Path.string();
}
