/*
 * Decides which drawing objects count as nodes, keeps each node's script in a data record attached
 * to it, and gives CNodeParam its state and port geometry. The free functions work on a bare
 * handle; GetNodeScript and SetNodeScript both start with IsNodeObject, which also vouches for
 * gSDK. CNodeParam fills its size, unit and id on construction, and the port points and the unique
 * name are computed from those fields. Constructing one can also write to the node, because the
 * layer scale is compared and stored there.
 */
#include "threadle/controller/NodeParam.h"

#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Threadle {

namespace {

constexpr int32_t kScriptTag = 'TPSC';
// The script's 16-bit units start at this byte offset. Reader and writer both count from it, so a
// different value would misread the records already in drawings.
constexpr size_t kRecordHead = 84;

uint8_t* RecordBytes(KDObjectHandle record) { return record ? *reinterpret_cast<uint8_t**>(record) : nullptr; }
// Stays 0 without a record or a host, which GetNodeScript takes as too short to hold text.
size_t RecordSize(KDObjectHandle record) {
  size_t bytes = 0;
  if (record && gSDK) gSDK->GetObjectMemorySize(record, bytes);
  return bytes;
}

}  // namespace

bool IsNodeObject(KDObjectHandle h) {
  if (!h || !gSDK || gSDK->GetObjectType(h) != kNodeObjectType) return false;
  const int16_t property = YDFC::YDObjects::YDParametricObj::GetObjectProperty1165(h);
  if (property == 527 || property == 528 || property == 529) return true;
  return YDFC::YDObjects::YDParametricObj(h).GetParametricName().EqualNoCase(TXString("ThreadleNode"));
}

// An empty profile group counts as no network. gSDK must be set before the call, as IsWrapperNode
// makes sure.
bool HasWrappedNetwork(KDObjectHandle h) {
  if (!h) return false;
  KDObjectHandle profile = gSDK->GetCustomObjectProfileGroup(h);
  return profile && JD_FirstMemberObject(gHostCallBack, profile);
}

bool IsWrapperNode(KDObjectHandle h) {
  if (!h || !gSDK || gSDK->GetObjectType(h) != kNodeObjectType ||
      !YDFC::YDObjects::YDParametricObj::IsParametricObject(h))
    return false;
  const int16_t property = YDFC::YDObjects::YDParametricObj::GetObjectProperty1165(h);
  if (property != 528 && property != 529) return false;
  if (!HasWrappedNetwork(h)) return false;
  return YDFC::YDObjects::YDParametricObj(h).GetParamBool(TXString("ParametricWrapper"));
}

bool HasScriptRecord(KDObjectHandle node) { return node && gSDK && gSDK->FindAttachedData(node, kScriptTag); }

// Reading can change the node: a filled EmitCode parameter wins over the record, is moved into it
// and is then emptied, so the next read takes the record path. For a node without a usable record
// the answer is false and text is empty; for any other object text is left as it was.
bool GetNodeScript(KDObjectHandle node, TXString& text) {
  if (!IsNodeObject(node)) return false;
  text = TXString();
  YDFC::YDObjects::YDParametricObj param(node);
  const TXString emit = param.GetParamString(TXString("EmitCode"));
  if (!emit.IsEmpty()) {
    SetNodeScript(node, emit);
    param.SetParamTextValue(TXString("EmitCode"), TXString());
    text = emit;
    return true;
  }
  KDObjectHandle record = gSDK->FindAttachedData(node, kScriptTag);
  const size_t size = RecordSize(record);
  const uint8_t* bytes = RecordBytes(record);
  if (!record || size <= kRecordHead || !bytes) return false;
  // The text runs to its zero unit, never past the record.
  const size_t units = (size - kRecordHead) / 2;
  std::u16string script;
  for (size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, bytes + kRecordHead + 2 * i, 2);
    if (unit == 0) break;
    script.push_back(unit);
  }
  text = TXString(script.c_str());
  return true;
}

