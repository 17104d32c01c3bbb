// The progress of one import or export: the host's progress dialog moved
// from 0 to 100 with a message per phase, and the user's abort, asked once
// and remembered in gProgressCancelled. While the dialog is open the host's
// state flag (21600/21601) is on; the value read when it opened is put
// back when the controller goes (off when it never opened).
#pragma once

#include <cstdint>

#include "IProgressServices.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace RevitImport {

class CProgressController;
extern CProgressController* gProgressController;
extern bool gProgressCancelled;
// The host's tick count when the dialog was last asked for its cancel
// button: it is asked at most every 20 milliseconds.
extern uint32_t gLastProgressTick;

class CProgressController {
 public:
  enum EKind { kImport, kExport };
  // Makes this the current controller; its display opens with Start.
  CProgressController(EKind kind, const TXString& fileName);
  virtual ~CProgressController();
  CProgressController(const CProgressController&) = delete;
  CProgressController& operator=(const CProgressController&) = delete;

  // Opens the display titled for the file, with the host's state flag on
  // while it is open.
  void Start();
  void SetProgress(int32_t position, const char* key);
  // The next `total` steps move the bar from `from` to `to`.
  void SetStepRange(int32_t total, int32_t from, int32_t to);
  void Step();
  bool IsCancelled() const { return fCancelled; }
  bool AskAbort();
  int32_t Position() const { return fPosition; }

 private:
  EKind fKind;
  TXString fFileName;
  YCOMPtr<IProgressDialog> fDialog;
  // 1 once the user confirmed the abort question; never withdrawn.
  int32_t fAborted = 0;
  TXString fKey;
  int32_t fPosition = 0, fFrom = 0, fTo = 0, fTotal = 1, fDone = 0;
  bool fRange = false, fCancelled = false;
  bool fSavedHostFlag = false;
};

}  // namespace RevitImport
