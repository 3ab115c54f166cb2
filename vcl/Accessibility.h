#pragma once
// How a screen reader sees the program's windows (AT-SPI on Linux, through Qt's accessibility):
// a form as a frame named by its caption; a control that draws itself as a push button where
// it says so (TAccessibleRole), named, described by its hint, with a press action; a message
// box as an alert with its text. Used inside vcl/ only.

// Makes Qt ask us first for the widgets behind our forms, controls and message boxes; once,
// after the toolkit has started.
void InstallAccessibility();
