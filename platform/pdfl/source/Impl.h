// What a document keeps: its bytes, qpdf's view of them, and MuPDF's
// document opened for drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "pdfl/Pdfl.h"

struct fz_document;

namespace pdfl {

struct Document::Impl {
  std::string bytes;
  std::unique_ptr<QPDF> q;
  std::vector<QPDFObjectHandle> pages;
  fz_document* render = nullptr;
};

void DropRenderDocument(Document::Impl& impl);
// One page as a PostScript page (its "%%Page:" comment numbered `ordinal`,
// a raster at `dpi`, through "showpage"), and the raster's size in points.
bool PageRasterPostScript(const Document& doc, int page, int dpi, int ordinal, std::vector<uint8_t>& out,
                          int& widthPt, int& heightPt);

}  // namespace pdfl
