// Print jobs. The printers of the platform are not reached: a job prints to
// its output file (print to file), as PostScript.
#include "PdfPrint.h"

#include <fstream>
#include <string>

#include "PdfLibrary.h"

namespace PDFLibrary {

namespace {
constexpr int kPrintDpi = 150;

// The print call-back: one step of progress, and whether to stop.
bool PrintStep(PDFPrintData* job) {
  job->StepProgress();
  return job->IsCancelRequested();
}
}  // namespace

void PrintBlob(PDFPrintData* job) {
  job->AddRef();
  uint32_t size = 0;
  void* data = job->TakeData(&size);
  if (data && size && StartPDFLibrary()) {
    PDFPrintSettings settings;
    job->GetSettings(settings);
    auto doc = pdfl::Document::Open(data, size);
    if (doc && settings.printToFile && !settings.outputPath.IsEmpty()) {
      std::ofstream out(DiskPath(settings.outputPath.GetStdString()), std::ios::binary);
      for (int page = 1; out && page <= doc->PageCount(); ++page) {
        if (PrintStep(job)) break;
        std::vector<uint8_t> ps;
        if (!doc->RenderPostScript(page, kPrintDpi, ps)) break;
        out.write(reinterpret_cast<const char*>(ps.data()), std::streamsize(ps.size()));
      }
    }
  }
  if (data) job->ReturnData();
  job->SetDone();
  job->Release();
}

}  // namespace PDFLibrary
