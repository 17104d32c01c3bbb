/*
 * Drives one network calculation at a time through flags kept in a single module-wide state. A
 * request only sets a flag; RunPendingCalculation turns it into a new CIrrigationCalc, stores its
 * parameters and runs the passes on a worker or in place. The end is signalled through an atomic
 * flag, which RunPendingCalculation consumes before it joins the thread and writes the results to
 * the objects. Asynchronous results therefore arrive only if the host calls it again. The worker
 * holds a bare pointer to the calculation, so it is joined before the calculation is freed.
 */
#include "calc/CalcDriver.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IProgressServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "calc/IrrigationCalc.h"
#include "data/DataPipe.h"
#include "data/IrrigationUnits.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Tools {

namespace {

constexpr int16_t kEditedRequest = 5573;
constexpr int16_t kChangesBeginRequest = 20861;
constexpr int16_t kChangesEndRequest = 20862;

// The worker touches only resultsReady here; the other members belong to the host's thread and
// need no lock.
struct SModuleCalculation {
  std::atomic<bool> resultsReady{false};
  bool requested = false;
  bool running = false;
  std::unique_ptr<std::thread> worker;
  std::unique_ptr<CIrrigationCalc> current;
  int32_t started = 0;
  int32_t applied = 0;
};

SModuleCalculation& State() {
  static SModuleCalculation state;
  return state;
}

// The body: on the worker, or on the host's thread when synchronous. It
// touches only the calculation, whose parameters are all in store mode.
std::atomic<bool> gHoldWorker{false};

void CalculationWorker(CIrrigationCalc* calc, bool onWorker) {
  // The hold also ends when the calculation is told to stop, so a held worker can still be joined.
  // A synchronous run skips it, as it would block the host's thread.
  if (calc && onWorker)
    while (gHoldWorker.load() && calc->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (calc) {
    calc->RunPasses();
    calc->WriteResults();
  }
  // Raised last, and for a stopped calculation too, so whoever stops one must clear the flag after
  // joining.
  State().resultsReady.exchange(true);
}

void JoinWorker(SModuleCalculation& s) {
  // Destroying a std::thread that is still joinable would terminate the process.
  if (s.worker && s.worker->joinable()) s.worker->join();
  s.worker.reset();
}

// The four-character code followed at once by a 64-bit zero: 12 bytes,
// no padding between them.
void SendEdited(uint32_t code = kEditedData) {
  uint8_t block[12] = {};
  std::memcpy(block, &code, sizeof code);
  gSDK->HostRequest(kEditedRequest, block, nullptr);
}

// The block is 104,008 bytes: a 64-bit 1, then 50 entries of 2080 bytes. Each entry starts with 1
// except the first, which starts with 0 and has a 64-bit 8 at its offset 16.
void SendChangeBlock(int16_t request) {
  constexpr size_t kEntries = 50, kEntrySize = 2080;
  std::vector<uint8_t> block(8 + kEntries * kEntrySize, 0);
  const uint64_t one = 1, eight = 8;
  std::memcpy(block.data(), &one, sizeof one);
  for (size_t i = 0; i < kEntries; ++i) block[8 + i * kEntrySize] = 1;
  block[8] = 0;
  std::memcpy(block.data() + 8 + 16, &eight, sizeof eight);
  gSDK->HostRequest(request, block.data(), nullptr);
}

void ApplyResults(SModuleCalculation& s) {
  CIrrigationCalc& calc = *s.current;
  SendChangeBlock(kChangesBeginRequest);
  for (CIrrigationCalc::SPiece& p : calc.GetPieces()) {
    CStoredParamProvider* data = p.Data();
    if (!data) continue;
    data->ApplyStored();
    data->ClearStored();
  }
  CIrrigationCalc::ResetMap resets;
  calc.ApplyWarnings(resets);
  calc.CollectDisplayResets(resets);
  calc.WriteFittingRecords();
  calc.UpdateTags();
  // The calc reference dangles from here on; the loop below needs only the local resets map.
  s.current.reset();
  // Requests the regenerated objects make are dropped below: applying
  // results never schedules another calculation.
  s.requested = true;
  for (const auto& [handle, kind] : resets) {
    YDFC::YDObjects::YDParametricObj params(handle);
    if (kind == kPipe) {
      Data::CObjPipe pipe(handle);
      pipe.SetCrossingsFrozen(true);
      pipe.StoreConnections();
    }
    // The parameter is true only while ResetObject runs, so it marks this one regeneration.
    if (kind == kOutlet || kind == kPipe) params.SetParamBool("__ResetAfterCalc", true);
    gSDK->ResetObject(handle);
    if (kind == kOutlet || kind == kPipe) params.SetParamBool("__ResetAfterCalc", false);
  }
  s.requested = false;
  s.running = false;
  ++s.applied;
  SendEdited();
  SendChangeBlock(kChangesEndRequest);
  if (YCOMPtr<IHostInfoBar> bar = QueryHostInterface<IHostInfoBar>(IID_IHostInfoBar)) bar->EndProgress();
}

}  // namespace

// Without force, a missing units service records nothing.
void RequestCalculation(bool force) {
  Data::CUnitsServiceRef units;
  if (force || (units && units->GetAutoCalculation())) State().requested = true;
}

bool IsCalculationPending() { return State().requested || State().running; }

void RunPendingCalculation() {
  SModuleCalculation& s = State();
  if (s.requested) {
    s.running = true;
    // Stop comes first to cut the join short, and the join comes before the reset because the
    // worker may still be using the calculation.
    if (s.current) s.current->Stop();
    JoinWorker(s);
    s.current.reset();
    s.current = std::make_unique<CIrrigationCalc>();
    s.current->StoreParams();
    s.current->ResetMinPipeSizes();
    bool async = false;
    {
      Data::CUnitsServiceRef units;
      async = units && units->GetAsyncCalculation();
    }
    // Must follow the join: a worker stopped above has raised the flag, and the new calculation
    // would be taken as finished.
    s.resultsReady.exchange(false);
    ++s.started;
    if (async) {
      CIrrigationCalc* calc = s.current.get();
      try {
        s.worker = std::make_unique<std::thread>(&CalculationWorker, calc, true);
      } catch (...) {
        // No thread to be had: the calculation runs here instead.
        s.worker.reset();
        CalculationWorker(calc, false);
      }
    } else {
      CalculationWorker(s.current.get(), false);
    }
    s.requested = false;
    if (YCOMPtr<IHostInfoBar> bar = QueryHostInterface<IHostInfoBar>(IID_IHostInfoBar)) {
      bar->StartProgress(TXString(TXModuleStringResource("Irrigation", "CalculationStatusBarMsg", 1)), 100);
      bar->SetProgress(40);
    }
    if (async) SendEdited();
  }
  // The completion is read and reset by one exchange at the end of every
  // call: a worker that ended between a separate read and the reset would
  // have its completion lost, and its results would never be applied.
  if (s.resultsReady.exchange(false) && s.current) {
    // The flag goes up just before the thread ends, so the join here is brief.
    JoinWorker(s);
    ApplyResults(s);
  }
}

// A recorded request survives a cancel and starts a calculation on the next run.
void CancelCalculation() {
  SModuleCalculation& s = State();
  if (s.running) {
    s.running = false;
    if (s.current) s.current->Stop();
    JoinWorker(s);
  }
  s.current.reset();
  // Cleared after the join, since the stopped worker raises the flag on its way out.
  s.resultsReady.exchange(false);
}

SCalculationState GetCalculationState() {
  SModuleCalculation& s = State();
  return {s.requested, s.running, s.resultsReady.load(), s.worker != nullptr, s.current != nullptr};
}

// Started runs ahead of applied when a calculation is replaced or cancelled before its results are
// written.
int32_t GetStartedCalculations() { return State().started; }
int32_t GetAppliedCalculations() { return State().applied; }

// Returns at once without a worker, and leaves the flag set for RunPendingCalculation to consume.
// A held worker must be released first, or this keeps waiting.
void WaitForCalculationWorker() {
  SModuleCalculation& s = State();
  while (s.worker && !s.resultsReady.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SendEditedRequest(uint32_t code) { SendEdited(code); }

void HoldCalculationWorker(bool hold) { gHoldWorker.store(hold); }

}  // namespace Irrigation::Tools
