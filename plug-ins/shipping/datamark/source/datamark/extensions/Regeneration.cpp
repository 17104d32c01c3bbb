// The regeneration of a data tag: leader (line, arc or Bezier curve) with
// its marker, shoulder, the body placed from the layout (the profile group)
// with every field filled by the formula engine, the six control points,
// and the values the other operations read back.
#include <cmath>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/utilities/FieldRelations.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagAlignment.h"
#include "datamark/utilities/TagStyles.h"
#include "datamark/utilities/WallPlacement.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace Datamark {

using Data::CAssociatedObj;
using Data::CObjDatamark;
using Data::TypeOf;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

namespace {

constexpr OSType kEmptyLayoutTag = 0x746C6463;  // 'tldc'
constexpr double kPi = 3.14159265358979323846;


WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
WorldPt Pt(const YDPoint2D& p) { return Pt(p.x, p.y); }

double AngleOf(const YDPoint2D& v) { return std::atan2(v.y, v.x) * 180 / kPi; }

void SetClassAndFollowClass(const TXString& className, KDObjectHandle h) {
  if (!h) return;
  if (!className.IsEmpty()) {
    int32_t index = gSDK->GetClassIndexByName(className);
    if (index > 0) {
      gSDK->SetObjectClass(h, index);
      // Colours, pen pattern and line style follow the class; the fill stays
      // none and the tag's own marker stays.
      YDFC::YDObjects::YDObjectAttr attr(h);
      attr.SetPenColorByClass();
      attr.SetFillColorByClass();
      attr.SetPenPatternByClass();
      attr.SetLineStyleByClass();
    }
  }
  YDObject(h).GetObjectAttr().SetFillNone();
}

void SetVariable(int16_t number, bool on) {
  if (gSDK) gSDK->SetHostVariable(number, &on);
}

// Host list 2103 holds the texts of the boolean values: 6 "True", 7 "False".
TXString BooleanText(const TXString& value) {
  return TXIndexedResourceString(2103, value.Equal(TXString("True")) ? 6 : 7, 1).GetText();
}

struct Placement {
  YDPoint2D shoulderEnd;
  double scale = 1, sx = 1, sy = 1;
  bool shoulderLeft = false, styleMode = false, scaleText = false, useLeader = true;
  TXString scaling;
  KDObjectHandle tag = nullptr;
  bool* touched = nullptr;
};

void MirrorX(KDObjectHandle h) {
  YDTransformMatrix m(-1, 1, 1);
  YDObject(h).TransformObject(m);
}

// Fills a tag text from its field: the formula's result or the user's value,
// in the formatting of the text it replaces.
// Answers whether the new text has several lines.
bool FillText(KDObjectHandle text, const Placement& p) {
  Interfaces::CDatamarkText link(text);
  if (!link.IsEnabled() || p.styleMode) return false;
  TXString value;
  bool multiLine = false;
  if (link.IsCalculated()) {
    // Related references pass the values they show on to their targets
    // before the formula is evaluated, so a formula that also reads one of
    // those targets sees the value just written. A tagged object written so
    // is reset after the body is built.
    bool changed = false;
    // WriteRelationValues, also known as PrepareFormulaReferences.
    Utilities::WriteRelationValues(p.tag, link.GetFormula(), changed);
    if (changed && p.touched) *p.touched = true;
    // The parser over the formula's tokens, evaluated for the tag: also
    // known as ParsedFormula, FormulaEvaluator and FormulaEvaluator::Evaluate.
    Formula::CFormulaParser parser(Formula::CFormulaLexer(link.GetFormula()), p.tag);
    value = parser.GetText();
    multiLine = value.Find(TXString("\r"), 0, false) >= 0;
  } else {
    value = link.GetDataType() == Interfaces::eBooleanField ? BooleanText(link.GetValue()) : link.GetValue();
  }
  YDFC::YDObjects::YDTextBlockObj block(text);
  const int32_t before = block.GetCharCount();
  block.AddText(value);
  if (before > 0) block.DeleteChars(0, before);
  return multiLine;
}

// A multi-line value hangs from the top of its text: the text moves up so
// that its lines stay where its former alignment put them.
void HangFromTop(KDObjectHandle text) {
  YDFC::YDObjects::YDTextBlockObj block(text);
  const int16_t former = block.GetVerticalAlignment();
  const double height = YDObject(text).GetObjectBounds().GetHeight();
  // GetTextMeasure, also known as GetTextLineMetric.
  const double H = Utilities::GetTextMeasure(text);
  block.SetVerticalAlignment(1);
  double up = 0;
  if (former == 3) up = 0.5 * height;
  else if (former == 5) up = height;
  else if (former == 2 || former == 4) up = height - H;
  if (up != 0) YDObject(text).MoveObject(YDPoint2D(0, up));
}

// Plug-in objects of these two kinds draw themselves anew only when reset
// after they were copied into a tag.
bool NeedsResetAfterCopy(KDObjectHandle h) {
  return YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, 528) ||
         YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, 529);
}
constexpr int16_t kCopyPreparedType = 14;

