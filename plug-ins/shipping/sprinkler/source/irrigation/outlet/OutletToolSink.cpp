// The outlet tool's own part of the point-tool sink: the radius and arc
// pull-downs over the defaults' nozzle catalogue, the coverage defined by the
// first clicks, its previews, and how the new outlet is turned and set back
// along its spray.
#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/DataOutlet.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "outlet/OutletArray.h"
#include "poc/ExtPointTools.h"
#include "poc/PointObjects.h"
#include "tools/ToolFeedback.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/FindObjectAtPoint.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using Key = Data::CDataOutletSearchContext::SSearchKey;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

namespace {

const char* const kStripPatternKeys[] = {"param_ArcPattern_StripLeft", "param_ArcPattern_StripRight",
                                         "param_ArcPattern_StripSide", "param_ArcPattern_StripCenter",
                                         "param_ArcPattern_StripEnd"};

bool IsStripChoice(const CExtPointObjTool_EventSink::SChoice& c) {
  return c.kind == CExtPointObjTool_EventSink::kManualStrip ||
         (c.kind == CExtPointObjTool_EventSink::kCatalogue && c.key.isStrip);
}

}  // namespace

namespace {

bool AnyValue(const CatalogRow& row) {
  return std::any_of(row.begin(), row.end(), [](const TXString& v) { return !v.IsEmpty(); });
}

}  // namespace

KDObjectHandle CExtPointObjTool_EventSink::FindOutletSymbol(KDObjectHandle outlet, const TXString& name) {
  if (name.IsEmpty() || !outlet) return nullptr;
  auto symbol = [](KDObjectHandle h) { return h && gSDK->GetObjectType(h) == 16 ? h : nullptr; };
  // FindSymbolDefinition is what the module's account of its services calls this; the outlet record's own account
  // names it GetSymbolDefinition, and that name holds.
  if (KDObjectHandle h = symbol(Data::CDataOutlet(outlet).GetSymbolDefinition(name))) return h;
  return symbol(gSDK->GetNamedObject(name));
}

bool CExtPointObjTool_EventSink::TakeDefinition(KDObjectHandle defaults) {
  if (!fContent.IsValid()) return false;
  TXString chosen;
  fContent.GetSelectedName(chosen);
  if (chosen.IsEmpty()) return false;
  gSDK->BeginUndoEvent(21);
  KDObjectHandle outlet = nullptr;
  fContent.GetSelectedResource(&outlet, nullptr);
  const bool found = outlet && Data::GetIrrigationKind(outlet) == Data::kKindOutlet;
  int32_t type = Data::CDataOutlet::kSpray;
  CatalogRow nozzle, body;
  if (found) {
    Data::CDataOutlet item(outlet);
    fSymbolName = item.GetText("Symbol Name");
    type = item.GetType();
    item.ReadCatalogValues(nozzle, body);
    fEmitter = type == Data::CDataOutlet::kEmitter;
    // The nozzle search follows the item itself, read while it is still in
    // the document.
    auto search = std::make_unique<Data::CDataOutletSearchContext>();
    if (search->Initialize(outlet)) fSearch = std::move(search);
    // Finding the symbol may bring catalogue symbols in: thrown away below
    // with the rest of the step.
    if (KDObjectHandle symbol = FindOutletSymbol(outlet, fSymbolName))
      fPreviewRadius = GetHalfMinSize(symbol, fPreviewRadius);
  }
  gSDK->UndoAndDiscardEvent();
  if (!found) return false;
  // The default record keeps the choice for the tool's next use, in an undo
  // step of its own.
  gSDK->BeginUndoEvent(21);
  gSDK->RecordObjectBeforeChange(defaults);
  Data::CDataOutlet record(defaults);
  record.SetType(type);
  if (AnyValue(nozzle) || AnyValue(body)) record.WriteCatalogValues(nozzle, body);
  gSDK->EndUndoEvent();
  return true;
}

