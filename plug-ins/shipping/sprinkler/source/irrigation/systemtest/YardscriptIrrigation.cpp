/*
 * Gives scripts a regression test for the irrigation calculation: one function stores each
 * object's design and calculated values in a record attached to it, another recalculates and
 * compares the objects with those records. Execute turns a function index into a call on the
 * routines object, which CYardscriptIrrigation registers with its event sink. Both directions meet
 * in a map from object handle to snapshot, filled from object parameters or from records. Both
 * also run the calculation first, so the values read are the results of that run. A failed
 * validation selects and labels the objects concerned, and the verdict goes to an alert or to a
 * file.
 */
#include "systemtest/YardscriptIrrigation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <set>
#include <utility>

#include "CFormatString.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "tools/PathGeometry.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StringConv.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;
using YDFC::YDObjects::YDRecordObj;

// Declared ahead because Execute uses the table before its definition. A const array would
// otherwise be local to its translation unit, hence the extern. Its length is unknown at this
// point, so its users rely on the null record at its end.
extern const SFunctionDef kIrrigationFunctions[];

// Row i describes fields[i] of a snapshot, so the rows must stay in the order of EField. Each row
// holds the record field's name, the label used in messages and the unit kind passed to
// FormatValue. A changed record name no longer matches the fields of records written earlier.
const SSnapshotField kSnapshotFieldTable[kSnapshotFields] = {
    {"PipeSize", "fPipeSize", 4},
    {"PipeDirReversed", "fPipeDirReversed", 1},
    {"DesignPressure", "fDesignPressure", 7},
    {"DesignPressure1", "fDesignPressure1", 7},
    {"DesignFlow", "fDesignFlow", 6},
    {"DesignFlow1", "fDesignFlow1", 6},
    {"DesignVelocity", "fDesignVelocity", 8},
    {"DesignPressLoss", "fDesignPressLoss", 7},
    // The record field keeps its stored spelling; the message is spelt out.
    {"DesignPressChane", "fDesignPressChange", 7},
    {"CalcPressure", "fCalcPressure", 7},
    {"CalcPressure1", "fCalcPressure1", 7},
    {"CalcFlow", "fCalcFlow", 6},
    {"CalcFlow1", "fCalcFlow1", 6},
    {"CalcVelocity", "fCalcVelocity", 8},
    {"CalcPressLoss", "fCalcPressLoss", 7},
    {"CalcPressChange", "fCalcPressChange", 7},
};

