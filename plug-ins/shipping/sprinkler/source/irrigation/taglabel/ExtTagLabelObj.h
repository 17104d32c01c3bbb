// The tag label: a point object that shows values of one tagged object in a
// layout copied from its design symbol, joined to the object by a line, arc
// or Bezier leader. It follows the object through its host association and
// the offset of the leader end from the object's anchor point. Its handles
// move the leader end, the label, the Bezier points, and tie it to another
// object; its leader-line provider serves other modules' alignment commands.
#pragma once

#include "ObjectProviders.h"
#include "data/TagLabelData.h"
#include "tools/ResourceContent.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtTagLabelObjClass = YDIID::FromString("{EDE51547-06BD-4FB4-A38D-403A9AF50DE8}");
inline constexpr YDIID kExtTagLabelToolClass = YDIID::FromString("{2CA8A6E1-1275-4BDB-927D-6126DA9E9FBA}");

// Control-point ids of a label.
enum ETagLabelPoint : int32_t {
  kTagLeaderEnd = 1,
  kTagAnchor = 2,
  kTagShoulder = 3,
  kTagBezier1 = 4,
  kTagBezier2 = 5,
};

class CExtTagLabelObj_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  explicit CExtTagLabelObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;
  int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* state) override;
  // A double-click opens the label's edit dialog: -4 confirmed, -5 not.
  int32_t OnSpecialEditDefault() override;
  // While the label is dragged: a line from its leader end to where it goes.
  int32_t OnEvent69(Yardlow::Extension::ParametricMessage* message) override;
};

// The label's object-info pane.
Yardlow::Extension::IEventSink* CreateTagLabelShapePane(IYDUnknown* extension);

class CExtTagLabelObj : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtTagLabelObj(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fName;
};

// Regenerates a label (its design, texts, leader and control points).
void RegenerateTagLabel(KDObjectHandle label);

// The text of field n of a label: the tagged object's parameter, a field of
// one of its records, or the fixed text.
TXString TagFieldText(Data::CDatamarkLabel& label, KDObjectHandle tagged, uint32_t n);

class CTagLablelCursorHandles : public YCOMImpl<Yardlow::Extension::IProviderCursorHandles> {
 public:
  explicit CTagLablelCursorHandles(IYDUnknown* owner) : YCOMImpl(owner) {}
  // The handle's mode: the anchor's (id 2) is 1, every other 0.
  int32_t GetHandleMode(const Yardlow::Extension::CursorHandleMessage& message) override;
  void GetHandleName(const Yardlow::Extension::CursorHandleMessage& message, TXString& out) override;
  void GetHandleImage(const Yardlow::Extension::CursorHandleMessage& message, TXString& image, int32_t& flags) override;
  bool OnHandleGrab(const Yardlow::Extension::CursorHandleMessage& message) override;
  bool OnHandleTrack(const Yardlow::Extension::CursorHandleMessage& message) override;
  bool OnHandleRelease(const Yardlow::Extension::CursorHandleMessage& message) override;
  void OnHandleTrackEnd(const Yardlow::Extension::CursorHandleMessage& message) override;

 private:
  bool fAnchorDrag = false;
  KDObjectHandle fCandidate = nullptr;
};

// The leader-line interface's five slots in order: shoulder point get and
// set, label point get and set, leader start point get. A tag label has no
// label point of its own: the label-point get answers 1 and the set moves
// nothing. The leader-start slot answers where the label's leader meets the
// tagged object.
class CTagLablelLeaderLineProvider : public YCOMImpl<Yardlow::Extension::ILeaderLineProvider> {
 public:
  explicit CTagLablelLeaderLineProvider(IYDUnknown* owner) : YCOMImpl(owner) {}
  int32_t GetShoulderPoint(KDObjectHandle tag, WorldPt& out) override;
  int32_t SetShoulderPoint(KDObjectHandle tag, const WorldPt& point) override;
  int32_t GetLabelPoint(KDObjectHandle tag, WorldPt& out) override { return 1; }
  // Done (nothing to change) for a label only.
  int32_t SetLabelPoint(KDObjectHandle tag, const WorldPt& point) override;
  int32_t GetLeaderStartPoint(KDObjectHandle tag, WorldPt& out) override;
};

class CExtTagLabelTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtTagLabelTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CExtTagLabelTool_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CExtTagLabelTool_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;

 private:
  // The pop-up's choice brought into the tag symbols' folder; the pop-up
  // then names the definition brought in. Null when nothing usable is chosen.
  KDObjectHandle ImportChosenDesign();
  // The designs offered by the mode bar's pop-up.
  Tools::CResourceContent fContent;
  KDObjectHandle fPicked = nullptr;
  YDFC::Math::YDPoint2D fFirst;
  YDFC::Math::YDPoint3D fFirst3D;
  bool fLeaderEndSet = false;
  YDFC::Math::YDPoint2D fLabelPoint;
};

// The object of the two under the cursor that a label prefers: a plug-in
// object or symbol inside a wall before the wall.
KDObjectHandle PreferContainerObject(KDObjectHandle first, KDObjectHandle second);

}  // namespace Irrigation::Extensions