void CExtPointObjTool_EventSink::LoadDefaults(bool preselectPattern, bool takeDefinition) {
  fSearch.reset();
  fSymbolName = TXString();
  KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0);
  if (!defaults) return;
  if (!takeDefinition || !TakeDefinition(defaults)) {
    // With no definition to take (a set-up over an existing default record,
    // the preferences button with no outlet definition chosen, a pick-up
    // that has just filled the record) the tool's state is read back from
    // the default record. Left cleared, the tool would offer none of the
    // defaults' catalogue radii, draw no symbol and ask an emitter's
    // defaults for a spray's clicks: a plainly wrong result.
    fSymbolName = Data::CDataOutlet(defaults).GetText("Symbol Name");
    // Only the size is wanted: a symbol brought in to measure goes again.
    gSDK->BeginUndoEvent(21);
    if (KDObjectHandle symbol = FindOutletSymbol(defaults, fSymbolName)) fPreviewRadius = GetHalfMinSize(symbol, fPreviewRadius);
    gSDK->UndoAndDiscardEvent();
    fEmitter = Data::CDataOutlet(defaults).GetType() == Data::CDataOutlet::kEmitter;
    auto search = std::make_unique<Data::CDataOutletSearchContext>();
    if (search->Initialize(defaults)) fSearch = std::move(search);
  }
  Data::CDataOutlet record(defaults);
  if (preselectPattern) {
    const int32_t pattern = record.GetArcPatternKind();
    fRadiusChoice = pattern == kPatternArc ? 0 : 1;
    fArcChoice = pattern == kPatternArc ? 0 : pattern - 1;
  }
}

void CExtPointObjTool_EventSink::ApplySymbol(KDObjectHandle outlet) {
  if (fSymbolName.IsEmpty())
    if (KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0))
      fSymbolName = Data::CDataOutlet(defaults).GetText("Symbol Name");
  KDObjectHandle symbol = FindOutletSymbol(outlet, fSymbolName);
  if (!symbol) {
    // The pop-up's current entry: a symbol stands for itself, an outlet
    // definition for the symbol it names.
    KDObjectHandle inside = nullptr;
    KDObjectHandle resource = fContent.IsValid() ? fContent.GetSelectedResource(&inside, nullptr) : nullptr;
    if (resource && inside && Data::GetIrrigationKind(inside) == Data::kKindOutlet)
      symbol = FindOutletSymbol(outlet, Data::CDataOutlet(inside).GetText("Symbol Name"));
    else if (resource && gSDK->GetObjectType(resource) == 16)
      symbol = resource;
  }
  if (!symbol) return;
  TXString name;
  gSDK->GetObjectName(symbol, name);
  if (!SetProfileSymbol(outlet, name)) return;
  Data::CDataOutlet(outlet).SetText("Symbol Name", name);
  fPreviewRadius = GetHalfMinSize(symbol, fPreviewRadius);
  YDObject::ResetObject(outlet);
}