// Replaces the record rather than resizing it. An empty text still gets one, of 86 bytes, so
// GetNodeScript then answers true with an empty script.
void SetNodeScript(KDObjectHandle node, const TXString& text) {
  if (!IsNodeObject(node)) return;
  // Loops until no record is found, so duplicates under the tag go too and a later read cannot
  // meet an old script.
  while (KDObjectHandle old = gSDK->FindAttachedData(node, kScriptTag)) {
    // Only a record the undo event took can come back with an undo.
    const bool recorded = gSDK->RecordObjectBeforeDelete(old);
    gSDK->DeleteObject(old, recorded);
  }
  // Head, text and a closing zero unit: "pass" takes 84 + 8 + 2 = 94 bytes, which the reader turns
  // back into (94 - 84) / 2 = 5 units, the last being the zero.
  const size_t bytes = kRecordHead + 2 * text.GetLength() + 2;
  KDObjectHandle record = gSDK->CreateAttachedData(node, kScriptTag, bytes);
  uint8_t* data = RecordBytes(record);
  if (!record || !data || RecordSize(record) < bytes) return;
  const char16_t zero = 0;
  std::memcpy(data + kRecordHead, text.GetData(), 2 * text.GetLength());
  std::memcpy(data + kRecordHead + 2 * text.GetLength(), &zero, 2);
  gSDK->RecordNewObjectForUndo(record);
}

}  // namespace Threadle

