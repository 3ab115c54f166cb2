/*
 * Scans Folder for .ttf and .otf files in name order and hands each to Qt's application font
 * database. It counts the files Qt accepts and reports each refused file on stderr.
 */
#include "vcl/OwnFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

#include <cstdio>

int RegisterOwnFonts(const QString& Folder) {
  const QDir folder(Folder);
  int registered = 0;
  for (const QString& name : folder.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name)) {
    if (QFontDatabase::addApplicationFont(folder.filePath(name)) >= 0)
      ++registered;
    else
      std::fprintf(stderr, "Lumacrest: the font %s could not be read\n",
                   QFile::encodeName(folder.filePath(name)).constData());
  }
  return registered;
}

QString OwnFontsFolder() {
  return QCoreApplication::applicationDirPath() + "/fonts";
}
