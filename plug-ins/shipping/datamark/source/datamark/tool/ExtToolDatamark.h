// The data tag tool: places data tags and associates each with the object
// it describes. Three content modes (a free label, one tag on a picked
// object, one tag on each eligible object), two placements (one point, two
// points) and two leader directions, chosen on the mode bar.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "IResourceManagerContent.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "datamark/data/ObjDatamark.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Yardlow::Extension {
class IHostUtilityService;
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

// The tool's state shared by every sink of the module.
struct ToolModuleState {
  // The eligible objects' outlines must be gathered again.
  bool candidatesStale = true;
  // The outlines were gathered while a viewport's annotations were edited.
  bool builtInViewport = false;
  bool active = false;
  bool styleChanged = false;
  static ToolModuleState& Get();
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
  void OnEvent101() override;
  void OnEvent117() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnComplete() override;

  // What the update support tells the running tool.
  static void InvalidateCandidates(bool stale);
  static bool IsToolActive();
  static void InvalidateStyle();

  // The tool's preferences from a parameter source (the "Data Tag"
  // definition record).
  void ReadPreferences(YDFC::YDObjects::YDRecordFormatObj& source);

  // The point on the target wall's chosen edge, the wall seen in the space
  // of the tag (its view transforms); the point itself unless walls align
  // tags, a target is set, it is a wall and the alignment is constrained.
  YDFC::Math::YDPoint3D SnapToWallAlignment(const YDFC::Math::YDPoint3D& point) const;
  // The point projected onto the line of a straight wall (the arc of a
  // round wall), both in the same space, then moved by half the wall's
  // thickness to the wall's left ("Left Edge") or right ("Right Edge") seen
  // along its direction; "Center Line" keeps the projection.
  YDFC::Math::YDPoint3D OffsetStraightWallPoint(const YDFC::Math::YDPoint3D& point, const YDFC::Math::YDLine2D& line,
                                                KDObjectHandle wall) const;
  YDFC::Math::YDPoint3D OffsetRoundWallPoint(const YDFC::Math::YDPoint3D& point, const YDFC::Math::YDArc2D& arc,
                                             KDObjectHandle wall) const;
  // Where a tag of the eligible-objects mode starts from on an object: a
  // wall's middle, on the chosen edge when walls align tags; else the
  // middle of its box.
  YDFC::Math::YDPoint3D EligibleReference(KDObjectHandle object, KDObjectHandle container) const;

 private:
  bool IsValidTarget(KDObjectHandle object);
  void Restart(bool alert);
  KDObjectHandle CreateTag(const YDFC::Math::YDPoint3D& at, double angle);
  // Updates a new tag from the style, opens the edit-tag-data dialog when the
  // preferences ask for it and resets the tag; true when the dialog was
  // confirmed.
  bool FinishTag(KDObjectHandle tag);
  void UpdateGroupStates();
  void ShowModeMessage();
  // The style new tags take and its host index (0 for none).
  int32_t ActiveStyleIndex() const;
  KDObjectHandle ActiveStyle() const;
  // The current container lies in the active style's definition.
  bool IsEditingStyleLayout() const;
  // The active view (or the annotated viewport) looks straight down.
  bool IsPlanView() const;

  // Cursor movement: picking, highlight, outlines and the live preview.
  void CursorMoved();
  void PickUnderCursor(const YDFC::Math::YDPoint3D& at, KDObjectHandle viewport);
  // Eligible-objects mode: the member under the cursor when it serves the
  // style, else the hit (or what is inserted in a wall there).
  KDObjectHandle PickPlain(const YDFC::Math::YDPoint3D& at);
  // The target highlighted, or cleared when it cannot be tagged; container
  // is where the tag would go.
  void HighlightTarget(KDObjectHandle viewport, KDObjectHandle show, KDObjectHandle container);
  void RebuildOutlineCache(KDObjectHandle viewport);
  // The first cached outline (convex hull) that holds the point.
  KDObjectHandle FindOutlineHit(const YDFC::Math::YDPoint3D& point) const;
  void DrawPreview(const YDFC::Math::YDPoint3D& current);
  YDFC::Math::YDPoint2D GetShoulderDirection(const YDFC::Math::YDPoint3D& tagPoint,
                                             const YDFC::Math::YDPoint3D& other) const;
  bool IsBubbleFlipped(const YDFC::Math::YDPoint3D& click, const YDFC::Math::YDPoint3D& tagPoint) const;
  YDFC::Math::YDPoint2D GetWallDirectionAt(KDObjectHandle wall, const YDFC::Math::YDPoint3D& at) const;

  // The style pop-up (group 0): the chosen style, brought into the document
  // and its style folder when it comes from a library; null when none.
  KDObjectHandle SelectedStyle();
  void ChooseStyle();
  // Makes the chosen style the one new tags take.
  void ApplySelectedStyle(bool noUndoRecord);
  // Shows a style (or nothing) in group 0 and takes its field needs.
  void ShowStyle(KDObjectHandle style);
  // At set-up: the style new tags take against the one group 0 showed last.
  void ChooseStyleAtSetup(YDFC::ExtensionSupport::IToolModeBarInitProvider* provider);
  bool RunPreferences();
  // Lists the objects the active style may tag; without any, and unless
  // silent, says what the style needs. Moves the mode bar off a mode the
  // style cannot serve.
  void RefreshEligibleObjects(bool silent);

  // The fields, in this order; the modes and the preferences are open to
  // the module's other parts.
  // The host's pick service.
  Yardlow::Extension::IHostUtilityService* fPick = nullptr;

 public:
  int32_t contentMode = 0;      // 0 label, 1 single object, 2 eligible objects
  int32_t leaderDirection = 0;  // 0 towards the target, 1 towards the tag
  int32_t placement = 0;        // 0 single point, 1 two points

 private:
  YCOMPtr<Yardlow::IResourceManagerContent> fStyleContent;
  KDObjectHandle fTarget = nullptr;
  YDFC::Math::YDPoint3D fTargetPoint;
  bool fTargetLocked = false;

 public:
  bool useLeader = true;
  double shoulderLength = 1.0;
  int32_t horizontalPosition = 2;
  bool alignToWalls = false;
  TXString wallAlignment = "Unconstrained";
  bool alwaysEditData = false;
  TXString scaling = "None";
  double xScale = 1.0, yScale = 1.0;

 private:
  Data::CTagData fTagData;
  // The corner points of each eligible object.
  std::unordered_map<KDObjectHandle, std::vector<YDFC::Math::YDPoint3D>> fOutlineCache;
  // Eligible objects outside the viewport whose annotations are edited.
  std::vector<KDObjectHandle> fOutsideCandidates;
  bool fManyTypes = false;
  // The style name group 0 shows.
  TXString fShownStyle;
};

// The active style's data copied onto a new tag: its records (not its IFC
// data) the tag lacks, and its IFC entity with its property sets when the
// tag has none.
void CopyStyleData(int32_t styleIndex, KDObjectHandle tag);
// The new tag's layout from the active style, with its next incrementing
// values.
void UpdateTagFromStyle(KDObjectHandle tag);

}  // namespace Datamark
