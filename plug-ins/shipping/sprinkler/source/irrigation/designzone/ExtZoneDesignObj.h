// The design zone: a 2D path object around a part of the plan with a zone
// identifier, the point of connection that feeds it and the outlet types it
// takes. Outlets carrying its identifier belong to it; it adds up their
// flows against the source's safe flow, draws its identifier and flows, and
// can split its area into coverage regions by the outlets that water them.
// Its tool draws it with the host's polygon tool, gives it the next free
// identifier and assigns the outlets inside it.
#pragma once

#include <functional>
#include <vector>

#include "IIrrigationUnits.h"
#include "ObjectProviders.h"
#include "TXString.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtZoneDesignObjClass = YDIID::FromString("{20597B5B-B3AD-4841-8214-6A653770DCED}");
inline constexpr YDIID kExtZoneDesignToolClass = YDIID::FromString("{E15409C3-81BC-4240-AC3A-B1E03A16833D}");
inline constexpr const char* kZoneDesignName = "IrrigationDesignZone";

class CExtZoneDesignObj_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  explicit CExtZoneDesignObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;
};

class CExtZoneDesignObj : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtZoneDesignObj(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fName;
};

// Its object-info pane.
Yardlow::Extension::IEventSink* CreateZoneDesignShapePane(IYDUnknown* extension);

// Regeneration of a zone: boundary, design information, coverage regions
// and labels.
void RegenerateDesignZone(KDObjectHandle zone);
// The design information of a zone; the outlets of its identifier and the
// listed types overlapping it are appended to the list.
void UpdateDesignInfo(KDObjectHandle zone, std::vector<KDObjectHandle>& outlets);
// The coverage regions of a zone over those outlets.
void UpdateCoverageAnalysis(KDObjectHandle zone, const std::vector<KDObjectHandle>& outlets);
void DrawZoneLabels(KDObjectHandle zone);

// An outlet-type list ("Spray;Drip Line;") split into its values.
std::vector<TXString> SplitOutletTypes(const TXString& list);
bool HasOutletType(const std::vector<TXString>& types, const TXString& type);
// The type an outlet or drip outlet is assigned by; empty for other objects.
TXString OutletTypeOf(KDObjectHandle object);

// Outlets of the listed types inside a design zone of the identifier get the
// identifier; outlets of the identifier outside every such zone or of
// another type lose it. With a callback nothing is written: the callback is
// called once per outlet that would be assigned.
void AssignOutletsToZone(const TXString& zoneID, const TXString& outletTypes,
                         std::function<void(KDObjectHandle)> callback = nullptr);
// The identifier after the largest of the document's design zones, by the
// settings' style (0 digits, 1 letters).
TXString NextZoneID(int32_t style);
class CExtZoneDesignTool_EventSink;
// Writes it into the "Zone ID" field of the defaults format, by the style of
// the tool's units service.
void AssignNextZoneID(const CExtZoneDesignTool_EventSink& tool, KDObjectHandle defaults);
// The letters of a number ("A" for 0) and the number of letters (0 when not
// letters).
TXString ZoneLetters(int32_t m);
int32_t ZoneLettersValue(const TXString& text);

class CExtZoneDesignTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtZoneDesignTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CExtZoneDesignTool_EventSink : public YDFC::ExtensionSupport::YDToolDefault2DPoly_EventSink {
 public:
  explicit CExtZoneDesignTool_EventSink(IYDUnknown* owner);
  ~CExtZoneDesignTool_EventSink() override;
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnPointRemoved(bool flag) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  // Fills the outlet-type pull-down; the host then redraws the mode bar.
  bool OnUpdateModeBar(YDFC::ExtensionSupport::IToolModeBarProvider* provider, int32_t a, int32_t b) override;
  void SetToolName(const TXString& name) override;

  const TXString& GetOutletTypes() const { return fOutletTypes; }
  // The pull-down entry of a list: 0 to 3 for one type (the whole text,
  // ignoring case), 4 otherwise.
  static int16_t EntryOf(const TXString& list);
  TXStringArray PullDownEntries() const;
  // The units service the tool holds (borrowed); null without one.
  Yardlow::Extension::IIrrigationUnits* GetUnits() const { return fUnits; }

 private:
  Yardlow::Extension::IIrrigationUnits* fUnits = nullptr;  // counted; null without the service
  int64_t fPolygonMode = 0;
  bool fGuard = false;  // set while the tool itself changes the outlet-type pull-down
  TXString fOutletTypes{"Spray"};
};

}  // namespace Irrigation::Extensions
