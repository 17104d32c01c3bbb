// The host's progress bar with its line of text, and a stepper that divides a
// share of the bar among a known number of steps (nestable: one outer step
// subdivided among the items of an inner loop).
#pragma once

#include <cstdint>

#include "IProgressServices.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace YDFC::Tools {

class CInfoBar {
 public:
  CInfoBar();
  virtual ~CInfoBar();
  CInfoBar(const CInfoBar&) = delete;
  CInfoBar& operator=(const CInfoBar&) = delete;

  void Start(const TXString& text, uint16_t total);
  void Restart(uint16_t total, const TXString& text);
  void SetText(const TXString& text);
  void SetPosition(uint16_t position);
  void Advance(uint16_t n);
  void Step(uint16_t n) { Advance(n); }
  // Moves by the whole part of total x percent / 100; always updates.
  void AdvanceByPercent(uint16_t percent);
  void AdvancePercent(uint16_t percent) { AdvanceByPercent(percent); }
  // Shows the bar full, then takes it away.
  void Finish();
  void End() { Finish(); }
  TXString GetText() const { return fText; }
  uint16_t GetPosition() const { return fPosition; }
  uint16_t GetTotal() const { return fTotal; }

 private:
  void Update();

  uint16_t fPosition = 0;
  uint16_t fTotal = 0;
  TXString fText;
  YCOMPtr<IInfoBarService> fService;
};

class CProgressStepper {
 public:
  // A share of range percent of the bar over steps steps.
  CProgressStepper(CInfoBar* bar, double range, uint64_t steps);
  // One step of the parent, subdivided.
  CProgressStepper(CProgressStepper* parent, uint64_t steps);
  CProgressStepper(CInfoBar& bar, double range, uint64_t steps) : CProgressStepper(&bar, range, steps) {}
  CProgressStepper(CProgressStepper& parent, uint64_t steps) : CProgressStepper(&parent, steps) {}
  virtual ~CProgressStepper() = default;

  void Step();
  // Every remaining step at once, with one host update for their sum.
  void StepRemaining();
  void Finish() { StepRemaining(); }
  // Without counting a step: the share the next step would add.
  double PeekStepAmount() const;
  // Without counting a step: the step share when this stepper and all its
  // parents stand at the end of their groups, else 0.
  double CurrentStepShare() const;
  // Counts a step and answers the share it would have added to the bar.
  double TakeStepAmount();
  double StepShare() { return TakeStepAmount(); }

  double GetShare() const { return fShare; }
  int64_t GetGroupSize() const { return fGroupSize; }
  int64_t GetCountdown() const { return fCountdown; }
  int64_t GetCount() const { return fCount; }

 private:
  void ComputeShare(double range, uint64_t steps);
  bool AllAtOne() const;

  CInfoBar* fBar;
  CProgressStepper* fParent;
  double fRange = 0;
  double fShare = 0;
  int64_t fGroupSize = 1;
  int64_t fCountdown = 1;
  int64_t fCount = 0;
  uint64_t fSteps = 0;
};

}  // namespace YDFC::Tools
