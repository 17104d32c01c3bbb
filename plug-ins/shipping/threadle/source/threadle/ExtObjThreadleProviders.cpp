// The providers the node extensions hand the host: the align box of a
// network node, the special groups of every node (its profile group holds a
// wrapped network), the control-point handles of a 2D object node and the
// shape pane (ExtObjThreadleShapePane).
#include <new>

#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "IProviderAlignObject.h"
#include "IProviderSpecialGroups.h"
#include "ObjectProviders.h"
#include "threadle/ExtObjThreadle.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/data/ModuleStrings.h"

namespace Threadle {

namespace {

using namespace Yardlow::Extension;

constexpr int16_t kNetworkNodeTypeID = 527;

// A network node aligns by its box (origin, "NodeWidth", "NodeHeight");
// object nodes and other objects are not answered (1).
class CExtObjThreadleNode_AlignObject final : public YCOMImpl<IProviderAlignObject> {
 public:
  explicit CExtObjThreadleNode_AlignObject(IYDUnknown* extension) : YCOMImpl<IProviderAlignObject>(extension) {}
  int32_t GetAlignBox(KDObjectHandle object, WorldRect& out) override {
    if (!YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(object, kNetworkNodeTypeID)) return 1;
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParam node(object);
    const YDFC::Math::YDRectangle2D box = node.GetObjectBounds();
    const auto a = box.GetTopLeft(), b = box.GetBottomRight();
    // Written with its top at the largest y and its left at the smallest x,
    // as the host reads every rectangle. Handing the bottom-right corner in
    // as the first point would give left above right and top below bottom:
    // a box turned inside out, which the host takes for an empty one.
    out.left = std::min(a.x, b.x);
    out.right = std::max(a.x, b.x);
    out.top = std::max(a.y, b.y);
    out.bottom = std::min(a.y, b.y);
    return 0;
  }
};

// The texts of a node's special groups, and its Edit action where the host
// would edit the group itself.
class ExtObjThreadleNode_SpecialGroups final : public YCOMImpl<IProviderSpecialGroups>, public ISpecialGroupsHooks {
 public:
  explicit ExtObjThreadleNode_SpecialGroups(IYDUnknown* extension) : YCOMImpl<IProviderSpecialGroups>(extension) {}

  // Leaving the group: the profile group's texts, as a node's network is
  // its profile group.
  void GetExitText(int32_t index, TXString& out) override { GetGroupText(GroupKind::Profile, index, out); }

  void GetGroupText(GroupKind group, int32_t index, TXString& out) override {
    static const char* const kPath[] = {"specialGroups_path_str0", "specialGroups_path_str1", "specialGroups_path_str2"};
    static const char* const kProfile[] = {"specialGroups_profile_str0", "specialGroups_profile_str1",
                                           "specialGroups_profile_str2"};
    out = TXString();
    if (index < 0 || index > 2 || group == GroupKind::Other) return;
    out = ThreadleString(group == GroupKind::Path ? kPath[index] : kProfile[index]);
  }

  void GetChooseComponentText(GroupKind group, bool help, TXString& out) override {
    out = TXString();
    if (group == GroupKind::Path)
      out = ThreadleString(help ? "specialGroups_choosecomponent_help_path_str" : "specialGroups_choosecomponent_path_str");
    else if (group == GroupKind::Profile)
      out = ThreadleString(help ? "specialGroups_choosecomponent_help_profile_str"
                                : "specialGroups_choosecomponent_profile_str");
  }

  void GetPlanDrawingText(bool chooseComponent, TXString& out) override {
    out = ThreadleString(chooseComponent ? "specialGroups_choosecomponentPD_profile_str"
                                         : "specialGroups_contextmenuPD_profile_str");
  }

  bool OnEditGroup(KDObjectHandle object, KDObjectHandle, bool&) override {
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParamExecution(object).EditNode();
    return false;
  }
  // The host may edit the path in place and leave the group without asking.
  bool CanEditPath() override { return true; }
  bool CanExitGroup() override { return true; }
};

// The handles of a 2D object node's control points: a dropped handle moves
// the inner node that reported the point, and the wrapper is rebuilt.
class CThreadleObjCursorHandles final : public YCOMImpl<IProviderCursorHandles> {
 public:
  explicit CThreadleObjCursorHandles(IYDUnknown* extension) : YCOMImpl<IProviderCursorHandles>(extension) {}
  bool OnHandleGrab(const CursorHandleMessage&) override { return true; }
  bool OnHandleTrack(const CursorHandleMessage&) override { return true; }
  bool Slot10() override { return true; }
  bool Slot16() override { return true; }
  bool OnHandleRelease(const CursorHandleMessage& message) override {
    KDObjectHandle object = message.object;
    if (!IsWrapperNode(object)) return true;
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParamExecution node(object);
    const TXString record = node.GetParamString(TXString("__ControlPoints2D"));
    // A record from before planar points were told apart is written anew by
    // a regeneration first.
    if (record.IsEmpty() || record.Find(TXString("Is2DOnly")) < 0) node.ResetObject();
    node.ReadControlPointsRecord();
    WorldPt3 at{1e100, 1e100, 1e100};
    gSDK->GetToolPoint3D(1, at);
    node.MoveControlPoint(message.clientID, YDFC::Math::YDPoint3D(at.x, at.y, at.z));
    WriteControlPointsRecord(node);
    return true;
  }
};

}  // namespace

void CExtObjThreadleBase::CreateProvider() {
  const YDIID& iid = GetRequestedProviderID();
  // A provider that cannot be had produces nothing: the host hears null and
  // asks again next time, and no exception reaches it.
  IEventSink* provider = nullptr;
  try {
    // Only network nodes align by their box; object nodes align by what they
    // draw. The node objects' provider table hands this provider to network
    // nodes alone, and it holds over the align provider's own rule, which
    // would answer 1 for object nodes: the table decides which provider each
    // kind of node has.
    if (iid == IID_IProviderAlignObject && GetKind() == NodeKind::Node)
      provider = new (std::nothrow) CExtObjThreadleNode_AlignObject(this);
    if (iid == IID_IProviderSpecialGroups) provider = new (std::nothrow) ExtObjThreadleNode_SpecialGroups(this);
    if (iid == IID_IProviderShapePane) provider = CreateShapePane(this);
    if (iid == IID_IProviderCursorHandles && GetKind() == NodeKind::Object2D)
      provider = new (std::nothrow) CThreadleObjCursorHandles(this);
  } catch (...) {
    provider = nullptr;
  }
  if (provider) SetProducedProvider(provider);
}

}  // namespace Threadle