namespace Threadle::Controller {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDRectangle2D;

CNodeParam::CNodeParam(KDObjectHandle node)
    : YDParametricObj(node),
      fFallback(nullptr),
      fPorts(&Data::CNodeDataAccessorContext::GetNodePorts(fFallback, node).ports),
      fDefinition(&Data::CNodeDataAccessorContext::GetNodeDefinition(fFallback, node)) {
  fNodeID = Data::CNodeDataAccessorContext::GetNodeID(node);
  fHeight = GetParamReal(TXString("NodeHeight"));
  fWidth = GetParamReal(TXString("NodeWidth"));
  fBaseUnit = 0;
  if (gSDK) gSDK->PageToWorldLength(0.3936, fBaseUnit);
  // 0 when the host leaves the scale unset, and that reading is what the
  // bookkeeping below records, also over the 1.0 that the update support
  // stores for a moved node on such a host.
  double scale = 0;
  gSDK->GetLayerScale(gSDK->GetActiveLayer(), scale);
  if (RealsEqual(scale, 1)) fBaseUnit = 10;
  fRowPitch = 0.6 * fBaseUnit;
  // A stored scale of about 0 means none was recorded yet, so it is filled in without a flag.
  // Going from 1 to 50 stores 50 and raises __ScaleChanged. The flag has to live in the node,
  // since the next CNodeParam already finds equal scales; ApplyScaleChange clears it.
  const double current = GetParamReal(TXString("__CurrentScale"));
  if (std::fabs(current) <= 1e-13) {
    SetParamReal(TXString("__CurrentScale"), scale);
  } else if (!RealsEqual(current, scale)) {
    SetParamReal(TXString("__CurrentScale"), scale);
    SetParamBool(TXString("__ScaleChanged"), true);
  }
}

// Spans the node's origin and its opposite corner after the matrix: 20 by 10 at (5, 5), unrotated,
// gives x 5 to 25 and y 5 to 15. The size comes from the parameters because CNodeParamRegeneration
// sets fWidth to 0 during layout.
YDRectangle2D CNodeParam::GetObjectBounds() {
  const double w = GetParamReal(TXString("NodeWidth"));
  const double h = GetParamReal(TXString("NodeHeight"));
  TransformMatrix m{};
  if (gSDK) gSDK->GetObjectMatrix(GetHandle(), m);
  const YDFC::Math::YDTransformMatrix matrix(m);
  const auto o = matrix.GetOffset(), u = matrix.GetUVector(), v = matrix.GetVVector();
  const double fx = o.x + w * u.x + h * v.x, fy = o.y + w * u.y + h * v.y;
  YDRectangle2D r;
  r.Set(o.x, fx, o.y, fy);
  return r;
}

// The incoming value's type picks the conversion, not the control's. An index past the end is
// ignored.
void CNodeParam::SetControlValue(size_t index, const YDVariant& value) {
  std::vector<Data::SOIPControl>& controls = GetControls();
  if (index >= controls.size()) return;
  YDVariant& target = controls[index].value;
  switch (value.GetType()) {
    case 1:
    case 2: target.SetAsInteger(value.GetAsInteger()); break;
    case 3:
    case 4: target.SetAsReal(value.GetAsReal()); break;
    case 5: target.SetAsBool(value.GetAsBool()); break;
    case 6: target.SetFromString(value.GetAsString()); break;
    default: break;
  }
  fDefinition->SaveControls();
}

// The index must be valid: at() throws std::out_of_range otherwise.
bool CNodeParam::IsInputLinked(size_t index) { return !GetInputPorts().at(index).links.empty(); }

bool CNodeParam::HasNoLinks() {
  for (const auto& p : GetInputPorts())
    if (!p.links.empty()) return false;
  for (const auto& p : GetOutputPorts())
    if (!p.links.empty()) return false;
  return true;
}

// Ten loops per link end, so 3 input and 2 output links give 50. Summed in 64 bits and capped, so
// the narrowing cannot overflow.
int32_t CNodeParam::GetDefaultTraversalLoops() {
  int64_t links = 0;
  for (const auto& p : GetInputPorts()) links += int64_t(p.links.size());
  for (const auto& p : GetOutputPorts()) links += int64_t(p.links.size());
  return int32_t(std::min<int64_t>(10 * links, INT32_MAX));
}

// Rows count down from the top edge, while a lone port sits at mid-height. With height 18 and
// pitch 6, three ports lie at y 15, 9 and 3. fHeight must be set before this is called.
YDPoint2D CNodeParam::PortLocal(size_t index, size_t count, double x) const {
  const double y = count == 1 ? fHeight / 2 : fHeight - (double(index) + 0.5) * fRowPitch;
  return YDPoint2D(x, y);
}

YDPoint2D CNodeParam::GetInputPortLocalPoint(size_t index) { return PortLocal(index, GetInputPorts().size(), 0); }
YDPoint2D CNodeParam::GetOutputPortLocalPoint(size_t index) {
  return PortLocal(index, GetOutputPorts().size(), fWidth);
}

YDPoint2D CNodeParam::GetInputPortPoint(size_t index) {
  YDFC::Math::YDTransformMatrix m;
  GetEntityMatrix(m);
  return m.TransformPoint2D(GetInputPortLocalPoint(index));
}

YDPoint2D CNodeParam::GetOutputPortPoint(size_t index) {
  YDFC::Math::YDTransformMatrix m;
  GetEntityMatrix(m);
  return m.TransformPoint2D(GetOutputPortLocalPoint(index));
}

// The node id at the end keeps nodes of the same name or type apart.
TXString CNodeParam::GetUniqueName() {
  TXString name = GetParamString(TXString("NodeName"));
  if (name.IsEmpty()) name = GetParamString(TXString("NodeType"));
  name = NormalizeName(name);
  name.Replace(TXString(" "), TXString("_"));
  name += "_";
  name << int64_t(fNodeID);
  // A name the program cannot use as an identifier ("42_12") is made one.
  return MakeValidIdentifier(MakeSafeIdentifier(name));
}

// Case matters, and a type of five characters or fewer never matches, as the loop starts at 1.
bool CNodeParam::IsChartNode() {
  const TXString type = GetParamString(TXString("NodeType"));
  for (size_t i = 1; i + 5 <= type.GetLength(); ++i)
    if (type.Mid(i, 5).GetStdString() == "Chart") return true;
  return false;
}

void CNodeParam::ResetInputNodes() {
  for (const auto& port : GetInputPorts())
    for (const auto& link : port.links)
      if (KDObjectHandle h = Data::CNodeDataAccessorContext::GetNodeHandle(link.sourceNodeID))
        if (gSDK) gSDK->ResetObject(h);
}

}  // namespace Threadle::Controller
