// One snapshot of the irrigation network of the active document: its
// objects collected into pieces and linked into trees from the water
// sources downward, the flow pass (designed values, upward) and the pressure
// pass (calculated values, downward, iterated until flows and sizes
// settle), the limit checks and warnings, the display refresh and the pipe
// fittings. Everything between StoreParams and the write-back touches only
// memory, so the passes may run on a worker thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "data/CatalogRecords.h"
#include "data/DataOutlet.h"
#include "data/DataPipe.h"
#include "data/DataSysComp.h"
#include "data/DataValve.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "data/Warnings.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Data {
class CDataPOC;
class CDataPipe;
class CDataValve;
class CDataSysComp;
class CDataOutlet;
class CDataOutletDrip;
}  // namespace Irrigation::Data

namespace Irrigation::Tools {

class CStoredParamProvider;

enum EPieceKind : int32_t {
  kPOC = 0,
  kPipe = 1,
  kValve = 2,
  kAutoFillDevice = 3,
  kBackflowPreventer = 4,
  kBlowOutConnection = 5,
  kEnvironmentalSensor = 6,
  kFilter = 7,
  kFlowSensor = 8,
  kFaucet = 9,
  kPressureRegulator = 10,
  kQuickCoupler = 11,
  kValveBox = 12,
  kWaterMeter = 13,
  kOther = 14,
  kOutlet = 15,
  kDrip = 16,
};

using Data::EWarning;

// The components whose loss and regulation act on the line (not the valve
// box nor the environmental sensor).
bool IsLineComponent(int32_t kind);
bool IsComponentKind(int32_t kind);
// Whether two pieces of a downward round carry flows close enough for the
// pieces below them to go on in the same round (else the one with the larger
// flow waits for the next).
bool FlowsGoOnTogether(double a, double b);
// The piece kind of a component type text; kOther for unknown texts.
int32_t ComponentKindOf(const TXString& componentType);
// A parametric network object's piece kind; false for anything else.
bool ClassifyObject(KDObjectHandle h, int32_t& kind);
// The same, with the object's irrigation kind as read on the way.
bool ClassifyObject(KDObjectHandle h, int32_t& kind, int16_t& irrigationKind);

class CIrrigationCalc {
 public:
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();

  struct SFittingSide {
    double size = 0;
    double angle = 0;
  };
  struct SFitting {
    YDFC::Math::YDPoint2D location;
    TXString material;
    std::vector<SFittingSide> sides;
    double pressure = 0;
    double flow = 0;
    double velocity = 0;
  };

  struct SPiece {
    int32_t kind = kOutlet;
    KDObjectHandle handle = nullptr;
    std::shared_ptr<Data::CObjConnected> connected;
    std::shared_ptr<Data::CDataPOC> pocData;
    std::shared_ptr<Data::CDataPipe> pipeData;
    std::shared_ptr<Data::CDataValve> valveData;
    std::shared_ptr<Data::CDataSysComp> compData;
    std::shared_ptr<Data::CDataOutlet> outletData;
    std::shared_ptr<Data::CDataOutletDrip> dripData;
    std::vector<SFitting> fittings;
    size_t index = 0;
    size_t parent = kNone;
    std::vector<size_t> downstream;
    std::vector<size_t> attached;
    bool isMain = false;
    bool reversed = false;
    bool reached = false;
    bool counted = false;
    std::shared_ptr<YDFC::Math::YDPolygon2D> path;
    std::shared_ptr<YDFC::Math::YDPolygon2D> flatPath;

    // True when the data was made now with its record stored (asked with
    // storeNow, for the kinds that can).
    bool EnsureData(bool storeNow = false);
    // The data object of the piece's kind (null before EnsureData).
    CStoredParamProvider* Data() const;
  };

  struct SResult {
    double pressureIn = 0;
    double pressureOut = 0;
    double flowIn = 0;
    double flowOut = 0;
    double length = 0;
    bool sizeAtFlow = false;
    double insideDiameter = 0;
    double coefficient = 0;
    double startElevation = 0;
    double endElevation = 0;
    TXString zoneId;  // valves: their zone as typed
  };
  // The passes' values by piece index, in one array (they are looked up on
  // every step); any index beyond the pieces (kNone, the free end of an
  // unconnected pipe) is one spare record.
  class Results {
   public:
    explicit Results(size_t pieces) : fByPiece(pieces) {}
    SResult& operator[](size_t index) { return index < fByPiece.size() ? fByPiece[index] : fSpare; }
    size_t size() const { return fByPiece.size(); }

   private:
    std::vector<SResult> fByPiece;
    SResult fSpare;
  };

  struct SWarnings {
    std::map<int32_t, bool> codes;
    int32_t kind = 0;
  };
  using ResetMap = std::map<KDObjectHandle, int32_t>;

  // Collects the network of the active document. The sizing lists are
  // copied, not borrowed: the settings dialog replaces the service's lists
  // while a calculation may run on the worker, which would then read freed
  // memory.
  CIrrigationCalc();
  virtual ~CIrrigationCalc();
  CIrrigationCalc(const CIrrigationCalc&) = delete;
  CIrrigationCalc& operator=(const CIrrigationCalc&) = delete;

