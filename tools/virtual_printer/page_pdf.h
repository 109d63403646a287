// Sheets of the virtual printer as one PDF document, a page for each sheet at
// the paper's true size, written with cairo's PDF surface. Each page holds
// its sheet as one 1-bit image mask at the sheet's own cell grid (720 x 1080
// per inch) covering the whole page, deflate-compressed and drawn without
// smoothing, so that a viewer or printer puts every dot where the virtual
// printer did.
#pragma once

#include <string>

#include "tools/virtual_printer/dot_printer.h"
#include "tools/virtual_printer/replacement_file.h"

struct _cairo_surface;

namespace lptview {

// A document being written beside its name; destroying it unfinished removes
// what was written.
struct PdfDocument {
  PdfDocument() = default;
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;
  ~PdfDocument();

  ReplacementFile file;
  Paper paper = Paper::Letter;
  _cairo_surface* surface = nullptr;
  bool failed = false;  // a page could not be drawn or a write failed
  int pages = 0;
};

// Starts a document for sheets of `paper` beside `path`; false when it cannot.
bool BeginPdf(PdfDocument& pdf, const std::string& path, Paper paper);

// Adds the sheet as the next page; false once anything has failed.
bool AddPdfPage(PdfDocument& pdf, const PageImage& page);

// Ends the document and renames it over `path`. False when it has no page or
// anything failed: nothing is then left beside `path`, and `path` is untouched.
bool FinishPdf(PdfDocument& pdf);

}  // namespace lptview