using AttachmentPoints = CObjDatamark_EventSink::AttachmentPoints;

KDObjectHandle PlaceLayoutMembers(KDObjectHandle layout, const Placement& p, AttachmentPoints& attachments) {
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  if (!group) return nullptr;
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(layout); m; m = gSDK->GetNextObject(m)) members.push_back(m);
  for (KDObjectHandle m : members) {
    const int16_t type = TypeOf(m);
    if (type == 0 || type == 90) continue;
    if (type == Data::kGroupType) {
      KDObjectHandle inner = CObjDatamark_EventSink::PlaceLayoutGroup(
          p.tag, m, p.shoulderEnd, p.scale, p.shoulderLeft, p.styleMode, attachments, p.scaleText, p.sx, p.sy,
          *p.touched);
      if (!inner) continue;
      std::vector<KDObjectHandle> placed;
      for (KDObjectHandle i = gSDK->GetFirstMemberObject(inner); i; i = gSDK->GetNextObject(i)) placed.push_back(i);
      for (KDObjectHandle i : placed) {
        gSDK->AddObjectToContainer(i, group);
        if (NeedsResetAfterCopy(i)) YDObject::ResetObject(i);
      }
      YDObject::DeleteObject(inner, false);
      continue;
    }
    KDObjectHandle d = gSDK->DuplicateObject(m);
    if (!d) continue;
    // RequestObjectUpdate21010, also known as PrepareCopiedObject.
    if (TypeOf(d) == kCopyPreparedType) Utilities::RequestObjectUpdate21010(d);
    // The copy lies in the tag's own plane.
    gSDK->SetPlanarRef(d, 0);
    YDPoint2D shift;
    if (!NearlyEqual(p.sx, 1) || !NearlyEqual(p.sy, 1)) {
      if (type == Data::kSymbolType) {
        // The instance grows by its own factors (scale kind 3: x and y
        // apart), so that its definition stays as it is.
        YDFC::YDObjects::YDSymbolObj instance(d);
        instance.SetScaleMode(3);
        instance.SetScaleX(p.sx);
        instance.SetScaleY(p.sy);
        // Its insertion point moves as a point of the scaled body. On a left
        // shoulder the body is mirrored in x only, so only the x part of the
        // displacement turns round: negating the y part too would move the
        // instance up where the body moves it down (and back), off the
        // place the scaled body gives it.
        TransformMatrix m;
        JD_GetEntityMatrix(gHostCallBack, d, &m);
        shift = YDPoint2D(m.mat[3][0] * (p.sx - 1), m.mat[3][1] * (p.sy - 1));
        if (p.shoulderLeft) shift.x = -shift.x;
      } else if (type == Data::kParametricType && YDFC::YDObjects::YDParametricObj(d).GetPathObject()) {
        // A path object scales its path; its origin then moves to where
        // the scaled body puts the point it stood on.
        const YDPoint3D before = Data::MatrixOf(d).GetOffset();
        YDObject(d).ScaleObject(YDPoint2D(0, 0), p.sx, p.sy);
        const YDPoint3D after = Data::MatrixOf(d).GetOffset();
        const YDPoint2D to(before.x * p.sx - after.x, before.y * p.sy - after.y);
        if (!IsZero(to.x) || !IsZero(to.y)) YDObject(d).MoveObject(to);
      } else if (type == Data::kTextType && !p.scaleText)
        YDObject(d).ScaleObject(YDPoint2D(0, 0), p.scale, p.scale);
      else
        YDObject(d).ScaleObject(YDPoint2D(0, 0), p.sx, p.sy);
    }
    if (p.shoulderLeft) MirrorX(d);
    YDObject(d).MoveObject(p.shoulderEnd + shift);
    if (type == Data::kTextType) {
      const bool multiLine = FillText(d, p);
      // On a body mirrored to the left, a left- or right-justified text
      // swaps its justification and moves by its width, so that it keeps
      // its side of the body.
      bool fixed = false;
      JD_Routine544(gHostCallBack, d, &fixed);
      YDFC::YDObjects::YDTextBlockObj block(d);
      const int16_t justification = block.GetJustification();
      if (p.useLeader && p.shoulderLeft && !fixed && (justification & ~2) != 0 && (justification == 1 || justification == 3)) {
        double width = 0;
        JD_GetTextString(gHostCallBack, d, &width);
        block.SetJustification(justification == 1 ? 3 : 1);
        YDObject(d).MoveObject(YDPoint2D(justification == 1 ? width : -width, 0));
      }
      if (multiLine) HangFromTop(d);
      // A text that keeps its size still takes its place in the scaled
      // body: its origin moves as a point of the body scaled about the
      // shoulder end.
      if (!p.scaleText && !p.scaling.EqualNoCase(TXString("None")) && p.scale != 0) {
        const YDPoint2D o = block.GetTextOrigin();
        const YDPoint2D rel = o - p.shoulderEnd;
        const YDPoint2D moved(rel.x * (p.sx / p.scale - 1), rel.y * (p.sy / p.scale - 1));
        if (!IsZero(moved.x) || !IsZero(moved.y)) YDObject(d).MoveObject(moved);
      }
    }
    YDObject::ResetObject(d);
    if (type == Data::kLocusType) {
      // Object property 1400: the attachment point stays in the body.
      TaggedValueRecord v;
      const bool stays = gSDK->GetObjectProperty(d, 1400, &v) && v.type == kTaggedBool && v.value[0] != 0;
      attachments.emplace_back(d, !stays);
      if (!stays) continue;
    }
    gSDK->AddObjectToContainer(d, group);
    if (NeedsResetAfterCopy(d)) YDObject::ResetObject(d);
  }
  if (!gSDK->GetFirstMemberObject(group)) {
    YDObject::DeleteObject(group, false);
    return nullptr;
  }
  gSDK->SetPlanarRef(group, 0);
  return group;
}

