// The conversions that turn a blob into a new blob through the PDF
// processor (Ghostscript, pdfl/Processor.h): PDF/A, the optimised copy and
// one page as EPS. Each works in a private folder of its own: the blob
// written there, the result under its temporary name read back into a heap
// block that belongs to the caller (PDF_DestroyBlob), the folder removed.
#pragma once

#include <cstdint>
#include <string>

#include "pdfl/Pdfl.h"

namespace PDFLibrary {

// Reads a whole file into a new heap block: true only when the file has
// bytes (at most 2^31 - 1) and all of them were read; the outputs are set
// only then.
bool ReadLibraryFile(const std::string& path, pdfl::FileSystem fileSystem, void** outBlob, int32_t* outSize);

// The routine PDF_CreatePDFABlobFromBlob: format 0 gives PDF/A-2b, format 1
// PDF/A-3b. Writes the progress lines to the standard output.
bool CreatePDFABlobFromBlob(const void* blob, int32_t size, int32_t format, void** outBlob, int32_t* outSize);
// IPDFServices::OptimizeDocument and ConvertPageToEPS: 0 on success, 1
// otherwise (the outputs cleared).
int32_t OptimizeDocument(const void* blob, int64_t size, bool downsample, int32_t value, bool flag1, bool flag2,
                         bool flag3, int16_t upperResolution, int16_t targetResolution, void** outBlob,
                         int32_t* outSize);
int32_t ConvertPageToEPS(const void* blob, int64_t size, int32_t page, void** outBlob, int32_t* outSize);

// The processor's progress call-back of a PDF/A conversion: the banner line
// once (when the flag is there and 0, which it then sets to 1), then one
// page line; answers 0.
int32_t PDFAProgressCallBack(int32_t pageIndex, int32_t pageCount, double percent, int16_t* bannerFlag);

// Whether the processor was initialised (the module's flag), and its end
// at shutdown.
bool PDFProcessorInitialised();
void TerminatePDFProcessor();

}  // namespace PDFLibrary
