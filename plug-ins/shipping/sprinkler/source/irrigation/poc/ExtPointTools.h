// The point-of-connection and system-component tools: one click places the
// object, joined to the pipe under the cursor; a circle of the object's size
// follows the cursor. The two tools differ only in the names of one table.
#pragma once

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "data/DataOutletSearchContext.h"
#include "data/IrrigationUnits.h"
#include "network/ToolSinks.h"
#include "outlet/OutletCoverage.h"
#include "tools/ResourceContent.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/pluginsupport/CParametricCustomBar.h"

namespace Irrigation::Data {
class CDataPOC;
class CDataSysComp;
class CDataValve;
}  // namespace Irrigation::Data

namespace Irrigation::Extensions {

struct SPointToolKind {
  enum EKind { kPOC, kSysComps, kValve, kOutlet };
  const char* toolName;    // "IrrigationPOCTool"
  const char* objectName;  // "IrrigationPOC"
  const char* strings;     // "ExtPOC"
  EKind kind;
  const int16_t* endKinds;  // what joins the object at its end
};
extern const SPointToolKind kPOCToolKind;
extern const SPointToolKind kSysCompsToolKind;
extern const SPointToolKind kValveToolKind;
extern const SPointToolKind kOutletToolKind;

// The stored defaults of the point-of-connection or system-component type
// (the parametric format of that universal name), made when the document
// lacks it; quiet leaves host variable 9871 alone while it is made.
std::shared_ptr<Data::CDataPOC> GetPOCDefaultsRecord(const TXString& universalName, bool quiet);
std::shared_ptr<Data::CDataSysComp> GetSysCompDefaultsRecord(const TXString& universalName, bool quiet);
// The valve type's stored defaults, likewise; keepVariable leaves 9871 alone.
std::shared_ptr<Data::CDataValve> GetValveDefaultsRecord(const TXString& universalName, bool keepVariable);

class CExtPointObjTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  CExtPointObjTool(CallBackBlock* block, const SPointToolKind& kind);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  const SPointToolKind& fKind;
  TXString fName;
};

class CExtPointObjTool_EventSink : public CConnectedPointTool_EventSink {
 public:
  CExtPointObjTool_EventSink(IYDUnknown* owner, const SPointToolKind& kind);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnObjectCreated(KDObjectHandle object) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
  bool OnEvent102() override;
  void OnPointRemoved(bool restart) override;
  bool OnUpdateModeBar(YDFC::ExtensionSupport::IToolModeBarProvider* provider, int32_t a, int32_t b) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnEvent100() override;
  void OnCustomBarEvent1() override;
  void OnCustomBarEvent3() override;
  void OnCustomBarEvent4Item(int16_t itemID, const void* itemData) override;
  void OnCustomBarEvent5Id(int16_t itemID) override;

  double GetPreviewRadius() const { return fPreviewRadius; }
  // The outlet tool's action: 0 insert, 1 pick up, 2 mass create.
  int32_t GetAction() const { return fAction; }
  // The outlet tool's placement: 0 single, 1 at path vertices, 2 along a
  // path, 3 rectangular area, 4 triangular area.
  int32_t GetPlacement() const { return fPlacement; }

  // The outlet tool's two pull-downs: what each entry stands for.
  enum EChoiceKind : int32_t { kManualArc, kManualStrip, kCatalogue };
  struct SChoice {
    TXString text;
    EChoiceKind kind = kManualArc;
    Data::CDataOutletSearchContext::SSearchKey key;
  };
  const std::vector<SChoice>& GetRadiusChoices() const { return fRadii; }
  const std::vector<SChoice>& GetArcChoices() const { return fArcs; }
  // The clicks the chosen coverage needs (0 when none is chosen).
  int32_t GetPointsNeeded() const;
  const COutletCoverage& GetCoverage() const { return fCoverage; }
  // The outlet tool's data bars: which one is shown, and the array length
  // typed into the array bar.
  enum EDataBar : int32_t { kNoBar, kArcBar, kStripBar, kArrayBar };
  EDataBar GetShownBar() const { return fShownBar; }
  const std::optional<double>& GetTypedArrayLength() const { return fTypedArrayLength; }
  // The symbol new outlets get (the defaults' or the chosen definition's).
  const TXString& GetSymbolName() const { return fSymbolName; }

