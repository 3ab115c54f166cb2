#pragma once
// Which files the desktop would run rather than show: by their names, as shared-mime-info's
// globs type them (read from the system's database), and by their first bytes. Over the
// file system and fnmatch.

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a file that tell a launcher by its content; a desktop's content sniffing reads
// no more than this either.
constexpr std::size_t LAUNCHER_HEAD_BYTES = 4096;

// True when a file named Name (its last part; a path is cut at its last '/') whose first bytes
// are Head would start a program when opened: a program or a script (ELF, "#!", a Windows
// program's "MZ"), a desktop entry (a "[Desktop Entry]" group anywhere in Head, "[KDE Desktop
// Entry]", "[Desktop Action ...]", a KDE config file's first line), or a name that the desktop
// types as one of these or as another program (.sh, .desktop, .kdelnk, .directory, .exe, .py,
// .jar, .appimage...: every type that the mime database makes an executable, a desktop
// entry, a library or a Windows program).
bool IsLauncher(std::string_view Name, std::string_view Head);

// IsLauncher for the regular file at Path (its own name, and the name of the file a link
// leads to), its first LAUNCHER_HEAD_BYTES read. A file that cannot be read counts as a
// launcher: what cannot be looked at is not opened.
bool IsLauncherFile(const std::string& Path);
