// PDF/A conversion, the optimised copy and the EPS of a page: each result
// is written to a file of the library's in-memory file system under its
// temporary name, read back into a block of the caller's and removed.
#include "PdfConvert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "PdfLibrary.h"
#include "pdfl/Print.h"
#include "pdfl/Processor.h"

namespace PDFLibrary {

// The whole of a file of one of the library's file systems into a new block:
// only a file of more than 0 bytes read to its end succeeds.
bool ReadLibraryFile(const std::string& path, pdfl::FileSystem fileSystem, void** outBlob, int32_t* outSize) {
  if (!outBlob || !outSize) return false;
  if (fileSystem == pdfl::FileSystem::kMemory) {
    std::vector<uint8_t> bytes;
    return pdfl::ReadMemoryFile(path, bytes) && BlobOfBytes(bytes, outBlob, outSize);
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bool read = false;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size > 0 && size <= INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
    void* block = std::malloc(size_t(size));
    if (block && std::fread(block, 1, size_t(size), file) == size_t(size)) {
      *outBlob = block;
      *outSize = int32_t(size);
      read = true;
    } else {
      std::free(block);
    }
  }
  std::fclose(file);
  return read;
}

namespace {

// A temporary name formatted with the processor time of the process.
std::string TemporaryName(const char* format) {
  char name[64];
  std::snprintf(name, sizeof name, format, int(std::clock()));
  return name;
}

// The result file of the in-memory file system into the outputs, then
// removed.
bool TakeMemoryResult(const std::string& path, void** outBlob, int32_t* outSize) {
  const bool read = ReadLibraryFile(path, pdfl::FileSystem::kMemory, outBlob, outSize);
  pdfl::RemoveMemoryFile(path);
  return read;
}

void ClearOutputs(void** outBlob, int32_t* outSize) {
  if (outBlob) *outBlob = nullptr;
  if (outSize) *outSize = 0;
}

// --- the processor ------------------------------------------------------------

std::atomic<bool> gProcessorInitialised{false};

// Our processor's conversion options are the PDF/A parts it writes
// (conformance B). The routine's format 0 selects option 2, format 1 option 3.
constexpr int kConversionOption[2] = {2, 3};

// The processor's table, fetched once per thread.
thread_local const pdfl::ProcessorTable* tProcessor = nullptr;

using ProgressProc = int32_t (*)(int32_t pageIndex, int32_t pageCount, double percent, int16_t* flag);
// The processor's conversion parameter record: its size, the progress
// call-back and its data; every other member zero.
struct ConversionParams {
  uint32_t size = 56;
  ProgressProc progress = nullptr;
  int16_t* data = nullptr;
  uint8_t reserved[32] = {};
};
static_assert(sizeof(ConversionParams) == 56);

bool InitialisePDFProcessor() {
  if (!tProcessor) tProcessor = pdfl::GetProcessorTable("ADBE:PDFProcessor", 1);
  if (!tProcessor) return false;
  if (!gProcessorInitialised && tProcessor->initialise()) gProcessorInitialised = true;
  return gProcessorInitialised;
}

bool ConvertWithProcessor(const pdfl::Document& doc, const std::string& output, int option,
                          const ConversionParams& params) {
  const pdfl::PageProgress progress = [&params](int index, int count) {
    if (params.progress) params.progress(index, count, 100.0 * (index + 1) / count, params.data);
  };
  return tProcessor->convertToPDFA(doc, output, option, progress);
}

// --- the optimiser's settings ------------------------------------------------

pdfl::OptimizerSettings MakeOptimizerSettings(bool d, int32_t v, bool f1, bool f2, bool f3, int16_t upper,
                                        int16_t target) {
  pdfl::OptimizerSettings s;
  const int32_t table[35] = {0, d, v, d, v, 0, 1, 1, 0, f2, 0, 1, 1, 0, 1, 0, 1, 0,
                             0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, f3, 1, 1, 1, 0, 0};
  for (int i = 0; i < 35; ++i) s.options[i] = table[i];
  s.images[1] = s.images[2] = pdfl::OptimizerImageSettings{upper, target, 2 * int32_t(f1) + 1, 3};
  s.images[3] = pdfl::OptimizerImageSettings{upper, target, 2, 6};
  return s;
}

}  // namespace

int32_t PDFAProgressCallBack(int32_t pageIndex, int32_t pageCount, double percent, int16_t* bannerFlag) {
  if (bannerFlag && *bannerFlag == 0) {
    std::fputs("PDFProcessor Progress Monitor CallBack\n", stdout);
    *bannerFlag = 1;
  }
  std::printf("PDFProcessor Page %d of %d. Overall Progress = %f %%. \n", pageIndex + 1, pageCount, percent);
  std::fflush(stdout);
  return 0;
}

bool PDFProcessorInitialised() { return gProcessorInitialised; }
void TerminatePDFProcessor() {
  if (tProcessor) tProcessor->terminate();
  gProcessorInitialised = false;
}

bool CreatePDFABlobFromBlob(const void* blob, int32_t size, int32_t format, void** outBlob, int32_t* outSize) {
  // A negative format would select no option: refused like 2 and above.
  if (!blob || size <= 0 || !outBlob || !outSize || format < 0 || format >= 2) return false;
  ClearOutputs(outBlob, outSize);
  if (!InitialisePDFProcessor()) return false;
  TAdobePDFDocAccessInternal access(blob, uint32_t(size));
  if (!access.Doc()) return false;
  const std::string output = MakeLibraryPath(TemporaryName("PDFADocFromDoc %d.pdf"));
  int16_t banner = 0;
  ConversionParams params;
  params.progress = PDFAProgressCallBack;
  params.data = &banner;
  if (!ConvertWithProcessor(*access.Doc(), output, kConversionOption[format], params)) return false;
  return TakeMemoryResult(output, outBlob, outSize);
}

int32_t OptimizeDocument(const void* blob, int64_t size, bool downsample, int32_t value, bool flag1, bool flag2,
                         bool flag3, int16_t upperResolution, int16_t targetResolution, void** outBlob,
                         int32_t* outSize) {
  ClearOutputs(outBlob, outSize);
  if (!blob || size <= 0 || size > INT32_MAX || !outBlob || !outSize) return 1;
  if (downsample && (targetResolution <= 0 || targetResolution > upperResolution)) return 1;
  const std::string output = MakeLibraryPath(TemporaryName("Optimized %d.pdf"));
  TAdobePDFDocAccessInternal access(blob, uint32_t(size));
  if (!access.Doc()) return 1;
  // The settings reach the optimiser as they are.
  const pdfl::OptimizerSettings settings =
      MakeOptimizerSettings(downsample, value, flag1, flag2, flag3, upperResolution, targetResolution);
  if (!pdfl::WriteOptimised(*access.Doc(), output, settings)) return 1;
  return TakeMemoryResult(output, outBlob, outSize) ? 0 : 1;
}

int32_t ConvertPageToEPS(const void* blob, int64_t size, int32_t page, void** outBlob, int32_t* outSize) {
  ClearOutputs(outBlob, outSize);
  if (!blob || size <= 0 || size > INT32_MAX || !outBlob || !outSize) return 1;
  TAdobePDFDocAccessInternal access(blob, uint32_t(size));
  if (!access.Doc() || page < 1 || page > access.Doc()->PageCount()) return 1;
  // One page, printed as Encapsulated PostScript into a stream on a file
  // of the library's in-memory file system.
  const int32_t range[3] = {page - 1, page - 1, -3};
  pdfl::PrintParams params;
  params.emitToFile = 1;
  params.emitEPS = 1;
  params.pageRange = range;
  const std::string path = MakeLibraryPath(TemporaryName("Temp %d.eps"));
  auto stream = pdfl::FileStream::OpenMemory(path);
  if (!stream) return 1;
  params.stream = stream.get();
  pdfl::PrintUserParams user;
  user.printParams = &params;
  const bool printed = pdfl::Print(*access.Doc(), user);
  const bool closed = stream->Close();
  if (!printed || !closed) {
    pdfl::RemoveMemoryFile(path);
    return 1;
  }
  return TakeMemoryResult(path, outBlob, outSize) ? 0 : 1;
}

}  // namespace PDFLibrary
