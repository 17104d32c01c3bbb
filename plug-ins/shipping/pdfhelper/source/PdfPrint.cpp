// Print jobs: the job's document printed by the engine, to the printer the
// settings name (under the printer's device mode) or to the settings'
// output file.
#include "PdfPrint.h"

#include <cmath>
#include <string>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "PdfLibrary.h"
#include "Win32GlobalMemory.h"
#include "Win32Print.h"
#include "Win32Shell.h"
#include "pdfl/Print.h"

namespace PDFLibrary {

namespace {

constexpr int16_t kPrintPreference = 137;
// The raster resolution of the printed pages.
constexpr int32_t kPrintDpi = 150;
// The paper a printer of that name is told, in tenths of a millimetre (a
// letter page), whatever its device mode holds.
constexpr SHORT kAdobePaperLength = 2794, kAdobePaperWidth = 2159;

// The print call-back: one step of progress and whether to stop; the
// thread's message queue is looked into (nothing removed) so that its
// windows stay responsive while the print runs.
bool PrintStep(void* data) {
  auto* job = static_cast<PDFPrintData*>(data);
  job->StepProgress();
  const bool stop = job->IsCancelRequested();
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  return stop;
}

// Paper of page 1's media box in default space, whole points; a letter page
// when page 1 cannot be had.
void PaperSize(const pdfl::Document& doc, int32_t& width, int32_t& height) {
  width = 612;
  height = 792;
  double box[4];  // left, top, right, bottom
  if (doc.PageCount() < 1 || !GetPageBoxInDefaultSpace(doc, 1, pdfl::kMediaBox, box)) return;
  width = int32_t(std::trunc(box[2] - box[0]));
  height = int32_t(std::trunc(box[1] - box[3]));
}

// The device mode held while its paper is changed for the print; put back
// as it was when the print is over.
class DeviceModeLock {
 public:
  DeviceModeLock(void* block, const TXString& printer) : fBlock(block) {
    if (fBlock) fMode = static_cast<DEVMODEW*>(GlobalLock(fBlock));
    if (fMode && printer.EqualNoCase(TXString("Adobe PDF"))) {
      fChanged = true;
      fLength = fMode->dmPaperLength;
      fWidth = fMode->dmPaperWidth;
      fMode->dmPaperLength = kAdobePaperLength;
      fMode->dmPaperWidth = kAdobePaperWidth;
    }
  }
  ~DeviceModeLock() {
    if (fChanged) {
      fMode->dmPaperLength = fLength;
      fMode->dmPaperWidth = fWidth;
    }
    if (fMode) GlobalUnlock(fBlock);
  }
  DeviceModeLock(const DeviceModeLock&) = delete;
  DeviceModeLock& operator=(const DeviceModeLock&) = delete;
  DEVMODEW* Mode() const { return fMode; }

 private:
  void* fBlock = nullptr;
  DEVMODEW* fMode = nullptr;
  bool fChanged = false;
  SHORT fLength = 0, fWidth = 0;
};

void PrintDocument(const pdfl::Document& doc, const PDFPrintSettings& settings, PDFPrintData* job) {
  int16_t preference = 1;
  if (!JD_GetPreference(gHostCallBack, kPrintPreference, &preference)) preference = 1;
  pdfl::PrintParams params;
  PaperSize(doc, params.paperWidth, params.paperHeight);
  params.rasterDpi = kPrintDpi;
  std::unique_ptr<pdfl::FileStream> stream;
  if (settings.printToFile) {
    stream = pdfl::FileStream::Open(DiskPath(settings.outputPath.GetStdString()));
    if (!stream) return;
    params.emitToFile = 1;
    params.stream = stream.get();
  }
  const std::u16string printer(settings.printerName.GetData(), settings.printerName.GetLength());
  const std::u16string driver(settings.string2.GetData(), settings.string2.GetLength());
  const std::u16string port(settings.string3.GetData(), settings.string3.GetLength());
  const std::u16string document(settings.documentName.GetData(), settings.documentName.GetLength());
  pdfl::PrintUserParams user;
  user.printParams = &params;
  user.printerName = printer.c_str();
  user.driverName = driver.c_str();
  user.portName = port.c_str();
  user.documentName = document.c_str();
  user.preference = preference;
  user.hostValues[0] = settings.value1;
  user.hostValues[1] = settings.value2;
  user.hostValues[2] = settings.value3;
  user.hostValues[3] = settings.value4;
  user.hostFlags[0] = settings.flag2;
  for (int i = 0; i < 3; ++i) user.hostFlags[i + 1] = settings.flags[i];
  user.hostValue = settings.value5;
  user.callback = &PrintStep;
  user.clientData = job;
  {
    DeviceModeLock mode(settings.deviceMode, settings.printerName);
    user.deviceMode = mode.Mode();
    pdfl::Print(doc, user);
  }
  if (stream) stream->Close();
}

}  // namespace

void PrintBlob(PDFPrintData* job) {
  job->AddRef();
  // The size is written only when this call takes the data (a job without
  // data too): a job another printer holds is left held by it.
  constexpr uint32_t kNotTaken = 0xFFFFFFFFu;
  uint32_t size = kNotTaken;
  void* data = job->TakeData(&size);
  const bool taken = size != kNotTaken;
  if (!taken) size = 0;
  if (data && size && StartPDFLibrary()) {
    PDFPrintSettings settings;
    job->GetSettings(settings);
    {
      TemporaryDocument temporary(settings.documentName.GetStdString(), data, size);
      if (temporary.Doc()) PrintDocument(*temporary.Doc(), settings, job);
    }
    TerminatePDFLibrary();
  }
  if (taken) job->ReturnData();
  job->SetDone();
  job->Release();
}

}  // namespace PDFLibrary
