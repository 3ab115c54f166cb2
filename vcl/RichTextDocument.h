#pragma once
// Puts a rich text document, as the RTF reader gives it, or plain text into a Qt text
// document for the description pane. Used inside vcl/ only (TRichEdit). The document is
// made without a layout, so that a worker can make it; the pane lays it out.

#include <QTextDocument>

#include <atomic>
#include <cstddef>

#include "vcl/RtfReader.h"

// What a description may cost the pane: decoded picture pixels in all (pictures past the
// budget show as framed placeholders of their size).
constexpr std::size_t PANE_MAX_PICTURE_PIXELS = 16u << 20;

// Fills Document, new and empty, with Rtf for a pane PaneWidth pixels wide: paragraphs with
// their alignment, spacing, tab stops and indents (in proportion: the page's width becomes the
// pane's); runs with their font, size, style, colours, raised and lowered text and capitals;
// tables with their cells' widths, borders, alignment and merges; PNG and JPEG pictures, other
// pictures as framed placeholders; the notes after the text. Text that names no font takes the
// document's default font, which the pane sets; a font that is not installed, its alternative,
// else a face of its kind. False when Cancel turns true meanwhile (the document then holds a
// part). Any thread: it uses no font, lays nothing out and starts no timer, so that a thread
// without an event loop can make the document.
bool FillTextDocument(QTextDocument& Document, const TRtfDocument& Rtf, int PaneWidth,
                      const std::atomic<bool>& Cancel);

// Plain text shaped for a quick layout. Qt lays a paragraph out whole, and a run of characters
// without a break opportunity in a time that grows with the square of its length, so that a
// hostile file could hold the window for minutes: a zero-width space follows every 200
// characters without a break, a line of more than 32768 characters goes on in a new one, and
// lines past RTF_MAX_PARAGRAPHS are dropped. Real text meets none of these bounds.
QString DisplayablePlainText(const QString& Text);

// Shrinks headings (text set a quarter larger than the document's default font, or more) where
// one of their words is wider than Width, the width of a line in the pane, so that the word
// fits whole instead of breaking inside; never below the default font's size: a word still too
// wide then breaks as before. Table cells are left as they are. GUI thread (it measures with
// fonts), before the document is laid out.
void FitWordsToWidth(QTextDocument& Document, qreal Width);