 private:
  // Which group the preferences button is for this tool, and the outlet
  // tool's groups (action 0, resource pop-up 1, placement 2, the two
  // pull-downs 3 and 4, the button 5). Mode-bar groups as the tool base hands them to `OnModeChanged`: 0-based,
  // in the order the set-up made them. Two accounts disagree for the
  // outlet tool: its mode-change handler names the options button group 1
  // and the resource pop-up group 5, while its own set-up makes the pop-up
  // second and the button sixth. The tool base, which delivers the group
  // numbers, numbers them as made, so the pop-up is group 1 and the button
  // group 5; with the handler's numbers neither would ever act.
  size_t PreferencesGroup() const { return fKind.kind == SPointToolKind::kOutlet ? 5 : 1; }
  static constexpr size_t kResourceGroup = 1;
  static constexpr size_t kPlacementGroup = 2;
  static constexpr size_t kRadiusGroup = 3;
  static constexpr size_t kArcGroup = 4;
  bool IsOutlet() const { return fKind.kind == SPointToolKind::kOutlet; }
  // The defaults' nozzle: its search context, emitter flag and the default
  // radius from its symbol; with the pattern preselection the pull-downs
  // move to the defaults' pattern. Taking the pop-up's outlet definition
  // first writes its type and catalogue data into the default record.
  void LoadDefaults(bool preselectPattern, bool takeDefinition);
  // The outlet definition chosen in the resource pop-up, read inside an undo
  // step that is thrown away (bringing it in from a library, or finding its
  // symbol, leaves nothing in the document); false when none is chosen.
  bool TakeDefinition(KDObjectHandle defaults);
  // The symbol definition of a symbol name for an outlet record; null when
  // neither the catalogue folders nor the document have it.
  static KDObjectHandle FindOutletSymbol(KDObjectHandle outlet, const TXString& name);
  // The new outlet's profile group: the tool's symbol, else the pop-up's
  // current definition.
  void ApplySymbol(KDObjectHandle outlet);
  void SetUpModeBarHelp();
  // The outlet tool's help line names its action, and the pop-up, the
  // placements and the two pull-downs are enabled unless it picks up.
  void RefreshActionModeBar();
  // The valve tool: the pop-up's configuration gives the valve type's
  // defaults its catalogue data and "Performance" (always, or only when the
  // type is new to the document), read inside an undo step thrown away.
  void ApplyValveConfigurationToDefaults(bool always);
  // The point-of-connection and system-component tools (and the valve's):
  // the pop-up's configuration gives the type's stored defaults its
  // catalogue data, with force always, else only in a document that does
  // not hold the type yet; read inside an undo step thrown away.
  void ApplyConfigurationToDefaults(bool force);
  // A new point of connection or system component: the configuration's data
  // (or the defaults' catalogue data) and the symbol.
  void FinishNewPOC(KDObjectHandle object);
  void FinishNewSysComp(KDObjectHandle object);
  // A new valve: the configuration's data (or the defaults' catalogue data)
  // and the symbol.
  void FinishNewValve(KDObjectHandle valve);
  void BuildChoices();
  const SChoice* RadiusChoice() const;
  const SChoice* ArcChoice() const;
  bool RadiusIsStrip() const;
  // The clicks that define the coverage; the path of an array follows them.
  int32_t DefinitionPoints() const;
  // The coverage from the first clicks (and the cursor standing in for the
  // next one).
  void DefineCoverage(const std::vector<YDFC::Math::YDPoint2D>& points);
  // A full reset of the definition: a full circle of the current radius (the
  // default radius while none is known) at the origin.
  void ResetCoverage() { fCoverage.Reset(fCoverage.radius > 0 ? fCoverage.radius : fPreviewRadius); }
  SCoverageSnap Snapping() const;
  std::vector<YDFC::Math::YDPoint2D> ClickedPoints() const;
  // The new outlet gets the defined coverage, its orientation and the offset
  // along its spray.
  void WriteCoverage(KDObjectHandle outlet);
  // Previews: the coverage at a point in the defined orientation.
  void PreviewCoverageAt(const YDFC::Math::YDPoint2D& at);
  void PreviewOutletTool();
  // Pick up: the outlet under the click gives the default record all its
  // parameters; the action returns to the one before.
  void PickUpOutlet();
  // The outlet pick up takes at a point: the topmost object there, when it
  // is an outlet.
  KDObjectHandle OutletUnder(const YDFC::Math::YDPoint2D& at) const;
  // Mass create: the path of the object under the point (world), false
  // when it gives none; an outlet there is answered instead.
  bool FindMassCreatePath(const YDFC::Math::YDPoint2D& at, YDFC::Math::YDPolygon2D& path, bool& fromLine,
                          KDObjectHandle& outlet) const;
  // Mass create on an outlet: the defaults go onto it.
  void ApplyDefaultsTo(KDObjectHandle outlet);
  // The further outlets of an array: the new outlet moves to the first
  // position, copies of it take the others and join the network there.
  void PlaceOutletArray(KDObjectHandle outlet);
  // Data bars: made at set-up, removed when the tool ends; the bar that fits
  // what the clicks define next is the host's current one.
  void CreateDataBars();
  void ResetDataBars();
  void FillDataBar();
  // The array bar's mode field follows the active array mode.
  void LabelArrayModeField();

