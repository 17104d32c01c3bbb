// Printing a PDF job and the EPS of a page: both as PostScript written by
// the drawing engine (a raster of each page).
#pragma once

#include <cstdint>
#include <vector>

#include "IPDFServices.h"

namespace PDFLibrary {

// Prints the job on the calling thread: holds it, takes its data, prints to
// the settings' output file, returns the data, marks it done and lets it go.
void PrintBlob(PDFPrintData* job);
// The page as Encapsulated PostScript with the page's bounding box.
bool PageAsEPS(const void* blob, uint32_t size, int32_t page, std::vector<uint8_t>& out);

}  // namespace PDFLibrary
