// Sheets of the virtual printer as one PDF document.
#include "tools/virtual_printer/page_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace lptview {

namespace {

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* pdf = static_cast<PdfDocument*>(closure);
  if (std::fwrite(data, 1, length, pdf->file.stream) == length) return CAIRO_STATUS_SUCCESS;
  pdf->failed = true;
  return CAIRO_STATUS_WRITE_ERROR;
}

// A byte of cells, leftmost in the top bit, as cairo's A1 format keeps it:
// leftmost in the lowest bit on a little-endian machine.
uint8_t A1Byte(uint8_t cells) {
  if constexpr (std::endian::native == std::endian::big) return cells;
  uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit) out |= static_cast<uint8_t>(((cells >> bit) & 1) << (7 - bit));
  return out;
}

// Cells needed to cover `points` (a sheet holds only the whole cells within
// its paper; the image covers all of the page, so that no viewer stretches
// or repeats its last row to fill a part of a cell).
int CoveringCells(double points, int cells_per_inch) {
  return static_cast<int>(std::ceil(points * cells_per_inch / 72 - 1e-6));
}

// The sheet as an A1 image surface covering the page, or null when cairo
// cannot make one.
cairo_surface_t* MaskOf(const PageImage& page, const PaperSize& paper) {
  const int width = std::max(page.width, CoveringCells(paper.width_points, kCellsPerInchAcross));
  const int height = std::max(page.height, CoveringCells(paper.height_points, kCellsPerInchDown));
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  uint8_t flipped[256];
  for (int i = 0; i < 256; ++i) flipped[i] = A1Byte(static_cast<uint8_t>(i));
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(image));
  const size_t row_bytes = RowBytes(page);
  std::memset(data, 0, stride * static_cast<size_t>(height));
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* from = page.cells.data() + static_cast<size_t>(y) * row_bytes;
    unsigned char* to = data + static_cast<size_t>(y) * stride;
    for (size_t i = 0; i < row_bytes; ++i) to[i] = flipped[from[i]];
  }
  cairo_surface_mark_dirty(image);
  return image;
}

void CloseSurface(PdfDocument& pdf) {
  if (!pdf.surface) return;
  cairo_surface_finish(pdf.surface);
  if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) pdf.failed = true;
  cairo_surface_destroy(pdf.surface);
  pdf.surface = nullptr;
}

}  // namespace

PdfDocument::~PdfDocument() {
  CloseSurface(*this);
  DiscardReplacement(file);
}

bool BeginPdf(PdfDocument& pdf, const std::string& path, Paper paper) {
  if (!OpenReplacement(pdf.file, path)) return false;
  pdf.paper = paper;
  const PaperSize size = SizeOf(paper);
  pdf.surface = cairo_pdf_surface_create_for_stream(WriteToFile, &pdf, size.width_points, size.height_points);
  if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf.surface);
    pdf.surface = nullptr;
    DiscardReplacement(pdf.file);
    return false;
  }
  cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATOR, "lptview");
  return true;
}

bool AddPdfPage(PdfDocument& pdf, const PageImage& page) {
  if (!pdf.surface || pdf.failed) return false;
  cairo_surface_t* mask = MaskOf(page, SizeOf(pdf.paper));
  if (!mask) {
    pdf.failed = true;
    return false;
  }
  cairo_t* cr = cairo_create(pdf.surface);
  // One cell is 1/720 inch across and 1/1080 down; a point is 1/72 inch.
  cairo_scale(cr, 72.0 / kCellsPerInchAcross, 72.0 / kCellsPerInchDown);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_show_page(cr);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) pdf.failed = true;
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
  if (!pdf.failed) ++pdf.pages;
  return !pdf.failed;
}

bool FinishPdf(PdfDocument& pdf) {
  if (!pdf.file.stream) return false;
  const bool any = pdf.pages > 0;
  CloseSurface(pdf);
  if (!any || pdf.failed) {
    DiscardReplacement(pdf.file);
    return false;
  }
  return CommitReplacement(pdf.file, true);
}

}  // namespace lptview
