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

// A node's geometry made anew. The regeneration object keeps its ports and
// size in step with its definition here; its drawing is made where the
// host regenerates the node, since geometry drawn outside that lands loose
// on the layer, apart from the node, while the node keeps its old drawing
// (its wires still ending where their targets stood before).
void RegenerateGeometry(Controller::CNodeParamRegeneration& regeneration) {
  regeneration.Regenerate(false, false);
  JD_ResetObject(gHostCallBack, regeneration.GetHandle());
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
        // 1.0 when the host gives no scale. The node parameter that the
        // regeneration below builds reads the layer scale again, with 0 as
        // its own preset, and records its reading in "__CurrentScale" (with
        // "__ScaleChanged" when the two differ): that bookkeeping is the node
        // parameter's, so on such a host the node ends with 0 there, though
        // this handler's description has the moved node take 1.0.
        double scale = 1.0;
        KDObjectHandle layer = gSDK->GetActiveLayer();
        if (layer) gSDK->GetLayerScale(layer, scale);
        param.SetParamReal(TXString("__CurrentScale"), scale);
        Data::CNodeDataAccessorContext scope;
        Controller::CNodeParamRegeneration moved(node);
        RegenerateGeometry(moved);
        moved.ResetInputNodes();
      }
      break;
    case kObjChangeReshaped: {
      const uint8_t detail = change.data ? *static_cast<const uint8_t*>(change.data) : 0;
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
          // The view read the definition before the node became an empty
          // wrapper: stored back as it is, it would put the old type back
          // over the default one. It is read again as the node now holds it
          // before it goes back.
          Data::CNodeDefinition& stored = execution.GetDefinition();
          stored = Data::CNodeDefinition(node);
          stored.WriteAll();
          stored.RunDefinition(true, true);
          stored.SaveControls();
          JD_ResetObject(gHostCallBack, node);
          execution.ResetInputNodes();
        }
        execution.SetUpdating(false);
      } else if (detail == 2 && wrapper) {
        Controller::CNodeParamExecution execution(node);
        execution.SetUpdating(true);
        JD_ResetObject(gHostCallBack, node);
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
      // The wires of a node that goes are taken off its neighbours: left
      // there they would name a node that no longer exists. The connection
      // upkeep, which decides what becomes of a going node's wires, has the
      // update support detach a plain node as it leaves its network, where
      // the update support's own list of changes has no change of that kind.
      // The connection upkeep settles it; a wrapper's network goes with the
      // wrapper.
      if (!wrapper) {
        Data::CNodeDataAccessorContext scope;
        Controller::CNodeParamExecution(node).DetachFromNetwork();
      }
      break;
    case kObjChangeDefinitionRead: {
      // The definition as the node now stores it, in place of one read
      // before it changed; the regeneration keeps the node in step with it.
      Data::CNodeDataAccessorContext scope;
      Data::SNodeData fallback(nullptr);
      Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node) = Data::CNodeDefinition(node);
      // The nodes of its network that hold a network of their own are made
      // anew first, as before a run, so the node is drawn from their
      // current state.
      Controller::CNodeParamExecution(node).RegenerateContentNodes();
      Controller::CNodeParamRegeneration regeneration(node);
      RegenerateGeometry(regeneration);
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
  WorldPt cursor{1e100, 1e100};
  gSDK->GetCursorPoint(cursor);
  // The nodes' own boxes, not what their drawing covers.
  Data::CNodeDataAccessorContext scope;
  bool first = true;
  double left = 0, right = 0, top = 0, bottom = 0;
  for (KDObjectHandle h : nodes) {
    const auto box = Controller::CNodeParam(h).GetObjectBounds();
    if (first || box.GetLeft() < left) left = box.GetLeft();
    if (first || box.GetRight() > right) right = box.GetRight();
    if (first || box.GetTop() > top) top = box.GetTop();
    if (first || box.GetBottom() < bottom) bottom = box.GetBottom();
    first = false;
  }
  const double dx = cursor.x - (left + right) / 2, dy = cursor.y - (top + bottom) / 2;
  for (KDObjectHandle h : nodes) {
    gSDK->MoveObject(h, dx, dy);
    JD_ResetObject(gHostCallBack, h);
  }
}

}  // namespace Threadle
