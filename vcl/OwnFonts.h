#pragma once
// Fonts that travel with the program (Liberation Sans, with Arial's metrics, on a medium that
// carries its own libraries), registered with Qt's font database for this process alone.

#include <QString>

// Registers every TrueType and OpenType file in Folder; a missing folder registers nothing.
// Returns how many were registered. Needs the QApplication. GUI thread.
int RegisterOwnFonts(const QString& Folder);

// The folder RegisterOwnFonts is given at start: "fonts" beside the executable.
QString OwnFontsFolder();
