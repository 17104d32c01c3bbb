/*
 * Builds the tree of an irrigation drawing and works out flows, pressures, pipe sizes and warnings
 * over it. CollectNetwork turns the drawing's objects into pieces and links them downstream from
 * the POCs and valves. StoreParams reads the objects' parameters into records and arrays. FlowPass
 * then gathers the demand upstream, and PressurePass sweeps pressures down and flows back up until
 * nothing changes. Both leave their values in fPassValues with bits saying what to write;
 * WriteResults puts them into the records and WriteBackParams into the objects. The walks share
 * the pieces' reached marks, which must be cleared before a new run of them.
 */
#include "calc/IrrigationCalc.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IDatamarkSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "calc/CalcDriver.h"
#include "data/DataOutlet.h"
#include "data/DataOutletDrip.h"
#include "data/DataPOC.h"
#include "data/DataPipe.h"
#include "data/DataSysComp.h"
#include "data/DataValve.h"
#include "data/Hydraulics.h"
#include "data/IrrigationUnits.h"
#include "data/Warnings.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Tools {

using Data::NearlyEqual;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kParametricType = 86;
constexpr int16_t kLayerType = 31;
constexpr int16_t kGroupType = 11;

// Strictly greater by more than the tolerance of NearlyEqual, so a value that differs from its
// limit by rounding alone neither raises a warning nor changes a pipe size.
bool Larger(double a, double b) { return a > b && !NearlyEqual(a, b); }
double Clamped(double v) { return v < 0 ? 0 : v; }

// What a pipe needs at its inlet: its friction and rise on top of what its
// outlet end needs. The pipe record's friction loss and elevation change (its GetFrictionLoss
// and GetElevationChange) are the shared hydraulics CalcFrictionLoss and
// CalcElevationPressureChange, under the hydraulics' names.
double RequiredInletPressure(const CIrrigationCalc::SResult& r) {
  // The inverse of the step in PropagateDownstream, so the signs in both must stay opposite. With
  // a friction loss of 3, 30 needed at the outlet and an elevation change of -2, the inlet needs 3
  // + 30 + 2 = 35; going down, 35 - 3 - 2 gives 30 again. A negative need becomes 0.
  return Clamped(Data::CalcFrictionLoss(r.flowIn, r.insideDiameter, r.length, r.coefficient) + r.pressureOut -
                 Data::CalcElevationPressureChange(r.endElevation - r.startElevation));
}

}  // namespace

// Decides in PropagateDownstream whether two branches advance in the same round: flows of 5.0 and
// 5.05 do, 5.0 and 5.3 do not.
bool FlowsGoOnTogether(double a, double b) { return Data::DoublesAreWithin(a, b, 0.1); }

// A range test, so it relies on the component kinds standing together in the enumeration with
// kAutoFillDevice first and kOther last. A new component kind has to go between them.
bool IsComponentKind(int32_t kind) { return kind >= kAutoFillDevice && kind <= kOther; }
// The components that carry the pipe's flow and take a pressure loss. Sensors and valve boxes are
// components too, but the passes give them neither flow nor pressure.
bool IsLineComponent(int32_t kind) {
  return IsComponentKind(kind) && kind != kEnvironmentalSensor && kind != kValveBox;
}

// Maps the "Component Type" text to a kind, without regard to case, so "filter" gives kFilter.
int32_t ComponentKindOf(const TXString& type) {
  static const std::pair<const char*, int32_t> kNames[] = {
      {"Auto-fill Device", kAutoFillDevice},  {"Backflow Preventer", kBackflowPreventer},
      {"Blow Out Connection", kBlowOutConnection}, {"Environmental Sensor", kEnvironmentalSensor},
      {"Filter", kFilter},                      {"Flow Sensor", kFlowSensor},
      {"Faucet", kFaucet},                      {"Other", kOther},
      {"Pressure Regulator", kPressureRegulator}, {"Quick Coupler", kQuickCoupler},
      {"Valve Box", kValveBox},                 {"Water Meter", kWaterMeter},
  };
  for (const auto& [name, kind] : kNames)
    if (type.EqualNoCase(TXString(name))) return kind;
  // A component of an unknown type counts as "Other": it is on the line and
  // its loss (its own "Pressure Loss") is taken.
  return kOther;
}

// For callers that have no use for the irrigation kind, which is read on the way and dropped here.
bool ClassifyObject(KDObjectHandle h, int32_t& kind) {
  int16_t irrigationKind = 0;
  return ClassifyObject(h, kind, irrigationKind);
}