void CExtPointObjTool_EventSink::BuildChoices() {
  fRadii.clear();
  fArcs.clear();
  auto text = [&](const char* key) { return TXString(TXModuleStringResource(fKind.strings, key, 1)); };
  const bool strips = fSearch && fSearch->HasStripKeys(), arcs = fSearch && fSearch->HasArcKeys();
  if (!fSearch || (strips && arcs)) {
    fRadii.push_back({text("ToolMode_Chc_ManualArc"), kManualArc, {}});
    if (!fEmitter) fRadii.push_back({text("ToolMode_Chc_ManualStrip"), kManualStrip, {}});
  } else {
    fRadii.push_back({text("ToolMode_Chc_Manual"), strips ? kManualStrip : kManualArc, {}});
  }
  if (fSearch) fSearch->ListRadii(nullptr, [&](const TXString& t, const Key& k) { fRadii.push_back({t, kCatalogue, k}); });
  if (fRadiusChoice < 0 || size_t(fRadiusChoice) >= fRadii.size()) fRadiusChoice = 0;
  const SChoice& radius = fRadii[size_t(fRadiusChoice)];
  const Key* radiusKey = radius.kind == kCatalogue ? &radius.key : nullptr;
  if (IsStripChoice(radius)) {
    if (fSearch)
      fSearch->ListStripPatterns(radiusKey, [&](const TXString& t, const Key& k) { fArcs.push_back({t, kCatalogue, k}); });
    if (!fSearch)
      for (int32_t k = 0; k < 5; ++k)
        fArcs.push_back({text(kStripPatternKeys[k]), kCatalogue, Key{true, double(k + 1), double(k + 1), true}});
    const bool inList = fArcChoice >= 0 && size_t(fArcChoice) < fArcs.size();
    fCoverage.SetPattern(inList ? int32_t(fArcs[size_t(fArcChoice)].key.first) : kStripLeft);
  } else {
    fArcs.push_back({text("ToolMode_Chc_Manual"), kManualArc, {}});
    if (fSearch)
      fSearch->ListArcs(radiusKey, [&](const TXString& t, const Key& k) { fArcs.push_back({t, kCatalogue, k}); });
    fCoverage.SetPattern(kPatternArc);
  }
}

bool CExtPointObjTool_EventSink::OnUpdateModeBar(IToolModeBarProvider*, int32_t, int32_t) {
  if (!IsOutlet()) return false;
  BuildChoices();
  auto fill = [&](int32_t group, const std::vector<SChoice>& choices, int32_t chosen) {
    TXStringArray texts;
    for (const SChoice& c : choices) texts.Append(c.text);
    const int16_t host = int16_t(HostGroupNumber(group));
    gSDK->SetModeBarPullDownChoices(host, texts);
    if (chosen >= 0 && size_t(chosen) < choices.size()) gSDK->SetModeBarPullDownIndex(host, int16_t(chosen));
  };
  fill(int32_t(kRadiusGroup), fRadii, fRadiusChoice);
  fill(int32_t(kArcGroup), fArcs, fArcChoice);
  return true;
}

const CExtPointObjTool_EventSink::SChoice* CExtPointObjTool_EventSink::RadiusChoice() const {
  return fRadiusChoice >= 0 && size_t(fRadiusChoice) < fRadii.size() ? &fRadii[size_t(fRadiusChoice)] : nullptr;
}

const CExtPointObjTool_EventSink::SChoice* CExtPointObjTool_EventSink::ArcChoice() const {
  return fArcChoice >= 0 && size_t(fArcChoice) < fArcs.size() ? &fArcs[size_t(fArcChoice)] : nullptr;
}

bool CExtPointObjTool_EventSink::RadiusIsStrip() const {
  const SChoice* radius = RadiusChoice();
  return radius && IsStripChoice(*radius);
}

int32_t CExtPointObjTool_EventSink::GetPointsNeeded() const {
  if (fEmitter) return fPlacement == kPlaceSingle ? 1 : 2;
  const SChoice* radius = RadiusChoice();
  if (!radius) return 0;
  if (IsStripChoice(*radius)) return 3;
  const SChoice* arc = ArcChoice();
  // The manual entry, an entry past the list or an adjustable arc leave the
  // sweep to a third click.
  const bool sweepOpen = !arc || arc->kind != kCatalogue || arc->key.isPair;
  if (radius->kind == kManualArc || radius->key.isPair) return sweepOpen ? 3 : 2;
  if (sweepOpen) return 3;
  return Data::DoublesAreNearlyEqual(arc->key.first, 360) ? 1 : 2;
}

int32_t CExtPointObjTool_EventSink::DefinitionPoints() const { return std::max(GetPointsNeeded(), 1); }

std::vector<YDPoint2D> CExtPointObjTool_EventSink::ClickedPoints() const {
  std::vector<YDPoint2D> points;
  for (int32_t i = 0; i < GetToolPointCount(); ++i) points.push_back(GetToolPoint2D(i, false));
  return points;
}