  void StoreParams();
  void WriteBackParams(bool recordUndo);
  void ResetMinPipeSizes();
  void ClearReachedMarks();
  void Stop() { fKeepRunning.store(false); }
  bool IsRunning() const { return fKeepRunning.load(); }
  void UpdateTags();

  // Each pass leaves its results in the records when it returns.
  void RunFlowPass();
  bool RunPressurePass(bool& sizesChanged);
  // The whole calculation on the module's arrays: the flow pass, the
  // pressure pass (and the flow pass again when sizes changed), the limits
  // and the fittings. Its results stay in the arrays until WriteResults,
  // which writes each value once, whatever number of passes ran.
  void RunPasses();
  void WriteResults();
  void CheckLimits();
  void CollectFittings();
  // The order of a fitting's sides (a strict weak ordering).
  static bool FittingSideBefore(const SFittingSide& a, const SFittingSide& b);
  void WriteFittingRecords();
  // Objects whose warnings changed; the others keep theirs untouched.
  void ApplyWarnings(ResetMap& resetMap);
  // Every object that shows calculated values.
  void CollectDisplayResets(ResetMap& resetMap);
  void ForEachDownstream(KDObjectHandle start, const std::function<void(KDObjectHandle)>& visit);

  void EnsureWarningEntry(KDObjectHandle h);
  void AddWarning(KDObjectHandle h, int32_t kind, int32_t code);
  // The same for the piece of that index.
  void AddPieceWarning(size_t index, int32_t kind, int32_t code);

  const std::vector<SPiece>& GetPieces() const { return fPieces; }
  std::vector<SPiece>& GetPieces() { return fPieces; }
  const std::map<KDObjectHandle, SWarnings>& GetWarnings() const { return fWarnings; }
  const std::vector<size_t>& GetPOCList() const { return fPOCList; }
  const std::vector<size_t>& GetValveList() const { return fValveList; }
  const std::vector<size_t>& GetUnconnectedMainPipes() const { return fUnconnectedMainPipes; }
  const std::vector<size_t>& GetUnconnectedLateralPipes() const { return fUnconnectedLateralPipes; }
  double GetMaxVelocityMain() const { return fMaxVelocityMain; }
  double GetMaxVelocityLateral() const { return fMaxVelocityLateral; }
  const std::vector<double>& GetSizingListMain() const { return fSizingListMain; }
  const std::vector<double>& GetSizingListLateral() const { return fSizingListLateral; }
  // The number of downward sweeps the last pressure pass ran.
  int32_t GetLastSweepCount() const { return fLastSweeps; }

 protected:
  void CollectNetwork();
  void AddPiece(KDObjectHandle h);
  void BuildTree(size_t index);
  void VisitDownstream(size_t index, KDObjectHandle start, bool inside,
                       const std::function<void(KDObjectHandle)>& visit);

  // What the passes ask of the pieces, read from their records once and
  // kept as the passes write them back: the outlets' nozzle tables, the
  // valves' and line components' losses and regulation, the drips' flows,
  // the valves' zones, the pipes' lengths, diameters and elevations, the
  // values the limits are checked on and the limits; by piece index.
  struct SPassValues {
    // A pipe's values as stored, and the flow direction they were stored in.
    Data::CDataPipe::SHydraulicValues pipe;
    bool storedReversed = false;
    bool sizeAtFlow = false;
    double pipeSize = 0;
    TXString material;  // the pipe's type, which its fittings take
    // The ends of the pipe's flattened path (its first two and last two
    // vertices) with its vertex counts, for the fittings.
    YDFC::Math::YDPoint2D flatEnds[4];
    size_t flatCount = 0, pathCount = 0;
    // A source's or valve's output pressure as designed.
    double outputPressure = 0;
    // The values the limits are checked on: the designed input pressure (a
    // source's required pressure) and flow, the calculated input pressure
    // (a source's output pressure) and flow, a pipe's velocities.
    double designedPressure = 0;
    double designedFlow = 0;
    double calcPressure = 0;
    double calcFlow = 0;
    double velocity = 0;
    double calcVelocity = 0;
    bool hasPressure = false;
    bool hasFlow = false;
    double minPressure = 0, maxPressure = 0, minFlow = 0, maxFlow = 0;
    bool snaking = false;
    size_t table = kNone;  // the piece's nozzle, valve or component loss table
    bool regulates = false;
    double regulated = 0;
    double dripFlow = 0;
    int32_t zone = -1;  // the valve's zone by number (-1: none)
    TXString zoneId;    // the valve's zone as typed
    // A valve's feed from a source as the sweeps last found it; a valve's or
    // pipe's calculated output pressure as stored.
    bool connectedToPOC = false;
    double calcOutputPressure = 0;
    // The warnings the record held when stored (kept as they are written).
    std::vector<int32_t> storedWarnings;
    bool hasWarningsText = false;
    bool warningsRead = false;