namespace {

// Indexes into SObjectSnapshot::fields and, by position, into kSnapshotFieldTable. A value added
// or moved here needs the same change there.
enum EField {
  kPipeSize,
  kPipeDirReversed,
  kDesignPressure,
  kDesignPressure1,
  kDesignFlow,
  kDesignFlow1,
  kDesignVelocity,
  kDesignPressLoss,
  kDesignPressChange,
  kCalcPressure,
  kCalcPressure1,
  kCalcFlow,
  kCalcFlow1,
  kCalcVelocity,
  kCalcPressLoss,
  kCalcPressChange,
};

struct SRead {
  const char* parameter;
  EField field;
};

// The second pressure and flow slots hold differences for this kind, so a mismatch in "Flow Diff"
// is reported under fDesignFlow1.
const SRead kPOCReads[] = {{"Required Pressure", kDesignPressure}, {"Pressure Diff", kDesignPressure1},
                           {"Flow", kDesignFlow},                  {"Flow Diff", kDesignFlow1},
                           {"Calc Output Pressure", kCalcPressure}, {"Calc Flow", kCalcFlow},
                           {"Calc Flow Diff", kCalcFlow1}};
// Outlets fill four slots. The others stay unset in both snapshots and therefore compare as equal.
const SRead kOutletReads[] = {{"Input Pressure", kDesignPressure},
                              {"Flow", kDesignFlow},
                              {"Calc Input Pressure", kCalcPressure},
                              {"Calc Flow", kCalcFlow}};
const SRead kPipeReads[] = {{"Pipe Size", kPipeSize},
                            {"Input Pressure", kDesignPressure},
                            {"Output Pressure", kDesignPressure1},
                            {"Friction Pressure Loss", kDesignPressLoss},
                            {"Elev Pressure Change", kDesignPressChange},
                            {"Flow", kDesignFlow},
                            {"Velocity", kDesignVelocity},
                            {"Calc Input Pressure", kCalcPressure},
                            {"Calc Output Pressure", kCalcPressure1},
                            {"Calc Friction Pressure Loss", kCalcPressLoss},
                            {"Calc Elev Pressure Change", kCalcPressChange},
                            {"Calc Flow", kCalcFlow},
                            {"Calc Velocity", kCalcVelocity}};
const SRead kComponentReads[] = {{"Input Pressure", kDesignPressure},      {"Output Pressure", kDesignPressure1},
                                 {"Pressure Loss", kDesignPressLoss},      {"Calc Input Pressure", kCalcPressure},
                                 {"Calc Output Pressure", kCalcPressure1}, {"Calc Flow", kCalcFlow},
                                 {"Calc Pressure Loss", kCalcPressLoss}};

// Supplies the heading of a failure label; an unlisted kind gets an empty heading.
const char* LabelName(int16_t kind) {
  switch (kind) {
    case 530: return "Controller";
    case 531: return "ConnectionPoint";
    case 532: return "ControllerWire";
    case 533: return "Outlet";
    case 534: return "Pipe";
    case 535: return "SystemComponent";
    case 536: return "DesignZone";
    case 539: return "OutletDrip";
    case 540: return "Valve";
    case 541: return "HydroZone";
    default: return "";
  }
}

bool Same(double a, double b) {
  if (std::fabs(a) <= 1e-13 || std::fabs(b) <= 1e-13) return std::fabs(a - b) <= 1e-13;
  return std::fabs(a - b) <= std::max(std::fabs(a), std::fabs(b)) * 1e-13;
}

// Rounds down to a multiple of 1e-8, so digits beyond the eighth decimal don't count in a
// comparison: 2.500000001 and 2.500000009 both become 2.5. Because it uses floor, negative values
// move away from zero.
double Truncated(double v) { return std::floor(v * 1e8) / 1e8; }

// Sets only the slots named in reads. The snapshot must have been cleared before, or values of an
// earlier object would remain in the other slots.
template <size_t N>
void ReadAll(YDParametricObj& o, const SRead (&reads)[N], SObjectSnapshot& s) {
  for (const SRead& r : reads) {
    const TXString name(r.parameter);
    s.fields[r.field].Set(o.GetParamReal(name));
  }
}

// The current snapshot of an object; false for kinds that take no part.
bool ReadCurrent(KDObjectHandle h, SObjectSnapshot& s) {
  s.Clear();
  YDParametricObj o(h);
  s.kind = YDParametricObj::GetObjectProperty1165(h);
  switch (s.kind) {
    case 531: ReadAll(o, kPOCReads, s); return true;
    case 533:
    case 539: ReadAll(o, kOutletReads, s); return true;
    case 534:
      ReadAll(o, kPipeReads, s);
      // The flag is kept in a numeric slot like the other values, so it is recorded and compared
      // in the same way.
      s.fields[kPipeDirReversed].Set(o.GetParamBool(TXString("__IsFlowDirectionReversed")));
      return true;
    case 535:
    case 540: ReadAll(o, kComponentReads, s); return true;
    default: return false;
  }
}

// For a mismatch where only one side has a value; c is then whichever value exists, current or
// recorded.
TXString Format(const char* format, double c, const TXString& text) {
  CFormatString f{TXString(format)};
  f << c << text;
  return f.Format();
}
// The arguments are fed in the order of the placeholders: both numbers first, then both texts.
TXString Format(const char* format, double c, double r, const TXString& tc, const TXString& tr) {
  CFormatString f{TXString(format)};
  f << c << r << tc << tr;
  return f.Format();
}

}  // namespace

// Turns the stored marker back into "no value". The marker must lie outside the range of real
// results, since a result equal to it would be read back as unset.
void SOptionalValue::AssignIfNotMarker(double v, double marker) {
  if (Same(v, marker))
    Reset();
  else
    Set(v);
}

// Two unset values are equal, and an unset value never equals a set one, not even zero. Set values
// are compared after rounding down to eight decimals.
bool SOptionalValue::operator==(const SOptionalValue& other) const {
  if (!has) return !other.has;
  if (!other.has) return false;
  return Same(Truncated(value), Truncated(other.value));
}

// Holds one reference to the units service for the object's lifetime; the destructor gives it
// back.
CYardscriptIrrigationRoutines::CYardscriptIrrigationRoutines() { fUnits = Data::QueryUnitsInterface(); }

