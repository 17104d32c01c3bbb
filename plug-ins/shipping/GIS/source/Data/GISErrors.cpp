// GDAL error routing.
#include "Data/GISErrors.h"

#include <cpl_error.h>

#include <vector>

#include "CFormatString.h"
#include "Data/GISConstants.h"
#include "UI/SingleErrorDlg.h"

namespace Data {

namespace {

// Takes over GDAL's errors through a handler that each dispatcher pushes when built and pops when
// destroyed. Route offers an error to the registered contexts, then either adds it to the shared
// collection or runs the error dialog. Dispatchers, contexts and holders must end in reverse order
// of their creation, because each one pops or restores shared state without checking whose it is.
std::vector<CGISErrorContext*> gContexts;
bool gCollecting = false;
TXStringArray gCollected;

void CPL_STDCALL Handler(CPLErr errorClass, CPLErrorNum number, const char* message) {
  CGISErrorDispatcher::Route(int32_t(errorClass), int32_t(number), message);
}

}  // namespace

const TXStringArray& CollectedErrors() { return gCollected; }

CGISErrorDispatcher::CGISErrorDispatcher() { CPLPushErrorHandler(&Handler); }
CGISErrorDispatcher::~CGISErrorDispatcher() { CPLPopErrorHandler(); }

TXString CGISErrorDispatcher::CodeLine(int32_t errorClass, int32_t number) {
  CFormatString format(TXString("CPLErr( %d ), err_no( %d )"));
  format << errorClass << number;
  return format.Format();
}

void CGISErrorDispatcher::Route(int32_t errorClass, int32_t number, const char* message) {
  TXString text = message ? TXString(message, kTXEncodingUTF8) : TXString();
  for (auto it = gContexts.rbegin(); it != gContexts.rend(); ++it)
    if ((*it)->HandleError(errorClass, number, text)) return;
  TXString code = CodeLine(errorClass, number);
  // Tested after the contexts, so an error that a context has taken over is never collected. Two
  // collected errors give six entries.
  if (gCollecting) {
    gCollected.Append(code);
    gCollected.Append(text);
    gCollected.Append(TXString());
    return;
  }
  ::UI::CSingleErrorDlg dialog(ResourceText(kListErrorMessage, 1), ResourceText(kListErrorAdvice, 1), code, text);
  dialog.RunDialogLayout(TXString("GISErrorDispatcherDispatchError"));
}

CGISErrorContext::CGISErrorContext() { gContexts.push_back(this); }
CGISErrorContext::~CGISErrorContext() {
  if (!gContexts.empty()) gContexts.pop_back();
}

bool CTransformErrorContext::HandleError(int32_t, int32_t number, const TXString&) {
  if (number == -14) {
    ++fOutOfRange;
    return true;
  }
  if (number == -6 || number == 1 || number == 6) {
    ++fOther;
    return true;
  }
  // Any other number, 4 for example, goes on to the older contexts and then to the collection or
  // the dialog.
  return false;
}

CGISErrorHolder::CGISErrorHolder() : fWasCollecting(gCollecting) { gCollecting = true; }

CGISErrorHolder::~CGISErrorHolder() {
  // With nested holders the inner one restores true and returns, so only the outermost shows the
  // list.
  gCollecting = fWasCollecting;
  if (gCollecting || gCollected.GetSize() == 0) return;
  // Copied and cleared before the dialog runs, so a holder that ends meanwhile does not show these
  // entries again.
  TXStringArray details = gCollected;
  gCollected.Clear();
  ::UI::CSingleErrorDlg dialog(ResourceText(kListErrorMessage, 1), ResourceText(kListErrorAdvice, 1), details);
  dialog.RunDialogLayout(TXString("ErrorHolderContext"));
}

}  // namespace Data