// A new group holding a plain duplicate of each member of the layout of
// the style's prototype tag (the style definition's first member), when the
// style sets the layout of its tags; null otherwise.
KDObjectHandle CopyOfStyleLayout(KDObjectHandle tag) {
  // GetPluginStyle, also known as GetStyleDefinition: the tag's plug-in
  // style definition.
  KDObjectHandle style = YDFC::YDObjects::YDParametricObj(tag).GetPluginStyle();
  // GetStyleParamSetting, also known as GetStyleParameterKind.
  if (!style || Utilities::GetStyleParamSetting(tag, TXString("__Edit Tag Layout")) != 1) return nullptr;
  KDObjectHandle prototype = gSDK->GetFirstMemberObject(style);
  KDObjectHandle source = prototype ? gSDK->GetCustomObjectProfileGroup(prototype) : nullptr;
  if (!source) return nullptr;
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  if (!group) return nullptr;
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(source); m; m = gSDK->GetNextObject(m)) members.push_back(m);
  for (KDObjectHandle m : members) {
    KDObjectHandle copy = gSDK->DuplicateObject(m);
    if (!copy) continue;
    // RequestObjectUpdate21010, also known as PrepareCopiedObject.
    if (TypeOf(copy) == kCopyPreparedType) Utilities::RequestObjectUpdate21010(copy);
    gSDK->AddObjectToContainer(copy, group);
  }
  return group;
}