CYardscriptIrrigationRoutines::~CYardscriptIrrigationRoutines() {
  if (fUnits) fUnits->Release();
}

void CYardscriptIrrigationRoutines::Execute(int32_t index, YDPluginLibraryArgTable& table) {
  if (index < 0) return;
  // The table ends at its null record.
  for (int32_t i = 0; i < index; ++i)
    if (!kIrrigationFunctions[i].name) return;
  // The loop has returned already if the table ended before index, so this is at most the null
  // record itself. With three functions, index 3 arrives here and leaves at the next check, while
  // index 7 has returned at i = 3.
  const SFunctionDef* def = &kIrrigationFunctions[index];
  if (!def->name) return;
  // A std::string makes the comparisons below test the characters and not the pointers.
  const std::string name = def->name;
  if (name == "IrrigTestGenerate")
    GenerateSnapshot();
  else if (name == "IrrigTestValidate")
    ValidateSnapshot(table);
}

void CYardscriptIrrigationRoutines::RunCalculationNow() {
  if (!fUnits) return;
  // Only this module's service has the "AsyncCalculation" switch; another
  // module's is not that class and is not cast to it, and the calculation
  // still runs, on this thread, so that a validation never compares stale
  // values.
  Data::CIrrigationUnitsImpl* own = Data::AsUnitsImpl(fUnits);
  // Remembers the user's setting so that it can be put back after the calculation; without this
  // module's own service there is nothing to save or restore.
  const bool async = own && own->GetAsyncCalculation();
  // Must come before the request, so that the calculation is already synchronous when it is
  // started.
  if (own) own->SetAsyncCalculation(false);
  Tools::RequestCalculation(true);
  Tools::RunPendingCalculation();
  if (own) own->SetAsyncCalculation(async);
}

void CYardscriptIrrigationRoutines::CollectCurrentData(SnapshotMap& map) {
  map.clear();
  Tools::ForEachIrrigationObject([&](KDObjectHandle h) {
    SObjectSnapshot s;
    if (ReadCurrent(h, s)) map[h] = s;
  });
}

void CYardscriptIrrigationRoutines::CollectRecordedData(SnapshotMap& map) {
  map.clear();
  Tools::ForEachIrrigationObject([&](KDObjectHandle h) {
    KDObjectHandle record = YDRecordObj::FindRecordByFormatName(h, TXString(kSnapshotFormatName));
    // Objects without a record are left out of the map, which ValidateSnapshot reports as "No
    // recorded data".
    if (!record) return;
    YDRecordObj r(record, YDFC::YDObjects::kRecordKindOrdinary);
    SObjectSnapshot s;
    s.Clear();
    s.kind = int16_t(r.GetFieldLong(TXString("ID")));
    for (int i = 0; i < kSnapshotFields; ++i)
      s.fields[i].AssignIfNotMarker(r.GetFieldReal(TXString(kSnapshotFieldTable[i].record)), kSnapshotMarker);
    map[h] = s;
  });
}

void CYardscriptIrrigationRoutines::WriteSnapshotRecords(const SnapshotMap& map) {
  const TXString formatName(kSnapshotFormatName);
  KDObjectHandle format = JD_GetNamedObject(gHostCallBack, formatName);
  // The format is created once per document and then reused by name. An existing format is taken
  // as it is, so fields added to the table later are not added to it here.
  if (!format) {
    YDRecordFormatObj made(formatName, YDFC::YDObjects::kRecordKindOrdinary);
    made.AddFieldInteger(TXString("ID"), 0);
    // With the marker as default, a field that was never written reads back as unset.
    for (const SSnapshotField& f : kSnapshotFieldTable) made.AddFieldReal(TXString(f.record), kSnapshotMarker);
    format = made.GetHandle();
  }
  for (const auto& [h, s] : map) {
    KDObjectHandle record = YDRecordObj::FindRecordByFormatName(h, formatName);
    // An object that already has a record gets it overwritten, so repeated runs leave one record
    // per object with the latest values.
    YDRecordObj r = record ? YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary)
                           : YDRecordObj(format, h, true, YDFC::YDObjects::kRecordKindOrdinary);
    r.SetFieldLong(TXString("ID"), s.kind);
    // Writes unset slots too, as the marker; otherwise a number from an earlier run would survive
    // and be compared later.
    for (int i = 0; i < kSnapshotFields; ++i)
      r.SetFieldReal(TXString(kSnapshotFieldTable[i].record), s.fields[i].has ? s.fields[i].value : kSnapshotMarker);
  }
}

