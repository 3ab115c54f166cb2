#pragma once
// Puts a rich text document, as the RTF reader gives it, into a Qt text document. Used inside
// vcl/ only (TRichEdit).

#include <QTextDocument>

#include "vcl/RtfReader.h"

// Replaces the content of Document with Rtf: paragraphs with their alignment, indents,
// spacing and tab stops; runs with their font, size, style and colours; PNG and JPEG pictures.
// Text without a font of its own keeps the document's default font.
void FillTextDocument(QTextDocument& Document, const TRtfDocument& Rtf);
