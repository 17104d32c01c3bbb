#include "threadle/controller/NodeRegeneration.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>

#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "IToolFeedbackObjects.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "ModuleLink.h"
#include "threadle/data/HostQuery.h"
#include <cmath>
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StringConv.h"

namespace Threadle::Controller {

namespace {

// Port and value-count labels: their size.
constexpr double kLabelSize = 0.25;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// A text of the node made up: its size, justification and vertical row,
// the plain style and no fill; the title and the name (heading) take style
// 1 after it and a black pen.
void Format(KDObjectHandle t, double size, int16_t justification, int16_t verticalAlignment, bool heading) {
  if (!t) return;
  const int32_t length = int32_t(YDFC::YDObjects::YDTextBlockObj(t).GetCharCount());
  JD_SetTextJustification(gHostCallBack, t, justification);
  JD_SetTextVerticalAlignment(gHostCallBack, t, verticalAlignment);
  JD_SetTextSize(gHostCallBack, t, 0, length, size);
  JD_SetTextStyle(gHostCallBack, t, 0, length, 0);
  YDFC::YDObjects::YDObjectAttr a(t);
  if (heading) JD_SetTextStyle(gHostCallBack, t, 0, length, 1);
  a.SetFillNone();
  if (heading) a.SetPenForeColor(YDFC::Tools::CRGBColor(0, 0, 0));
}

KDObjectHandle Text(const TXString& text, double x, double y, double size, int16_t justification,
                    int16_t verticalAlignment = 3, bool heading = false) {
  KDObjectHandle t = JD_CreateText(gHostCallBack, text, Pt(x, y), false, 0);
  Format(t, size, justification, verticalAlignment, heading);
  return t;
}

// The box the host gives a text object.
struct TextExtent {
  double width = 0, height = 0;
};
TextExtent Extent(KDObjectHandle t) {
  TextExtent e;
  if (!t || !gSDK) return e;
  WorldRect box{};
  gSDK->GetObjectBounds(t, box);
  e.width = std::fabs(box.right - box.left);
  e.height = std::fabs(box.top - box.bottom);
  return e;
}

void MoveTextTo(KDObjectHandle t, double x, double y) {
  if (t) YDFC::YDObjects::YDTextBlockObj(t).SetTextOrigin(YDFC::Math::YDPoint2D(x, y));
}

// Of a side's label widths only the middle one(s) count: with an odd count
// n only n/2, with an even count n/2 - 1 and n/2.
double MiddleWidth(const std::vector<double>& widths) {
  const size_t n = widths.size();
  if (n == 0) return 0;
  double w = widths[n / 2];
  if (n % 2 == 0) w = std::max(w, widths[n / 2 - 1]);
  return w;
}

// The node's body from its lower left corner: four corners rounded by r.
YDFC::Math::YDPolygon2D Body(double x, double y, double width, double height, double r) {
  using YDFC::Math::kVertexArc;
  YDFC::Math::YDPolygon2D body;
  body.AddVertex(x, y, kVertexArc, r);
  body.AddVertex(x, y + height, kVertexArc, r);
  body.AddVertex(x + width, y + height, kVertexArc, r);
  body.AddVertex(x + width, y, kVertexArc, r);
  body.SetClosed(true);
  return body;
}

// A closed circle of radius r around c, as four arc vertices.
YDFC::Math::YDPolygon2D Circle(const YDFC::Math::YDPoint2D& c, double r) {
  using YDFC::Math::kVertexArc;
  YDFC::Math::YDPolygon2D circle;
  circle.AddVertex(c.x - r, c.y + r, kVertexArc, r);
  circle.AddVertex(c.x + r, c.y + r, kVertexArc, r);
  circle.AddVertex(c.x + r, c.y - r, kVertexArc, r);
  circle.AddVertex(c.x - r, c.y - r, kVertexArc, r);
  circle.SetClosed(true);
  return circle;
}

KDObjectHandle Marker(double x, double y, double r) {
  WorldRect box{y + r, x - r, y - r, x + r};
  return gSDK->CreateOval(box);
}

// A copy of a drawn object joins the node's outline group.
void IntoOutline(KDObjectHandle h, KDObjectHandle outline) {
  if (!h || !outline) return;
  if (KDObjectHandle copy = gSDK->DuplicateObject(h)) gSDK->AddObjectToContainer(copy, outline);
}

void SetBoolProperty(KDObjectHandle h, int16_t property, bool value) {
  TaggedValueRecord v;
  v.type = kTaggedBool;
  v.value[0] = value ? 1 : 0;
  gSDK->SetObjectProperty(h, property, &v);
}

// A port's marker: a white disc without pen under a black ring (whose copy
// goes into the outline).
void PortMarkerDisc(double x, double y, double r, KDObjectHandle outline) {
  using YDFC::YDObjects::YDObjectAttr;
  if (KDObjectHandle disc = Marker(x, y, r)) {
    YDObjectAttr a(disc);
    a.SetFillNone();
    a.SetFillBackColor(YDFC::Tools::CRGBColor(255, 255, 255));
    a.SetFillSolid();
    a.SetLineStyle(0);
  }
  if (KDObjectHandle ring = Marker(x, y, r)) {
    IntoOutline(ring, outline);
    YDObjectAttr a(ring);
    a.SetFillNone();
    a.SetLineStyle(0);
    a.SetPenForeColor(YDFC::Tools::CRGBColor(0, 0, 0));
    a.SetLineStyle(2);
  }
}

// The locus the host finds a port by.
void PortLocus(double x, double y) {
  WorldPt at{};
  at.x = x;
  at.y = y;
  if (KDObjectHandle locus = gSDK->CreateLocus(at, 0)) {
    SetBoolProperty(locus, 1400, true);
    SetBoolProperty(locus, 1401, false);
  }
}

// A port is labelled with the localized name its definition gives, its
// underscores shown as blanks.
TXString PortLabel(const Data::SPortDefinition& definition) {
  TXString label = definition.locName;
  label.Replace(TXString("_"), TXString(" "));
  return label;
}

}  // namespace

CNodeParamRegeneration::CNodeParamRegeneration(KDObjectHandle node) : CNodeParam(node) {
  fBaseUnit = 0;
  if (gSDK) gSDK->PageToWorldLength(0.3936, fBaseUnit);
  double scale = 0;
  if (gSDK) gSDK->GetLayerScale(gSDK->GetActiveLayer(), scale);
  fLabelOffset = 0.5 * scale;
}

CNodeParamRegeneration::SNodeTexts CNodeParamRegeneration::MakeTexts() {
  const double b = fBaseUnit;
  SNodeTexts t;
  t.title = Text(GetDefinition().GetNodeLocalizedType(), 0, 0, 0.3 * b, 2, 3, true);
  // The title's height is taken at its full size, before a name may shrink
  // it.
  t.ht = Extent(t.title).height;
  YDFC::YDObjects::YDTextBlockObj name{TXString()};
  const TXString value = GetParamString(TXString("NodeName"));
  if (!value.IsEmpty()) name.AddText(value);
  t.name = name.GetHandle();
  t.named = !value.IsEmpty();
  if (t.named) {
    Format(t.name, 0.3 * b, 2, 3, true);
    if (t.title)
      JD_SetTextSize(gHostCallBack, t.title, 0, int32_t(YDFC::YDObjects::YDTextBlockObj(t.title).GetCharCount()),
                     0.2 * b);
    t.hn = Extent(t.name).height;
  }
  // The widths at the final sizes; an empty name counts with the width the
  // host gives it.
  t.wt = Extent(t.title).width;
  t.wn = Extent(t.name).width;
  t.T = std::max(t.wt, t.wn);
  return t;
}

double CNodeParamRegeneration::StartHeight() {
  const size_t rows = std::max(GetInputPorts().size(), GetOutputPorts().size());
  return double(rows) * 0.6 * fBaseUnit;
}

void CNodeParamRegeneration::StoreSize(double width, double height) {
  SetParamReal(TXString("NodeHeight"), height);
  SetParamReal(TXString("NodeWidth"), width);
  fHeight = height;
  fWidth = width;
}

bool CNodeParamRegeneration::ComputeNodeSize() {
  const double b = fBaseUnit;
  fHeight = StartHeight();
  fWidth = 0;
  const SNodeTexts t = MakeTexts();
  fHeight = std::max(fHeight, t.ht + t.hn + 0.15 * b);
  // Each label is measured and deleted again at once.
  std::vector<double> inputs, outputs;
  const auto& inputDefinitions = GetDefinition().GetInputPorts();
  for (size_t i = 0; i < inputDefinitions.size(); ++i) {
    const auto at = GetInputPortLocalPoint(i);
    KDObjectHandle label =
        Text(PortLabel(inputDefinitions[i]), at.x + fLabelOffset + 0.15 * b, at.y, kLabelSize * b, 1);
    inputs.push_back(Extent(label).width);
    if (label) gSDK->DeleteObject(label, false);
  }
  const auto& outputDefinitions = GetDefinition().GetOutputPorts();
  for (size_t i = 0; i < outputDefinitions.size(); ++i) {
    KDObjectHandle label = MakeOutputPortLabel(GetOutputPortLocalPoint(i), PortLabel(outputDefinitions[i]));
    outputs.push_back(Extent(label).width);
    if (label) gSDK->DeleteObject(label, false);
  }
  const double L = std::max(MiddleWidth(inputs), MiddleWidth(outputs));
  const double W = 2 * L + t.T + 0.4 * b + 0.15 * b;
  if (t.title) gSDK->DeleteObject(t.title, false);
  if (t.name) gSDK->DeleteObject(t.name, false);
  StoreSize(W, fHeight);
  return true;
}

void CNodeParamRegeneration::ApplyScaleChange() {
  const double h0 = GetParamReal(TXString("NodeHeight")), w0 = GetParamReal(TXString("NodeWidth"));
  ComputeNodeSize();
  const double h1 = GetParamReal(TXString("NodeHeight")), w1 = GetParamReal(TXString("NodeWidth"));
  const double fx = w0 > 0 ? w1 / w0 : w1, fy = h0 > 0 ? h1 / h0 : h1;
  // The node's place grows with its size, so a network keeps its layout.
  TransformMatrix m{};
  JD_GetEntityMatrix(gHostCallBack, GetHandle(), &m);
  m.mat[3][0] *= fx;
  m.mat[3][1] *= fy;
  m.mat[3][2] = 0;
  JD_SetEntityMatrix(gHostCallBack, GetHandle(), m);
  SetParamBool(TXString("__ScaleChanged"), false);
}

void CNodeParamRegeneration::RefreshWireEnds() {
  YDFC::Math::YDTransformMatrix own;
  GetEntityMatrix(own);
  for (Data::SOutputPort& port : GetOutputPorts()) {
    for (Data::SOutputLink& link : port.links) {
      if (link.targetNodeID <= 0 || link.targetInput == -1) continue;
      KDObjectHandle target = Data::CNodeDataAccessorContext::GetNodeHandle(link.targetNodeID);
      if (!target || !IsNodeObject(target)) {
        link.targetNodeID = -1;
        continue;
      }
      CNodeParamRegeneration downstream(target);
      if (downstream.GetParamBool(TXString("__ScaleChanged"))) downstream.ApplyScaleChange();
      const auto end = own.InverseTransformPoint2D(downstream.GetInputPortPoint(size_t(link.targetInput)));
      link.endX = end.x;
      link.endY = end.y;
    }
    // A wire whose target is gone, or is no node any more, goes.
    port.links.erase(std::remove_if(port.links.begin(), port.links.end(),
                                    [](const Data::SOutputLink& l) { return l.targetNodeID == -1; }),
                     port.links.end());
  }
}

bool CNodeParamRegeneration::Regenerate(bool valueCounts, bool draw) {
  const bool scaleChanged = GetParamBool(TXString("__ScaleChanged"));
  if (scaleChanged) ApplyScaleChange();
  RefreshWireEnds();
  if (scaleChanged) SaveDataPorts();
  if (draw) DrawNode(valueCounts);
  return true;
}

void CNodeParamRegeneration::GetOutlinePolygons(std::vector<YDFC::Math::YDPolygon2D>& out) {
  const double H = GetParamReal(TXString("NodeHeight")), W = GetParamReal(TXString("NodeWidth"));
  const double r = 0.15 * fBaseUnit;
  out.push_back(Body(0, 0, W, H, r));
  for (size_t i = 0; i < GetInputPorts().size(); ++i) out.push_back(Circle(GetInputPortLocalPoint(i), r));
  for (size_t i = 0; i < GetOutputPorts().size(); ++i) out.push_back(Circle(GetOutputPortLocalPoint(i), r));
}

KDObjectHandle CNodeParamRegeneration::DrawInputPort(const YDFC::Math::YDPoint2D& at, const TXString& label,
                                                     KDObjectHandle outline) {
  const double r = 0.15 * fBaseUnit;
  PortMarkerDisc(at.x, at.y, r, outline);
  // Input labels stand off by half the layer's scale as a length beyond the
  // marker.
  KDObjectHandle text = Text(label, at.x + fLabelOffset + r, at.y, kLabelSize * fBaseUnit, 1);
  PortLocus(at.x, at.y);
  return text;
}

void CNodeParamRegeneration::DrawNode(bool showValueCounts) {
  const double b = fBaseUnit, r = 0.15 * b;
  fHeight = StartHeight();
  fWidth = 0;
  // What the host shows for the node where it draws it simplified: copies
  // of the body, the port rings and the wires.
  KDObjectHandle outline = gSDK ? gSDK->CreateGroup() : nullptr;
  SNodeTexts t = MakeTexts();
  fHeight = std::max(fHeight, t.ht + t.hn + 0.15 * b);
  const double H = fHeight;
  std::vector<double> inputs, outputs;
  const auto& inputDefinitions = GetDefinition().GetInputPorts();
  for (size_t i = 0; i < inputDefinitions.size(); ++i)
    inputs.push_back(Extent(DrawInputPort(GetInputPortLocalPoint(i), PortLabel(inputDefinitions[i]), outline)).width);
  // The output labels are made before the width is known and moved inside
  // the body's right edge once it is.
  const auto& outputDefinitions = GetDefinition().GetOutputPorts();
  std::vector<KDObjectHandle> outputLabels;
  for (size_t i = 0; i < outputDefinitions.size(); ++i) {
    outputLabels.push_back(MakeOutputPortLabel(GetOutputPortLocalPoint(i), PortLabel(outputDefinitions[i])));
    outputs.push_back(Extent(outputLabels.back()).width);
  }
  const double L = std::max(MiddleWidth(inputs), MiddleWidth(outputs));
  const double W = 2 * L + t.T + 0.4 * b + 0.15 * b;
  fWidth = W;
  for (size_t i = 0; i < outputLabels.size(); ++i)
    MoveTextTo(outputLabels[i], W - 0.15 * b - 0.05 * b, GetOutputPortLocalPoint(i).y);
  if (showValueCounts) {
    for (size_t i = 0; i < outputDefinitions.size(); ++i) {
      // The count of values the port carried in the last run; -2 marks a
      // count that is not known as a number.
      const int32_t count = outputDefinitions[i].valSize;
      if (count < 0 && count != -2) continue;
      const auto at = GetOutputPortLocalPoint(i);
      MoveTextTo(MakeValueCountLabel(at, count, count == -2), W + 0.15 * b + 0.05 * b, at.y);
    }
  }
  // The texts centred between the labels: the name above the middle and
  // the title below it, each by half its height (the title's as it
  // measured at full size).
  const double xc = 0.2 * b + L + 0.075 * b + t.T / 2;
  if (t.named) {
    MoveTextTo(t.name, xc, H / 2 + t.hn / 2);
    MoveTextTo(t.title, xc, H / 2 - t.ht / 2);
  } else {
    MoveTextTo(t.title, 0.2 * b + L + 0.075 * b + t.wt / 2, H / 2);
    if (t.name) gSDK->DeleteObject(t.name, false);
  }
  YDFC::YDObjects::YDPolygon2DObj body;
  if (KDObjectHandle h = body.GetHandle()) {
    for (const YDFC::Math::YDPoint2D& corner :
         {YDFC::Math::YDPoint2D(0, 0), YDFC::Math::YDPoint2D(0, H), YDFC::Math::YDPoint2D(W, H),
          YDFC::Math::YDPoint2D(W, 0)})
      body.AddArcVertex(corner, r, true);
    body.SetClosed(true);
    body.AddToContainer(JD_FirstMemberObject(gHostCallBack, GetHandle()));
    IntoOutline(h, outline);
    // The body's fill is mapped from its centre upwards.
    gSDK->SetFillOrigin(h, Pt(W / 2, H / 2));
    gSDK->SetFillAxisEnd(h, Pt(W / 2, H / 2 + 0.67 * H));
  }
  for (size_t i = 0; i < GetOutputPorts().size(); ++i) DrawOutputPort(i, outline);
  RebuildControlPoints();
  StoreSize(W, H);
  if (outline) {
    gSDK->SetObjectProxyGroup(GetHandle(), outline);
    YDFC::YDObjects::YDObjectAttr(outline).SetFillNone();
    gSDK->SetObjectByteAttribute(outline, 0);
  }
}

KDObjectHandle CNodeParamRegeneration::MakeOutputPortLabel(const YDFC::Math::YDPoint2D& at, const TXString& label) {
  return Text(label, at.x - (fLabelOffset + 0.15 * fBaseUnit), at.y, kLabelSize * fBaseUnit, 3);
}

KDObjectHandle CNodeParamRegeneration::MakeValueCountLabel(const YDFC::Math::YDPoint2D& at, int32_t count,
                                                           bool dash) {
  TXString t;
  if (dash)
    t = TXString("-");
  else
    t << int64_t(count);
  return Text(t, at.x + fLabelOffset + 0.15 * fBaseUnit, at.y, kLabelSize * fBaseUnit, 1, 5);
}

void CNodeParamRegeneration::DrawOutputPort(size_t p, KDObjectHandle outline) {
  const auto at = GetOutputPortLocalPoint(p);
  // The wires lie under the port's marker.
  for (const Data::SOutputLink& connection : GetOutputPorts()[p].links) DrawWire(p, connection, outline);
  PortMarkerDisc(at.x, at.y, 0.15 * fBaseUnit, outline);
  PortLocus(at.x, at.y);
}

void CNodeParamRegeneration::DrawWire(size_t p, const Data::SOutputLink& connection, KDObjectHandle outline) {
  using namespace YDFC::Math;
  const double r = 0.15 * fBaseUnit;
  const YDPoint2D s = GetOutputPortLocalPoint(p), e(connection.endX, connection.endY);
  // A curve leaving the port level and arriving level, ending at the edge of
  // the target's marker, and a ring at the end that the wire's control
  // point sits on.
  YDFC::YDObjects::YDPolygon2DObj wire;
  wire.AddVertex(s, false);
  wire.AddBezierVertex(YDPoint2D(s.x + (e.x - s.x) * 0.33, s.y), false);
  wire.AddBezierVertex(YDPoint2D(s.x + (e.x - s.x) * 0.67, e.y), false);
  wire.AddVertex(YDPoint2D(e.x - r, e.y), false);
  wire.SetClosed(false);
  // Both join the outline and are shown unfilled with a pen, however the
  // document's defaults draw lines.
  auto shown = [](KDObjectHandle h) {
    YDFC::YDObjects::YDObjectAttr a(h);
    a.SetFillNone();
    if (a.GetPenPattern() < 1) a.SetPenPattern(1);
  };
  if (KDObjectHandle h = wire.GetHandle()) {
    IntoOutline(h, outline);
    JD_SetObjectVisible(gHostCallBack, h, true);
    shown(h);
  }
  if (KDObjectHandle ring = Marker(e.x, e.y, r)) {
    IntoOutline(ring, outline);
    shown(ring);
  }
}

void CNodeParamRegeneration::ForEachControlPoint(const std::function<void(int32_t id, double x, double y)>& fn) {
  auto& outputs = GetOutputPorts();
  for (size_t p = 0; p < outputs.size(); ++p) {
    const int32_t port = int32_t(p + 1) << 8;
    const auto at = GetOutputPortLocalPoint(p);
    fn(port | 0xFF, at.x, at.y);
    // The low byte names the wire; 0xFF is the port's own. A wire past the
    // 254th would take an identifier of the next port's (or the port's own),
    // so a drag on it would move another wire: it gets no control point.
    for (size_t k = 0; k < outputs[p].links.size() && k < 254; ++k)
      fn(port | int32_t(k + 1), outputs[p].links[k].endX, outputs[p].links[k].endY);
  }
}

void CNodeParamRegeneration::RebuildControlPoints() {
  KDObjectHandle node = GetHandle();
  if (!node || !gSDK) return;
  gSDK->ClearControlPoints(node);
  fControlPoints.clear();
  size_t count = 0;
  ForEachControlPoint([&](int32_t, double, double) { ++count; });
  // The host's count is 16 bits: beyond it the count would turn negative.
  count = std::min<size_t>(count, INT16_MAX);
  gSDK->CreateControlPoints(node, int16_t(count), 0, 0);
  int32_t index = 0;
  ForEachControlPoint([&](int32_t id, double x, double y) {
    if (size_t(index) >= count) return;
    gSDK->SetControlPoint(node, index, WorldPt3{x, y, 0}, true, false, id);
    fControlPoints[id] = index++;
  });
}

int32_t CNodeParamRegeneration::ControlPointIndex(int32_t id) {
  if (fControlPoints.empty()) {
    int32_t index = 0;
    ForEachControlPoint([&](int32_t each, double, double) {
      if (index < INT16_MAX) fControlPoints[each] = index++;
    });
  }
  auto it = fControlPoints.find(id);
  return it == fControlPoints.end() ? -1 : it->second;
}

namespace {
bool gUndoClosed = false;
}  // namespace

int32_t CNodeParamRegeneration::BeginPortEdit() {
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(TXString("Edit Threadle Port"));
  gSDK->RecordObjectBeforeChange(GetHandle());
  gUndoClosed = false;
  return -8;
}

// The host's tool preview, emptied; null when it has none.
static Yardlow::Extension::IToolPreview* ClearedPreview() {
  Yardlow::Extension::IToolPreview* preview = nullptr;
  if (!gSDK->GetToolPreview(&preview) || !preview) return nullptr;
  preview->Clear();
  return preview;
}

// When an edit ends the host also lets go of the polylines it kept.
static void EndPreview() {
  Yardlow::Extension::IToolPreview* preview = nullptr;
  if (!gSDK->GetToolPreview(&preview) || !preview) return;
  preview->ClearType(CNodeParamRegeneration::kPreviewPolylineType, 0);
  preview->ClearType(CNodeParamRegeneration::kPreviewPolylineType, 1);
  preview->Clear();
  preview->Release();
}

// The preview's polyline of that number, on the screen plane; null when the
// host gives none.
static KDObjectHandle PreviewPolyline(Yardlow::Extension::IToolPreview* preview, int32_t number) {
  KDObjectHandle line = preview->GetObject(CNodeParamRegeneration::kPreviewPolylineType, number);
  if (line) gSDK->SetPlanarRef(line, 0);
  return line;
}

void CNodeParamRegeneration::DrawWirePreview(Yardlow::Extension::IToolPreview* preview, const YDFC::Math::YDPoint2D& s,
                                             const YDFC::Math::YDPoint2D& e, int32_t& counter) {
  if (!preview) return;
  using namespace YDFC::Math;
  const double r = 0.15 * fBaseUnit;
  if (KDObjectHandle line = PreviewPolyline(preview, ++counter)) {
    YDPolygon2D wire;
    wire.AddVertex(s.x, s.y, kVertexCorner);
    wire.AddVertex(s.x + (e.x - s.x) * 0.33, s.y, kVertexBezier);
    wire.AddVertex(s.x + (e.x - s.x) * 0.67, e.y, kVertexBezier);
    wire.AddVertex(e.x - r, e.y, kVertexCorner);
    wire.SetClosed(false);
    YDFC::YDObjects::YDPolygon2DObj(line).SetPolygon(wire);
  }
  if (KDObjectHandle circle = PreviewPolyline(preview, ++counter))
    YDFC::YDObjects::YDPolygon2DObj(circle).SetPolygon(Circle(e, r));
  // The reference the caller handed over ends here.
  preview->Release();
}

// A closed circle of radius r around c in the preview's next polyline.
static void PreviewCircle(Yardlow::Extension::IToolPreview* preview, const YDFC::Math::YDPoint2D& c, double r,
                          int32_t number) {
  using namespace YDFC::Math;
  if (KDObjectHandle circle = PreviewPolyline(preview, number))
    YDFC::YDObjects::YDPolygon2DObj(circle).SetPolygon(Circle(c, r));
}

void CNodeParamRegeneration::DrawMovePreview(int32_t& counter) {
  using namespace YDFC::Math;
  Yardlow::Extension::IToolPreview* preview = nullptr;
  if (!gSDK->GetToolPreview(&preview) || !preview) {
    ++counter;
    return;
  }
  const double H = GetParamReal(TXString("NodeHeight")), W = GetParamReal(TXString("NodeWidth"));
  const double r = 0.15 * fBaseUnit;
  YDPoint2D d;
  const YDPoint2D q = CursorMoveInNode(d);
  // The body where the node lands.
  if (KDObjectHandle body = PreviewPolyline(preview, counter)) {
    YDFC::YDObjects::YDPolygon2DObj(body).SetPolygon(Body(q.x, q.y, W, H, r));
  }
  auto& inputs = GetInputPorts();
  for (size_t i = 0; i < inputs.size(); ++i) {
    const YDPoint2D local = GetInputPortLocalPoint(i);
    const YDPoint2D at(local.x + q.x, local.y + q.y);
    if (inputs[i].links.empty()) {
      PreviewCircle(preview, at, r, ++counter);
      continue;
    }
    for (const Data::SInputLink& link : inputs[i].links) {
      KDObjectHandle source = Data::CNodeDataAccessorContext::GetNodeHandle(link.sourceNodeID);
      // A source that moves too draws this wire itself.
      if (!source || !IsNodeObject(source) || gSDK->IsObjectSelected(source)) continue;
      CNodeParam upstream(source);
      if (link.sourceOutput >= upstream.GetOutputPorts().size()) continue;
      preview->AddRef();
      DrawWirePreview(preview, upstream.GetOutputPortPoint(link.sourceOutput), at, counter);
    }
  }
  auto& outputs = GetOutputPorts();
  for (size_t j = 0; j < outputs.size(); ++j) {
    const YDPoint2D local = GetOutputPortLocalPoint(j);
    const YDPoint2D at(local.x + q.x, local.y + q.y);
    PreviewCircle(preview, at, r, ++counter);
    for (const Data::SOutputLink& link : outputs[j].links) {
      KDObjectHandle target = Data::CNodeDataAccessorContext::GetNodeHandle(link.targetNodeID);
      if (!target || !IsNodeObject(target)) continue;
      CNodeParam downstream(target);
      if (link.targetInput < 0 || size_t(link.targetInput) >= downstream.GetInputPorts().size()) continue;
      YDPoint2D end = downstream.GetInputPortPoint(size_t(link.targetInput));
      if (gSDK->IsObjectSelected(target)) end = YDPoint2D(end.x + d.x, end.y + d.y);
      preview->AddRef();
      DrawWirePreview(preview, at, end, counter);
    }
  }
  ++counter;
  preview->Release();
}

// While the end is dragged, the wire follows the cursor from its output
// port, drawn in the tool preview.
int32_t CNodeParamRegeneration::TrackControlPoint(int32_t id) {
  const int32_t p = (id >> 8) - 1;
  if (p < 0 || size_t(p) >= GetOutputPorts().size()) return -8;
  // Preset to the undefined point: a host that answers nothing leaves it.
  WorldPt cursor{1e100, 1e100};
  gSDK->GetCursorPoint(cursor);
  const YDFC::Math::YDPoint2D start = GetOutputPortPoint(size_t(p)), end(cursor.x, cursor.y);
  // The dragged control point follows the cursor (in node coordinates).
  if (const int32_t index = ControlPointIndex(id); index >= 0) {
    YDFC::Math::YDTransformMatrix m;
    GetEntityMatrix(m);
    const auto local = m.InverseTransformPoint2D(end);
    WorldPt3 stored{};
    int32_t client = id;
    if (gSDK->GetControlPoint(GetHandle(), index, stored, 0, 0, &client))
      gSDK->SetControlPoint(GetHandle(), index, WorldPt3{local.x, local.y, 0}, true, false, client);
  }
  const bool saved = gSDK->GetToolStateFlag();
  gSDK->SetToolStateFlag(false);
  Yardlow::Extension::IToolPreview* preview = ClearedPreview();
  if (preview) {
    int32_t counter = 0;
    preview->AddRef();
    DrawWirePreview(preview, start, end, counter);
  }
  gSDK->SetToolStateFlag(saved);
  if (preview) preview->Release();
  return -8;
}

int32_t CNodeParamRegeneration::FinishPortEdit() {
  RebuildControlPoints();
  EndPreview();
  if (!gUndoClosed) {
    gSDK->FinishUndoEvent();
    gUndoClosed = true;
  }
  return -8;
}

bool CNodeParamRegeneration::FindInputPortAt(YDFC::Math::YDPoint2D& point, int32_t& portIndex, int32_t sourceId,
                                             uint8_t sourcePort) {
  YDFC::Math::YDTransformMatrix m;
  GetEntityMatrix(m);
  const auto local = m.InverseTransformPoint2D(point);
  auto& inputs = GetInputPorts();
  for (size_t i = 0; i < inputs.size(); ++i) {
    const auto p = GetInputPortLocalPoint(i);
    const double dx = p.x - local.x, dy = p.y - local.y;
    if (std::sqrt(dx * dx + dy * dy) > 1.1 * 0.15 * fBaseUnit) continue;
    gSDK->RecordObjectBeforeChange(GetHandle());
    point = GetInputPortPoint(i);
    portIndex = int32_t(i);
    inputs[i].links.push_back({sourceId, sourcePort});
    SaveDataPorts();
    return true;
  }
  return false;
}

int32_t CNodeParamRegeneration::DropControlPoint(int32_t id) {
  EndPreview();
  const int32_t p = (id >> 8) - 1;
  const int32_t k = (id & 0xFF) == 0xFF ? -1 : (id & 0xFF) - 1;
  auto& outputs = GetOutputPorts();
  if (p < 0 || size_t(p) >= outputs.size()) return CloseDrop();
  auto& links = outputs[size_t(p)].links;
  if (k != -1 && k < int32_t(links.size())) {
    const Data::SOutputLink& old = links[size_t(k)];
    KDObjectHandle target = Data::CNodeDataAccessorContext::GetNodeHandle(old.targetNodeID);
    if (target && IsNodeObject(target)) {
      gSDK->RecordObjectBeforeChange(target);
      CNodeParam downstream(target);
      auto& inputs = downstream.GetInputPorts();
      if (old.targetInput >= 0 && size_t(old.targetInput) < inputs.size()) {
        auto& in = inputs[size_t(old.targetInput)].links;
        for (auto it = in.begin(); it != in.end(); ++it)
          if (it->sourceNodeID == GetNodeID()) {
            in.erase(it);
            break;
          }
      }
      downstream.SaveDataPorts();
    }
  }
  WorldPt pick{};
  gSDK->GetCursorPickPoint(pick);
  std::vector<KDObjectHandle> candidates;
  if (YCOMPtr<Yardlow::Scripting::IPickService> service =
          QueryHost<Yardlow::Scripting::IPickService>(IID_IScriptNodeService))
    service->GetObjectsAt(pick, candidates);
  bool hit = false;
  for (KDObjectHandle candidate : candidates) {
    if (candidate == GetHandle() || !IsNodeObject(candidate)) continue;
    CNodeParamRegeneration target(candidate);
    WorldPt cursor{1e100, 1e100};
    gSDK->GetCursorPoint(cursor);
    YDFC::Math::YDPoint2D point(cursor.x, cursor.y);
    int32_t index = 0;
    if (!target.FindInputPortAt(point, index, GetNodeID(), uint8_t(p))) continue;
    YDFC::Math::YDTransformMatrix m;
    GetEntityMatrix(m);
    const auto local = m.InverseTransformPoint2D(point);
    Data::SOutputLink link;
    link.targetNodeID = target.GetNodeID();
    link.targetInput = index;
    link.endX = local.x;
    link.endY = local.y;
    if (k != -1 && k < int32_t(links.size()))
      links[size_t(k)] = link;
    else
      links.push_back(link);
    hit = true;
    break;
  }
  if (!hit && k != -1 && k < int32_t(links.size())) links.erase(links.begin() + k);
  return CloseDrop();
}

// The drop's end: this node's ports saved and the node drawn again (its
// drawing rebuilds the control points), the edit's undo event closed once.
int32_t CNodeParamRegeneration::CloseDrop() {
  SaveDataPorts();
  ResetObject();
  if (!gUndoClosed) {
    gSDK->EndUndoEvent();
    gUndoClosed = true;
  }
  return -8;
}

void CNodeParamRegeneration::SetConnectionEnd(int32_t port, int32_t wire, const YDFC::Math::YDPoint2D& world) {
  auto& outputs = GetOutputPorts();
  if (port < 0 || size_t(port) >= outputs.size()) return;
  auto& links = outputs[size_t(port)].links;
  if (wire < 0 || size_t(wire) >= links.size()) return;
  YDFC::Math::YDTransformMatrix m;
  GetEntityMatrix(m);
  const auto local = m.InverseTransformPoint2D(world);
  links[size_t(wire)].endX = local.x;
  links[size_t(wire)].endY = local.y;
}

YDFC::Math::YDPoint2D CNodeParamRegeneration::CursorMoveInNode(YDFC::Math::YDPoint2D& worldMove) {
  WorldPt cursor{1e100, 1e100}, first{};
  gSDK->GetCursorPoint(cursor);
  gSDK->GetToolPoint(0, first);
  worldMove = YDFC::Math::YDPoint2D(cursor.x - first.x, cursor.y - first.y);
  YDFC::Math::YDTransformMatrix m;
  GetEntityMatrix(m);
  return m.TransformPoint2D(worldMove);
}

void CNodeParamRegeneration::ReattachWireEnds() {
  using namespace YDFC::Math;
  YDPoint2D d;
  const YDPoint2D q = CursorMoveInNode(d);
  auto& inputs = GetInputPorts();
  for (size_t j = 0; j < inputs.size(); ++j) {
    for (const Data::SInputLink& link : inputs[j].links) {
      KDObjectHandle source = Data::CNodeDataAccessorContext::GetNodeHandle(link.sourceNodeID);
      if (!source || !IsNodeObject(source)) continue;
      CNodeParamRegeneration upstream(source);
      auto& outputs = upstream.GetOutputPorts();
      if (link.sourceOutput >= outputs.size()) continue;
      auto& wires = outputs[link.sourceOutput].links;
      for (size_t w = 0; w < wires.size(); ++w) {
        if (wires[w].targetNodeID != GetNodeID() || wires[w].targetInput != int32_t(j)) continue;
        const YDPoint2D local = GetInputPortLocalPoint(j);
        upstream.SetConnectionEnd(int32_t(link.sourceOutput), int32_t(w),
                                  YDPoint2D(local.x + q.x - d.x, local.y + q.y - d.y));
        gSDK->RecordObjectBeforeChange(source);
        upstream.SaveDataPorts();
        break;
      }
    }
  }
  auto& outputs = GetOutputPorts();
  for (size_t l = 0; l < outputs.size(); ++l) {
    for (size_t w = 0; w < outputs[l].links.size(); ++w) {
      const Data::SOutputLink& link = outputs[l].links[w];
      KDObjectHandle target = Data::CNodeDataAccessorContext::GetNodeHandle(link.targetNodeID);
      if (!target || !IsNodeObject(target)) continue;
      CNodeParam downstream(target);
      if (link.targetInput < 0 || size_t(link.targetInput) >= downstream.GetInputPorts().size()) continue;
      SetConnectionEnd(int32_t(l), int32_t(w), downstream.GetInputPortPoint(size_t(link.targetInput)));
    }
  }
  SaveDataPorts();
}

bool ConnectPorts(KDObjectHandle from, size_t output, KDObjectHandle to, size_t input) {
  if (!IsNodeObject(from) || !IsNodeObject(to) || from == to) return false;
  CNodeParam source(from), target(to);
  if (output >= source.GetOutputPorts().size() || input >= target.GetInputPorts().size()) return false;
  for (const auto& link : source.GetOutputPorts()[output].links)
    if (link.targetNodeID == target.GetNodeID() && size_t(link.targetInput) == input) return false;
  Data::SOutputLink out;
  out.targetNodeID = target.GetNodeID();
  out.targetInput = int32_t(input);
  const auto end = target.GetInputPortPoint(input);
  YDFC::Math::YDTransformMatrix own;
  source.GetEntityMatrix(own);
  const auto local = own.InverseTransformPoint2D(end);
  out.endX = local.x;
  out.endY = local.y;
  source.GetOutputPorts()[output].links.push_back(out);
  target.GetInputPorts()[input].links.push_back({source.GetNodeID(), uint8_t(output)});
  source.SaveDataPorts();
  target.SaveDataPorts();
  return true;
}

}  // namespace Threadle::Controller
