// The progress controller of the Revit import and export.
#include "revitimport/RevitProgress.h"

#include <algorithm>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "revitimport/RevitHostRequests.h"

namespace RevitImport {

CProgressController* gProgressController = nullptr;
bool gProgressCancelled = false;
uint32_t gLastProgressTick = 0;

namespace {
TXString Text(const char* key) { return TXModuleStringResource("ProgressController", key, 0); }
}  // namespace

CProgressController::CProgressController(EKind kind, const TXString& fileName) : fKind(kind), fFileName(fileName) {
  fDialog = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
  gProgressController = this;
}

void CProgressController::Start() {
  TXString title = Text(fKind == kImport ? "ImportTitle" : "ExportTitle");
  title.Replace(TXString("^0"), fFileName);
  fSavedHostFlag = GetHostFlag21601();
  SetHostFlag21600(true);
  if (fDialog) {
    fDialog->SetTitle(title);
    fDialog->SetCanCancel(true);
    fDialog->SetBarMaximum(100);
    fDialog->SetTextLine1(TXString());
    fDialog->SetTextLine2(TXString());
  }
  SetProgress(0, "Initializing");
}

CProgressController::~CProgressController() {
  if (fDialog) fDialog->End();
  SetHostFlag21600(fSavedHostFlag);
  // Cleared so that nothing reaches a controller that is gone: the driver
  // and the readers call through this pointer whenever it is set, and an
  // import run after this one without a controller of its own would call
  // into freed memory.
  if (gProgressController == this) gProgressController = nullptr;
}

void CProgressController::SetProgress(int32_t position, const char* key) {
  if (key) fKey = key;
  if (fDialog) {
    fDialog->SetTextLine3(Text(fKey.GetStdString().c_str()));
    if (position > fPosition) fDialog->Advance(uint16_t(position - fPosition));
    fDialog->Update();
  }
  fPosition = std::max(fPosition, position);
  if (!fDialog) return;
  // The cancel button is asked at most fifty times a second.
  const uint32_t now = gSDK ? gSDK->GetTickCount() : 0;
  if (now - gLastProgressTick <= 20) return;
  gLastProgressTick = now;
  fDialog->Update();
  if (gProgressCancelled) return;
  bool pressed = false;
  fDialog->IsCancelled(pressed);
  if (pressed || fCancelled) {
    AskAbort();
    fDialog->Update();
  }
}

void CProgressController::SetStepRange(int32_t total, int32_t from, int32_t to) {
  fFrom = from;
  fTo = to;
  fTotal = total > 0 ? total : 1;
  fDone = 0;
  fRange = true;
  SetProgress(from, nullptr);
}

void CProgressController::Step() {
  if (gProgressCancelled || !fRange) return;
  ++fDone;
  int32_t position = int32_t(double(fDone) / fTotal * (fTo - fFrom) + fFrom);
  position = std::min(position, fTo);
  if (position != fPosition) SetProgress(position, nullptr);
}

bool CProgressController::AskAbort() {
  if (gProgressCancelled) return true;
  TXString question = Text(fKind == kImport ? "AbortQuestion" : "AbortQuestionOnExport");
  // The buttons are the host's own alert buttons (list 144, entries 10
  // and 11).
  TXString yes, no;
  GetIndexedResourceString(gHostCallBack, 144, 10, yes, 0, 0);
  GetIndexedResourceString(gHostCallBack, 144, 11, no, 0, 0);
  int16_t answer = gSDK ? gSDK->ShowAlertQuestion(question, TXString(), 0, yes, no, TXString(), TXString(), TXString(),
                                                  TXString(), TXString())
                        : 0;
  fCancelled = gProgressCancelled = answer != 0;
  if (fCancelled) fAborted = 1;
  return fCancelled;
}

}  // namespace RevitImport
