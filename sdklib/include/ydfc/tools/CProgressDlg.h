// The host's progress dialog: progress in sub-ranges of a 100-unit bar, three
// text lines, cancellation, an opening that waits for a delay, and host
// refreshes throttled by time (one refresh budget for the whole module).
#pragma once

#include <cstdint>

#include "IProgressServices.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace YDFC::Tools {

class CProgressDlg {
 public:
  CProgressDlg() = default;
  explicit CProgressDlg(int32_t style) : fStyle(style) {}
  virtual ~CProgressDlg() = default;  // releases the host dialog without ending it
  CProgressDlg(const CProgressDlg&) = delete;
  CProgressDlg& operator=(const CProgressDlg&) = delete;

  void Open(const TXString& title, bool canCancel);
  void OpenIndeterminate(const TXString& title, bool canCancel);
  void OpenDelayed(const TXString& title, bool canCancel, int32_t delayMs);
  void OpenDelayedIndeterminate(const TXString& title, bool canCancel, int32_t delayMs);
  void OpenIndeterminateDelayed(const TXString& title, bool canCancel, int32_t delayMs) {
    OpenDelayedIndeterminate(title, canCancel, delayMs);
  }
  void Close();
  // The three text lines: the message (top), the second message (bottom) and
  // the text beside the bar.
  void SetMessage(const TXString& text) { SetLine(0, text); }
  void SetSecondMessage(const TXString& text) { SetLine(1, text); }
  void SetText(const TXString& text) { SetLine(2, text); }
  void SetTextLine1(const TXString& text) { SetMessage(text); }
  void SetTextLine2(const TXString& text) { SetSecondMessage(text); }
  void SetTopText(const TXString& text) { SetMessage(text); }
  void SetBottomText(const TXString& text) { SetSecondMessage(text); }
  bool IsCancelled();
  void BeginRange(double share, int32_t steps);
  void EndRange();
  void Increment(int32_t n);
  // Section-wise names: a new section finishes the running one first, a
  // count advances the running one, and the bar update finishes it.
  void Advance(double share, int32_t steps) { BeginRange(share, steps); }
  void AddCount(int32_t n) { Increment(n); }
  void UpdateBar() { EndRange(); }
  void Refresh();

  bool IsShown() const { return bool(fDialog); }
  bool IsOpenPending() const { return fOpenPending; }
  // The module's shared refresh clock, back to "not started" (tests).
  static void ResetRefreshClock();

 private:
  struct Line {
    bool sent = false;
    bool pending = false;
    TXString text;
  };
  void OpenNow(const TXString& title, bool canCancel, bool indeterminate);
  void CheckPendingOpen();
  void FinishRange();
  void SendLine(size_t index);
  void SetLine(size_t index, const TXString& text);
  void AdvanceTo(int32_t target);

  YCOMPtr<IProgressDialog> fDialog;
  bool fIndeterminate = false;
  int32_t fStyle = 0;
  bool fRangeActive = false;
  double fRangeShare = 0;
  int32_t fRangeSteps = 0;
  int32_t fRangeCount = 0;
  uint16_t fPosition = 0;
  bool fOpenPending = false;
  int32_t fDelay = 0;
  uint32_t fDelayStart = 0;
  TXString fTitle;
  bool fCanCancel = false;
  Line fLines[3];
};

}  // namespace YDFC::Tools
