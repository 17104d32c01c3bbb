// Control points of a wrapper node run as an object: made from the points
// its inner nodes report, recorded with the reporting node's identifier,
// and moved back into that node's parameters when the user drags one.
#include <cstdlib>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/JsonText.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Threadle {

TXString Controller::ControlPointsRecordText(const ControlPointTable& table) {
  Json data = Json::array();
  for (const auto& [id, point] : table) {
    Json e = Json::object();
    e["CPID"] = id;
    e["NodeID"] = point.nodeID;
    e["Is2DOnly"] = point.is2DOnly;
    e["CoordX"] = point.coordX;
    e["CoordY"] = point.coordY;
    e["CoordZ"] = point.coordZ;
    data.push_back(std::move(e));
  }
  Json root = Json::object();
  root["data"] = std::move(data);
  TXString text;
  WriteJsonText(root, text);
  return text;
}

void WriteControlPointsRecord(Controller::CNodeParamExecution& node) {
  node.SetParamTextValue(TXString("__ControlPoints2D"), Controller::ControlPointsRecordText(node.ControlPoints));
}

}  // namespace Threadle

namespace Threadle::Controller {

namespace {

double NumberOf(const Json& e, const char* key) { return JsonNumberMember(e, key); }

// A stored number as a 32-bit integer; values outside the range read as 0.
int32_t IntegerOf(const Json& e, const char* key) { return int32_t(JsonIntegerMember(e, key, INT32_MIN, INT32_MAX)); }

}  // namespace

void CNodeParamExecution::ApplyControlPoints() {
  ControlPoints.clear();
  const size_t count = fCollectedPoints.size();
  if (count == 0 || !IsWrapperNode(GetHandle()) || !gSDK) return;
  KDObjectHandle object = GetHandle();
  gSDK->ClearControlPoints(object);
  gSDK->CreateControlPoints(object, int16_t(count), 0, 0);
  for (size_t i = 0; i < count; ++i) {
    const Data::SControlPoint& point = fCollectedPoints[i];
    const WorldPt3 at{point.coordX, point.coordY, point.is2DOnly ? 0.0 : point.coordZ};
    const int32_t id = ControlPointID(int32_t(i));
    gSDK->SetControlPoint(object, int32_t(i), at, point.is2DOnly, false, id);
    ControlPoints[id] = point;
  }
  fCollectedPoints.clear();
  WriteControlPointsRecord(*this);
}

bool ParseControlPointsRecord(const TXString& text, ControlPointTable& table) {
  table.clear();
  Json root;
  if (text.IsEmpty() || !ReadJsonText(text, root)) return false;
  // A record of another shape is a broken record: false, with what was read
  // before the fault left in the table. Only a missing "data" is an empty one.
  if (!root.is_object()) return false;
  const auto data = root.find("data");
  if (data == root.end()) return true;
  if (!data->is_array()) return false;
  for (const Json& e : *data) {
    if (!e.is_object()) return false;
    Data::SControlPoint point;
    point.nodeID = IntegerOf(e, "NodeID");
    const auto flag = e.find("Is2DOnly");
    point.is2DOnly = flag != e.end() && flag->is_boolean() && flag->get<bool>();
    point.coordX = NumberOf(e, "CoordX");
    point.coordY = NumberOf(e, "CoordY");
    point.coordZ = NumberOf(e, "CoordZ");
    table[IntegerOf(e, "CPID")] = point;
  }
  return true;
}

bool CNodeParamExecution::ReadControlPointsRecord() {
  return ParseControlPointsRecord(GetParamString(TXString("__ControlPoints2D")), ControlPoints);
}

void CNodeParamExecution::MoveControlPoint(int32_t id, const YDFC::Math::YDPoint3D& position) {
  YDFC::Math::YDTransformMatrix matrix;
  GetEntityMatrix(matrix);
  // The smallest identifier has no absolute value in 32 bits: it is no
  // control point's.
  if (id == INT32_MIN) return;
  const auto entry = ControlPoints.find(std::abs(id));
  if (entry == ControlPoints.end()) return;
  const Data::SControlPoint point = entry->second;
  KDObjectHandle inner = Data::CNodeDataAccessorContext::GetNodeHandle(point.nodeID);
  if (inner && IsNodeObject(inner)) {
    CNodeParam node(inner);
    const size_t n = node.GetControls().size();
    if (n == 2) {
      const auto local = matrix.InverseTransformPoint2D(YDFC::Math::YDPoint2D(position.x, position.y));
      node.SetControlValue(0, YDVariant(local.x));
      node.SetControlValue(1, YDVariant(local.y));
    } else if (n == 3) {
      const auto local = matrix.InverseTransformPoint(position);
      node.SetControlValue(0, YDVariant(local.x));
      node.SetControlValue(1, YDVariant(local.y));
      const bool perspective = gSDK && gSDK->GetLayerProjection(gSDK->GetActiveLayer()) == 6;
      node.SetControlValue(2, YDVariant(perspective ? point.coordZ : local.z));
    }
    if (n == 2 || n == 3) {
      node.GetDefinition().SaveControls();
      node.GetDefinition().RefreshKeepingValues();
    }
  }
  if (HasWrappedNetwork(GetHandle())) {
    SetPullingInnerValues(true);
    RebuildNestedWrappers();
    SetPullingInnerValues(false);
  }
}

}  // namespace Threadle::Controller