  const SPointToolKind& fKind;
  double fPreviewRadius = 152.4;
  int32_t fAction = 0;
  int32_t fPreviousAction = 0;
  int32_t fPlacement = 0;
  // The path mass create found under the click (world), and whether a line
  // gave it.
  YDFC::Math::YDPolygon2D fMassPath;
  bool fMassFromLine = false;
  bool fMassPathFound = false;
  bool fHoverOutlet = false;

  COutletCoverage fCoverage;
  bool fCoverageDefined = false;
  YDFC::Math::YDPoint2D fSprayOffset;
  std::unique_ptr<Data::CDataOutletSearchContext> fSearch;
  bool fEmitter = false;
  int32_t fRadiusChoice = 0;
  int32_t fArcChoice = 0;
  std::vector<SChoice> fRadii;
  std::vector<SChoice> fArcs;

  Tools::CResourceContent fContent;
  TXString fSymbolName;
  // The turn of the outlet picked up last: mass create on an outlet gives
  // it that turn with the defaults.
  std::optional<double> fPickedRotation;

  YDFC::ExtensionSupport::CParametricCustomBar fArcBar, fStripBar, fArrayBar;
  EDataBar fShownBar = kNoBar;
  std::optional<double> fTypedArrayLength;
  // The module's units and settings (the array and offset settings among
  // them), held while the tool runs; null when the module runs without them.
  Data::CUnitsServiceRef fUnits;
};

// Each point tool is the shared point tool of its kind: its own tool class
// and sink, which differ from the others only in the kind's table.
template <const SPointToolKind& Kind>
class CPointKindTool_EventSink : public CExtPointObjTool_EventSink {
 public:
  explicit CPointKindTool_EventSink(IYDUnknown* owner) : CExtPointObjTool_EventSink(owner, Kind) {}
};

template <const SPointToolKind& Kind, class Sink>
class CPointKindTool : public CExtPointObjTool {
 public:
  explicit CPointKindTool(CallBackBlock* block) : CExtPointObjTool(block, Kind) {}
  // Null when memory runs out: the host then has no sink to call.
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) Sink(owner);
  }
};

// The point-of-connection tool.
class CExtPOCTool_EventSink : public CPointKindTool_EventSink<kPOCToolKind> {
  using CPointKindTool_EventSink::CPointKindTool_EventSink;
};
class CExtPOCTool : public CPointKindTool<kPOCToolKind, CExtPOCTool_EventSink> {
 public:
  using CPointKindTool::CPointKindTool;
};

// The system-component tool.
class CExtSysCompsTool_EventSink : public CPointKindTool_EventSink<kSysCompsToolKind> {
  using CPointKindTool_EventSink::CPointKindTool_EventSink;
};
class CExtSysCompsTool : public CPointKindTool<kSysCompsToolKind, CExtSysCompsTool_EventSink> {
 public:
  using CPointKindTool::CPointKindTool;
};

// The valve tool.
class CExtValveTool_EventSink : public CPointKindTool_EventSink<kValveToolKind> {
  using CPointKindTool_EventSink::CPointKindTool_EventSink;
};
class CExtValveTool : public CPointKindTool<kValveToolKind, CExtValveTool_EventSink> {
 public:
  using CPointKindTool::CPointKindTool;
};

// The outlet tool: the point tool of the outlet kind, with its coverage,
// array placement and data bars.
class CExtOutletTool_EventSink : public CPointKindTool_EventSink<kOutletToolKind> {
 public:
  using CPointKindTool_EventSink::CPointKindTool_EventSink;
};
class CExtOutletTool : public CPointKindTool<kOutletToolKind, CExtOutletTool_EventSink> {
 public:
  using CPointKindTool::CPointKindTool;
};

}  // namespace Irrigation::Extensions