// Returns false for a null handle, for an object that is not parametric and for a parametric
// object of another sort. In those cases kind keeps the value the caller gave it, so it may be
// used only after a true result.
bool ClassifyObject(KDObjectHandle h, int32_t& kind, int16_t& irrigationKind) {
  if (!h || gSDK->GetObjectType(h) != kParametricType) return false;
  irrigationKind = Data::GetIrrigationKind(h);
  switch (irrigationKind) {
    case Data::kKindPOC: kind = kPOC; return true;
    case Data::kKindOutlet: kind = kOutlet; return true;
    case Data::kKindPipe: kind = kPipe; return true;
    case Data::kKindDrip: kind = kDrip; return true;
    case Data::kKindValve: kind = kValve; return true;
    case Data::kKindSysComp:
      // The components share one irrigation kind; which one it is stands only in the object's
      // parameter, so this case reads the object once more.
      kind = ComponentKindOf(YDParametricObj(h).GetParamString("Component Type"));
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Pieces.

bool CIrrigationCalc::SPiece::EnsureData(bool storeNow) {
  // Creates the record that fits the kind if there is none yet, so repeated calls are cheap. The
  // result is true only if this very call created the record and stored its parameters;
  // StoreParams uses that to avoid storing them a second time. An existing record is not refreshed
  // here, even with storeNow set.
  bool stored = false;
  switch (kind) {
    case kPOC:
      if (!pocData) pocData = std::make_shared<Data::CDataPOC>(handle);
      break;
    case kPipe:
      if (!pipeData) {
        pipeData = std::make_shared<Data::CDataPipe>(handle);
        // Stored straight after creation, before the path below is made and before anything is
        // read from the record.
        if (storeNow) pipeData->StoreAll();
        stored = storeNow;
      }
      if (!path) {
        // The path is taken from the connection object and moved by that object's matrix. Without
        // a connection object an empty path is kept, so path and flatPath are both non-null
        // afterwards and ReadPieceValues can ask for their vertex counts.
        path = std::make_shared<YDPolygon2D>(connected ? connected->GetDrawnPath() : YDPolygon2D());
        if (connected) path->TransformBy2D(connected->GetMatrix());
        flatPath = std::make_shared<YDPolygon2D>();
        // Keeps a second outline with the curves broken into straight pieces. ReadPieceValues
        // takes the pipe's end segments from it, which a curved vertex would not give directly.
        path->FlattenCurves(*flatPath, false, 8, 0.5, 5, nullptr, 0);
        for (size_t i = 0; i < flatPath->GetVertexCount(); ++i) flatPath->SetVertexType(i, 0);
      }
      break;
    case kValve:
      if (!valveData) valveData = std::make_shared<Data::CDataValve>(handle);
      break;
    case kOutlet:
      if (!outletData) {
        outletData = std::make_shared<Data::CDataOutlet>(handle);
        if (storeNow) outletData->StoreAll();
        stored = storeNow;
      }
      break;
    case kDrip:
      if (!dripData) dripData = std::make_shared<Data::CDataOutletDrip>(handle);
      break;
    default:
      if (IsComponentKind(kind) && !compData) compData = std::make_shared<Data::CDataSysComp>(handle);
      break;
  }
  return stored;
}

// Gives the piece's record through the common base, whichever kind it is. The piece keeps
// ownership, and the pointer is null until EnsureData has created the record.
CStoredParamProvider* CIrrigationCalc::SPiece::Data() const {
  switch (kind) {
    case kPOC: return pocData.get();
    case kPipe: return pipeData.get();
    case kValve: return valveData.get();
    case kOutlet: return outletData.get();
    case kDrip: return dripData.get();
    default: return IsComponentKind(kind) ? compData.get() : nullptr;
  }
}

// ---------------------------------------------------------------------------
// Construction and the parameter store.

CIrrigationCalc::CIrrigationCalc() {
  // The velocity limits and sizing lists come from the main and lateral line definitions. Without
  // units the members keep their initial values.
  if (fUnits) {
    fMaxVelocityMain = fUnits->GetMainLineDef().maxVelocity;
    fMaxVelocityLateral = fUnits->GetLateralLineDef().maxVelocity;
    fSizingListMain = fUnits->GetMainLineDef().sizingList;
    fSizingListLateral = fUnits->GetLateralLineDef().sizingList;
  }
  // The network is collected at once, so the piece indexes that the later calls work with exist as
  // soon as the object does.
  CollectNetwork();
}

CIrrigationCalc::~CIrrigationCalc() = default;

// Takes a fresh copy of every object's parameters and fills the arrays of the passes from it.
// Afterwards fPassValuesRead is set, so that ReadPassValues returns at once and the passes work
// from the arrays.
void CIrrigationCalc::StoreParams() {
  BeginPassValues();
  for (SPiece& p : fPieces) {
    // True for a pipe or outlet record made and stored just now. A record that already existed
    // gives false and is stored again below, which brings it up to date with its object.
    const bool stored = p.EnsureData(true);
    CStoredParamProvider* data = p.Data();
    if (data) {
      if (!stored) data->StoreAll();
      // The tables load lazily from the stored texts and ask host services on
      // the way: load them here, on the host's thread, before any pass.
      if (p.pocData) p.pocData->LoadPerformance();
      if (p.pipeData) p.pipeData->LoadPerformance();
      if (p.valveData) p.valveData->LoadPerformance();
      if (p.compData) p.compData->LoadPerformance();
      if (p.outletData) p.outletData->LoadPerformance();
      if (p.dripData) p.dripData->LoadPerformance();
    }
    // The passes' values are taken while the record just stored is at hand.
    ReadPieceValues(p);
  }
  fPassValuesRead = true;
}

// Moves the stored values from the records back into the drawing's objects. It does not call
// WriteResults, so results still waiting in the arrays have to be written to the records before
// this.
void CIrrigationCalc::WriteBackParams(bool recordUndo) {
  for (SPiece& p : fPieces) {
    // The undo state must be recorded before ApplyStored changes the object, or it would already
    // hold the new values.
    if (recordUndo) gSDK->RecordObjectBeforeChange(p.handle);
    p.EnsureData();
    CStoredParamProvider* data = p.Data();
    if (!data) continue;
    // Applied first and cleared after, as clearing drops the values that are to be applied.
    data->ApplyStored();
    data->ClearStored();
  }
}

// Makes the next pass choose the sizes of the pipes sized by flow from scratch: SizePipe takes a
// diameter of 0 as not chosen yet and replaces it even where it may not shrink a pipe.
void CIrrigationCalc::ResetMinPipeSizes() {
  // The arrays are changed along with the records only if they match the present pieces. If they
  // were left alone then, LoadResults would still start from the old diameter, since it reads the
  // arrays and not the records.
  const bool keepValues = fPassValuesRead && fPassValues.size() == fPieces.size();
  for (SPiece& p : fPieces) {
    if (p.kind != kPipe) continue;
    p.EnsureData();
    Data::CDataPipe& d = *p.pipeData;
    // The same condition as sizeAtFlow in ReadPieceValues; the two must agree, or a pipe would
    // lose its diameter here and not be given a new one by the passes. Drip tubing keeps its own
    // diameter.
    if (d.GetBool("Min Pipe Size at Flow") && !d.GetText("Type").EqualNoCase(TXString("Drip Tubing"))) {
      d.SetReal("Inside Diameter", 0);
      if (keepValues) fPassValues[p.index].pipe.insideDiameter = 0;
    }
    // Cleared for every pipe; FlowPass sets it again through kWriteUnconnected for the pipes that
    // are still fed from a free end.
    d.SetBool("__InputUnConnectedPipe", false);
  }
}

// reached stops a walk from taking a piece twice, and counted stops the lateral sums from adding a
// downstream piece twice. Both are left over from the previous walk, so a walk begun without
// clearing them would skip whatever that one had touched.
void CIrrigationCalc::ClearReachedMarks() {
  for (SPiece& p : fPieces) p.reached = p.counted = false;
}

void CIrrigationCalc::UpdateTags() {
  // The module's cached reference: queried once, released with the module.
  Yardlow::Extension::IDatamarkSupport* tags = QueryCachedInterface_94FEF6A6(&gDatamarkSupport);
  if (!tags) return;
  for (const SPiece& p : fPieces) tags->UpdateTaggedTags(p.handle);
}

// ---------------------------------------------------------------------------
// Collection and topology.

void CIrrigationCalc::CollectNetwork() {
  // Reads the whole drawing and builds the trees in order of precedence: from the POCs, then from
  // valves no POC reached, then from pipes with one free end. A piece belongs to the tree that
  // reaches it first.
  fPieces.clear();
  fPieceWarnings.clear();
  fPOCList.clear();
  fValveList.clear();
  fPieceById.clear();
  // The objects in drawing order first, so that the pieces take their room
  // at once and none is moved while the list grows.
  std::vector<KDObjectHandle> members;
  // Goes into layers and groups at any depth and lists what lies in them. Objects that are not
  // part of the irrigation are listed too, and AddPiece drops them.
  std::function<void(KDObjectHandle)> walk = [&](KDObjectHandle container) {
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
      const int16_t type = gSDK->GetObjectType(m);
      if (type == kLayerType || type == kGroupType)
        walk(m);
      else
        members.push_back(m);
    }
  };
  if (KDObjectHandle root = gSDK->GetDrawingHeader()) walk(root);
  fPieces.reserve(members.size());
  fPieceWarnings.reserve(members.size());
  for (KDObjectHandle m : members) AddPiece(m);
  for (size_t i : std::vector<size_t>(fPOCList)) BuildTree(i);
  // A valve already reached through a main pipe returns at once from BuildTree; only one that no
  // POC feeds starts a tree of its own here.
  for (size_t i : std::vector<size_t>(fValveList)) BuildTree(i);
  for (SPiece& p : fPieces) {
    if (p.kind != kPipe || p.reached) continue;
    const bool atStart = !p.connected->GetConnections(true).empty();
    const bool atEnd = !p.connected->GetConnections(false).empty();
    // A pipe joined at both ends or at neither has no single free end from which its flow could be
    // taken to enter, so it starts no tree.
    if (atStart == atEnd) continue;
    // The flow enters at the free end. If the pipe is joined at its start, the free end is its end
    // point and the flow runs against the drawn direction. This must be set before BuildTree,
    // which picks the outgoing side by it.
    if (atStart) p.reversed = true;
    const size_t index = p.index;
    const bool isMain = p.isMain;
    BuildTree(index);
    (isMain ? fUnconnectedMainPipes : fUnconnectedLateralPipes).push_back(index);
  }
}

// Appends a piece for an irrigation object and ignores others. The lists fPieces and
// fPieceWarnings grow together, so one index serves for both.
void CIrrigationCalc::AddPiece(KDObjectHandle h) {
  SPiece piece;
  int16_t irrigationKind = 0;
  if (!ClassifyObject(h, piece.kind, irrigationKind)) return;
  piece.handle = h;
  piece.connected = std::make_shared<Data::CObjConnected>(h, irrigationKind);
  // Taken before the piece is appended, so that fPieces[i].index == i holds. The arrays of the
  // passes and the results are indexed by it.
  piece.index = fPieces.size();
  if (piece.kind == kPipe) piece.isMain = YDParametricObj(h).GetParamString("Type").EqualNoCase(TXString("Main"));
  if (piece.kind == kPOC) fPOCList.push_back(piece.index);
  if (piece.kind == kValve) fValveList.push_back(piece.index);
  // Connections name their neighbours by object id, so BuildTree needs this map to get from an id
  // to a piece.
  fPieceById[piece.connected->GetObjectId()] = piece.index;
  fPieces.push_back(std::move(piece));
  // Drops the codes of an earlier run before BuildTree adds its own. Clearing them any later would
  // lose the warnings found while the tree is built.
  EnsureWarningEntry(h);
  // A pointer to the map's entry, which stays where it is as more entries are added. The passes
  // can then add warnings by index without a search in the map.
  fPieceWarnings.push_back(&fWarnings[h]);
}

// Links one piece to what lies downstream of it and goes on from there. Each neighbour goes either
// into downstream, along which the line continues, or into attached, which holds what sits on the
// pipe or valve. The reached mark ends the recursion in a looped network and leaves the piece with
// the parent that came first.
void CIrrigationCalc::BuildTree(size_t index) {
  if (index >= fPieces.size() || fPieces[index].reached) return;
  fPieces[index].reached = true;
  const int32_t id = fPieces[index].connected->GetObjectId();
  // GetConnections(true) gives the start side and GetConnections(false) the end side. A pipe
  // flowing as drawn goes on from its end and a reversed one from its start; pieces other than
  // pipes are asked for their start side.
  const bool outgoingIsEnd = fPieces[index].kind == kPipe && !fPieces[index].reversed;
  const std::vector<int32_t> outgoing = fPieces[index].connected->GetConnections(!outgoingIsEnd);
  std::vector<size_t> mainPipes, lateralPipes, valves, components, terminals;
  for (int32_t d : outgoing) {
    if (d == id) continue;
    auto found = fPieceById.find(d);
    if (found == fPieceById.end()) continue;
    SPiece& g = fPieces[found->second];
    if (g.reached) continue;
    switch (g.kind) {
      case kPipe: {
        bool start = false;
        // A neighbouring pipe that touches this piece with its end point is flowed through from
        // end to start. Its direction is settled here, before the recursion asks for its outgoing
        // side.
        if (g.connected->FindConnection(id, start)) g.reversed = !start;
        (g.isMain ? mainPipes : lateralPipes).push_back(g.index);
        break;
      }
      case kValve: valves.push_back(g.index); break;
      // A sensor is only reported, with code 1 on a main pipe and 2 elsewhere, and never linked
      // into the tree.
      case kEnvironmentalSensor: AddWarning(g.handle, kEnvironmentalSensor, fPieces[index].isMain ? 1 : 2); break;
      case kOutlet:
      case kDrip: terminals.push_back(g.index); break;
      case kPOC: break;
      default: components.push_back(g.index); break;
    }
  }
  SPiece& p = fPieces[index];
  switch (p.kind) {
    case kPOC:
      p.downstream = mainPipes;
      // Lateral pipes are not followed from a POC; they get a warning and stay unreached unless a
      // later tree takes them.
      for (size_t l : lateralPipes) AddWarning(fPieces[l].handle, kPipe, 1);
      break;
    case kPipe: {
      p.downstream = p.isMain ? mainPipes : lateralPipes;
      // A main and a lateral pipe joined directly are reported. With a valve or a component at the
      // joint the warning is left out, as the lines may meet through it.
      if (valves.empty() && components.empty())
        for (size_t o : p.isMain ? lateralPipes : mainPipes) AddWarning(fPieces[o].handle, kPipe, 1);
      // The order matters: components come first, so that PropagateDownstream has taken off their
      // losses before it hands the pressure to the valves and outlets behind them.
      for (auto* list : {&components, &valves, &terminals}) p.attached.insert(p.attached.end(), list->begin(), list->end());
      if (p.isMain)
        for (size_t t : terminals)
          if (fPieces[t].kind == kOutlet) AddWarning(fPieces[t].handle, kOutlet, 1);
      for (size_t a : p.attached) fPieces[a].parent = index;
      // The valve's own laterals are linked while the pipe is handled, after the valve has got
      // this pipe as its parent.
      for (size_t v : valves) BuildTree(v);
      break;
    }
    case kValve:
      p.downstream = lateralPipes;
      // Only drip outlets may sit directly on a valve; the others found there are not attached.
      for (size_t t : terminals)
        if (fPieces[t].kind == kDrip) p.attached.push_back(t);
      break;
    case kEnvironmentalSensor:
    case kOutlet:
    case kDrip: break;
    default: p.downstream = p.isMain ? mainPipes : lateralPipes; break;
  }
  const std::vector<size_t> below = fPieces[index].downstream;
  for (size_t c : below) {
    // The parent is set before going down. PropagateDownstream reads a pipe's inlet pressure from
    // its parent's result, and CheckLimits takes a piece without a parent as having no source.
    fPieces[c].parent = index;
    BuildTree(c);
  }
}

// Calls visit for the start object and for what lies downstream of it, walking from the POCs and
// then from valves not reached that way. It uses the shared reached marks and leaves them set, so
// it must not run in the middle of a pass.
void CIrrigationCalc::ForEachDownstream(KDObjectHandle start, const std::function<void(KDObjectHandle)>& visit) {
  ClearReachedMarks();
  for (size_t i : fPOCList) VisitDownstream(i, start, false, visit);
  for (size_t i : fValveList) VisitDownstream(i, start, false, visit);
}

void CIrrigationCalc::VisitDownstream(size_t index, KDObjectHandle start, bool inside,
                                      const std::function<void(KDObjectHandle)>& visit) {
  if (index >= fPieces.size() || fPieces[index].reached) return;
  fPieces[index].reached = true;
  // From here on the pieces below are visited. As inside is passed by value, finding the start
  // object in one branch does not carry over to the branches beside its parent.
  if (fPieces[index].handle == start) inside = true;
  if (inside) visit(fPieces[index].handle);
  const std::vector<size_t> attached = fPieces[index].attached;
  for (size_t a : attached) {
    const SPiece& piece = fPieces[a];
    if (piece.kind == kValve) {
      // A valve is walked into rather than just visited, because it has a downstream and attached
      // pieces of its own.
      VisitDownstream(a, start, inside, visit);
    } else if (piece.kind == kOutlet || piece.kind == kDrip) {
      if (!inside && piece.handle != start) continue;
      inside = true;
      visit(piece.handle);
    } else if (inside) {
      visit(piece.handle);
    }
  }
  const std::vector<size_t> below = fPieces[index].downstream;
  for (size_t c : below) VisitDownstream(c, start, inside, visit);
}

// ---------------------------------------------------------------------------
// Warnings.

void CIrrigationCalc::EnsureWarningEntry(KDObjectHandle h) {
  // Creates the entry if the object has none, even when no warning follows. ApplyWarnings goes
  // through these entries, so an object whose warnings have gone needs one to have its old text
  // cleared.
  SWarnings& w = fWarnings[h];
  w.codes.clear();
}

void CIrrigationCalc::AddPieceWarning(size_t index, int32_t kind, int32_t code) {
  SWarnings& w = *fPieceWarnings[index];
  // The codes are keys, so a warning raised again in each sweep of PressurePass still counts once.
  w.codes[code] = true;
  w.kind = kind;
}

// The same by handle, for the time when the tree is built. It creates the entry if there is none.
void CIrrigationCalc::AddWarning(KDObjectHandle h, int32_t kind, int32_t code) {
  SWarnings& w = fWarnings[h];
  w.codes[code] = true;
  w.kind = kind;
}

// ---------------------------------------------------------------------------
// The hydraulic passes.

void CIrrigationCalc::ReadPassValues() {
  // Does nothing while the arrays fit the pieces. After StoreParams the passes therefore get by
  // without reading the records again.
  if (fPassValuesRead && fPassValues.size() == fPieces.size()) return;
  // Results not written yet go to the records before they are read again.
  WriteResults();
  BeginPassValues();
  for (SPiece& p : fPieces) ReadPieceValues(p);
  fPassValuesRead = true;
}

// Empties the arrays and tables together, since the table numbers kept in the pass values point
// into the tables. Write bits not yet handled are lost here, which is why ReadPassValues calls
// WriteResults first. The flag stays false until all pieces have been read.
void CIrrigationCalc::BeginPassValues() {
  fPassValuesRead = false;
  fPassValues.assign(fPieces.size(), SPassValues());
  fNozzleTables.clear();
  fValveLossTables.clear();
  fComponentLossTables.clear();
  fZoneNumbers.clear();
}

void CIrrigationCalc::ReadPieceValues(SPiece& p) {
  {
    // Must run after BeginPassValues and once for each piece: it appends to the shared tables and
    // fills the slot at the piece's index.
    p.EnsureData();
    SPassValues& v = fPassValues[p.index];
    if (p.kind == kOutlet) {
      // The table's number is taken before the table is appended, so it is the index the table is
      // about to get.
      v.table = fNozzleTables.size();
      fNozzleTables.push_back(p.outletData->GetPerformanceTable());
    } else if (p.kind == kValve) {
      v.table = fValveLossTables.size();
      fValveLossTables.push_back(p.valveData->GetLossTable());
      v.regulates = p.valveData->GetRegulatedPressure(v.regulated);
      v.zoneId = p.valveData->GetText("Zone ID");
      TXString zone = v.zoneId;
      if (!zone.IsEmpty()) {
        // Zones are numbered by their upper-case id, so "a1" and "A1" share a number. emplace
        // leaves an existing id alone: ids A1, B2, a1 get the numbers 0, 1, 0. An empty id gets no
        // number, and AccumulateMainLevel then takes the valve by itself.
        zone.MakeUpper();
        v.zone = fZoneNumbers.emplace(zone, int32_t(fZoneNumbers.size())).first->second;
      }
      v.outputPressure = p.valveData->GetReal("Output Pressure");
      v.connectedToPOC = p.valveData->GetBool("__ConnectedToPOC");
      v.calcOutputPressure = p.valveData->GetReal("Calc Output Pressure");
    } else if (p.kind == kDrip) {
      // The drip outlet's flow (GetFlow) is its record's GetDesignFlow.
      v.dripFlow = p.dripData->GetDesignFlow();
      v.snaking = p.dripData->GetText("Config").EqualNoCase(TXString("Snaking"));
    } else if (p.kind == kPipe) {
      Data::CDataPipe& d = *p.pipeData;
      v.pipe = d.GetHydraulicValues();
      v.storedReversed = d.GetBool("__IsFlowDirectionReversed");
      v.sizeAtFlow = d.GetBool("Min Pipe Size at Flow") && !d.GetText("Type").EqualNoCase(TXString("Drip Tubing"));
      v.velocity = d.GetReal("Velocity");
      v.calcVelocity = d.GetReal("Calc Velocity");
      v.calcOutputPressure = d.GetReal("Calc Output Pressure");
      v.pipeSize = d.GetReal("Pipe Size");
      v.material = d.GetText("Pipe Type");
      // Loaded now, so that its look-ups during the passes ask nothing of
      // the host.
      d.LoadPerformance();
      v.pathCount = p.path->GetVertexCount();
      v.flatCount = p.flatPath->GetVertexCount();
      // Keeps the first two and the last two vertices, which give the direction of the pipe at
      // both ends. With just two vertices the pairs coincide: the entries are vertex 0, 1, 0, 1. A
      // path with fewer has no direction, and the entries stay as they were.
      if (v.flatCount >= 2) {
        const YDPolygon2D& flat = *p.flatPath;
        v.flatEnds[0] = flat.GetVertexAt(0);
        v.flatEnds[1] = flat.GetVertexAt(1);
        v.flatEnds[2] = flat.GetVertexAt(v.flatCount - 2);
        v.flatEnds[3] = flat.GetVertexAt(v.flatCount - 1);
      }
    } else if (p.kind == kPOC) {
      v.outputPressure = p.pocData->GetReal("Output Pressure");
    } else if (p.compData) {
      v.table = fComponentLossTables.size();
      fComponentLossTables.push_back(p.compData->GetLossTable());
      v.regulates = p.compData->GetRegulatedPressure(v.regulated);
    }
    if (p.kind != kEnvironmentalSensor && p.kind != kValveBox) {
      ReadCheckedValues(p, v);
      ReadLimits(p, v);
    }
    // The warnings the record holds, for comparing the run's with.
    if (CStoredParamProvider* d = p.Data(); d && d->IsStored()) {
      const TXString text = d->GetText(Data::kWarningsParameter);
      Data::ParseObjectWarnings(text, v.storedWarnings);
      v.hasWarningsText = !text.IsEmpty();
      v.warningsRead = true;
    }
  }
}

// The pressures and flows that CheckLimits compares. Both passes overwrite them with new results,
// so values read here count only for pieces the passes leave alone. A POC keeps its pressures
// under other parameter names than the rest.
void CIrrigationCalc::ReadCheckedValues(SPiece& p, SPassValues& v) {
  CStoredParamProvider* d = p.Data();
  if (!d) return;
  const bool poc = p.kind == kPOC;
  v.designedPressure = d->GetReal(poc ? "Required Pressure" : "Input Pressure");
  v.designedFlow = d->GetReal("Flow");
  v.calcPressure = d->GetReal(poc ? "Calc Output Pressure" : "Calc Input Pressure");
  v.calcFlow = d->GetReal("Calc Flow");
}

// Sets hasPressure and hasFlow only for kinds that have such limits, so CheckLimits does not
// compare other pieces with limits that were never read.
void CIrrigationCalc::ReadLimits(SPiece& p, SPassValues& v) {
  CStoredParamProvider* data = p.Data();
  if (!data) return;
  CStoredParamProvider& d = *data;
  switch (p.kind) {
    case kValve:
      v.hasPressure = v.hasFlow = true;
      v.minPressure = d.GetReal("Min Pressure"), v.maxPressure = d.GetReal("Max Pressure");
      v.minFlow = d.GetReal("Min Flow"), v.maxFlow = d.GetReal("Max Flow");
      break;
    case kBackflowPreventer:
      v.hasPressure = true;
      v.minPressure = d.GetReal("Min Input Pressure"), v.maxPressure = d.GetReal("Max Input Pressure");
      break;
    case kFlowSensor:
      v.hasFlow = true;
      v.minFlow = d.GetReal("Min Flow"), v.maxFlow = d.GetReal("Max Flow");
      break;
    case kPressureRegulator:
      v.hasPressure = v.hasFlow = true;
      v.minPressure = d.GetReal("Min Input Pressure"), v.maxPressure = d.GetReal("Max Input Pressure");
      v.minFlow = d.GetReal("Min Flow"), v.maxFlow = d.GetReal("Max Flow");
      break;
    case kOutlet: {
      v.hasPressure = true;
      const double nMin = d.GetReal("Nozzle Min Pressure"), bMin = d.GetReal("Body Min Pressure");
      const double nMax = d.GetReal("Nozzle Max Pressure"), bMax = d.GetReal("Body Max Pressure");
      // An outlet is made of a nozzle and a body, and a limit of 0 means that part gives none.
      // Minimums of 20 and 0 give 20, and 20 and 15 give 15; maximums of 50 and 70 give 70. If
      // both are 0 the limit is 0.
      v.minPressure = NearlyEqual(nMin, 0) ? bMin : NearlyEqual(bMin, 0) ? nMin : std::min(nMin, bMin);
      v.maxPressure = NearlyEqual(nMax, 0) ? bMax : NearlyEqual(bMax, 0) ? nMax : std::max(nMax, bMax);
      break;
    }
    case kDrip:
      v.hasPressure = true;
      v.minPressure = d.GetReal("Min Pressure"), v.maxPressure = d.GetReal("Max Pressure");
      break;
    default: break;
  }
}

// A valve's and a component's pressure loss at a flow. The calculation's
// GetPressureLoss is the valve's and the component's GetPressureLossAtFlow,
// the name their records give it; it is asked of the loss tables read
// before the passes, which answer as the records do.
double CIrrigationCalc::LineLoss(size_t index, double flow) const {
  const SPassValues& v = fPassValues[index];
  // A piece without a loss table costs no pressure. The kind decides which list the number belongs
  // to, as valves and components are numbered separately.
  if (v.table == kNone) return 0;
  if (fPieces[index].kind == kValve) return fValveLossTables[v.table].GetPressureLossAtFlow(flow);
  return fComponentLossTables[v.table].GetPressureLossAtFlow(flow);
}

bool CIrrigationCalc::Regulation(size_t index, double& pressure) const {
  const SPassValues& v = fPassValues[index];
  if (!v.regulates) return false;
  pressure = v.regulated;
  // A regulated pressure of zero counts as not regulated. Without this test the callers, which
  // take the smaller of two pressures, would cut the line's pressure to nothing. The output is
  // meaningful only when the result is true.
  return pressure > 0 && !NearlyEqual(pressure, 0);
}

// Sets the starting values of a pass. For the design they are the outlets' flows and pressures,
// which AccumulateUpstream carries up; for the calculation they are the POCs' output pressures,
// which PropagateDownstream carries down. No flows are loaded for the calculation, as the sweeps
// find them.
void CIrrigationCalc::LoadResults(bool calculated, Results& results) {
  ReadPassValues();
  for (SPiece& p : fPieces) {
    SResult& r = results[p.index];
    const SPassValues& v = fPassValues[p.index];
    switch (p.kind) {
      case kPOC:
        if (calculated) r.pressureIn = r.pressureOut = Clamped(v.outputPressure);
        break;
      case kPipe: {
        r.length = v.pipe.length;
        r.sizeAtFlow = v.sizeAtFlow;
        r.insideDiameter = v.pipe.insideDiameter;
        r.coefficient = v.pipe.coefficient;
        // The stored elevations are in the flow's order as last written; a
        // pipe the tree now finds the other way round has them swapped here
        // (and for good when the results are written back). Taken as stored,
        // the first calculation after a pipe's flow turned would give its
        // elevation change the wrong sign: wrong pressures downstream, which
        // the next run over the same network would then contradict.
        const bool turned = v.storedReversed != p.reversed;
        r.startElevation = turned ? v.pipe.endElevation : v.pipe.startElevation;
        r.endElevation = turned ? v.pipe.startElevation : v.pipe.endElevation;
        break;
      }
      case kValve:
        r.zoneId = v.zoneId;
        r.pressureIn = r.pressureOut = Clamped(calculated ? v.calcOutputPressure : v.outputPressure);
        // A valve with nothing below it keeps this flow and the output pressure above through the
        // design pass, because AccumulateLateralLevel replaces them only where there is something
        // to sum.
        if (!calculated) r.flowIn = r.flowOut = v.designedFlow;
        break;
      case kOutlet:
      case kDrip:
        if (!calculated) {
          r.flowIn = r.flowOut = v.designedFlow;
          r.pressureIn = r.pressureOut = Clamped(v.designedPressure);
        }
        break;
      default: break;
    }
  }
}

// Carries flows, and for the design also required pressures, from the outlets up to the POCs. With
// calculated set, pressures are left as the downward sweep found them. The caller must have
// cleared the reached marks.
void CIrrigationCalc::AccumulateUpstream(bool calculated, bool allowShrink, Results& results, bool& sizesChanged) {
  // The valves go first because the main levels read each valve's inlet flow and pressure. Done
  // later, the mains would be summed from stale values.
  for (size_t v : fValveList) AccumulateLateralLevel(calculated, allowShrink, results, &v, 1, sizesChanged);
  for (size_t i : fPOCList) {
    SPiece& poc = fPieces[i];
    if (poc.reached) continue;
    poc.reached = true;
    // One set of zone totals for the whole tree of a POC, so that valves of one zone on different
    // main pipes add up on the way to the source.
    std::map<int32_t, std::pair<double, double>> zones;
    AccumulateMainLevel(calculated, allowShrink, results, zones, poc.downstream.data(), poc.downstream.size(),
                        sizesChanged);
    double flow = 0, pressure = 0;
    for (size_t c : poc.downstream) {
      // The largest and not the sum: the POC has to serve the most demanding of the mains that
      // leave it.
      flow = std::max(flow, results[c].flowIn);
      pressure = std::max(pressure, results[c].pressureIn);
    }
    SResult& r = results[i];
    r.flowIn = r.flowOut = flow;
    if (!calculated) r.pressureIn = r.pressureOut = Clamped(pressure);
  }
  for (size_t pipe : fUnconnectedMainPipes) {
    std::map<int32_t, std::pair<double, double>> zones;
    AccumulateMainLevel(calculated, allowShrink, results, zones, &pipe, 1, sizesChanged);
  }
  for (size_t pipe : fUnconnectedLateralPipes)
    AccumulateLateralLevel(calculated, allowShrink, results, &pipe, 1, sizesChanged);
}

// Handles the components on a pipe once its outlet flow is known. In the design each one raises
// the pressure needed: starting from 40 with losses of 3 and 2, the first gets 40 out and 43 in,
// the second 43 out and 45 in, and the pipe ends with 45.
void CIrrigationCalc::AccumulateComponents(bool calculated, Results& results, SPiece& pipe, SResult& r,
                                           bool onlyMark) {
  // The loss is taken at the pipe's flow before this step updates it; the
  // component itself carries the new flow.
  const double earlierFlow = r.flowIn;
  for (size_t a : pipe.attached) {
    SPiece& c = fPieces[a];
    if (c.kind == kValveBox) {
      // A valve box holds no water, but it belongs to the network; unmarked, it would be reported
      // by FlowPass as not connected.
      c.reached = true;
      continue;
    }
    if (!IsLineComponent(c.kind)) continue;
    c.reached = true;
    // The lateral levels ask for this during the calculation, where the marks are needed but the
    // component keeps its earlier flow and pressures.
    if (onlyMark) continue;
    SResult& ra = results[a];
    ra.flowIn = ra.flowOut = r.flowOut;
    if (!calculated) {
      const double loss = LineLoss(a, earlierFlow);
      ra.pressureOut = r.pressureOut;
      ra.pressureIn = loss + r.pressureOut;
      r.pressureOut = Clamped(loss + r.pressureOut);
    }
  }
}

void CIrrigationCalc::SizePipe(SPiece& p, SResult& r, double maxVelocity, bool allowShrink, bool& sizesChanged) {
  if (!r.sizeAtFlow) return;
  // The pipe's smallest diameter at its flow (GetMinDiameterAtFlow) is the
  // shared hydraulics' CalcDiameterForVelocity; its listed diameter at least
  // that (GetListedDiameterAtLeast) is the pipe record's
  // FindInsideDiameterAtLeast, on the size table it loaded before the passes.
  const double wanted = Data::CalcDiameterForVelocity(r.flowIn, maxVelocity);
  const double size = p.pipeData->FindInsideDiameterAtLeast(wanted);
  // With allowShrink the listed size is taken whenever it differs. Without it a pipe may only grow
  // or get its first size: going from 1.0 to 1.25 is a change, going back to 1.0 is not. This
  // keeps sizes and flows from chasing each other without end.
  const bool change = allowShrink ? !NearlyEqual(size, r.insideDiameter)
                                  : NearlyEqual(r.insideDiameter, 0) || Larger(size, r.insideDiameter);
  if (!change) return;
  r.insideDiameter = size;
  sizesChanged = true;
}

// The levels from a first one down, each piece not reached yet taken (now
// reached) in its level's order; every level is taken before any is summed,
// as the sums go from the lowest level up.
void CIrrigationCalc::TakeLevels(const size_t* first, size_t count) {
  // For a valve 0 with pipes 1 and 2 below it and pipe 3 below 1, fLevels becomes 0, 1, 2, 3 and
  // fLevelStarts 0, 1, 3, 4. Level n runs from fLevelStarts[n] up to, but not including,
  // fLevelStarts[n + 1]. The lists are members reused by each call, so the levels of one call must
  // be summed before the next.
  fLevels.clear();
  fLevelStarts.clear();
  fLevelStarts.push_back(0);
  fLevelFront.assign(first, first + count);
  while (!fLevelFront.empty()) {
    fLevelNext.clear();
    for (size_t i : fLevelFront) {
      if (fPieces[i].reached) continue;
      fPieces[i].reached = true;
      fLevels.push_back(i);
      fLevelNext.insert(fLevelNext.end(), fPieces[i].downstream.begin(), fPieces[i].downstream.end());
    }
    fLevelStarts.push_back(fLevels.size());
    fLevelFront.swap(fLevelNext);
  }
}

// Sums the main pipes level by level from the far ends up. Valves of one zone are open together,
// so their flows add; different zones are taken as alternatives, so the largest counts. Flows of
// 10 and 5 in one zone and 12 in another give 15.
void CIrrigationCalc::AccumulateMainLevel(bool calculated, bool allowShrink, Results& results,
                                          std::map<int32_t, std::pair<double, double>>& zones, const size_t* first,
                                          size_t count, bool& sizesChanged) {
  if (!count) return;
  TakeLevels(first, count);
  // Counts down from the last level to the first. The parents read their children's results, so a
  // level must be complete before the one above it starts.
  for (size_t level = fLevelStarts.size() - 1; level-- > 0;) {
    for (size_t k = fLevelStarts[level]; k < fLevelStarts[level + 1]; ++k) {
      // A stop request leaves the sums unfinished; the upper levels then still hold their earlier
      // values.
      if (!fKeepRunning.load()) return;
      const size_t i = fLevels[k];
      SPiece& p = fPieces[i];
      if (p.kind != kPipe) continue;
      SResult& r = results[i];
      double maxFlow = 0, maxPressure = 0;
      for (size_t a : p.attached) {
        if (fPieces[a].kind != kValve) continue;
        const SResult& rv = results[a];
        if (const int32_t key = fPassValues[a].zone; key >= 0) {
          // The total goes on from the levels below. If a lower pipe's valve already put 10 into
          // the zone, a valve with 5 on this pipe makes it 15, and that is the flow this pipe must
          // carry.
          auto& zone = zones[key];
          zone.first += rv.flowIn;
          zone.second = std::max(zone.second, rv.pressureIn);
          maxFlow = std::max(maxFlow, zone.first);
          maxPressure = std::max(maxPressure, zone.second);
        } else {
          maxFlow = std::max(maxFlow, rv.flowIn);
          maxPressure = std::max(maxPressure, rv.pressureIn);
        }
      }
      r.flowOut = maxFlow;
      if (!calculated) r.pressureOut = Clamped(maxPressure);
      for (size_t c : p.downstream) {
        // The flow below a main is not added to that of its own valves, as the zone totals already
        // contain what lies further down.
        r.flowOut = std::max(r.flowOut, results[c].flowIn);
        if (!calculated) r.pressureOut = std::max(r.pressureOut, results[c].pressureIn);
      }
      // Comes after the largest flow has been found, because the components carry that flow, and
      // before the inlet pressure, which has to include their losses.
      AccumulateComponents(calculated, results, p, r, false);
      r.flowIn = r.flowOut;
      // The size is chosen before the inlet pressure is worked out, since the friction loss
      // depends on the diameter, which may still be 0 up to here.
      SizePipe(p, r, fMaxVelocityMain, allowShrink, sizesChanged);
      if (!calculated) r.pressureIn = RequiredInletPressure(r);
    }
  }
}

// Sums the laterals under a valve or an unconnected pipe. Everything on a lateral runs at the same
// time, so flows add up, while the pressure needed is that of the most demanding branch. Two
// outlets of 2 and 3 needing 30 and 35 give a flow of 5 at 35.
void CIrrigationCalc::AccumulateLateralLevel(bool calculated, bool allowShrink, Results& results,
                                             const size_t* first, size_t count, bool& sizesChanged) {
  if (!count) return;
  TakeLevels(first, count);
  if (fLevelMark.size() < fPieces.size()) fLevelMark.resize(fPieces.size(), 0);
  for (size_t level = fLevelStarts.size() - 1; level-- > 0;) {
    // The pieces of this level, marked so that a look-up costs nothing (the
    // levels below are done and marked already).
    const uint32_t mark = ++fLevelCount;
    // The whole level must be marked before its first piece is summed, as a piece may refer to one
    // that comes later in the same level. A new mark for each level saves clearing the array.
    for (size_t k = fLevelStarts[level]; k < fLevelStarts[level + 1]; ++k) fLevelMark[fLevels[k]] = mark;
    for (size_t k = fLevelStarts[level]; k < fLevelStarts[level + 1]; ++k) {
      if (!fKeepRunning.load()) return;
      const size_t i = fLevels[k];
      SPiece& p = fPieces[i];
      SResult& r = results[i];
      if (p.kind == kPipe) {
        r.flowOut = 0;
        if (!calculated) r.pressureOut = 0;
        for (size_t a : p.attached) {
          SPiece& o = fPieces[a];
          // The reached mark makes an outlet joined to two pipes count once, for the pipe summed
          // first.
          if ((o.kind != kOutlet && o.kind != kDrip) || o.reached) continue;
          o.reached = true;
          r.flowOut += results[a].flowIn;
          if (!calculated) r.pressureOut = std::max(r.pressureOut, Clamped(results[a].pressureIn));
        }
        for (size_t c : p.downstream) {
          // Skips a piece that another pipe has already added, and one on this same level, whose
          // sum may not be complete yet. Otherwise a loop would count its flow twice.
          if (fPieces[c].counted || fLevelMark[c] == mark) continue;
          r.flowOut += results[c].flowIn;
          if (!calculated) r.pressureOut = std::max(r.pressureOut, Clamped(results[c].pressureIn));
          fPieces[c].counted = true;
        }
        AccumulateComponents(calculated, results, p, r, calculated);
        r.flowIn = r.flowOut;
        SizePipe(p, r, fMaxVelocityLateral, allowShrink, sizesChanged);
        if (!calculated) r.pressureIn = RequiredInletPressure(r);
      } else if (p.kind == kValve) {
        // A valve with nothing on its outlet side keeps the flow and pressure from LoadResults
        // instead of dropping to zero.
        if (!p.downstream.empty() || !p.attached.empty()) {
          r.flowOut = 0;
          if (!calculated) r.pressureOut = 0;
          for (size_t c : p.downstream) {
            r.flowOut += results[c].flowIn;
            if (!calculated) r.pressureOut = std::max(r.pressureOut, results[c].pressureIn);
          }
          for (size_t a : p.attached) {
            if (fPieces[a].reached) continue;
            fPieces[a].reached = true;
            r.flowOut += results[a].flowIn;
            if (!calculated) r.pressureOut = std::max(r.pressureOut, results[a].pressureIn);
          }
        }
        r.flowIn = r.flowOut;
        // The loss is taken at the flow just summed. With 30 needed behind the valve and a loss of
        // 4 at that flow, the main has to bring 34.
        if (!calculated) r.pressureIn = r.pressureOut + LineLoss(i, r.flowIn);
      }
    }
  }
}

// Picks the row of the size table for a diameter and keeps it in the arrays, so the values used
// next match what the record will hold once WriteResults has made the same choice.
void CIrrigationCalc::ChooseSize(SPiece& p, SPassValues& v, double diameter) {
  bool listed = false;
  const Data::CDataPipe::SPerformanceRow* row = p.pipeData->FindSizeForDiameter(diameter, &SizingListOf(p), listed);
  // Cancelled first, so that a choice left from an earlier pass is not written when no row is
  // found now. The pipe then keeps its present diameter and size.
  v.writes &= uint16_t(~SPassValues::kWriteSize);
  if (!row) return;
  v.sizeDiameter = diameter;
  v.writes |= SPassValues::kWriteSize;
  v.pipe.insideDiameter = row->insideDiameter;
  v.pipeSize = row->size;
}

// Runs the pass and puts its results into the records at once, unlike RunPasses, which leaves them
// waiting.
void CIrrigationCalc::RunFlowPass() {
  FlowPass();
  WriteResults();
}

// The result tells whether the sweeps ended before their limit ran out. The values of the last
// sweep are written in either case.
bool CIrrigationCalc::RunPressurePass(bool& sizesChanged) {
  const bool settled = PressurePass(sizesChanged);
  WriteResults();
  return settled;
}

// Runs the calculation on the arrays and leaves the results there with their write bits set. The
// pressure pass builds on the sizes the flow pass chose, and the limits need the designed and
// calculated values of both.
void CIrrigationCalc::RunPasses() {
  FlowPass();
  bool sizesChanged = false;
  PressurePass(sizesChanged);
  if (sizesChanged) FlowPass();
  CheckLimits();
  CollectFittings();
}

// Works out the design: what each piece must carry and which pressure it needs for the outlets to
// get their designed values. Pipes may take any listed size that fits, smaller ones included.
void CIrrigationCalc::FlowPass() {
  ClearReachedMarks();
  Results results(fPieces.size());
  LoadResults(false, results);
  bool changed = false;
  AccumulateUpstream(false, true, results, changed);
  // Whatever the sums did not touch hangs on no POC, valve or half-open pipe. The check must come
  // before the marks are cleared again.
  for (const SPiece& p : fPieces)
    if (!p.reached) AddPieceWarning(p.index, p.kind, int32_t(EWarning::ObjectNotConnectedToNetwork));
  // Every pipe fed from a free end is marked, so that its record says so after ResetMinPipeSizes
  // has cleared the flag.
  for (auto* list : {&fUnconnectedMainPipes, &fUnconnectedLateralPipes})
    for (size_t i : *list) fPassValues[i].writes |= SPassValues::kWriteUnconnected;
  // The values each record's writes would give, kept in the arrays.
  for (size_t index = 0; index < results.size(); ++index) {
    if (!fKeepRunning.load()) return;
    const SResult& r = results[index];
    SPiece& p = fPieces[index];
    SPassValues& v = fPassValues[index];
    switch (p.kind) {
      case kPOC:
        v.design[0] = v.designedFlow = r.flowOut;
        v.design[1] = v.designedPressure = r.pressureOut;
        v.writes |= SPassValues::kWriteDesign;
        break;
      case kPipe:
        // Comes before the copy and the velocity below, which must both use the diameter of the
        // row chosen here.
        if (r.sizeAtFlow) ChooseSize(p, v, r.insideDiameter);
        // A copy, because PressurePass may change the size and turn the elevations before anything
        // is written. The designed results have to be written with the pipe as it was when they
        // were found.
        v.designPipe = v.pipe;
        v.design[0] = v.designedPressure = r.pressureIn;
        v.design[1] = v.designedFlow = r.flowIn;
        v.velocity = Data::CalcVelocity(r.flowIn, v.pipe.insideDiameter);
        v.writes |= SPassValues::kWriteDesign;
        break;
      case kValve: {
        v.design[0] = v.designedPressure = r.pressureIn;
        v.design[1] = r.pressureOut;
        v.design[2] = v.designedFlow = r.flowIn;
        v.outputPressure = Data::CapToRegulated(v.regulates, v.regulated, r.pressureOut);
        bool toOutlet = false;
        // One lateral pipe or one attached drip outlet is enough to say that the valve leads to an
        // outlet.
        for (size_t c : p.downstream) toOutlet = toOutlet || !fPieces[c].isMain;
        for (size_t a : p.attached) toOutlet = toOutlet || fPieces[a].kind == kDrip;
        v.toOutlet = toOutlet;
        v.writes |= SPassValues::kWriteDesign | SPassValues::kWriteToOutlet;
        break;
      }
      case kEnvironmentalSensor:
      case kValveBox:
      case kOutlet:
      case kDrip: break;
      default:
        if (p.compData) {
          v.design[0] = r.pressureOut;
          v.design[1] = v.designedFlow = r.flowOut;
          // The inlet pressure is used only for the limits; the record is given the outlet
          // pressure and the flow.
          v.designedPressure = LineLoss(index, r.flowOut) + r.pressureOut;
          v.writes |= SPassValues::kWriteDesign;
        }
        break;
    }
  }
}

// Finds the state in which flows and pressures agree. Each sweep takes the pressures down, lets
// the outlets answer with their flow at that pressure, and sums the flows up again, which changes
// the friction for the next sweep. It ends when a sweep changes neither a flow nor a size.
bool CIrrigationCalc::PressurePass(bool& sizesChanged) {
  Results results(fPieces.size());
  LoadResults(true, results);
  int32_t counter = 100;
  bool firstPhase = true;
  fLastSweeps = 0;
  while (fKeepRunning.load()) {
    ++fLastSweeps;
    bool iterationChanged = false;
    ClearReachedMarks();
    // The mains go first, because they set the output pressure of the valves they feed, and the
    // laterals below start from it.
    for (size_t i : fPOCList) {
      PropagateDownstream(true, results, fPieces[i].downstream, {}, iterationChanged);
      fPieces[i].reached = true;
    }
    for (size_t i : fValveList) {
      SPiece& v = fPieces[i];
      const bool fed = v.reached;
      SPassValues& values = fPassValues[i];
      if (!fed) {
        SResult& r = results[i];
        r.pressureOut = values.connectedToPOC ? 0 : values.calcOutputPressure;
        // A valve no main has reached has no inlet pressure of its own, so it is worked back from
        // the outlet pressure and the loss.
        r.pressureIn = Clamped(r.pressureOut + LineLoss(i, r.flowOut));
      }
      values.connectedToPOC = fed;
      PropagateDownstream(false, results, v.downstream, {}, iterationChanged);
      v.reached = true;
    }
    for (bool main : {true, false}) {
      for (size_t i : main ? fUnconnectedMainPipes : fUnconnectedLateralPipes) {
        // The free end feeds the pipe with the pipe's own values.
        results[kNone] = results[i];
        PropagateDownstream(main, results, {&i, 1}, {}, iterationChanged);
      }
    }
    // The first sweep finds new flows and so leads to a second one. The sums are skipped once the
    // state has settled, so pressures and flows stay those of the same sweep.
    if (!fKeepRunning.load() || (!iterationChanged && !sizesChanged)) break;
    if (--counter == 0) break;
    // The first phase has 99 sweeps, after which the counter has gone from 100 to 1. The starting
    // values are then loaded again and the counter goes back to 100, so a second phase of up to
    // 100 sweeps follows, 199 in all.
    if (firstPhase && counter == 1) {
      firstPhase = false;
      counter = 100;
      LoadResults(true, results);
    }
    sizesChanged = false;
    ClearReachedMarks();
    // Pipes may shrink in the first phase and only grow in the second. A smaller pipe lowers the
    // outlets' pressure and flow, which can in turn ask for another size; letting sizes move one
    // way only ends such a swing.
    AccumulateUpstream(true, firstPhase, results, sizesChanged);
  }
  // Whether each valve was fed, as the last sweep found it.
  for (size_t i : fValveList) fPassValues[i].writes |= SPassValues::kWriteFed;
  for (size_t index = 0; index < results.size(); ++index) {
    if (!fKeepRunning.load()) break;
    const SResult& r = results[index];
    SPiece& p = fPieces[index];
    SPassValues& v = fPassValues[index];
    switch (p.kind) {
      case kPOC:
        v.calculated[0] = v.calcFlow = r.flowOut;
        v.calculated[1] = v.calcPressure = r.pressureOut;
        v.writes |= SPassValues::kWriteCalculated;
        break;
      case kPipe: {
        if (r.sizeAtFlow) ChooseSize(p, v, r.insideDiameter);
        // The elevations are put in the flow's order before the calculated
        // values are taken from them: swapped only afterwards, the calculated
        // elevation change written now would have the wrong sign (not the one
        // the passes used, nor the one every later run writes).
        if (v.storedReversed != p.reversed) {
          std::swap(v.pipe.startElevation, v.pipe.endElevation);
          v.writes |= SPassValues::kWriteElevations;
        }
        v.storedReversed = p.reversed;
        // Copied after the size and the elevations are settled, so the record gets the calculated
        // results with the same pipe values that the passes used.
        v.calculatedPipe = v.pipe;
        v.calculated[0] = v.calcPressure = r.pressureIn;
        v.calculated[1] = v.calcFlow = r.flowIn;
        v.calcVelocity = Data::CalcVelocity(r.flowIn, v.pipe.insideDiameter);
        v.calcOutputPressure =
            r.pressureIn - Data::CalcFrictionLoss(r.flowIn, v.pipe.insideDiameter, v.pipe.length, v.pipe.coefficient);
        v.writes |= SPassValues::kWriteCalculated | SPassValues::kWriteReversed;
        break;
      }
      case kValve:
        v.calculated[0] = v.calcPressure = r.pressureIn;
        v.calculated[1] = r.pressureOut;
        v.calculated[2] = v.calcFlow = r.flowIn;
        v.calcOutputPressure = Data::CapToRegulated(v.regulates, v.regulated, r.pressureOut);
        v.writes |= SPassValues::kWriteCalculated;
        break;
      case kEnvironmentalSensor:
      case kValveBox: break;
      case kOutlet: {
        // The flow SetCalculatedPressure will write, for the limits: the
        // outlet record's GetPerformanceAtPressure without its own values,
        // asked of the nozzle table read before the passes (zero flow
        // without a nozzle table).
        double flow = 0, radius = 0, radius2 = 0;
        fNozzleTables[v.table].GetPerformanceAtPressure(r.pressureIn, false, flow, radius, radius2);
        v.calculated[0] = v.calcPressure = r.pressureIn;
        v.calcFlow = flow;
        v.writes |= SPassValues::kWriteCalculated;
        break;
      }
      case kDrip:
        v.calculated[0] = v.calcPressure = r.pressureIn;
        v.calcFlow = p.dripData->GetDesignFlow();
        v.writes |= SPassValues::kWriteCalculated;
        break;
      default:
        if (p.compData) {
          v.calculated[0] = v.calcPressure = r.pressureIn;
          v.calculated[1] = v.calcFlow = r.flowIn;
          v.writes |= SPassValues::kWriteCalculated;
        }
        break;
    }
  }
  // False means the second phase used up its sweeps. A run stopped through fKeepRunning returns
  // true, so the result alone does not prove that the values have settled.
  return counter != 0;
}

// Brings the records up to date from the arrays. The bits in writes say which groups of values are
// new, so a piece no pass has touched is left alone and a second call does nothing.
void CIrrigationCalc::WriteResults() {
  for (SPiece& p : fPieces) {
    // The arrays may not be filled yet, as when ReadPassValues calls this for the first time;
    // there is nothing to write then.
    if (p.index >= fPassValues.size()) break;
    SPassValues& v = fPassValues[p.index];
    const uint16_t w = v.writes;
    if (!w) continue;
    v.writes = 0;
    const bool design = w & SPassValues::kWriteDesign, calculated = w & SPassValues::kWriteCalculated;
    // The designed and calculated results (each record's SetDesignResults
    // and SetCalcResults) go in under the records' own names:
    // SetDesignHydraulics and SetCalculatedHydraulics; an outlet's and a drip
    // outlet's SetCalcResults is their SetCalculatedPressure, the outlet's
    // asked of the nozzle table read before the passes. The pipe's size
    // choice (ChooseSize) is its record's SelectSizeForDiameter, for the
    // diameter the passes chose with the pipe's sizing list.
    switch (p.kind) {
      case kPOC:
        if (design) p.pocData->SetDesignHydraulics(v.design[0], v.design[1]);
        if (calculated) p.pocData->SetCalculatedHydraulics(v.calculated[0], v.calculated[1]);
        break;
      case kPipe: {
        Data::CDataPipe& d = *p.pipeData;
        // The size goes in before the hydraulic results that were worked out with it. The record
        // repeats the choice for the same diameter and list, so it ends with the row that
        // ChooseSize took.
        if (w & SPassValues::kWriteSize) d.SelectSizeForDiameter(v.sizeDiameter, &SizingListOf(p));
        if (design) d.SetDesignHydraulics(v.design[0], v.design[1], v.designPipe);
        if (w & SPassValues::kWriteUnconnected) d.SetBool("__InputUnConnectedPipe", true);
        if (calculated) d.SetCalculatedHydraulics(v.calculated[0], v.calculated[1], v.calculatedPipe);
        if (w & SPassValues::kWriteElevations) {
          // Written together with the reversed flag below. LoadResults compares that flag with the
          // tree to decide whether to swap the elevations, so writing one without the other would
          // turn them once too often.
          d.SetReal("Starting Elevation", v.pipe.startElevation);
          d.SetReal("Ending Elevation", v.pipe.endElevation);
        }
        if (w & SPassValues::kWriteReversed) d.SetBool("__IsFlowDirectionReversed", v.storedReversed);
        break;
      }
      case kValve: {
        Data::CDataValve& d = *p.valveData;
        if (design) d.SetDesignHydraulics(v.design[0], v.design[1], v.design[2]);
        if (w & SPassValues::kWriteToOutlet) d.SetBool("__ConnectedToOutlet", v.toOutlet);
        if (w & SPassValues::kWriteFed) d.SetBool("__ConnectedToPOC", v.connectedToPOC);
        if (calculated) d.SetCalculatedHydraulics(v.calculated[0], v.calculated[1], v.calculated[2]);
        break;
      }
      case kOutlet:
        if (calculated) p.outletData->SetCalculatedPressure(v.calculated[0], fNozzleTables[v.table]);
        break;
      case kDrip:
        if (calculated) p.dripData->SetCalculatedPressure(v.calculated[0]);
        break;
      default:
        if (!p.compData) break;
        if (design) p.compData->SetDesignHydraulics(v.design[0], v.design[1]);
        if (calculated) p.compData->SetCalculatedHydraulics(v.calculated[0], v.calculated[1]);
        break;
    }
  }
}

// Takes the pressures from the parents down through the pipes, round by round, and gives the
// outlets their flows. firstFront holds the pieces to start with, whose parents must have their
// outlet pressure already. The round lists are members, so calls must not overlap.
void CIrrigationCalc::PropagateDownstream(bool mainLine, Results& results, std::span<const size_t> firstFront,
                                          std::span<const size_t> firstPending, bool& flowsChanged) {
  // The rounds' lists are the calculation's own, reused from sweep to sweep;
  // each further round takes the one below with its deferred pieces, as
  // the walk would if it called itself for them.
  std::vector<size_t>& front = fRoundFront;
  std::vector<size_t>& pending = fRoundPending;
  front.assign(firstFront.begin(), firstFront.end());
  pending.assign(firstPending.begin(), firstPending.end());
  auto takeFlow = [&](SResult& rec, double flow, double pressure) {
    // Compared before it is overwritten. A flow that moved by more than the tolerance asks
    // PressurePass for another sweep.
    if (!NearlyEqual(rec.flowIn, flow)) flowsChanged = true;
    rec.flowIn = rec.flowOut = flow;
    rec.pressureIn = rec.pressureOut = pressure;
  };
  while (fKeepRunning.load()) {
    if (front.empty() && pending.empty()) return;
    for (size_t i : front) {
      if (!fKeepRunning.load()) break;
      SPiece& p = fPieces[i];
      if (p.reached) continue;
      p.reached = true;
      const double parentPressure = results[p.parent].pressureOut;
      SResult& r = results[i];
      if (p.kind == kPOC) {
        AddPieceWarning(p.index, kPOC, mainLine ? 1 : 2);
        continue;
      }
      if (p.kind != kPipe) continue;
      r.pressureIn = parentPressure;
      r.pressureOut = Clamped(r.pressureIn - Data::CalcFrictionLoss(r.flowOut, r.insideDiameter, r.length, r.coefficient) +
                              Data::CalcElevationPressureChange(r.endElevation - r.startElevation));
      // A reference, so each component on the pipe lowers the pressure for what comes after it and
      // for the pipes below. From 50, a filter losing 4 leaves 46; a regulator losing 2 and set to
      // 40 leaves first 44, then 40, and an outlet behind them gets 40.
      double& P = r.pressureOut;
      for (size_t a : p.attached) {
        SPiece& c = fPieces[a];
        // On a lateral, a piece that sits on two pipes keeps the pressure of the pipe that came
        // first.
        if (!mainLine && c.reached) continue;
        SResult& rc = results[a];
        if (IsLineComponent(c.kind)) {
          rc.pressureIn = P;
          const double loss = LineLoss(a, rc.flowIn);
          rc.pressureOut = Clamped(P - loss);
          P = Clamped(P - loss);
          double regulated = 0;
          if (Regulation(a, regulated)) {
            // A regulator only limits: a pressure already below its setting passes unchanged.
            rc.pressureOut = std::min(rc.pressureOut, regulated);
            P = std::min(P, regulated);
          }
          c.reached = true;
        } else if (c.kind == kValveBox) {
          c.reached = true;
        } else if (mainLine && c.kind == kValve) {
          rc.pressureIn = P;
          // The loss goes into the valve's own outlet pressure and not into P, since the main runs
          // on past the valve and only the branch behind it pays for it.
          rc.pressureOut = Clamped(P - LineLoss(a, rc.flowIn));
          double regulated = 0;
          if (Regulation(a, regulated)) rc.pressureOut = std::min(rc.pressureOut, regulated);
          // Drip outlets on the valve itself get their values here, because the later walk over
          // the laterals starts with the valve's downstream pipes and does not come past them.
          for (size_t d : c.attached) {
            if (fPieces[d].kind != kDrip) continue;
            takeFlow(results[d], fPassValues[d].dripFlow, rc.pressureOut);
            fPieces[d].reached = true;
          }
          c.reached = true;
        } else if (mainLine && c.kind == kDrip) {
          if (!c.reached) AddPieceWarning(a, kDrip, 1);
        } else if (mainLine) {
          AddPieceWarning(a, c.kind, 1);
        } else if (c.kind == kOutlet) {
          // The outlet's GetFlowAtPressure is its record's
          // GetPerformanceAtPressure with its own values, asked of the
          // nozzle table read before the passes.
          double flow = 0, radius = 0, radius2 = 0;
          fNozzleTables[fPassValues[a].table].GetPerformanceAtPressure(P, true, flow, radius, radius2);
          takeFlow(rc, flow, P);
          c.reached = true;
        } else if (c.kind == kDrip) {
          takeFlow(rc, fPassValues[a].dripFlow, P);
          c.reached = true;
        } else {
          AddPieceWarning(a, c.kind, 2);
        }
      }
    }
    // With several branches the ones with the least flow go on first. The pending pieces have had
    // their own pressures worked out already; only their downstream waits. If one piece is left
    // and nothing is pending, the sort is skipped and its downstream is taken directly.
    if (front.size() > 1 || !pending.empty()) {
      std::vector<size_t>& all = fRoundAll;
      all.assign(front.begin(), front.end());
      all.insert(all.end(), pending.begin(), pending.end());
      // Stable, so branches with equal flow keep their order and repeated runs walk the network in
      // the same way.
      std::stable_sort(all.begin(), all.end(),
                       [&](size_t a, size_t b) { return results[a].flowOut < results[b].flowOut; });
      std::vector<size_t>& next = fRoundNext;
      std::vector<size_t>& deferred = fRoundDeferred;
      // The piece with the least flow goes on in every round, so the pending list shrinks and the
      // loop comes to an end.
      next.assign(fPieces[all[0]].downstream.begin(), fPieces[all[0]].downstream.end());
      deferred.clear();
      for (size_t i = 1; i < all.size() && fKeepRunning.load(); ++i) {
        // Each piece is compared with its neighbour in the sorted list. With flows of 2.0, 2.05
        // and 5.0 the first two go on together, while the one with 5.0 is held back for the next
        // round.
        if (!FlowsGoOnTogether(results[all[i]].flowOut, results[all[i - 1]].flowOut))
          deferred.push_back(all[i]);
        else
          next.insert(next.end(), fPieces[all[i]].downstream.begin(), fPieces[all[i]].downstream.end());
      }
      // The pieces below, the deferred ones with them, as one more round.
      front.swap(next);
      pending.swap(deferred);
      continue;
    }
    const std::vector<size_t>& below = fPieces[front[0]].downstream;
    front.assign(below.begin(), below.end());
  }
}

// ---------------------------------------------------------------------------
// Limits.

void CIrrigationCalc::CheckLimits() {
  // Compares designed and calculated values with the limits read before, using codes 4 to 8 for
  // the design and 9 to 14 for the calculation. When the passes have filled the arrays, this sees
  // their new results even if nothing has been written to the records yet.
  ReadPassValues();
  for (SPiece& p : fPieces) {
    if (!fKeepRunning.load()) return;
    if (p.kind == kEnvironmentalSensor || p.kind == kValveBox) continue;
    const SPassValues& v = fPassValues[p.index];
    const bool poc = p.kind == kPOC;
    if (p.kind == kPipe) {
      const double limit = p.isMain ? fMaxVelocityMain : fMaxVelocityLateral;
      if (Larger(v.velocity, limit)) AddPieceWarning(p.index, p.kind, 4);
      if (Larger(v.calcVelocity, limit)) AddPieceWarning(p.index, p.kind, 9);
    }
    if (p.kind == kDrip && v.snaking) {
      double longest = 0;
      // The drip record's GetMaxRunLength and GetEffectiveLength are its
      // longest run at a pressure and its length (GetMaxLengthAtPressure,
      // GetLength); the record's names hold.
      if (p.dripData->GetMaxRunLength(v.calcPressure, longest) && Larger(p.dripData->GetEffectiveLength(), longest))
        AddPieceWarning(p.index, p.kind, 14);
    }
    // The counterpart of Larger: a value equal to the minimum within the tolerance is not below
    // it.
    auto below = [](double value, double m) { return value < m && !NearlyEqual(value, m); };
    if (v.hasPressure) {
      if (Larger(v.designedPressure, v.maxPressure)) AddPieceWarning(p.index, p.kind, 5);
      if (below(v.designedPressure, v.minPressure)) AddPieceWarning(p.index, p.kind, 6);
    }
    if (v.hasFlow) {
      if (Larger(v.designedFlow, v.maxFlow)) AddPieceWarning(p.index, p.kind, 7);
      if (below(v.designedFlow, v.minFlow)) AddPieceWarning(p.index, p.kind, 8);
    }
    // A piece without a parent is fed by nothing, so its calculated values say nothing about its
    // limits. A POC has no parent either, but is itself the source.
    if (p.parent == kNone && !poc) continue;
    if (v.hasPressure) {
      if (Larger(v.calcPressure, v.maxPressure)) AddPieceWarning(p.index, p.kind, 10);
      if (below(v.calcPressure, v.minPressure)) AddPieceWarning(p.index, p.kind, 11);
    }
    if (v.hasFlow) {
      if (Larger(v.calcFlow, v.maxFlow)) AddPieceWarning(p.index, p.kind, 12);
      if (below(v.calcFlow, v.minFlow)) AddPieceWarning(p.index, p.kind, 13);
    }
  }
}

// Brings the warning text of the objects into line with this run and notes in resetMap which ones
// need to be redrawn. Objects that had no warnings and still have none are left out, so they are
// neither changed nor reset.
void CIrrigationCalc::ApplyWarnings(ResetMap& resetMap) {
  // Whether an object holds warnings is known from its record as it was
  // stored (kept as written since), or read from it when not at hand.
  auto apply = [&](KDObjectHandle handle, const SWarnings& entry, SPassValues* known) {
    std::vector<int32_t> codes;
    for (const auto& [code, on] : entry.codes) codes.push_back(code);
    const bool knownNow = known && known->warningsRead;
    // The warning codes are set, asked and cleared (SetWarningCodes,
    // HasWarnings, ClearWarnings) by the warnings' own SetObjectWarnings,
    // HasObjectWarnings and ClearObjectWarnings.
    if (!codes.empty()) {
      Data::SetObjectWarnings(handle, codes);
      resetMap[handle] = entry.kind;
      if (known) {
        // The array follows the object, so that a second call in the same run knows what the
        // object now holds without asking it.
        known->storedWarnings = codes;
        known->hasWarningsText = known->warningsRead = true;
      }
    } else if (knownNow ? known->hasWarningsText : Data::HasObjectWarnings(handle)) {
      // The object had warnings from an earlier run and has none now. It goes into the reset map
      // too, since its display has to lose them.
      Data::ClearObjectWarnings(handle);
      resetMap[handle] = entry.kind;
      if (known) {
        known->storedWarnings.clear();
        known->hasWarningsText = false;
        known->warningsRead = true;
      }
    }
  };
  // Finds the pass values of a warning entry by the entry's address, which is the one AddPiece
  // kept. Entries of objects that are not pieces are not found and go without known values.
  std::unordered_map<const SWarnings*, SPassValues*> known;
  if (fPassValues.size() == fPieces.size() && fPieceWarnings.size() == fPieces.size())
    for (const SPiece& p : fPieces) known[fPieceWarnings[p.index]] = &fPassValues[p.index];
  // In ascending handle order, the order of the warnings map.
  for (const auto& [handle, entry] : fWarnings) {
    const auto it = known.find(&entry);
    apply(handle, entry, it == known.end() ? nullptr : it->second);
  }
}

// Adds the objects that display values the calculation may have changed. An object showing none of
// them needs no reset, and one switch that is on is enough.
void CIrrigationCalc::CollectDisplayResets(ResetMap& resetMap) {
  for (const SPiece& p : fPieces) {
    std::vector<const char*> switches;
    switch (p.kind) {
      case kPOC: switches = {"Show Pressure", "Show Flow"}; break;
      case kPipe: switches = {"Show Nominal Diameter", "Show Flow", "Show Flow Direction"}; break;
      case kValve: switches = {"Show Input Pressure", "Show Flow"}; break;
      case kOutlet: switches = {"Show Pressure", "Show Flow", "Show Coverage", "Show Coverage 3D"}; break;
      case kDrip: switches = {"Show Pressure", "Show Flow"}; break;
      default: break;
    }
    YDParametricObj params(p.handle);
    for (const char* name : switches)
      if (params.GetParamBool(name)) {
        resetMap[p.handle] = p.kind;
        break;
      }
  }
}

}  // namespace Irrigation::Tools
