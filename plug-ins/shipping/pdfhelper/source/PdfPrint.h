// Printing a PDF job through the engine's print operation.
#pragma once

#include <cstdint>
#include <vector>

#include "IPDFServices.h"

namespace PDFLibrary {

// Prints the job on the calling thread: holds it, takes its data, starts
// the library, prints to the settings' printer or output file, terminates
// the library, returns the data, marks it done and lets it go.
void PrintBlob(PDFPrintData* job);

}  // namespace PDFLibrary