// The tag's layout. A tag without one takes a copy of its style's layout
// when the style sets it, else an empty layout made once (one locus marked
// 'tldc').
KDObjectHandle LayoutOf(KDObjectHandle tag) {
  // The tag's layout group: the data tag's callers read it with the plug-in
  // object wrapper's GetLayoutGroup, which that wrapper, where the class is
  // defined, names GetProfileGroup; both are the host's profile group of
  // the object, taken here straight from the wide interface.
  KDObjectHandle profile = gSDK->GetCustomObjectProfileGroup(tag);
  if (profile) return profile;
  if (KDObjectHandle copy = CopyOfStyleLayout(tag)) {
    gSDK->SetCustomObjectProfileGroup(tag, copy);
    if ((profile = gSDK->GetCustomObjectProfileGroup(tag))) return profile;
  }
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  KDObjectHandle locus = JD_CreateLocus(gHostCallBack, Pt(0, 0));
  if (!group || !locus) return nullptr;
  const uint8_t mark = 49;
  gSDK->PrepareTaggedData(locus, kEmptyLayoutTag, 1, 0, 1);
  gSDK->SetTaggedDataValue(locus, kEmptyLayoutTag, 1, 0, 0, &mark);
  gSDK->AddObjectToContainer(locus, group);
  gSDK->SetCustomObjectProfileGroup(tag, group);
  return gSDK->GetCustomObjectProfileGroup(tag);
}

}  // namespace

// The layout group copied for the tag at the shoulder end, its texts filled
// and its members scaled; nested groups are placed the same way.
KDObjectHandle CObjDatamark_EventSink::PlaceLayoutGroup(KDObjectHandle tag, KDObjectHandle layout,
                                                        const YDPoint2D& shoulderEnd, double scale, bool shoulderLeft,
                                                        bool styleMode, AttachmentPoints& attachments, bool scaleText,
                                                        double sx, double sy, bool& tagTouched) {
  CObjDatamark d(tag);
  Placement p;
  p.tag = tag;
  p.shoulderEnd = shoulderEnd;
  p.scale = scale;
  p.shoulderLeft = shoulderLeft;
  p.styleMode = styleMode;
  p.useLeader = !styleMode && d.GetParamBool("Use Leader");
  p.touched = &tagTouched;
  p.scaling = d.GetParamString("Scaling");
  p.scaleText = scaleText;
  p.sx = sx;
  p.sy = sy;
  return PlaceLayoutMembers(layout, p, attachments);
}

// Texts are bound to the shapes they label, at the shoulder end.
void CObjDatamark_EventSink::BindTextsToShapes(KDObjectHandle body, const YDPoint2D& shoulderEnd) {
  std::vector<KDObjectHandle> texts, shapes;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(body); m; m = gSDK->GetNextObject(m))
    (TypeOf(m) == Data::kTextType ? texts : shapes).push_back(m);
  for (KDObjectHandle t : texts)
    for (KDObjectHandle s : shapes) gSDK->BindTextToShape(t, s, Pt(shoulderEnd));
}