SCoverageSnap CExtPointObjTool_EventSink::Snapping() const {
  SCoverageSnap snap;
  const SChoice* radius = RadiusChoice();
  const SChoice* arc = ArcChoice();
  if (!fSearch) return snap;
  const Data::CDataOutletSearchContext* search = fSearch.get();
  // The drawn distance snaps to the catalogue radii offered for the chosen
  // arc, so a fixed arc may land on another radius of its nozzle family.
  const bool arcKnown = arc && arc->kind == kCatalogue && !arc->key.isStrip;
  const Key arcKey = arcKnown ? arc->key : Key{};
  snap.radius = [search, arcKnown, arcKey](double v) { return search->SnapRadius(v, arcKnown ? &arcKey : nullptr); };
  const bool radiusKnown = radius && radius->kind == kCatalogue;
  const Key radiusKey = radiusKnown ? radius->key : Key{};
  snap.sweep = [search, radiusKnown, radiusKey](double v) {
    return search->SnapArc(v, radiusKnown ? &radiusKey : nullptr);
  };
  const int32_t pattern = fCoverage.GetPattern();
  snap.width = [search, pattern](double v) { return search->SnapStripWidth(v, pattern, nullptr); };
  snap.length = [search, pattern](double v) { return search->SnapStripLength(v, pattern, nullptr); };
  return snap;
}

void CExtPointObjTool_EventSink::DefineCoverage(const std::vector<YDPoint2D>& points) {
  if (points.empty()) return;
  const SCoverageSnap snap = Snapping();
  if (fCoverage.IsStrip()) {
    fCoverage.DefineStrip(points, snap);
    return;
  }
  const SChoice* radius = RadiusChoice();
  const SChoice* arc = ArcChoice();
  switch (GetPointsNeeded()) {
    case 1:
      // A full circle of the chosen catalogue radius: one click places it.
      fCoverage.centre = points[0];
      fCoverage.radius = radius ? radius->key.first : fPreviewRadius;
      fCoverage.start = 0;
      fCoverage.sweep = 360;
      return;
    case 2:
      fCoverage.DefineFixedArc(points, arc ? arc->key.first : 90, fPreviewRadius, snap);
      return;
    default: fCoverage.DefineArc(points, fPreviewRadius, snap); return;
  }
}

void CExtPointObjTool_EventSink::WriteCoverage(KDObjectHandle outlet) {
  fCoverageDefined = false;
  fSprayOffset = YDPoint2D(0, 0);
  std::vector<YDPoint2D> clicks = ClickedPoints();
  if (clicks.empty()) return;
  // An emitter's clicks place it and give its path, and mass create's click
  // finds the path: neither defines a coverage, the outlets get the full
  // circle the last reset left. Otherwise the clicks that define the
  // coverage, as many as were made.
  if (!fEmitter && fAction == 0) {
    clicks.resize(std::min(clicks.size(), size_t(DefinitionPoints())));
    DefineCoverage(clicks);
  } else {
    fCoverage.centre = clicks[0];
  }
  // A strip drawn from the far end of its edge has its origin there.
  const YDPoint2D originShift = fCoverage.centre - clicks[0];
  Data::CDataOutlet record(outlet);
  if (fSearch) {
    const SChoice* radius = RadiusChoice();
    const SChoice* arc = ArcChoice();
    const bool radiusKnown = radius && radius->kind == kCatalogue, arcKnown = arc && arc->kind == kCatalogue;
    const ::CatalogRow* row = nullptr;
    if (radiusKnown && arcKnown)
      row = fSearch->FindRow(radius->key, arc->key);
    else if (radiusKnown)
      row = fSearch->FindRowByRadius(radius->key, std::fabs(fCoverage.sweep));
    else if (arcKnown && !fCoverage.IsStrip())
      row = fSearch->FindRowByArc(arc->key, fCoverage.radius);
    if (row) record.WriteNozzleValues(*row);
  }
  if (fCoverage.IsStrip())
    // SetStripPattern and SetArcPattern are what the module's account of its services calls this; the outlet record's
    // own account names it SetStripSize and SetRadiusAndArc, and that name holds.
    record.SetStripSize(fCoverage.GetPattern(), std::fabs(fCoverage.width), std::fabs(fCoverage.length));
  else
    record.SetRadiusAndArc(fCoverage.radius, std::fabs(fCoverage.sweep));
  double setBack = 0;
  {
    const Data::CUnitsServiceRef& units = fUnits;
    if (units) setBack = units->GetOffsetAlongSprayDirection();
  }
  fSprayOffset = fCoverage.GetSprayOffset(setBack);
  // The outlet stands at the first click, moved to the coverage's origin
  // and along the spray, turned to the coverage.
  YDTransformMatrix m;
  YDObject(outlet).GetEntityMatrix(m);
  const auto at = m.GetOffset();
  YDTransformMatrix turned;
  turned.SetIdentity();
  turned.RotateWorldZ(fCoverage.GetRotation());
  turned.SetOffset(clicks[0].x + originShift.x + fSprayOffset.x, clicks[0].y + originShift.y + fSprayOffset.y, at.z);
  YDObject(outlet).SetEntityMatrix(turned);
  fCoverageDefined = true;
}