// Makes the present results the new reference: later validations compare with these values, and
// the earlier ones are lost.
void CYardscriptIrrigationRoutines::GenerateSnapshot() {
  RunCalculationNow();
  SnapshotMap current;
  CollectCurrentData(current);
  WriteSnapshotRecords(current);
}

// Returns the message for the first differing field in table order, or an empty string when all
// fields agree. The current value stands left of the arrow and the recorded one right, so 2.5 now
// against 2.75 recorded reads "2.500000000 -> 2.750000000".
TXString CYardscriptIrrigationRoutines::CompareSnapshots(const SObjectSnapshot& current,
                                                         const SObjectSnapshot& recorded) {
  for (int i = 0; i < kSnapshotFields; ++i) {
    const SOptionalValue& c = current.fields[i];
    const SOptionalValue& r = recorded.fields[i];
    if (c == r) continue;
    TXString tc, tr;
    // Without the units service the formatted texts stay empty, but the plain numbers still appear
    // in the message.
    if (fUnits) {
      fUnits->FormatValue(kSnapshotFieldTable[i].unitKind, c.ValueOr(0), tc, true);
      fUnits->FormatValue(kSnapshotFieldTable[i].unitKind, r.ValueOr(0), tr, true);
    }
    // The label becomes part of the format string, so it must not contain a percent sign.
    const std::string head = kSnapshotFieldTable[i].message;
    if (c.has && r.has)
      return Format((head + "/expecting\r %.9f -> %.9f\r %s -> %s").c_str(), c.value, r.value, tc, tr);
    if (c.has) return Format((head + "/expecting\r %.9f -> NONE\r %s -> NONE").c_str(), c.value, tc);
    return Format((head + "/expecting\r NONE -> %.9f\r NONE -> %s").c_str(), r.value, tr);
  }
  return TXString();
}