    // What the passes found and WriteResults writes: the arguments of the
    // record's design and calculated writes (a pipe's with the values its
    // hydraulics were computed from then), the diameter a pipe's size was
    // chosen for (when its sizes have a row for it), and the flags.
    enum : uint16_t {
      kWriteDesign = 1,
      kWriteCalculated = 2,
      kWriteSize = 4,
      kWriteElevations = 16,
      kWriteReversed = 32,
      kWriteUnconnected = 64,
      kWriteToOutlet = 128,
      kWriteFed = 256,
    };
    uint16_t writes = 0;
    bool toOutlet = false;
    double design[3] = {0, 0, 0};
    double calculated[4] = {0, 0, 0, 0};
    Data::CDataPipe::SHydraulicValues designPipe, calculatedPipe;
    double sizeDiameter = 0;
  };
  void FlowPass();
  bool PressurePass(bool& sizesChanged);
  // The pipe record's size choice for a diameter (the first listed size that
  // fits, else the last one), looked up with its FindSizeForDiameter and
  // kept to be written with its SelectSizeForDiameter; a pipe without a size
  // table is left as it is.
  void ChooseSize(SPiece& p, SPassValues& v, double diameter);
  void ReadPassValues();
  void BeginPassValues();
  void ReadPieceValues(SPiece& p);
  // A record changed outside the passes, or the pieces did: the next pass
  // reads the values again.
  void RecordsChanged() { fPassValuesRead = false; }
  void ReadLimits(SPiece& p, SPassValues& v);
  // The checked values of a piece as its record holds them now.
  void ReadCheckedValues(SPiece& p, SPassValues& v);
  double LineLoss(size_t index, double flow) const;
  // The pressure a valve or line component regulates to, when it does (to
  // more than nothing).
  bool Regulation(size_t index, double& pressure) const;

  void LoadResults(bool calculated, Results& results);
  void AccumulateUpstream(bool calculated, bool allowShrink, Results& results, bool& sizesChanged);
  void TakeLevels(const size_t* first, size_t count);
  void AccumulateMainLevel(bool calculated, bool allowShrink, Results& results,
                           std::map<int32_t, std::pair<double, double>>& zones, const size_t* first, size_t count,
                           bool& sizesChanged);
  void AccumulateLateralLevel(bool calculated, bool allowShrink, Results& results, const size_t* first, size_t count,
                              bool& sizesChanged);
  void AccumulateComponents(bool calculated, Results& results, SPiece& pipe, SResult& r, bool onlyMark);
  void SizePipe(SPiece& p, SResult& r, double maxVelocity, bool allowShrink, bool& sizesChanged);
  // The pressures from the pieces of a front down, with the pieces a round
  // deferred (pending) taken up again among them.
  void PropagateDownstream(bool mainLine, Results& results, std::span<const size_t> front,
                           std::span<const size_t> pending, bool& flowsChanged);
  void CollectPipeFittings(size_t index);
  const std::vector<double>& SizingListOf(const SPiece& p) const {
    return p.isMain ? fSizingListMain : fSizingListLateral;
  }

  // The units and settings service, held for the calculation's life (the
  // first member: released after everything else).
  Data::CUnitsServiceRef fUnits;
  double fMaxVelocityMain = 0;
  double fMaxVelocityLateral = 0;
  std::vector<double> fSizingListMain;
  std::vector<double> fSizingListLateral;
  std::atomic<bool> fKeepRunning{true};
  std::vector<SPiece> fPieces;
  std::vector<size_t> fPOCList;
  std::vector<size_t> fValveList;
  std::vector<size_t> fUnconnectedMainPipes;
  std::vector<size_t> fUnconnectedLateralPipes;
  std::map<int32_t, size_t> fPieceById;
  std::map<KDObjectHandle, SWarnings> fWarnings;
  // Each piece's entry of fWarnings, by piece index.
  std::vector<SWarnings*> fPieceWarnings;
  int32_t fLastSweeps = 0;
  std::vector<SPassValues> fPassValues;
  std::vector<Data::CDataOutlet::SPerformanceTable> fNozzleTables;
  std::vector<Data::CDataValve::SLossTable> fValveLossTables;
  std::vector<Data::CDataSysComp::SLossTable> fComponentLossTables;
  bool fPassValuesRead = false;
  // The valves' zones (upper case) by number.
  std::map<TXString, int32_t> fZoneNumbers;
  // The lateral level a piece was last taken in (by level number).
  std::vector<uint32_t> fLevelMark;
  uint32_t fLevelCount = 0;
  // The levels TakeLevels took (pieces in order, and where each level
  // starts), and its two working lists.
  std::vector<size_t> fLevels, fLevelStarts, fLevelFront, fLevelNext;
  // PropagateDownstream's lists of a round: the pieces of the round, those
  // deferred to the next, all of them by flow, and the next round's.
  std::vector<size_t> fRoundFront, fRoundPending, fRoundAll, fRoundNext, fRoundDeferred;
};

}  // namespace Irrigation::Tools
