// The progress dialog wrapper.
#include "ydfc/tools/CProgressDlg.h"

#include <algorithm>
#include <cmath>

#include "HostQuery.h"
#include "ISDK.h"
#include "Win32Time.h"

namespace YDFC::Tools {

namespace {
// One refresh budget for every progress dialog of the module.
uint32_t gLastRefresh = 0;

uint32_t Now() { return ::GetTickCount(); }

// No steps, or a quotient that is no finite number, gives 0 in place of an
// integer conversion that would have no defined value; 65535 is the most the
// bar holds.
int32_t RangeTarget(int32_t count, int32_t steps, double share) {
  if (steps <= 0) return 0;
  double t = double(count) / double(steps) * share;
  return std::isfinite(t) && t > 0 ? int32_t(std::min(t, 65535.0)) : 0;
}
}  // namespace

void CProgressDlg::ResetRefreshClock() { gLastRefresh = 0; }

void CProgressDlg::OpenNow(const TXString& title, bool canCancel, bool indeterminate) {
  fTitle = title;
  fCanCancel = canCancel;
  if (indeterminate) fIndeterminate = true;
  if (fDialog) {
    fDialog->End();
    fDialog.Reset();
  }
  fOpenPending = false;
  fDialog = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
  if (!fDialog) return;
  fDialog->SetStyle(fStyle);
  fDialog->SetTitle(fTitle);
  fDialog->SetCanCancel(fCanCancel);
  // Two accounts differ: the GIS module's account of the framework opens every
  // dialog with a bar range of 65535; the progress dialog's own account,
  // the class's own, gives a 100-unit bar and 65535 only to the
  // bar that does not advance. The class's account holds.
  fDialog->SetBarMaximum(indeterminate ? 65535 : 100);
}

void CProgressDlg::Open(const TXString& title, bool canCancel) { OpenNow(title, canCancel, false); }
void CProgressDlg::OpenIndeterminate(const TXString& title, bool canCancel) { OpenNow(title, canCancel, true); }

void CProgressDlg::OpenDelayed(const TXString& title, bool canCancel, int32_t delayMs) {
  fTitle = title;
  fCanCancel = canCancel;
  fDelay = delayMs;
  fOpenPending = true;
  fDelayStart = 0;
}

void CProgressDlg::OpenDelayedIndeterminate(const TXString& title, bool canCancel, int32_t delayMs) {
  fIndeterminate = true;
  OpenDelayed(title, canCancel, delayMs);
}

void CProgressDlg::Close() {
  if (!fDialog) return;
  fDialog->End();
  fDialog.Reset();
}

void CProgressDlg::CheckPendingOpen() {
  if (!fOpenPending) return;
  uint32_t now = Now();
  if (fDelayStart == 0) fDelayStart = now;
  if (fDelayStart + uint32_t(fDelay) >= now) return;
  if (!fDialog) {
    fDialog = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
    if (fDialog) {
      fDialog->SetTitle(fTitle);
      fDialog->SetCanCancel(fCanCancel);
      if (fIndeterminate) {
        fDialog->SetBarMaximum(65535);
      } else {
        fDialog->SetBarMaximum(100);
        fDialog->Advance(fPosition);
      }
      fDialog->Update();
      for (size_t i = 0; i < 3; ++i)
        if (!fLines[i].text.IsEmpty()) {
          SendLine(i);
          fLines[i].sent = true;
          fLines[i].pending = false;
        }
    }
  }
  fOpenPending = false;
  fDelayStart = now;
}

void CProgressDlg::SendLine(size_t index) {
  if (!fDialog) return;
  if (index == 0) fDialog->SetTextLine1(fLines[0].text);
  if (index == 1) fDialog->SetTextLine2(fLines[1].text);
  if (index == 2) fDialog->SetTextLine3(fLines[2].text);
}

void CProgressDlg::SetLine(size_t index, const TXString& text) {
  Line& line = fLines[index];
  line.text = text;
  if (!fDialog) return;
  if (!line.sent) {
    line.sent = true;
    SendLine(index);
  } else {
    line.pending = true;
  }
}

bool CProgressDlg::IsCancelled() {
  if (!fDialog) return false;
  bool cancelled = false;
  fDialog->IsCancelled(cancelled);
  return cancelled;
}

// Also run when no range is active: the fields are then at rest and nothing moves.
void CProgressDlg::FinishRange() {
  // Steps counted past the announced ones do not push the bar past the
  // share: counted as they are, a range of 4 steps counted 5 times would end
  // its share of 100 at 125, beyond the end of the bar, and every later range
  // would start that much too far on.
  int32_t target = RangeTarget(std::min(fRangeCount, fRangeSteps), fRangeSteps, fRangeShare);
  if (fPosition < target) {
    CheckPendingOpen();
    if (fDialog) {
      if (!fIndeterminate) fDialog->Advance(uint16_t(target - fPosition));
      fDialog->Update();
    }
  }
  fRangeShare = 0;
  fRangeSteps = 0;
  fRangeCount = 0;
  fPosition = 0;
  fRangeActive = false;
}

void CProgressDlg::BeginRange(double share, int32_t steps) {
  if (fRangeActive) FinishRange();
  if (share >= 0) fRangeShare = share;
  if (steps > 0) fRangeSteps = steps;
  fRangeCount = 0;
  fPosition = 0;
  fRangeActive = true;
  CheckPendingOpen();
}

// A range end that moves nothing leaves a delayed opening alone: finishing
// looks at it only when the bar is about to move.
void CProgressDlg::EndRange() { FinishRange(); }

void CProgressDlg::Increment(int32_t n) {
  CheckPendingOpen();
  fRangeCount += n;
  if (!fDialog) return;
  uint32_t now = Now();
  uint32_t interval = fIndeterminate ? 500 : 1000;
  if (gLastRefresh == 0) gLastRefresh = now;
  if (gLastRefresh + interval >= now) return;
  fDialog->Update();
  gLastRefresh = now;
  for (size_t i = 0; i < 3; ++i)
    if (fLines[i].pending) {
      SendLine(i);
      fLines[i].pending = false;
    }
  if (fRangeCount > fRangeSteps) return;
  int32_t target = RangeTarget(fRangeCount, fRangeSteps, fRangeShare);
  if (target > fPosition) {
    if (!fIndeterminate) fDialog->Advance(uint16_t(target - fPosition));
    fPosition = uint16_t(target);
  }
}

void CProgressDlg::Refresh() {
  if (fDialog) fDialog->Update();
}

}  // namespace YDFC::Tools