void CYardscriptIrrigationRoutines::ValidateSnapshot(YDPluginLibraryArgTable& table) {
  RunCalculationNow();
  SnapshotMap current, recorded;
  CollectCurrentData(current);
  CollectRecordedData(recorded);
  bool passed = true;
  std::map<KDObjectHandle, TXString> results;
  // Walks the current objects only; with none of the kinds that take part, the validation passes.
  for (const auto& [h, s] : current) {
    auto found = recorded.find(h);
    if (found == recorded.end()) {
      results[h] = TXString("No recorded data");
      passed = false;
      continue;
    }
    const TXString message = CompareSnapshots(s, found->second);
    if (message.IsEmpty()) continue;
    results[h] = message;
    passed = false;
  }
  if (!passed) {
    // Clears the user's selection so that it doesn't mix with the failing objects selected below.
    gSDK->DeselectAllObjects();
    for (const auto& [h, message] : results) {
      JD_SetObjectSelected(gHostCallBack, h, true);
      YDTransformMatrix m;
      YDObject(h).GetEntityMatrix(m);
      const auto offset = m.GetOffset();
      YDPoint2D at(offset.x, offset.y);
      const int16_t kind = YDParametricObj::GetObjectProperty1165(h);
      // A pipe's label goes to the middle of its first segment. The path's points are relative to
      // the object, so they are transformed first: with an offset of (100, 50) and no rotation,
      // (0, 0) and (10, 4) become (100, 50) and (110, 54), and the label sits at (105, 52). A
      // missing path or one with fewer than two points keeps the object's own position.
      if (kind == 534) {
        KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
        YDPolygon2D polygon;
        if (path) YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(polygon);
        if (polygon.GetVertexCount() >= 2) {
          const YDPoint2D a = m.TransformPoint2D(polygon.GetVertexAt(0));
          const YDPoint2D b = m.TransformPoint2D(polygon.GetVertexAt(1));
          at = YDPoint2D((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        }
      }
      TXString text(LabelName(kind));
      text += TXString("\r");
      text += message;
      YDFC::YDObjects::YDTextBlockObj label(text, at);
      YDFC::YDObjects::YDObjectAttr(label.GetHandle()).SetPenForeColor(YDFC::Tools::CRGBColor(255, 0, 0));
    }
  }
  // Argument 0 is the script's outputFile. An empty one means the result is shown in an alert;
  // otherwise it goes to the file and no alert appears.
  const TXString output = table.GetArgument(0).GetText();
  if (output.IsEmpty()) {
    gSDK->ShowAlert(TXString(passed ? "Test OK" : "Test failed!"), TXString(), false, TXString(), TXString(),
                    TXString());
    return;
  }
  // The script chooses where its result goes.
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<Yardlow::Filing::IStdFile> writer = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  // The order matters: Set is called only once both interfaces are known to exist, and a nonzero
  // result from it means the path was not accepted.
  if (!file || !writer || file->Set(output) != 0) return;
  if (writer->OpenWrite(file.Get(), false, false) != 0) return;
  // The file receives the verdict only; the details of each mismatch are in the labels placed in
  // the drawing.
  writer->WriteStringLine(TXString(passed ? "OK" : "FAIL"));
  writer->Close();
}

// --- the library ---

const SFunctionDef kIrrigationFunctions[] = {
    {"IrrigTestGenerate",
     "",
     "Irrigation testing: generate text objects from the irrigation objects. 0: only missing; 1: bad and missing",
     0,
     0,
     0,
     {{nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1},
      {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},
    {"IrrigTestValidate",
     "",
     "Irrigation testing: validate the irrigation objects agains the text objects",
     0,
     0,
     0,
     {{"outputFile", 22}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1},
      {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},
    {"IrrigTestExtractTxt",
     "",
     "Irrigation testing: extract text from the irrigation objects",
     0,
     0,
     0,
     {{nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1},
      {nullptr, 1}, {nullptr, 1}, {nullptr, 1}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {}},
};

// Turns on the pressure or diameter label and the flow label of the given objects, or of all
// irrigation objects when the list is empty.
void CYardscriptIrrigationRoutines::ShowValueLabels(const std::vector<KDObjectHandle>& objects) {
  // The switches of each kind's two labels.
  static const std::pair<int16_t, const char*> kSwitches[] = {
      {531, "Show Pressure"}, {533, "Show Pressure"},         {539, "Show Pressure"},
      {534, "Show Nominal Diameter"}, {535, "Show Input Pressure"}, {540, "Show Input Pressure"},
  };
  // Collects the objects first and resets them after the walk, so nothing is reset while objects
  // are being enumerated. As a set it also resets an object once, even if both its switches
  // changed or it was listed twice.
  std::set<KDObjectHandle> changed;
  auto show = [&](KDObjectHandle h) {
    const int16_t kind = YDParametricObj::GetObjectProperty1165(h);
    const char* first = nullptr;
    for (const auto& [k, name] : kSwitches)
      if (k == kind) first = name;
    // Kinds without an entry in kSwitches have no labels to show and are left untouched.
    if (!first) return;
    YDParametricObj params(h);
    for (const char* name : {first, "Show Flow"}) {
      // A switch that is already on leaves the object out of changed, which avoids a needless
      // reset.
      if (params.GetParamBool(name)) continue;
      params.SetParamBool(name, true);
      changed.insert(h);
    }
  };
  if (objects.empty())
    Tools::ForEachIrrigationObject(show);
  else
    for (KDObjectHandle h : objects) show(h);
  for (KDObjectHandle h : changed) gSDK->ResetObject(h);
}

CYardscriptIrrigation::CYardscriptIrrigation(CallBackBlock* block) : YDExtensionYSFunctions(block, kIrrigationFunctions) {}

const TXString& CYardscriptIrrigation::GetUniversalName() {
  // Kept in a member because the method returns a reference, which must outlive the call.
  fName = TXString("IrrigationYSFuncs");
  return fName;
}

Yardlow::Extension::IYSFunctionsEventSink* CYardscriptIrrigation::CreateEventSink(IYDUnknown* owner) {
  // Yields null instead of throwing when memory runs out, so the caller has to expect a null sink.
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

void CYardscriptIrrigation::RegisterRoutines() {
  // The cast gives null when there is no cached sink yet or it is of another class, and then
  // nothing is registered. The sink must therefore exist before this call.
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    if (auto* routines = new (std::nothrow) CYardscriptIrrigationRoutines) sink->AddRoutines(routines, false);
}

}  // namespace Irrigation::Extensions
