#include "threadle/UpdateSupport.h"

#include <cstdlib>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/NodeDefinition.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Threadle {

using namespace Yardlow::Extension;
using YDFC::YDObjects::YDParametricObj;

namespace {

const char* const kWatched[3] = {"ThreadleNode", "ThreadleObject2D", "ThreadleObject3D"};
constexpr int16_t kSymbolObjectType = 15;

// The objects of a host traversal (option 0: what is selected).
std::vector<KDObjectHandle> Visited(int16_t options) {
  std::vector<KDObjectHandle> out;
  gSDK->ForEachObjectFn(options, [&out](KDObjectHandle h) { out.push_back(h); });
  return out;
}

// The definition the first symbol of a node's contents shows; null when the
// contents hold no symbol.
KDObjectHandle FirstSymbolDefinition(KDObjectHandle node) {
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(node);
  if (!group) return nullptr;
  KDObjectHandle symbol = YDFC::YDObjects::YDGroupObj(group).FindMemberOfType(kSymbolObjectType);
  return symbol ? gSDK->GetObjectDefinition(symbol) : nullptr;
}

void RebuildWrappersOfDefinition(KDObjectHandle definition) {
  for (KDObjectHandle h : Visited(38)) {
    if (!IsNodeObject(h) || !HasWrappedNetwork(h) || FirstSymbolDefinition(h) != definition) continue;
    KDObjectHandle shown = nullptr;
    Controller::CNodeParamExecution(h).BuildWrapperFromContents(&shown, true);
  }
}

}  // namespace

int32_t CUpdateSupport::Init(IObjUpdateSupportInit* context) {
  if (!context) return 0;
  for (int i = 0; i < 3; ++i) {
    const TXString name(kWatched[i]);
    context->WatchParametric(name);
    fKinds[i] = context->WatchParametricChanges(name);
  }
  return context->WatchNotification(kPasteNotification);
}

void CUpdateSupport::OnObjectChange(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {
  if (!context || !gSDK) return;
  const int16_t kind = context->GetObjectType();
  KDObjectHandle node = context->GetObject();
  if (kind != fKinds[0] && kind != fKinds[1] && kind != fKinds[2]) return;
  YDParametricObj param(node);
  const bool wrapper = IsWrapperNode(node);
  switch (change.kind) {
    case kObjChangeMoved:
    case kObjChangeTransformed:
      if (wrapper) {
        // A copy the host marked as duplicated keeps what it was copied with.
        if (param.GetParamBool(TXString("DoRecalc")) && !param.GetParamBool(TXString("__Duplicated")))
          JD_ResetObject(gHostCallBack, node);
        param.SetParamBool(TXString("__Duplicated"), false);
      } else {
        double scale = 1;
        KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
        if (layer) gSDK->GetLayerScale(layer, scale);
        param.SetParamReal(TXString("__CurrentScale"), scale);
        Data::CNodeDataAccessorContext scope;
        Controller::CNodeParamRegeneration moved(node);
        // The ports and size follow the definition here; the drawing itself
        // is made by the host's regeneration of the node, since geometry
        // drawn outside it would land loose on the layer, apart from the
        // node it belongs to.
        moved.Regenerate(false, false);
        JD_ResetObject(gHostCallBack, node);
        moved.ResetInputNodes();
      }
      break;
    case kObjChangeReshaped: {
      const uint8_t detail = change.data ? *static_cast<const uint8_t*>(change.data) : 0;
      // What the support's own changes to the node set off is not its work.
      if (Controller::CNodeParamExecution::IsUpdating(node)) break;
      if (detail == 1) {
        Data::CNodeDataAccessorContext scope;
        Controller::CNodeParamExecution execution(node);
        execution.SetUpdating(true);
        KDObjectHandle definition = nullptr;
        if (execution.BuildWrapperFromContents(&definition, true)) {
          // Other wrappers whose network is the same symbol definition
          // wrap the changed network too.
          if (definition) RebuildWrappersOfDefinition(definition);
        } else {
          SetNodeScript(node, TXString());
          param.SetParamTextValue(TXString("NodeName"), ThreadleString("WrapperDefaultNodeName"));
          param.SetParamTextValue(TXString("NodeType"), ThreadleString("WrapperDefaultNodeType"));
          Data::SNodeData fallback(nullptr);
          Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node).Rebuild();
          JD_ResetObject(gHostCallBack, node);
          execution.ResetInputNodes();
        }
        execution.SetUpdating(false);
      }
      break;
    }
    case kObjChangeDuplicated: {
      // The copy of a duplicated wrapper is not run again when it lands.
      const int32_t value = change.data ? *static_cast<const int32_t*>(change.data) : 0;
      if (value == 1 && wrapper) param.SetParamBool(TXString("__Duplicated"), true);
      break;
    }
    case kObjChangeCreated:
      if (!wrapper) {
        Data::CNodeDataAccessorContext scope;
        Controller::CNodeParamExecution(node).WriteBackConnectedNodes();
      }
      break;
    case kObjChangeDeleting:
      // A node that goes takes its wires off its neighbours: left there they
      // would name a node that no longer exists and the network's next run
      // would read ports of nothing. A wrapper's network goes with it.
      if (!wrapper) {
        Data::CNodeDataAccessorContext scope;
        Controller::CNodeParamExecution(node).DetachFromNetwork();
      }
      break;
    case kObjChangeDefinitionRead: {
      Data::CNodeDataAccessorContext scope;
      Data::SNodeData fallback(nullptr);
      Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node).RefreshKeepingValues();
      Controller::CNodeParamRegeneration regeneration(node);
      regeneration.Regenerate(false, false);
      JD_ResetObject(gHostCallBack, node);
      break;
    }
    default:
      break;
  }
}

