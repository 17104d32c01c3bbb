// When the network calculation runs and how its results reach the objects:
// a request is recorded (forced, or with automatic calculation on), the next
// run starts it on the host's thread or on one worker thread, and a later
// run (the same one when synchronous) writes the results back, records the
// warnings and regenerates the objects that show them. Host's thread only.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace Irrigation::Tools {

class CIrrigationCalc;

void RequestCalculation(bool force);
bool IsCalculationPending();
void RunPendingCalculation();
// Stops and joins a running calculation and drops its results.
void CancelCalculation();
// Tells the host that the module changed the document (request 5573 with a
// four-character reason: 'Edit' for the irrigation data, 'RcCh' for a
// resource made or rebuilt).
constexpr uint32_t kEditedData = 0x45646974;        // 'Edit'
constexpr uint32_t kEditedResource = 0x52634368;    // 'RcCh'
void SendEditedRequest(uint32_t code = kEditedData);

// For tests and the module's end: the state of the driver.
struct SCalculationState {
  bool requested = false;
  bool running = false;
  bool resultsReady = false;
  bool hasWorker = false;
  bool hasCurrent = false;
};
SCalculationState GetCalculationState();
// Counts of started and applied calculations since the module loaded.
int32_t GetStartedCalculations();
int32_t GetAppliedCalculations();
// Waits until a worker has finished (tests; the host never waits).
void WaitForCalculationWorker();
// Tests: while held, a worker waits before it calculates, until it is
// released or told to stop.
void HoldCalculationWorker(bool hold);

}  // namespace Irrigation::Tools
