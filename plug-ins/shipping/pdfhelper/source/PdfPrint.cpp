// Print jobs and EPS export. The printers of the platform are not reached:
// a job prints to its output file (print to file), as PostScript.
#include "PdfPrint.h"

#include <cmath>
#include <cstdio>
#include <cstring>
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

bool PageAsEPS(const void* blob, uint32_t size, int32_t page, std::vector<uint8_t>& out) {
  TAdobePDFDocAccessInternal access(blob, size);
  if (!access.Doc() || page < 1 || page > access.Doc()->PageCount()) return false;
  double box[4];
  GetPageBoxInDefaultSpace(*access.Doc(), page, 1, box);
  std::vector<uint8_t> ps;
  if (!access.Doc()->RenderPostScript(page, 72, ps)) return false;
  char header[256];
  std::snprintf(header, sizeof header, "%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 %d %d\n%%%%EndComments\n",
                int(std::ceil(box[2] - box[0])), int(std::ceil(box[1] - box[3])));
  // The engine's own header comments give way to the EPS ones.
  std::string body(ps.begin(), ps.end());
  const size_t end = body.find("%%EndComments\n");
  if (body.rfind("%!PS", 0) == 0) body.erase(0, end == std::string::npos ? body.find('\n') + 1 : end + 14);
  out.assign(header, header + std::strlen(header));
  out.insert(out.end(), body.begin(), body.end());
  return true;
}

}  // namespace PDFLibrary
