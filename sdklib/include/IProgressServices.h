// The host's progress displays: the progress bar with its line of text (one
// service) and the progress dialog (a fresh object per query).
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDMacros.h"

class YD_EXPORT_TYPE IInfoBarService : public IYDUnknown {
 public:
  // The status line; the mode is the host's (the installer passes 0 or 2).
  virtual void SetStatus(const TXString& text, int16_t mode) = 0;
  virtual void Begin(const TXString& text, uint16_t total) = 0;
  virtual void Update(uint16_t position, const TXString& text) = 0;
  // Moves the bar to the position; the text it shows stays.
  virtual void SetProgress(uint16_t position) = 0;
  // Moves the bar on by increment steps and shows the text.
  virtual void Step(uint16_t increment, const TXString& text) = 0;
  virtual void Reserved8() = 0;
  virtual void End() = 0;
  // Keeps the bar shown after the current step (work still runs behind
  // it), until the next End.
  virtual void KeepOpen(bool keep) = 0;

  // The same operations under the names the base-map tools give them.
  void ShowMessage(const TXString& text, int16_t kind) { SetStatus(text, kind); }
  void StartProgress(const TXString& text, uint16_t total) { Begin(text, total); }
  void Close() { End(); }
  // And under the irrigation calculation's names.
  void EndProgress() { End(); }
};
// The same service under the names the progress classes' and the irrigation
// calculation's callers know.
using IInfoBar = IInfoBarService;
inline constexpr YDIID IID_IInfoBar = IID_IInfoBarService;
using IHostInfoBar = IInfoBarService;
inline constexpr YDIID IID_IHostInfoBar = IID_IInfoBarService;

class YD_EXPORT_TYPE IProgressDialog : public IYDUnknown {
 public:
  virtual void SetTitle(const TXString& title) = 0;
  virtual void SetStyle(int32_t style) = 0;
  virtual void End() = 0;
  virtual void SetCanCancel(bool canCancel) = 0;
  // 100 normally, 65535 for an indeterminate bar. Two accounts of the
  // progress dialog wrapper disagree on this interface: one gives a 32-bit
  // maximum and an advance by a number of bar units alone, the other a
  // 16-bit maximum and an advance that also passes the position before.
  // The 32-bit form holds: both maxima fit it, and the host keeps the
  // position itself.
  virtual void SetBarMaximum(int32_t maximum) = 0;
  virtual void SetTextLine1(const TXString& text) = 0;
  virtual void SetTextLine2(const TXString& text) = 0;
  virtual void SetTextLine3(const TXString& text) = 0;
  virtual void IsCancelled(bool& cancelled) = 0;
  // Refreshes the display and lets the host process input.
  virtual void Update() = 0;
  // Moves the bar on by delta bar units.
  virtual void Advance(uint16_t delta) = 0;
  // Puts the bar at the position, forwards or back.
  virtual void SetPosition(uint16_t position) = 0;
  // The same operations under the names the system test manager calls them
  // by: opening with a title, the bar's range, the first text line, one step
  // and the end.
  void Open(const TXString& title) { SetTitle(title); }
  void SetMeterRange(uint16_t maximum) { SetBarMaximum(maximum); }
  void SetText(const TXString& text) { SetTextLine1(text); }
  void Step() { Advance(1); }
  void Close() { End(); }
};