void CExtPointObjTool_EventSink::PreviewCoverageAt(const YDPoint2D& at) {
  if (fCoverage.IsStrip()) {
    if (std::fabs(fCoverage.width) > 0 && std::fabs(fCoverage.length) > 0)
      Tools::AddFeedbackPolygon(fCoverage.GetStripOutline(at));
    else if (std::fabs(fCoverage.width) > 0)
      Tools::AddFeedbackLine(YDFC::Math::YDLine2D(at, at + fCoverage.direction * fCoverage.width));
    return;
  }
  const double radius = fCoverage.radius > 0 ? fCoverage.radius : fPreviewRadius;
  double sweep = std::fabs(fCoverage.sweep);
  if (sweep <= 0) sweep = 360;
  YDFC::Math::YDArc2D arc(at, radius, fCoverage.GetRotation(), sweep);
  Tools::AddFeedbackArc(arc);
  if (!Data::DoublesAreNearlyEqual(sweep, 360)) {
    Tools::AddFeedbackLine(YDFC::Math::YDLine2D(at, arc.GetStartPt()));
    Tools::AddFeedbackLine(YDFC::Math::YDLine2D(at, arc.GetEndPt()));
  }
}

void CExtPointObjTool_EventSink::PreviewOutletTool() {
  YDPoint2D cursor;
  if (!GetCurrentToolPoint2D(cursor)) return;
  const int32_t n = GetToolPointCount();
  if (fAction == 1) {
    gSDK->ClearHighlights();
    // The outlet a click here would pick up.
    if (KDObjectHandle outlet = OutletUnder(cursor)) gSDK->HighlightObject(outlet);
    return;
  }
  SArrayInput input;
  input.massCreate = fAction == 2;
  input.placement = fPlacement;
  {
    const Data::CUnitsServiceRef& units = fUnits;
    if (units) {
      input.mode = units->GetArrayMode();
      input.value = units->GetArrayModeValue(input.mode);
    }
  }
  auto radii = [&]() {
    input.radius = fCoverage.IsStrip() ? std::fabs(fCoverage.width) : fCoverage.radius;
    input.strip = fCoverage.IsStrip();
    input.length = fCoverage.IsStrip() ? fCoverage.length : 0;
    input.stripFromFarEnd = fCoverage.IsStrip() && fCoverage.farEnd;
  };
  if (fAction == 2) {
    if (n > 0) {
      Tools::AddFeedbackLine(YDFC::Math::YDLine2D(GetToolPoint2D(0, false), cursor));
      return;
    }
    KDObjectHandle outlet = nullptr;
    bool fromLine = false;
    fMassPathFound = FindMassCreatePath(cursor, input.path, fromLine, outlet);
    fHoverOutlet = outlet != nullptr;
    if (!fMassPathFound) return;
    input.reference = cursor + fSprayOffset;
    radii();
    ForEachArrayPosition(input, [&](const YDPoint2D& at, bool, const YDPoint2D&) { PreviewCoverageAt(at); });
    return;
  }
  const int32_t defining = DefinitionPoints();
  std::vector<YDPoint2D> points = ClickedPoints();
  if (n < defining) {
    if (fEmitter) {
      Tools::AddFeedbackArc(YDFC::Math::YDArc2D(cursor, fPreviewRadius, 0, 360));
      return;
    }
    points.push_back(cursor);
    DefineCoverage(points);
    PreviewCoverageAt(fCoverage.centre);
    return;
  }
  if (fPlacement == kPlaceSingle) return;
  // The array over the path so far, the cursor its last point.
  input.path.AddVertex(points[0]);
  for (size_t i = size_t(defining); i < points.size(); ++i) input.path.AddVertex(points[i]);
  // A typed length fixes the leg to the cursor; its direction follows the
  // cursor.
  const YDPoint2D from = input.path.GetVertexAt(input.path.GetVertexCount() - 1);
  if (fTypedArrayLength && cursor.DistanceTo(from) > 0)
    cursor = from + (cursor - from) * (*fTypedArrayLength / cursor.DistanceTo(from));
  input.path.AddVertex(cursor);
  if (fPlacement == kPlaceRectangular || fPlacement == kPlaceTriangular) input.path.SetClosed(true);
  // The grid stands where the outlets will: from the first click, set back
  // along the spray.
  input.reference = points[0] + fSprayOffset;
  radii();
  ForEachArrayPosition(input, [&](const YDPoint2D& at, bool, const YDPoint2D&) { PreviewCoverageAt(at); });
}

