// The data tag tool: places data tags and associates each with the object
// it describes. Three content modes (a free label, one tag on a picked
// object, one tag on each eligible object), two placements (one point, two
// points) and two leader directions, chosen on the mode bar.
#pragma once

#include <vector>

#include "TXString.h"
#include "datamark/data/ObjDatamark.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Yardlow::Extension {
class IPickService;
}

namespace Datamark {

inline constexpr YDIID kExtToolDatamarkClass = YDIID::FromString("{95AF9142-6FA6-4F73-BEC5-250607BD044C}");

class CExtToolDatamark : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolDatamark(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CToolDatamark_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CToolDatamark_EventSink(IYDUnknown* owner);
  ~CToolDatamark_EventSink() override;

  void OnInitProperties(YDFC::ExtensionSupport::IToolPropertiesProvider* provider) override;
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnComplete() override;

  // What the update support tells the running tool.
  static void InvalidateCandidates(bool stale);
  static bool IsToolActive();
  static void InvalidateStyle();

  // The tool's preferences from a parameter source (the "Data Tag"
  // definition record).
  void ReadPreferences(YDFC::YDObjects::YDParametricObj& source);

  int32_t contentMode = 0;      // 0 label, 1 single object, 2 eligible objects
  int32_t leaderDirection = 0;  // 0 towards the target, 1 towards the tag
  int32_t placement = 0;        // 0 single point, 1 two points
  bool useLeader = true;
  double shoulderLength = 1.0;
  int32_t horizontalPosition = 2;
  bool alignToWalls = false;
  TXString wallAlignment = "Unconstrained";
  bool alwaysEditData = false;
  TXString scaling = "None";
  double xScale = 1.0, yScale = 1.0;

 private:
  KDObjectHandle PickAt(const YDFC::Math::YDPoint3D& point);
  bool IsValidTarget(KDObjectHandle object);
  void Restart(bool alert);
  KDObjectHandle CreateTag(const YDFC::Math::YDPoint3D& at, double angle);
  void UpdateGroupStates();
  // Lists the objects the active style may tag; without any, and unless
  // silent, says what the style needs. Moves the mode bar off a mode the
  // style cannot serve.
  void RefreshEligibleObjects(bool silent);

  Yardlow::Extension::IPickService* fPick = nullptr;
  KDObjectHandle fTarget = nullptr;
  YDFC::Math::YDPoint3D fTargetPoint;
  bool fTargetLocked = false;
  Data::CTagData fTagData;
  bool fManyTypes = false;
  // Eligible objects outside the viewport whose annotations are edited.
  std::vector<KDObjectHandle> fOutsideCandidates;
};

}  // namespace Datamark
