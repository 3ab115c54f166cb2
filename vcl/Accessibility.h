#pragma once
// How a screen reader sees the program's windows (AT-SPI on Linux, through Qt's accessibility):
// a form as a frame named by its caption; a control that draws itself as a push button where
// it says so (TAccessibleRole), named, described by its hint, with a press action; a message
// box as an alert with its text; a form's tree in the order Tab goes through it; the
// description pane with its text and the status bar named by its text. Used inside vcl/ only.

#include <QString>

class QTextDocument;

// Makes Qt ask us first for the widgets behind our forms, controls and message boxes; once,
// after the toolkit has started.
void InstallAccessibility();

// What the description pane tells a screen reader as its description: its text, a paragraph a
// line, of a long text the beginning. GUI thread.
QString PaneDescription(const QTextDocument& Document);