int32_t CExtPointObjTool_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  if (!IsOutlet() || fAction == 1) return CConnectedPointTool_EventSink::OnGetStatus(provider);
  const int32_t n = GetToolPointCount(), needed = GetPointsNeeded();
  if (fAction == 2 || fPlacement == kPlaceSingle) {
    if (n == 0) return 5;
    if (n == needed || (fAction == 2 && n == 1 && (!fMassPathFound || fHoverOutlet))) return 8;
    return 6;
  }
  return n > needed ? CConnectedPointTool_EventSink::OnGetStatus(provider) : 6;
}

void CExtPointObjTool_EventSink::OnGetCursor(TXString& cursorSpec) {
  if (!IsOutlet()) {
    CConnectedPointTool_EventSink::OnGetCursor(cursorSpec);
    return;
  }
  const char* cursor = "Yardlow/Cursors/SmallCrosshair.png";
  if (fAction == 1) cursor = "sprinkler/Images/Cursors/EmptyEyedropper.png";
  if (fAction == 2 && GetToolPointCount() == 0) cursor = "Yardlow/Cursors/PolygonFromBoundary.png";
  cursorSpec = TXString(cursor);
}

// With one point or none the outlet tool answers 6 and declines; with more
// the base answers.
bool CExtPointObjTool_EventSink::OnEvent102() {
  if (!IsOutlet() || GetToolPointCount() > 1) return CConnectedPointTool_EventSink::OnEvent102();
  SetResult(6);
  return false;
}

void CExtPointObjTool_EventSink::OnPointRemoved(bool restart) {
  if (IsOutlet() && (restart || GetToolPointCount() == 0)) {
    ResetCoverage();
    fMassPath = YDPolygon2D();
    fTypedArrayLength.reset();
    if (fShownBar != kNoBar) gSDK->ActivateCustomBar(0);
    fShownBar = kNoBar;
    Tools::ClearToolFeedback();
    gSDK->ClearHighlights();
  }
  CConnectedPointTool_EventSink::OnPointRemoved(restart);
}

}  // namespace Irrigation::Extensions
