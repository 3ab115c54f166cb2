#pragma once
// The mounted media that hold a menu, for a start without a menu in the current folder.
// Toolkit-free; reads the file system, changes nothing.

#include <cstddef>
#include <string>
#include <vector>

// Where the desktop mounts media: /media/USER and /run/media/USER (udisks), and /media for
// media mounted by the system (/media/cdrom0). USER from $USER or $LOGNAME.
std::vector<std::string> MediaRoots();

// The folders right under Roots that hold a menu file as a regular file, its name in any
// case; sorted, each once. Looks at no more than MaxEntries entries of each root, so a
// crowded root costs bounded time.
std::vector<std::string> FindMedia(const std::vector<std::string>& Roots,
                                   std::size_t MaxEntries = 1000);

// True when Folder holds a menu file as a regular file, its name in any case.
bool HoldsMenu(const std::string& Folder);