KDObjectHandle CObjDatamark_EventSink::BuildTagBody(KDObjectHandle tag, const YDPoint2D& shoulderEnd,
                                                    const YDPoint2D& leaderEnd, bool useLeader, bool shoulderLeft,
                                                    bool unmirror, double scale, bool styleMode, bool& tagTouched) {
  CObjDatamark d(tag);
  KDObjectHandle layout = LayoutOf(tag);
  if (!layout) {
    if (!useLeader) JD_CreateLocus(gHostCallBack, Pt(0, 0));
    return nullptr;
  }
  const TXString scaling = d.GetParamString("Scaling");
  double sx = scale, sy = scale;
  bool scaleText = false;
  if (!scaling.EqualNoCase(TXString("None"))) {
    sx = d.GetParamReal("X Scale") * scale;
    sy = (scaling.EqualNoCase(TXString("Asymmetric")) ? d.GetParamReal("Y Scale") : d.GetParamReal("X Scale")) * scale;
    scaleText = d.GetParamBool("Scale Text");
  }
  SetVariable(9871, true);
  AttachmentPoints attachments;
  KDObjectHandle body = PlaceLayoutGroup(tag, layout, shoulderEnd, scale, shoulderLeft, styleMode, attachments, scaleText,
                                         sx, sy, tagTouched);
  // The body goes into the tag; the host makes a new group in the object
  // being regenerated already, and then it stays where it is.
  if (body && gSDK->GetParentObject(body) != tag) gSDK->AddObjectToContainer(body, tag);
  SetVariable(9871, false);
  if (body && useLeader && d.GetParamBool("Allow Mult Att Points") && !attachments.empty()) {
    // The attachment point nearest the leader end; the first of equals wins.
    size_t best = 0;
    double bestDistance = 0;
    for (size_t i = 0; i < attachments.size(); ++i) {
      WorldPt at;
      JD_GetLocusPosition(gHostCallBack, attachments[i].first, &at);
      double dist = std::hypot(at.x - leaderEnd.x, at.y - leaderEnd.y);
      if (i == 0 || Greater(bestDistance, dist)) {
        best = i;
        bestDistance = dist;
      }
    }
    WorldPt at;
    JD_GetLocusPosition(gHostCallBack, attachments[best].first, &at);
    YDObject(body).MoveObject(shoulderEnd - YDPoint2D(at.x, at.y));
  }
  if (body && unmirror) MirrorX(body);
  for (const auto& [locus, drop] : attachments)
    if (drop) YDObject::DeleteObject(locus, false);
  if (!body && !useLeader) JD_CreateLocus(gHostCallBack, Pt(0, 0));
  return body;
}

void CObjDatamark_EventSink::StoreLeaderEnd(KDObjectHandle tag) {
  CObjDatamark d(tag);
  YDPoint3D reference;
  KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
  if (tagged) {
    YDTransformMatrix m;
    d.GetMatrix(m);
    YDPoint3D leaderEnd;
    // GetTagReferencePoint, also known as GetLeaderEndPoint.
    Utilities::GetTagReferencePoint(leaderEnd, d, tagged, reference);
    YDPoint3D local = m.InverseTransformPoint(leaderEnd);
    d.SetParamReal("__LeaderEndX", local.x);
    d.SetParamReal("__LeaderEndY", local.y);
    return;
  }
  for (const char* name : {"__RefOffsetX", "__RefOffsetY", "__RefOffsetZ", "__RefWallOffset", "__RefOffsetFromWall"})
    d.SetParamReal(name, 0);
  d.SetParamBool("__IsRefWallLeftSide", false);
}

void CObjDatamark_EventSink::StoreTagReference(KDObjectHandle tag) {
  CObjDatamark d(tag);
  YDPoint3D reference;
  if (!d.GetAssociatedObject(&reference, false, false)) return;
  YDTransformMatrix m;
  d.GetMatrix(m);
  YDPoint3D origin = m.GetOffset();
  d.SetParamReal("__RefCenterX", origin.x - reference.x);
  d.SetParamReal("__RefCenterY", origin.y - reference.y);
  d.SetParamReal("__RefCenterZ", origin.z - reference.z);
  KDObjectHandle tagged = d.GetAssociatedObject(nullptr, false, false);
  if (TypeOf(tagged) != Data::kWallType || !Utilities::UsesWallStartPoint(tag, true)) return;
  double along = 0, distance = 0;
  bool left = false;
  // ProjectOnWall, also known as GetWallRelativePosition.
  Utilities::ProjectOnWall(tagged, YDPoint2D(origin.x, origin.y), Utilities::GetTagViewTransforms(tagged, tag), along,
                           left, distance);
  d.SetParamReal("__RefWallCenterOffse", along);
  d.SetParamBool("__IsRefWallCenterLeftSide", left);
  d.SetParamReal("__RefCenterOffsetFromWall", distance);
}

