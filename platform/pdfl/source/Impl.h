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

}  // namespace pdfl
