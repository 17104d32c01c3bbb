// The progress bar wrapper and the progress stepper.
#include "ydfc/tools/CInfoBar.h"

#include <cmath>

#include "HostQuery.h"

namespace YDFC::Tools {

CInfoBar::CInfoBar() : fService(QueryHostInterface<IInfoBarService>(IID_IInfoBarService)) {}

CInfoBar::~CInfoBar() {
  if (fService) fService->End();
}

void CInfoBar::Update() {
  if (fService) fService->Update(fPosition, fText);
}

void CInfoBar::Start(const TXString& text, uint16_t total) {
  fTotal = total;
  fText = text;
  if (fService) fService->Begin(text, total);
}

void CInfoBar::Restart(uint16_t total, const TXString& text) {
  if (fService) fService->End();
  fText = text;
  fTotal = total;
  fPosition = 0;
  if (fService) fService->Begin(text, total);
}

void CInfoBar::SetText(const TXString& text) {
  fText = text;
  Update();
}

void CInfoBar::SetPosition(uint16_t position) {
  fPosition = position;
  Update();
}

void CInfoBar::Advance(uint16_t n) {
  fPosition = uint16_t(fPosition + n);
  Update();
}

void CInfoBar::AdvanceByPercent(uint16_t percent) {
  // The percentage refers to the total given to Start or Restart and is rounded down: 5 percent of
  // 250 is 12.5 and adds 12.
  double x = double(fTotal) * double(percent) / 100.0;
  fPosition = uint16_t(fPosition + uint16_t(uint64_t(std::floor(x))));
  Update();
}

void CInfoBar::Finish() {
  if (!fService) return;
  fService->Update(fTotal, fText);
  fService->End();
}

// ---- stepper ----

CProgressStepper::CProgressStepper(CInfoBar* bar, double range, uint64_t steps)
    : fBar(bar), fParent(nullptr), fRange(range) {
  ComputeShare(range, steps);
}

// AllAtOne walks the fParent chain on each counted step, so the parent must outlive this stepper.
CProgressStepper::CProgressStepper(CProgressStepper* parent, uint64_t steps)
    : fBar(parent ? parent->fBar : nullptr), fParent(parent) {  // a nested stepper stores no range
  ComputeShare(parent ? parent->fShare : 0.0, steps);
}

// Steps worth less than one percent are bundled into groups of 10, 100 and so on, until fShare,
// then the worth of a whole group, is at least 1. A range of 100 over 1000 steps starts at 0.1 and
// ends with a share of 1 and a group size of 10.
void CProgressStepper::ComputeShare(double range, uint64_t steps) {
  fSteps = steps;
  fGroupSize = 1;
  fShare = steps ? range / double(steps) : 0.0;
  // A range of 0 or below (or no steps) never scales up to one unit: such a
  // stepper counts but never moves the bar.
  if (!(fShare > 0) || !std::isfinite(fShare)) {
    fShare = 0;
  } else {
    while (fShare < 1.0) {
      fShare *= 10.0;
      fGroupSize *= 10;
    }
  }
  fCountdown = fGroupSize;
}

// A nested stepper yields an amount only when it and every stepper above it stand at the last step
// of their groups.
bool CProgressStepper::AllAtOne() const {
  for (const CProgressStepper* s = this; s; s = s->fParent)
    if (s->fCountdown != 1) return false;
  return true;
}

double CProgressStepper::PeekStepAmount() const {
  if (uint64_t(fCount) >= fSteps) return 0.0;
  return CurrentStepShare();
}

double CProgressStepper::CurrentStepShare() const { return AllAtOne() ? fShare : 0.0; }

double CProgressStepper::TakeStepAmount() {
  ++fCount;
  if (uint64_t(fCount) > fSteps) return 0.0;  // past the announced steps nothing moves
  // The countdown is read before it is lowered: without a parent and with a group size of 10,
  // steps 1 to 9 give 0 and step 10 gives the group's share.
  double amount = AllAtOne() ? fShare : 0.0;
  if (--fCountdown == 0) fCountdown = fGroupSize;
  return amount;
}

void CProgressStepper::Step() {
  double amount = TakeStepAmount();
  if (amount > 0 && fBar) fBar->AdvanceByPercent(uint16_t(int64_t(amount)));
}

// Fractions are summed before the single cut to a whole number: four steps of 2.5 advance by 10
// percent, where four calls of Step advance by 2 each.
void CProgressStepper::StepRemaining() {
  double sum = 0;
  while (uint64_t(fCount) < fSteps) sum += TakeStepAmount();
  if (sum > 0 && fBar) fBar->AdvanceByPercent(uint16_t(int64_t(sum)));
}

}  // namespace YDFC::Tools
