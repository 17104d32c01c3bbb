/*
 * Sizes the pipes of an irrigation network by repeated trial. Run computes flows and pressures,
 * lets an outlet pass and a zone pass each enlarge at most one pipe, and starts over until neither
 * finds a pipe to grow. Both passes walk the piece tree depth first by index, use the reached
 * marks in fPieces to enter a piece once, and choose the pipe to grow on the way back up. Failures
 * travel through fStatus, which ends the loop. RestrictToSource has to come before Run, because it
 * rebuilds and renumbers the pieces.
 */
#include "calc/PipeSizer.h"

#include <map>
#include <memory>

#include "CFormatString.h"
#include "data/DataOutlet.h"
#include "data/DataOutletDrip.h"
#include "data/DataPipe.h"
#include "data/DataSysComp.h"
#include "data/DataValve.h"
#include "data/IrrigationUnits.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/tools/CProgressDlg.h"

namespace Irrigation::Tools {

using Data::NearlyEqual;

namespace {

// Both comparisons treat nearly equal values as equal, so rounding noise neither marks an outlet
// as starved nor makes a feeder count as wider than its branch.
bool Larger(double a, double b) { return a > b && !NearlyEqual(a, b); }
bool Smaller(double a, double b) { return a < b && !NearlyEqual(a, b); }
bool IsOutletKind(int32_t kind) { return kind == kOutlet || kind == kDrip; }
// The progress display appears only when sizing lasts longer than this.
constexpr int32_t kProgressDelayMs = 2000;

}  // namespace

CIrrigationCalcPipeSizer::CIrrigationCalcPipeSizer() {
  Data::CUnitsServiceRef units;
  // Without the units service the limit keeps its initial 0, which makes the allowed loss in the
  // zone check 0 as well.
  if (units) fMaxPressureVariation = units->GetMaxPressVariation();
}

CIrrigationCalcPipeSizer::~CIrrigationCalcPipeSizer() = default;

void CIrrigationCalcPipeSizer::SetProgressTexts(const TXString& title, const TXString& messageFormat) {
  fProgressTitle = title;
  fProgressFormat = messageFormat;
}

void CIrrigationCalcPipeSizer::SetDeviceSizing(bool sizeValves, bool sizeSystemComponents) {
  fSizeValves = sizeValves;
  fSizeSystemComponents = sizeSystemComponents;
}

bool CIrrigationCalcPipeSizer::IsDripTubing(SPiece& p) {
  // SetMinSizeAtFlow writes to pipeData right after this test and relies on the record having been
  // loaded here.
  p.EnsureData();
  return p.pipeData->GetText("Type").EqualNoCase(TXString("Drip Tubing"));
}

void CIrrigationCalcPipeSizer::SetMinSizeAtFlow(bool on) {
  RecordsChanged();
  for (SPiece& p : fPieces)
    if (p.kind == kPipe && !IsDripTubing(p)) p.pipeData->SetBool("Min Pipe Size at Flow", on);
}

bool CIrrigationCalcPipeSizer::Run() {
  std::unique_ptr<YDFC::Tools::CProgressDlg> progress;
  if (!fProgressTitle.IsEmpty()) {
    progress = std::make_unique<YDFC::Tools::CProgressDlg>();
    progress->OpenDelayed(fProgressTitle, true, kProgressDelayMs);
  }
  // The flag holds for the first iteration only: the loop clears it after its passes, so later
  // iterations do not choose sizes by flow again and undo the growth. With existing sizes kept it
  // is not switched on here at all.
  if (!fKeepExistingSizes) SetMinSizeAtFlow(true);
  ResetMinPipeSizes();
  fIterations = 0;
  for (int32_t i = 1; i <= kMaxIterations; ++i) {
    fIterations = i;
    fStatus = kSized;
    if (progress) {
      CFormatString message(fProgressFormat);
      message << i;
      progress->SetMessage(message.Format());
      progress->AddCount(1);
      // Cancelling is noticed only between iterations and only when a progress title was set; an
      // iteration under way runs to its end.
      if (progress->IsCancelled()) {
        fStatus = kCancelled;
        break;
      }
    }
    RunFlowPass();
    bool sizesChanged = false;
    if (!RunPressurePass(sizesChanged)) {
      fStatus = kNotSettled;
      break;
    }
    // The pressure pass may have changed sizes itself, so the flows are computed again before
    // outlets are judged.
    if (sizesChanged) RunFlowPass();
    bool outletChanged = false;
    RunOutletPressurePass(outletChanged);
    // A growth pass reports a missing larger size through fStatus, not through its changed flag,
    // so the status is tested after each of the two.
    if (fStatus != kSized) break;
    bool variationChanged = false;
    RunPressureVariationPass(variationChanged);
    if (fStatus != kSized) break;
    SetMinSizeAtFlow(false);
    // Both passes must find nothing in the same iteration. A pipe grown by either one alters the
    // pressures the other judged, so one more round is needed.
    if (!outletChanged && !variationChanged) break;
    // The last iteration allowed still had to grow a pipe.
    if (i == kMaxIterations) fStatus = kNotSettled;
  }
  if (fStatus == kSized) CheckDeviceSizes();
  if (progress) progress->Close();
  return fStatus == kSized;
}

// ---------------------------------------------------------------------------
// Outlet pressure: grow the pipe feeding the first starved outlet.

void CIrrigationCalcPipeSizer::RunOutletPressurePass(bool& changed) {
  // Marks left by an earlier pass would stop the walk at the first pipe.
  ClearReachedMarks();
  for (size_t poc : fPOCList) {
    const std::vector<size_t> downstream = fPieces[poc].downstream;
    for (size_t d : downstream) {
      bool needUp = false;
      SizeUpForOutletPressure(d, needUp, changed);
      if (changed) return;
    }
  }
}

// Returns with needUp set when an outlet at or below this pipe is starved and this pipe did not
// grow; the caller then weighs its own pipe. Branches below are searched before the attached
// pieces, and the walk crosses an attached valve into its zone. Once changed is set every level
// returns at once, since the stored pressures no longer match the sizes.
void CIrrigationCalcPipeSizer::SizeUpForOutletPressure(size_t index, bool& needUp, bool& changed) {
  if (index >= fPieces.size()) return;
  {
    SPiece& p = fPieces[index];
    if (p.kind != kPipe || p.reached) return;
    p.EnsureData();
    p.reached = true;
  }
  const std::vector<size_t> downstream = fPieces[index].downstream;
  for (size_t d : downstream) {
    SizeUpForOutletPressure(d, needUp, changed);
    if (changed) return;
    if (needUp) break;
  }
  if (!needUp) {
    const std::vector<size_t> attached = fPieces[index].attached;
    for (size_t a : attached) {
      if (a >= fPieces.size()) continue;
      SPiece& piece = fPieces[a];
      if (piece.kind == kValve) {
        piece.reached = true;
        const std::vector<size_t> zone = piece.downstream;
        for (size_t d : zone) {
          SizeUpForOutletPressure(d, needUp, changed);
          if (changed) return;
          if (needUp) break;
        }
      } else if (IsOutletKind(piece.kind)) {
        piece.reached = true;
        piece.EnsureData();
        CStoredParamProvider* data = piece.Data();
        // An outlet is starved when its required pressure exceeds the calculated one; for 30
        // required and 28 calculated the request starts here.
        needUp = Larger(data->GetReal("Input Pressure"), data->GetReal("Calc Input Pressure"));
      } else if (IsComponentKind(piece.kind) && piece.kind != kEnvironmentalSensor) {
        piece.reached = true;
      }
      if (needUp) break;
    }
  }
  if (!needUp || changed) return;
  SPiece& p = fPieces[index];
  const double diameter = p.pipeData->GetReal("Inside Diameter");
  // The nearest pipe above is sought past valves and other pieces. With inside diameters 2, 1 and
  // 1 from the source down and a starved outlet on the last pipe, the last one passes the request
  // up because its feeder is no larger, and the middle one grows because 2 exceeds 1. A pipe with
  // no pipe above it grows itself.
  size_t up = p.parent;
  while (up < fPieces.size() && fPieces[up].kind != kPipe) up = fPieces[up].parent;
  if (up < fPieces.size()) {
    fPieces[up].EnsureData();
    // A feeder no larger than this pipe grows first: the request passes up.
    if (!Larger(fPieces[up].pipeData->GetReal("Inside Diameter"), diameter)) return;
  }
  Enlarge(p, diameter);
  // Set even if no larger size was found, so that the walk unwinds and Run sees the status.
  changed = true;
}

void CIrrigationCalcPipeSizer::Enlarge(SPiece& p, double diameter) {
  RecordsChanged();
  // The pipe record's SelectNextLargerSize is what the sizer calls the pipe's
  // size-up (SizeUp): the record's name is kept.
  if (!p.pipeData->SelectNextLargerSize(diameter, &SizingListOf(p))) fStatus = kNoLargerSize;
}

// ---------------------------------------------------------------------------
// Pressure variation: grow the zone's pipes until its end outlets stay
// within the allowed loss against its first outlet.

void CIrrigationCalcPipeSizer::RunPressureVariationPass(bool& changed) {
  ClearReachedMarks();
  for (size_t v : fValveList) {
    size_t reference = kNone, low = kNone;
    SizeUpForPressureVariation(v, reference, low, changed);
    if (changed) return;
  }
}

// Called first with a valve, then with the pipes below it. The first outlet met, attached pieces
// before downstream ones, becomes the zone's reference; outlets on a piece with nothing downstream
// are compared with it. Both outlet indices are shared by the whole walk of one valve, so a pipe
// can act on a low outlet found further down.
void CIrrigationCalcPipeSizer::SizeUpForPressureVariation(size_t index, size_t& referenceOutlet, size_t& lowOutlet,
                                                          bool& changed) {
  if (index >= fPieces.size() || fPieces[index].reached) return;
  fPieces[index].EnsureData();
  fPieces[index].reached = true;
  const bool lastOfRun = fPieces[index].downstream.empty();
  const std::vector<size_t> attached = fPieces[index].attached;
  for (size_t a : attached) {
    if (a >= fPieces.size()) continue;
    SPiece& piece = fPieces[a];
    if (IsOutletKind(piece.kind)) {
      piece.reached = true;
      if (referenceOutlet == kNone) referenceOutlet = a;
      if (!lastOfRun || a == referenceOutlet) continue;
      piece.EnsureData();
      SPiece& ref = fPieces[referenceOutlet];
      ref.EnsureData();
      const double p = piece.Data()->GetReal("Calc Input Pressure");
      const double r = ref.Data()->GetReal("Calc Input Pressure");
      // The limit is a percentage of the reference pressure. With a reference of 30 and a
      // variation of 10 the allowed loss is 3: an end outlet at 28 passes, while one at 27 is
      // already low, because a loss equal to the limit counts too.
      const double allowed = r * fMaxPressureVariation / 100;
      if (Smaller(p, r) && (Larger(r - p, allowed) || NearlyEqual(r - p, allowed))) lowOutlet = a;
    } else if (IsComponentKind(piece.kind) && piece.kind != kEnvironmentalSensor) {
      piece.reached = true;
    }
  }
  const std::vector<size_t> downstream = fPieces[index].downstream;
  for (size_t d : downstream) {
    SizeUpForPressureVariation(d, referenceOutlet, lowOutlet, changed);
    if (changed) break;
  }
  if (referenceOutlet == kNone || lowOutlet == kNone || lowOutlet <= referenceOutlet) return;
  SPiece& p = fPieces[index];
  // Only pipes grow: a low outlet on a valve without pipes below it has no
  // pipe of its own zone to enlarge, and the main feeding the valve does not
  // change the zone's spread.
  if (p.kind != kPipe) return;
  const double diameter = p.pipeData->GetReal("Inside Diameter");
  // Only the direct parent is looked at, so the climb ends at the valve. If the parent pipe is no
  // larger, lowOutlet stays set and the caller decides about that pipe.
  if (p.parent < fPieces.size() && fPieces[p.parent].kind == kPipe) {
    fPieces[p.parent].EnsureData();
    if (!Larger(fPieces[p.parent].pipeData->GetReal("Inside Diameter"), diameter)) return;
  }
  Enlarge(p, diameter);
  changed = true;
  // The callers leave their loops on changed but still reach the test for a low outlet; clearing
  // it keeps them from enlarging their own pipes as well.
  lowOutlet = kNone;
}

// ---------------------------------------------------------------------------
// Devices after sizing.

void CIrrigationCalcPipeSizer::CheckDeviceSizes() {
  for (SPiece& p : fPieces) {
    if (p.kind == kValve) {
      // Uses the reached marks of the last pass, in which the variation pass marks the valves it
      // starts from.
      if (!fSizeValves || !p.reached) continue;
      p.EnsureData();
      // The valve record's SelectCatalogRecordByFlow is the sizer's
      // ChooseSizeForFlow; the record's name is kept.
      if (p.valveData->SelectCatalogRecordByFlow(p.valveData->GetReal("Calc Flow"))) continue;
      fUnfitObjects.push_back(p.handle);
      // The first misfit sets the warning kind, while every misfit goes into the list. Neither
      // touches fStatus, so Run still succeeds.
      if (fWarningKind == kNoWarning) fWarningKind = kUnfitValve;
    } else if (IsComponentKind(p.kind) && p.kind != kEnvironmentalSensor && p.kind != kValveBox) {
      // A component takes its size from the pipe it sits on; without such a pipe there is nothing
      // to match.
      if (!fSizeSystemComponents || p.parent >= fPieces.size() || fPieces[p.parent].kind != kPipe) continue;
      SPiece& pipe = fPieces[p.parent];
      pipe.EnsureData();
      p.EnsureData();
      // The component record's SelectCatalogRecordBySize is the sizer's
      // ChooseSizeForPipe; the record's name is kept.
      if (p.compData->SelectCatalogRecordBySize(pipe.pipeData->GetReal("Pipe Size"))) continue;
      fUnfitObjects.push_back(p.handle);
      if (fWarningKind == kNoWarning) fWarningKind = kUnfitComponent;
    }
  }
}

// ---------------------------------------------------------------------------
// Restricting the network to what one source feeds.

void CIrrigationCalcPipeSizer::RestrictToSource(KDObjectHandle source) {
  if (!source) return;
  size_t start = kNone;
  for (size_t v : fValveList)
    if (fPieces[v].handle == source) start = v;
  for (size_t poc : fPOCList)
    if (fPieces[poc].handle == source) start = poc;
  // A null handle or one that is neither a valve nor a point in fPOCList leaves the network whole.
  if (start == kNone) return;
  std::vector<SPiece> old = std::move(fPieces);
  fPieces.clear();
  fPOCList.clear();
  fValveList.clear();
  fUnconnectedMainPipes.clear();
  fUnconnectedLateralPipes.clear();
  std::map<size_t, size_t> renumber;
  std::vector<bool> copied(old.size(), false);
  // Depth first, the downstream list before the attached list, each piece
  // once (a damaged network must not loop).
  std::function<void(size_t)> copy = [&](size_t i) {
    if (i >= old.size() || copied[i]) return;
    copied[i] = true;
    // The new index is the position in copying order. Starting at old piece 5 with 7 downstream
    // and 6 attached gives 5 to 0, 7 to 1 and 6 to 2.
    renumber[i] = fPieces.size();
    fPieces.push_back(old[i]);
    fPieces.back().index = fPieces.size() - 1;
    for (size_t d : old[i].downstream) copy(d);
    for (size_t a : old[i].attached) copy(a);
  };
  copy(start);
  auto translate = [&](size_t i) {
    auto it = renumber.find(i);
    return it == renumber.end() ? kNone : it->second;
  };
  for (SPiece& p : fPieces) {
    // Links can be translated only after all pieces are copied. The parent of the start piece is
    // normally left behind and becomes kNone, which makes the start a root.
    p.parent = translate(p.parent);
    std::vector<size_t> down, att;
    for (size_t d : p.downstream)
      if (size_t n = translate(d); n != kNone) down.push_back(n);
    for (size_t a : p.attached)
      if (size_t n = translate(a); n != kNone) att.push_back(n);
    p.downstream = std::move(down);
    p.attached = std::move(att);
  }
  RecordsChanged();
  fPieceById.clear();
  for (const SPiece& p : fPieces) {
    // The lookup by object id and the lists hold indices, so they are rebuilt from the new
    // numbering.
    if (p.connected) fPieceById[p.connected->GetObjectId()] = p.index;
    if (p.kind == kPOC) fPOCList.push_back(p.index);
    if (p.kind == kValve) fValveList.push_back(p.index);
  }
}

}  // namespace Irrigation::Tools