void CUpdateSupport::OnNotification(IObjUpdateSupportContext* notification) {
  if (!notification) return;
  uint32_t code = 0;
  intptr_t data = 0;
  notification->GetNotification(code, data);
  if (code == kPasteNotification) OnPaste();
}

void CUpdateSupport::OnPaste() {
  if (!gSDK) return;
  const std::vector<KDObjectHandle> pasted = Visited(0);
  for (KDObjectHandle h : pasted)
    if (IsWrapperNode(h)) JD_ResetObject(gHostCallBack, h);
  const TXString setting = GetThreadleSetting("PasteInPlace", "0");
  const long inPlace = std::strtol(setting.GetStdString().c_str(), nullptr, 10);
  std::vector<KDObjectHandle> nodes;
  for (KDObjectHandle h : pasted)
    if (IsNodeObject(h)) nodes.push_back(h);
  if (inPlace != 0) {
    SetThreadleSetting("PasteInPlace", TXString("1"));
    for (KDObjectHandle h : nodes) JD_ResetObject(gHostCallBack, h);
    return;
  }
  if (nodes.empty()) return;
  WorldPt cursor{};
  gSDK->GetCursorPoint(cursor);
  bool first = true;
  double left = 0, right = 0, top = 0, bottom = 0;
  for (KDObjectHandle h : nodes) {
    const auto box = YDFC::YDObjects::YDObject(h).GetObjectBounds();
    if (first || box.GetLeft() < left) left = box.GetLeft();
    if (first || box.GetRight() > right) right = box.GetRight();
    if (first || box.GetTop() > top) top = box.GetTop();
    if (first || box.GetBottom() < bottom) bottom = box.GetBottom();
    first = false;
  }
  const double dx = cursor.x - (left + right) / 2, dy = cursor.y - (top + bottom) / 2;
  for (KDObjectHandle h : nodes) {
    YDFC::YDObjects::YDObject(h).MoveObject(dx, dy);
    JD_ResetObject(gHostCallBack, h);
  }
}

}  // namespace Threadle
