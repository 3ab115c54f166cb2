#pragma once
// Where the menu starts: the medium's folder becomes the current folder before the window is
// made, as when the program is started from the medium itself.

#include <string>

// Folder given: enters it. None: stays when the current folder holds a menu file; else looks
// at the mounted media: one holding a menu is entered, among several the user picks one by its
// CD title (a medium gone by then is said, and the media are looked at again), none leaves the
// current folder as it is, where the window says the menu file is missing. GUI thread, after
// the application has started. False, after saying why, when the folder cannot be entered or
// the user cancelled the choice.
bool EnterMedium(const std::string& Folder);

// Where the menu file was looked for, in Dutch, for the window's message that it is missing:
// the current folder, and the media's mount roots when EnterMedium looked there too, with a
// word on what to do then.
std::string MenuSearchText();
