// The record of an outlet (spray, rotor or emitter head): its type and
// catalogues, symbol, effective radii, coverage, and its nozzle performance
// table with the hydraulics on it.
#pragma once

#include <memory>

#include <map>
#include <vector>

#include "data/CatalogRecords.h"
#include "data/DataOutletSearchContext.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/pluginsupport/CParametricCustomBar.h"

namespace Irrigation::Data {

class CDataOutlet : public Tools::CStoredParamProvider {
 public:
  enum EType : int32_t { kSpray = 0, kRotor = 1, kEmitter = 2 };
  struct SPerformanceRow {
    double arc = 0;
    double pressure = 0;
    double flow = 0;
    bool radiusIsPair = false;
    double radius = 0;
    double radius2 = 0;
    double precipitationTri = 0;
    double precipitationRect = 0;
  };

  explicit CDataOutlet(KDObjectHandle object);
  ~CDataOutlet() override;

  int32_t GetType() const { return fType; }
  void SetType(int32_t type);
  void ReadCatalogValues(CatalogRow& nozzle, CatalogRow& body);
  void WriteCatalogValues(const CatalogRow& nozzle, const CatalogRow& body);
  void WriteNozzleValues(const CatalogRow& nozzle);
  void CopyParametersFrom(KDObjectHandle other);
  KDObjectHandle GetSymbolDefinition(const TXString& symbolName);
  int32_t GetArcPatternKind();
  double GetEffectiveRadius(bool design);
  void GetEffectiveRadii(bool design, double& radius, double& radius2);
  void UpgradeParameters();
  int32_t GetCoverageKind();
  // The coverage control points in the object's coordinates (mm), each with
  // its slot and control-point id (1 start, 2 end, 3 middle of the arc; 4
  // width, 5 length of a strip); none when the coverage kind is 0. The
  // control-point map is filled as the points are placed.
  struct SControlPoint {
    int32_t slot;
    double x, y;
    int32_t id;
  };
  std::vector<SControlPoint> GetCoverageControlPoints();

  // Reshaping by the coverage handles (ids 1 to 5), for one drag: the new
  // radius, sweep, start, width or length from the cursor (object frame,
  // mm, degrees) or a typed value, snapped to what the nozzle's catalogue
  // family offers; the preview while dragging, the rewrite on release.
  static bool IsOwnControlPoint(int32_t id) { return id >= 1 && id <= 5; }
  static bool GetControlPointName(int32_t id, TXString& out);
  bool BeginControlPointDrag(int32_t id);
  // Both take the point where the host's cursor stands now.
  bool ShowDragPreview(int32_t id);
  bool CommitControlPointDrag(int32_t id);
  bool EndControlPointDrag();
  // Writes every tool-bar field value to the host.
  void RefreshCustomBar();
  // Tool-bar event 2 asks nothing of the record.
  void OnCustomBarEvent2() {}
  void ShowCustomBarValues(int32_t id);
  void SetCustomBarValue(int32_t id, int32_t field, const TXString& text);
  void ClearTypedValues();
  // Hands those points to the host as the object's control points (shown,
  // not locked); answers how many were placed.
  size_t AddCoverageControlPoints();

  // The nozzle table.
  void LoadPerformance();
  bool HasPerformance();
  const std::vector<SPerformanceRow>& GetRows() {
    LoadPerformance();
    return fRows;
  }
  double GetNormalizedArc();
  void SetRadiusAndArc(double radius, double arc);
  void SetStripSize(int32_t kind, double width, double length);
  void GetPerformanceAtPressure(double pressure, bool useOwnValues, double& flow, double& radius, double& radius2);
  // The nozzle table as a calculation asks it at every sweep, read once from
  // the record: the pressure the regulation caps to, the rows the outlet's
  // arc uses (in the table's order) and the table's last row, and the
  // outlet's own values for a table without rows. Answers as
  // GetPerformanceAtPressure does while the record is unchanged.
  struct SPerformanceTable {
    bool regulates = false;
    double recommended = 0;
    bool hasRows = false;
    std::vector<SPerformanceRow> rows;
    SPerformanceRow last;
    double flow = 0, radius = 0, radius2 = 0;
    void GetPerformanceAtPressure(double pressure, bool useOwnValues, double& flow, double& radius,
                                  double& radius2) const;
  };
  SPerformanceTable GetPerformanceTable();
  void UpdateDesignFromPressure();
  void SetCalculatedPressure(double pressure);
  // The same from a table read before; answers the flow written.
  double SetCalculatedPressure(double pressure, const SPerformanceTable& table);
  // The calculated values as a calculation found them.
  void SetCalculatedValues(double pressure, double flow, double radius, double radius2);
  void ResetCalculated(bool keep);
  void BuildDefaultPerformance(std::vector<CatalogRow>& rows);

  const std::map<int32_t, int32_t>& GetControlPointIndex() const { return fControlPointIndex; }

  // The drag state of a control-point drag: the catalogue family the drag
  // snaps to, the nozzle's arc as a search key, the tool bar that shows its
  // numbers, and the five values typed into it (start in the object's
  // orientation, sweep, radius, width, length), each unset until typed or
  // used. The record removes a bar it still shows when it goes.
  enum ETypedValue : int32_t { kTypedStart, kTypedSweep, kTypedRadius, kTypedWidth, kTypedLength, kTypedCount };
  struct STypedValue {
    double value = 0;
    bool set = false;
  };
  const std::shared_ptr<CDataOutletSearchContext>& GetSearchContext() const { return fSearchContext; }
  const std::shared_ptr<CDataOutletSearchContext::SSearchKey>& GetArcKey() const { return fArcKey; }
  YDFC::ExtensionSupport::CParametricCustomBar& GetCustomBar() { return fCustomBar; }
  STypedValue& GetTypedValue(ETypedValue which) { return fEdits[which]; }

 private:
  // The host's cursor point (1e100 when it gives none) in the object's frame.
  YDFC::Math::YDPoint2D CursorInObject();
  ICatalog* NozzleCatalog() const;
  int32_t TableKind() const;
  bool UsesRow(const SPerformanceRow& row, double arc) const;

  YDFC::YDObjects::YDObject fObject;
  int32_t fType = kSpray;
  bool fLoaded = false;
  std::vector<SPerformanceRow> fRows;
  std::map<int32_t, int32_t> fControlPointIndex;
  // The coverage being computed from a drag (the cursor in the object's
  // frame): what the preview draws and the release writes.
  struct SDragShape {
    double radius = 0, sweep = 0, start = 0, width = 0, length = 0, turn = 0;
  };
  bool ComputeDrag(int32_t id, const YDFC::Math::YDPoint2D& cursor, SDragShape& shape);
  // The typed value of a kind, or the cursor's when none was typed; either
  // way the value used becomes the typed value.
  double UseTyped(ETypedValue which, double fromCursor);
  std::shared_ptr<CDataOutletSearchContext> fSearchContext;
  std::shared_ptr<CDataOutletSearchContext::SSearchKey> fArcKey;
  YDFC::ExtensionSupport::CParametricCustomBar fCustomBar;
  STypedValue fEdits[kTypedCount];
};

// The type number of a "Type" text: "Rotor" 1, "Emitter" 2, anything else 0.
int32_t OutletTypeOf(const TXString& type);

}  // namespace Irrigation::Data
