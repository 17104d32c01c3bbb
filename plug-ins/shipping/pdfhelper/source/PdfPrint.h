// Printing a PDF job: PostScript written by the drawing engine (a raster of
// each page).
#pragma once

#include <cstdint>
#include <vector>

#include "IPDFServices.h"

namespace PDFLibrary {

// Prints the job on the calling thread: holds it, takes its data, prints to
// the settings' output file, returns the data, marks it done and lets it go.
void PrintBlob(PDFPrintData* job);

}  // namespace PDFLibrary
