// The pipe sizer: grows pipes of the network one at a time until every
// outlet receives its required pressure and no zone's end outlets lose more
// than the allowed share against the zone's first outlet; then checks that
// valves and system components still have a catalogue size for the new flows
// and pipe sizes. It reuses the calculation's pieces and passes and works
// only on the stored parameters, which the caller writes back on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "calc/IrrigationCalc.h"

namespace Irrigation::Tools {

class CIrrigationCalcPipeSizer : public CIrrigationCalc {
 public:
  enum EStatus : int32_t { kSized = 0, kCancelled = 1, kNoLargerSize = 2, kNotSettled = 3 };
  enum EWarningKind : int32_t { kNoWarning = 0, kUnfitValve = 1, kUnfitComponent = 2 };
  // Iterations allowed before the run gives up (status kNotSettled).
  static constexpr int32_t kMaxIterations = 499999;

  CIrrigationCalcPipeSizer();
  ~CIrrigationCalcPipeSizer() override;

  void SetProgressTexts(const TXString& title, const TXString& messageFormat);
  void SetKeepExistingSizes() { fKeepExistingSizes = true; }
  void SetDeviceSizing(bool sizeValves, bool sizeSystemComponents);
  void RestrictToSource(KDObjectHandle source);
  bool Run();

  int32_t GetStatus() const { return fStatus; }
  int32_t GetWarningKind() const { return fWarningKind; }
  std::vector<KDObjectHandle> GetUnfitObjects() const { return fUnfitObjects; }
  double GetMaxPressureVariation() const { return fMaxPressureVariation; }
  // The iterations the last run started.
  int32_t GetIterationCount() const { return fIterations; }

  void RunOutletPressurePass(bool& changed);
  void RunPressureVariationPass(bool& changed);
  void CheckDeviceSizes();
  void SizeUpForOutletPressure(size_t index, bool& needUp, bool& changed);
  void SizeUpForPressureVariation(size_t index, size_t& referenceOutlet, size_t& lowOutlet, bool& changed);

 private:
  bool IsDripTubing(SPiece& p);
  void SetMinSizeAtFlow(bool on);
  // The next admitted size above the pipe's present one; status
  // kNoLargerSize when there is none.
  void Enlarge(SPiece& p, double diameter);

  bool fKeepExistingSizes = false;
  bool fSizeValves = true;
  bool fSizeSystemComponents = true;
  double fMaxPressureVariation = 0;
  int32_t fStatus = kSized;
  int32_t fWarningKind = kNoWarning;
  TXString fProgressTitle;
  TXString fProgressFormat;
  std::vector<KDObjectHandle> fUnfitObjects;
  int32_t fIterations = 0;
};

}  // namespace Irrigation::Tools