int32_t CObjDatamark_EventSink::Regenerate(KDObjectHandle tag) {
  if (!tag || !gSDK) return 0;
  CObjDatamark d(tag);
  d.SetParamBool("__Was Rotated From OIP", false);
  // AlignTagToObject, also known as AlignTagToTaggedObject.
  const bool aligned = d.GetParamBool("Align to Walls") && Utilities::AlignTagToObject(tag);

  YDPoint3D reference;
  KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
  YDTransformMatrix m;
  d.GetMatrix(m);
  const bool mirrored = m.IsSingularOrMirrored();
  YDPoint3D endWorld;
  // GetTagReferencePoint, also known as GetLeaderEndPoint.
  Utilities::GetTagReferencePoint(endWorld, d, tagged, reference);
  YDPoint3D endLocal = m.InverseTransformPoint(endWorld);
  const YDPoint2D P(endLocal.x, endLocal.y);
  const YDPoint3D origin = m.GetOffset();
  // Left and right, up and down are the tag's working plane's.
  const YDPoint3D originInPlane = Utilities::ConvertObjectPlanePoint(tag, origin, false);
  const YDPoint3D endInPlane = Utilities::ConvertObjectPlanePoint(tag, endWorld, false);

  const double S = Data::GetTagDrawingScale(tag);
  const double L = d.GetParamReal("Shoulder Length") * S;
  const bool styleMode = Data::IsTagInStyleDefinition(tag);
  const bool useLeader = !styleMode && d.GetParamBool("Use Leader");
  const TXString leaderClass = d.GetParamString("Leader/Shoulder Class");

  YDPoint2D bezier1, bezier2;
  const bool isBezier = useLeader && d.GetParamString("Leader Type") != "Line" && d.GetParamString("Leader Type") != "Arc";
  if (useLeader) {
    const TXString type = d.GetParamString("Leader Type");
    const double c = std::hypot(P.x, P.y);
    KDObjectHandle leader = nullptr;
    bool markerAtStart = false;
    if (type == "Line") {
      if (!IsZero(c)) leader = gSDK->CreateLine(Pt(0, 0), Pt(P));
    } else if (type == "Arc") {
      double stored = d.GetParamReal("Leader Radius");
      double R = std::fabs(stored);
      const bool negative = stored < 0 && !IsZero(stored);
      if (c > R) {
        d.SetParamReal("Leader Radius", negative ? -c : c);
        R = c;
      }
      const bool right = Greater(endInPlane.x, originInPlane.x), up = Greater(endInPlane.y, originInPlane.y);
      const bool side = negative ^ right ^ up;
      if (!IsZero(c)) {
        const double h = std::sqrt(std::max(R * R - c * c / 4, 0.0));
        const YDPoint2D N(P.y / c, -P.x / c);
        const YDPoint2D centre = P * 0.5 - N * ((side ? -1.0 : 1.0) * h);
        const double a0 = AngleOf(YDPoint2D(0, 0) - centre);
        double sweep = AngleOf(P - centre) - a0;
        // Into (-180, 180]: one turn at most, and a half turn is taken as -180.
        if (sweep > 180 || NearlyEqual(sweep, 180))
          sweep -= 360;
        else if (sweep < -180 || NearlyEqual(sweep, -180))
          sweep += 360;
        WorldRect box;
        box.left = centre.x - R;
        box.right = centre.x + R;
        box.top = centre.y + R;
        box.bottom = centre.y - R;
        leader = JD_CreateArc(gHostCallBack, box, a0, sweep);
      }
      markerAtStart = !side;
    } else {
      double f1 = d.GetParamReal("__Bezier Length Factor 1"), f2 = d.GetParamReal("__Bezier Length Factor 2");
      auto outside = [](double f) { return (f < 0 && !IsZero(f)) || Greater(f, 1); };
      if (outside(f1)) d.SetParamReal("__Bezier Length Factor 1", f1 = 0.75);
      if (outside(f2)) d.SetParamReal("__Bezier Length Factor 2", f2 = 0.25);
      double o1 = d.GetParamReal("__Bezier Offset1"), o2 = d.GetParamReal("__Bezier Offset2");
      if (IsZero(o1)) d.SetParamReal("__Bezier Offset1", o1 = 0.25 * c);
      if (IsZero(o2)) d.SetParamReal("__Bezier Offset2", o2 = -0.25 * c);
      const YDPoint2D U = IsZero(c) ? YDPoint2D(1, 0) : P / c;
      const YDPoint2D N(U.y, -U.x);
      bezier1 = U * (f1 * c) + N * o1;
      bezier2 = U * (f2 * c) + N * o2;
      leader = JD_CreatePolygon(gHostCallBack);
      if (leader) {
        JD_AddPolyVertex(gHostCallBack, leader, Pt(0, 0), YDFC::Math::kVertexCorner, 0, false);
        JD_AddPolyVertex(gHostCallBack, leader, Pt(bezier1), YDFC::Math::kVertexBezier, 0, false);
        JD_AddPolyVertex(gHostCallBack, leader, Pt(bezier2), YDFC::Math::kVertexBezier, 0, false);
        JD_AddPolyVertex(gHostCallBack, leader, Pt(P), YDFC::Math::kVertexCorner, 0, true);
        JD_SetPolyClosed(gHostCallBack, leader, false);
      }
    }
    if (leader) {
      SMarkerStyle marker;
      marker.style = int16_t(d.GetParamLong("__Marker Style"));
      marker.angle = uint8_t(d.GetParamLong("__Marker Angle"));
      marker.size = d.GetParamReal("__Marker Size");
      marker.width = d.GetParamReal("__Marker Width");
      marker.thicknessBasis = uint8_t(d.GetParamLong("__Marker Thickness Basis"));
      marker.thickness = d.GetParamReal("__Marker Thickness");
      const bool visible = d.GetParamBool("Use Marker");
      if (markerAtStart)
        gSDK->SetObjectStartMarker(leader, marker, visible);
      else
        gSDK->SetObjectEndMarker(leader, marker, visible);
      SetClassAndFollowClass(leaderClass, leader);
    }
  }

  bool left = false;
  YDPoint2D C(0, 0);
  if (useLeader) {
    left = ShoulderLeft(d.GetParamString("Horizontal Position"), endInPlane.x, originInPlane.x);
    C = YDPoint2D(L * (left ? -1 : 1), 0);
    KDObjectHandle shoulder = gSDK->CreateLine(Pt(0, 0), Pt(C));
    SetClassAndFollowClass(leaderClass, shoulder);
  }

  if (tagged && gSDK->IsUndoEventOpen()) {
    // Host variable 9875 tells the host that the recorded object lies
    // outside the annotations the tag sits in.
    const bool across = Utilities::GetAnnotationViewport(tag) && !Utilities::GetAnnotationViewport(tagged);
    if (across) SetVariable(9875, true);
    gSDK->RecordObjectBeforeChange(tagged);
    if (across) SetVariable(9875, false);
  }
  bool touched = false;
  KDObjectHandle body = BuildTagBody(tag, C, P, useLeader, left, mirrored && d.GetParamBool("Use Leader"), S,
                                     styleMode, touched);
  if (body && tagged && touched) YDObject::ResetObject(tagged);

  if (body) BindTextsToShapes(body, C);

  StoreLeaderEnd(tag);

  // The association check: the warning point shows while it fails.
  Data::CTagData data;
  Data::CollectFieldRequirements(tag, data);
  KDObjectHandle checked = d.GetAssociatedObject(nullptr, false, true);
  bool valid = CAssociatedObj(checked).IsValidIncludingTag(data, tag, true, true);
  if (!tagged && data.HasConflicts()) valid = false;

  const YDPoint2D endPoint = useLeader ? P : YDPoint2D(0, 0);
  // GetStyleParamSetting, also known as GetStyleParameterKind.
  const bool shoulderLocked =
      (aligned || IsZero(L)) && Utilities::GetStyleParamSetting(tag, TXString("Shoulder Length")) == 1;
  struct Point {
    int32_t id;
    YDPoint2D at;
    bool hidden;
  };
  const Point points[6] = {
      {6, endPoint, valid},
      {1, endPoint, !valid && !useLeader},
      {3, C, !useLeader || shoulderLocked},
      {4, bezier1, !isBezier},
      {5, bezier2, !isBezier},
      {2, YDPoint2D(0, 0), !useLeader && valid},
  };
  gSDK->RemoveCustomControlPoints(tag);
  gSDK->CreateCustomControlPoints(tag, 6, 0, 0);
  for (int32_t i = 0; i < 6; ++i) {
    WorldPt3 at{points[i].at.x, points[i].at.y, 0};
    gSDK->SetCustomControlPoint(tag, i, at, false, points[i].hidden, points[i].id);
  }
  d.SetParamLong("__Version", 2400);
  StoreTagReference(tag);
  return 0;
}

}  // namespace Datamark
