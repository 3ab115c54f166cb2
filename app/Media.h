#pragma once
// The mounted media that hold a menu, for a start without a menu in the current folder.
// Toolkit-free; reads the file system, changes nothing.

#include <cstddef>
#include <string>
#include <vector>

// Where the desktop mounts media: /media/USER and /run/media/USER (udisks), and /media for
// media mounted by the system (/media/cdrom0). USER is $USER, else $LOGNAME, else the name of
// the account the program runs as; a name that holds "/" or is "." or ".." is no name.
std::vector<std::string> MediaRoots();

// The folders right under Roots that hold a menu file as a regular file, its name in any
// case; sorted, each once. Looks at no more than MaxEntries entries of each root, so a
// crowded root costs bounded time.
std::vector<std::string> FindMedia(const std::vector<std::string>& Roots,
                                   std::size_t MaxEntries = 1000);

// True when Folder holds a menu file as a regular file, its name in any case.
bool HoldsMenu(const std::string& Folder);

// The longest CD title that MediumLabel shows whole.
inline constexpr std::size_t MEDIUM_TITLE_CHARS = 80;

// How a person tells a medium from the others: the CD title that its menu sets (the window's
// title once it is opened; at most MEDIUM_TITLE_CHARS characters, the rest "..."), then its
// folder in brackets; the folder alone where the title is empty or the menu cannot be read.
// UTF-8.
std::string MediumLabel(const std::string& Folder);
