#pragma once
// Puts a rich text document, as the RTF reader gives it, into a Qt text document. Used inside
// vcl/ only (TRichEdit).

#include <QTextDocument>

#include "vcl/RtfReader.h"

// Replaces the content of Document with Rtf: paragraphs with their alignment, indents,
// spacing and tab stops; runs with their font, size, style and colours; PNG and JPEG pictures.
// Text without a font of its own keeps the document's default font. Shaped for a quick layout
// (see DisplayablePlainText).
void FillTextDocument(QTextDocument& Document, const TRtfDocument& Rtf);

// Plain text shaped for a quick layout. Qt lays a paragraph out whole, and a run of characters
// without a break opportunity in a time that grows with the square of its length, so that a
// hostile file could hold the window for minutes: a zero-width space follows every 200
// characters without a break, and a line of more than 32768 characters goes on in a new one.
// Real text meets neither bound.
QString DisplayablePlainText(const QString& Text);
