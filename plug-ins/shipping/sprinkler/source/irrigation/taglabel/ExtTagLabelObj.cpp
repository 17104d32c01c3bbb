/*
 * Builds a tag label's drawing and turns handle drags into changes of its stored parameters.
 * Regeneration copies the design's members into the label, fills their placeholders, draws the
 * leader and sets five control points, whose ids come back in the handle messages. Positions are
 * kept as an offset from the tagged object's anchor, so much of the code converts between document
 * coordinates and the label's own frame. A drag runs through grab, track and release, which share
 * the anchor-drag flag and the candidate object; release writes the parameters or the matrix and
 * resets the label. Drawing also writes corrected leader values back into those parameters.
 */
#include "taglabel/ExtTagLabelObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "HostQuery.h"
#include "IExtendedProps.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordObjects.h"
#include "TXResourceString.h"
#include "data/DocumentTagLabelFormat.h"
#include "data/ParamDefs.h"
#include "tools/DocumentUnits.h"
#include "tools/PathGeometry.h"
#include "tools/ToolFeedback.h"
#include "ui/DlgTagLabelEdit.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using Data::CDataParamAssociation;
using Data::CDatamarkLabel;
using Data::CObjTagLabelAssoc;
using namespace Data::TagLabelNames;
using YDFC::Math::YDArc2D;
using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

const ParametricDefinitionByName kDefinition{"ExtTagLabel", "LocalizedName", 0,     true, true,
                                             false,         false,           false, false};

constexpr int16_t kSymbolType = 15;
constexpr int16_t kSymbolDefinitionType = 16;
constexpr int16_t kTextType = 10;
// Serves both as an absolute and as a relative tolerance, see Nearly.
constexpr double kTolerance = 1e-13;

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtTagLabel", key, 1)); }

// Near zero the difference itself is measured, since a relative test against zero would fail for
// tiny rounding errors. Otherwise the tolerance grows with the larger value: at 1000 two numbers
// may differ by about 1e-10.
bool Nearly(double a, double b) {
  if (std::fabs(a) <= kTolerance || std::fabs(b) <= kTolerance) return std::fabs(a - b) <= kTolerance;
  return std::fabs(a - b) <= kTolerance * std::max(std::fabs(a), std::fabs(b));
}
// Rounding at either limit is forgiven: 1 + 5e-14 still counts as inside the range, 1.001 does
// not.
bool OutOfUnitRange(double a) { return (a < 0 && !Nearly(a, 0)) || (a > 1 && !Nearly(a, 1)); }

WorldPt W(const YDPoint2D& p) {
  WorldPt w;
  w.x = p.x;
  w.y = p.y;
  return w;
}

// Maps the label's frame to document coordinates; its offset is the label's origin, and its
// inverse brings anchor and cursor points into the frame.
YDTransformMatrix EntityMatrix(KDObjectHandle h) {
  YDTransformMatrix m;
  YDObject(h).GetEntityMatrix(m);
  return m;
}

// The association's offset seen from above; the height part is left out and has to be read
// separately where it matters.
YDPoint2D Offset2D(YDParametricObj& label) {
  return YDPoint2D(label.GetParamReal(kAssociationOffX), label.GetParamReal(kAssociationOffY));
}

// The copy of the design's members into the label.
struct Expansion {
  KDObjectHandle label;
  CDatamarkLabel& data;
  // May be null for a label that is tied to nothing; texts taken from the object then depend on
  // what the lookup makes of null.
  KDObjectHandle tagged;
  double scale;
  bool mirrored;
  // 180 for a mirrored label and 0 otherwise, so an unmirrored label's members are not rotated.
  double halfTurn;
  // Counts the members added to the label. When it is still zero after the expansion, the caller
  // shows a notice text instead.
  int copied = 0;

  // The drawing of a symbol instance: its definition's, where it stands.
  void ExpandSymbol(KDObjectHandle instance, bool left) {
    // The instance itself is not copied. Its definition's members are, moved by the instance's
    // offset, so the label ends up holding plain objects whose texts can be filled in.
    KDObjectHandle d = YDFC::YDObjects::YDSymbolObj(instance).GetDefinition();
    if (d && gSDK->GetObjectType(d) == kSymbolDefinitionType) {
      const YDPoint3D at = EntityMatrix(instance).GetOffset();
      Expand(d, YDPoint2D(at.x, at.y), left);
    }
  }
  void Expand(KDObjectHandle container, const YDPoint2D& offset, bool left) {
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
      const int16_t type = gSDK->GetObjectType(m);
      // Symbol instances are resolved recursively, so placeholders inside them are reached too.
      if (type == kSymbolType) {
        ExpandSymbol(m, left);
        continue;
      }
      if (type == 0) continue;
      KDObjectHandle x = gSDK->DuplicateObject(m);
      if (!x) continue;
      YDObject copy(x);
      // Scaling and rotation are about the origin and so must come before the move, or the offset
      // would be scaled and turned as well. With scale 2, a member at x = 3 and an offset of 10,
      // the copy lands at 16; moving first would give 26.
      if (!Nearly(scale, 1)) copy.ScaleObject(YDPoint2D(0, 0), scale, scale);
      // Left side and mirrored matrix cancel each other out: the flip below happens when exactly
      // one of them holds. For a mirrored label the half turn is +180 on the right side and -180
      // on the left.
      const double angle = left != mirrored ? halfTurn : -halfTurn;
      if (angle != 0) copy.RotateObject(YDPoint2D(0, 0), angle);
      copy.MoveObject(offset.x, offset.y);
      // Mirrored in X; texts through the host's own text transformation,
      // which keeps them readable.
      if (left != mirrored) Tools::TransformObject(x, *YDTransformMatrix(-1, 1, 1).GetHostMatrix());
      // The text is filled in before the reset, so the reset works on the final characters.
      if (type == kTextType) FillPlaceholder(x);
      gSDK->ResetObject(x);
      gSDK->AddObjectToContainer(x, label);
      ++copied;
    }
  }

  // "#n#" becomes the text of field n, keeping the text's formatting.
  void FillPlaceholder(KDObjectHandle text) {
    YDFC::YDObjects::YDTextBlockObj t(text);
    const TXString chars = t.GetText();
    // The text must consist of the placeholder alone: "#3#" is replaced, while "##" and "Size #3#"
    // stay as they are.
    if (chars.GetLength() <= 2 || chars.Left(1) != TXString("#") || chars.Right(1) != TXString("#")) return;
    const TXString inner = chars.Mid(1, chars.GetLength() - 2);
    // Characters that are not a number give field 0. If the label has no entry for the number, the
    // replacement is empty and the placeholder disappears.
    const uint32_t n = uint32_t(std::atoi(inner.GetStdString().c_str()));
    // The old length has to be read before the new text is appended, because it tells how much to
    // delete from the front. For "#3#" with the value "12" the text becomes "#3#12", and removing
    // the first 3 characters leaves "12".
    const int32_t count = JD_GetTextLength(gHostCallBack, text);
    t.AddText(TagFieldText(data, tagged, n));
    JD_DeleteTextCharacters(gHostCallBack, text, 0, count);
  }
};

// The leader from the label's origin to the leader end e (label frame);
// the Bezier control points come back through q1 and q2.
void DrawLeader(CDatamarkLabel& label, const YDPoint2D& e, bool& bezier, YDPoint2D& q1, YDPoint2D& q2) {
  const TXString type = label.GetParamString(kLeaderType);
  const double d = e.Length();
  const bool custom = label.GetParamBool(kCustomLeaderLength);
  // The sign of the stored length carries no meaning here; a length near zero counts as not given.
  double L = std::fabs(label.GetParamReal(kLeaderLength));
  // The leader end must not coincide with the label's origin, as d is the divisor.
  // RegenerateTagLabel calls this function only for a distance above 1e-7.
  const YDPoint2D u = e / d;
  KDObjectHandle leader = nullptr;
  bool markerAtBeginning = false;
  if (type.EqualNoCase("Line")) {
    // A custom length holds only if it is not zero and does not pass the leader end. At a distance
    // of 10, a custom 4 draws the first 4 units, while a custom 15 is replaced in the parameter by
    // 10.
    if (!(custom && !Nearly(L, 0) && (L < d || Nearly(L, d)))) {
      label.SetParamReal(kLeaderLength, d);
      L = d;
    }
    const YDPoint2D end = u * L;
    // A line of no length is not created; the null handle then ends the function before markers
    // are set.
    if (!Nearly(end.x, 0) || !Nearly(end.y, 0)) leader = JD_CreateLine(gHostCallBack, WorldPt{}, W(end));
  } else if (type.EqualNoCase("Arc")) {
    // The sign of the radius selects the side of the arc's centre, its absolute value the size.
    const double r0 = label.GetParamReal(kLeaderRadius);
    const bool neg = r0 < 0 && !Nearly(r0, 0);
    double r = std::fabs(r0);
    // A radius smaller than the distance is raised to it and stored with its sign kept. For a
    // distance of 6 and a radius of -4 the parameter becomes -6.
    if (d > r) {
      label.SetParamReal(kLeaderRadius, neg ? -d : d);
      r = d;
    }
    // Distance from the middle of the chord to the centre: with r = 6 and d = 6 it is the root of
    // 36 - 9, about 5.2.
    const double h = std::sqrt(std::max(0.0, r * r - d * d * 0.25));
    const YDPoint2D n = YDPoint2D(e.y, -e.x).GetNormalized();
    // The normal n turns with the leader, so the side is swapped for a leader that goes up. As a
    // result a positive radius puts the centre on the +x side of the chord whether the leader runs
    // up or down, and a negative one on the -x side.
    const bool flip = (e.y > 0 && !Nearly(e.y, 0)) ? !neg : neg;
    const YDPoint2D c = e / 2 - n * ((flip ? -1.0 : 1.0) * h);
    const double a0 = (YDPoint2D(0, 0) - c).GetAngleDeg();
    const double a1 = (e - c).GetAngleDeg();
    double w = a1 - a0;
    const double len = std::fabs(w * M_PI / 180 * r);
    if (custom && !Nearly(L, 0) && L < len && !Nearly(L, len)) {
      // The sweep is shortened in proportion, starting at the label's origin: a custom length of 3
      // on an arc of length 12 keeps a quarter of the sweep.
      const double shorter = w * L / len;
      if (std::fabs(w) > std::fabs(w - shorter) && !Nearly(std::fabs(w), std::fabs(w - shorter))) w = shorter;
    } else {
      label.SetParamReal(kLeaderLength, len);
    }
    // The rectangle is the box around the full circle in the order top, left, bottom, right; the
    // start angle and sweep select the part that is drawn.
    leader = JD_CreateArc(gHostCallBack, WorldRect{c.y + r, c.x - r, c.y - r, c.x + r}, a0, w);
    markerAtBeginning = !flip;
  } else if (type.EqualNoCase("Bezier")) {
    double f1 = label.GetParamReal(kBezierLenFactor1), f2 = label.GetParamReal(kBezierLenFactor2);
    // A factor outside 0 to 1 is replaced by its default, both for this drawing and in the
    // parameter, so the handles later work with the value that was drawn.
    if (OutOfUnitRange(f1)) label.SetParamReal(kBezierLenFactor1, f1 = 0.25);
    if (OutOfUnitRange(f2)) label.SetParamReal(kBezierLenFactor2, f2 = 0.75);
    double o1 = label.GetParamReal(kBezierOffset1), o2 = label.GetParamReal(kBezierOffset2);
    // An offset of zero means "not set yet" and becomes a quarter of the distance, to opposite
    // sides for the two points. At a distance of 8 they are 2 and -2, which gives an S shape.
    if (Nearly(o1, 0)) label.SetParamReal(kBezierOffset1, o1 = d * 0.25);
    if (Nearly(o2, 0)) label.SetParamReal(kBezierOffset2, o2 = d * -0.25);
    const YDPoint2D n = u.Perpendicular();
    // Each control point is a fraction of the way along the leader plus a sideways offset: at a
    // distance of 8 with factor 0.25 and offset 2 it stands 2 along and 2 beside.
    q1 = u * (f1 * d) + n * o1;
    q2 = u * (f2 * d) + n * o2;
    YDPolygon2D path;
    path.AddVertex(YDPoint2D(0, 0), YDFC::Math::kVertexCorner);
    path.AddVertex(q1, YDFC::Math::kVertexBezier);
    path.AddVertex(q2, YDFC::Math::kVertexBezier);
    path.AddVertex(e, YDFC::Math::kVertexCorner);
    path.SetClosed(false);
    leader = YDFC::YDObjects::YDPolygon2DObj(path).GetHandle();
    // Its length along the host's flattening of the curve; a shorter custom
    // length splits the curve there (the host's split) and keeps its first
    // piece. A point that cannot be found leaves the whole curve.
    if (leader) {
      // The flattened polygon is needed for measuring alone and is deleted below, whichever way
      // the length is settled.
      if (KDObjectHandle flat = gSDK->ConvertToPolygon(leader, true)) {
        YDPolygon2D flattened;
        YDFC::YDObjects::YDPolygon2DObj(flat).GetPolygon(flattened);
        const double length = flattened.GetLength();
        YDPoint2D cut;
        ptrdiff_t segment = -1;
        if (custom && !Nearly(L, 0) && L < length && !Nearly(L, length)) {
          if (flattened.PointAtDistance(L, cut, segment)) {
            constexpr int32_t kMaxPieces = 8;
            KDObjectHandle pieces[kMaxPieces] = {};
            int32_t count = 0;
            const WorldPt at = W(cut);
            if (gSDK->SplitPolyline(leader, &at, 1, pieces, kMaxPieces, count) && count > 0 && pieces[0]) {
              // The reported count may exceed the array, so the loop is bounded by both. Pieces
              // after the first lie beyond the custom length and are dropped.
              for (int32_t i = 1; i < std::min(count, kMaxPieces); ++i)
                if (pieces[i]) gSDK->DeleteObject(pieces[i], true);
              // The uncut curve goes only after a usable first piece is known; on a failed split
              // the whole curve remains the leader.
              gSDK->DeleteObject(leader, true);
              leader = pieces[0];
            }
          }
        } else {
          // Without a usable custom length the parameter takes the measured length. A shorter
          // custom length is left as entered.
          label.SetParamReal(kLeaderLength, length);
        }
        gSDK->RecordObjectBeforeDelete(flat);
        gSDK->DeleteObject(flat, false);
      }
    }
    // Set even if no curve could be created, since the caller uses it for the flags of the two
    // Bezier control points.
    bezier = true;
  }
  // An unrecognised leader type also ends here, with nothing drawn.
  if (!leader) return;
  // The label's own end marker goes on the leader's end, or on its
  // beginning for an arc drawn from the leader end towards the label.
  bool start = false, end = false;
  int32_t style = 0;
  double size = 0;
  gSDK->GetObjectMarkersEx(label.GetHandle(), start, end, style, size);
  gSDK->SetObjectMarkersEx(leader, markerAtBeginning && end, !markerAtBeginning && end, style, size);
  // A leader is a bare line; an arc or curve could otherwise be given a fill.
  YDFC::YDObjects::YDObjectAttr(leader).SetFillNone();
}

}  // namespace

// --- field texts ---

namespace {

// A record field as the document shows it: lengths, areas and volumes as
// the host's texts in the document's units, with the unit names or without,
// an angle field as the host's angle text, anything else (coordinates too)
// as the field's own text. The label's regeneration account shows an angle
// field's number as dimension text; the account of the field assignments,
// which defines what each kind of field shows, says the host's angle text,
// and that one holds: a number of degrees read as a length would show in the
// document's length unit, so 45 degrees would read as a length in feet.
TXString RecordFieldText(YDFC::YDObjects::YDRecordObj record, const TXString& field, bool showUnits) {
  const int32_t type = record.GetFieldType(field);
  TXString out;
  switch (type) {
    case kFieldCoordDisp: Tools::FormatLengthText(record.GetFieldReal(field), out, showUnits); break;
    // The unit switch has no influence on angle texts.
    case kFieldAngle: out = YDFC::Tools::YDStringConv(record.GetFieldReal(field)).GetAngleText(); break;
    case kFieldArea: Tools::FormatAreaText(record.GetFieldReal(field), out, showUnits); break;
    case kFieldVolume: Tools::FormatVolumeText(record.GetFieldReal(field), out, showUnits); break;
    default: out = record.GetFieldString(field); break;
  }
  return out;
}

// The field of the first record of the format (ignoring case) attached to
// the object; a record of an interface kind met on the way is searched the
// same way before the walk goes on. The nesting comes from a document and
// nothing stops it from going deeper than any stack, so the search goes no
// more than eight levels below the object's own records.
bool SearchRecords(KDObjectHandle h, const TXString& format, const TXString& field, bool showUnits, TXString& out,
                   int depth = 0) {
  constexpr int kMaxNesting = 8;
  constexpr int16_t kRecordType = 48;
  // Depth 0 stands for the object's own records, so nested records down to depth 8 are searched
  // and a call at depth 9 returns at once.
  if (!h || depth > kMaxNesting) return false;
  YDFC::YDObjects::YDObject owner(h);
  for (KDObjectHandle r = owner.FindAuxObjectOfType(kRecordType); r; r = owner.FindAuxObjectOfType(kRecordType, r)) {
    YDFC::YDObjects::YDRecordObj record(r, 1);
    // The first record of the format settles the search, even if its field gives an empty text;
    // later records of the same format are not looked at.
    if (record.GetFormatName().EqualNoCase(format)) {
      out = RecordFieldText(record, field, showUnits);
      return true;
    }
    if (YDFC::YDObjects::YDRecordObj(r, YDFC::YDObjects::kRecordKindDetermine).IsInterfaceKind() &&
        SearchRecords(r, format, field, showUnits, out, depth + 1)) return true;
  }
  // Nothing was found, and out keeps what the caller put in it.
  return false;
}

}  // namespace

// Looks up entry n of the label and gets its text from the tagged object's provider, a fixed value
// or a record attached to the tagged object. Beyond returning the text, it can write it to a
// record already attached to the label. An empty result is written as well, and a missing record
// is not created.
TXString TagFieldText(CDatamarkLabel& label, KDObjectHandle tagged, uint32_t n) {
  auto& fields = label.GetFields();
  auto it = fields.find(n);
  // An unknown number returns before the write step, so no record is touched.
  if (it == fields.end()) return TXString();
  const CDataParamAssociation::SEntry& e = it->second;
  TXString out;
  switch (e.valueType) {
    case CDataParamAssociation::kAssocObjParam: {
      // Without a provider for the tagged object the text stays empty.
      CObjTagLabelAssoc assoc(tagged);
      if (Data::IProviderTagLabel* provider = assoc.GetProvider())
        provider->GetParamValueText(out, e.paramName, e.showUnits);
      break;
    }
    case CDataParamAssociation::kCustomValue:
      out = e.customValue;
      break;
    case CDataParamAssociation::kAssocObjRecFld:
      SearchRecords(tagged, e.recordName, e.paramName, e.showUnits, out);
      break;
    default:
      break;
  }
  // The value also goes into a field of a record of the label's own.
  if (e.writeToRecord && !e.writeRecordName.IsEmpty() && !e.writeFieldName.IsEmpty())
    if (KDObjectHandle own = YDFC::YDObjects::YDRecordObj::FindRecordByFormatName(label.GetHandle(), e.writeRecordName))
      YDFC::YDObjects::YDRecordObj(own, 1).SetFieldString(e.writeFieldName, out);
  return out;
}

// --- regeneration ---

void RegenerateTagLabel(KDObjectHandle h) {
  CDatamarkLabel label(h);
  const YDTransformMatrix M = EntityMatrix(h);
  const bool mirrored = M.IsSingularOrMirrored();
  // Stays 1 when no layer can be found, which leaves the design at its own size.
  double scale = 1.0;
  KDObjectHandle layer = YDObject(h).GetParentLayer();
  if (!layer) layer = gSDK->GetActiveLayer();
  if (layer) gSDK->GetLayerScale(layer, scale);

  YDPoint3D A(0, 0, 0);
  // With false the anchor comes back in document coordinates; the handle code passes true to get
  // it in the label's frame.
  KDObjectHandle tagged = label.GetTaggedObject(&A, false);
  const YDPoint3D E(A.x + label.GetParamReal(kAssociationOffX), A.y + label.GetParamReal(kAssociationOffY),
                    A.z + label.GetParamReal(kAssociationOffZ));

  // Side: a leader end to the right of the label puts the label on its left.
  bool left = false;
  const TXString side = label.GetParamString(kHorizontalPosition);
  // Left and Right are taken as set, ignoring case; other values leave the choice to the position
  // of the leader end.
  if (side.EqualNoCase("Left")) {
    left = true;
  } else if (side.EqualNoCase("Right")) {
    left = false;
  } else {
    // Measured on the label's working plane.
    TransformMatrix plane;
    gSDK->GetPlanarRefMatrix(gSDK->GetPlanarRef(h), plane);
    const YDTransformMatrix P(plane);
    const YDPoint3D O = M.TransformPoint(YDPoint3D(0, 0, 0));
    const YDPoint3D pe = P.InverseTransformPoint(E), po = P.InverseTransformPoint(O);
    // The angle runs from the label's origin to the leader end. An end at (5, 2) from the origin
    // gives about 22 degrees and puts the label on the left; an end straight above gives 90 and
    // counts as right, because both limits are excluded.
    const double a = YDPoint2D(pe.x - po.x, pe.y - po.y).GetAngleDeg();
    left = a > -90 && a < 90 && !Nearly(a, -90) && !Nearly(a, 90);
  }

  Expansion expansion{h, label, tagged, scale, mirrored, mirrored ? 180.0 : 0.0};
  // The label's design: its profile group, which holds the design's symbol
  // instance.
  if (KDObjectHandle design = JD_GetCustomObjectProfileGroup(gHostCallBack, h))
    expansion.Expand(design, YDPoint2D(0, 0), left);
  // Covers both a missing design and one without usable members, so the label does not come out
  // without a text.
  if (expansion.copied == 0) {
    YDFC::YDObjects::YDTextBlockObj none(Text("NoTagLabelSymbol"), YDPoint2D(0, 0));
  }

  // Both points stay at the label's origin for a label without an object, which also rules out a
  // leader.
  YDPoint2D a2(0, 0), e2(0, 0);
  if (tagged) {
    // The label's contents are drawn in its own frame, so the document points are brought back
    // through the inverse matrix.
    const YDPoint3D a = M.InverseTransformPoint(A), e = M.InverseTransformPoint(E);
    a2 = YDPoint2D(a.x, a.y);
    e2 = YDPoint2D(e.x, e.y);
  }
  bool bezier = false;
  YDPoint2D q1(0, 0), q2(0, 0);
  const TXString leaderType = label.GetParamString(kLeaderType);
  // The minimum length protects the division by the distance in DrawLeader. For leaders other than
  // Bezier q1 and q2 stay at the origin.
  if (tagged && e2.Length() > 1e-7 && !leaderType.IsEmpty() && !leaderType.EqualNoCase("None"))
    DrawLeader(label, e2, bezier, q1, q2);

  // The settings of a label on a parametric object become the document's
  // settings for labels of that kind (not while a new label is being built).
  if (tagged && YDParametricObj::IsParametricObject(tagged)) {
    Data::CDocumentTagLabelFormat format(Data::CDocumentTagLabelFormat::KindKeyOf(tagged));
    if (format.IsForUpdate()) {
      format.UpdateFromLabel(label);
      // The anchor seen from the label is turned into the label seen from the anchor: an anchor at
      // (-3, -2) is stored as a shoulder offset of (3, 2).
      format.SetShoulderOffset(YDPoint2D(-a2.x, -a2.y));
      // The symbol's name is taken from the definition of the instance in the design. Without an
      // instance the name is not set here.
      if (KDObjectHandle instance = Data::GetTagLabelSymbolInstance(h)) {
        TXString name;
        gSDK->GetObjectName(YDFC::YDObjects::YDSymbolObj(instance).GetDefinition(), name);
        format.SetSymbolName(name);
      }
    }
  }

  // The count must match the indices 0 to 4 below. The handle code reads index 0 as the leader end
  // and index 1 as the anchor, so their order must be kept.
  gSDK->InitControlPoints(h, 5, 0, 0);
  auto at = [](const YDPoint2D& p) { return WorldPt3{p.x, p.y, 0}; };
  gSDK->SetControlPoint(h, 0, at(e2), true, !tagged, kTagLeaderEnd);
  gSDK->SetControlPoint(h, 1, at(a2), true, false, kTagAnchor);
  gSDK->SetControlPoint(h, 2, at(YDPoint2D(0, 0)), true, !tagged, kTagShoulder);
  gSDK->SetControlPoint(h, 3, at(q1), true, !bezier, kTagBezier1);
  gSDK->SetControlPoint(h, 4, at(q2), true, !bezier, kTagBezier2);
}

// --- the extension and its sink ---

CExtTagLabelObj::CExtTagLabelObj(CallBackBlock* block)
    : YDExtensionParametric(block, kDefinition, Data::gTagLabelParamDefs, Data::gTagLabelChoiceDefs),
      fName(Data::kTagLabelName) {}

// A failed allocation yields null instead of an exception, as the caller is the host.
Yardlow::Extension::IParametricEventSink* CExtTagLabelObj::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtTagLabelObj_EventSink(owner);
}

// Creates the object that answers the requested interface id. For an id not listed here no
// provider is set.
void CExtTagLabelObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles)
    SetProducedProvider(new (std::nothrow) CTagLablelCursorHandles(this));
  else if (GetRequestedProviderID() == Yardlow::Extension::IID_ILeaderLineProvider)
    SetProducedProvider(new (std::nothrow) CTagLablelLeaderLineProvider(this));
  else if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(CreateTagLabelShapePane(this));
}

CExtTagLabelObj_EventSink::CExtTagLabelObj_EventSink(IYDUnknown* owner) : YDParametric_EventSink(owner) {}

int32_t CExtTagLabelObj_EventSink::OnInitProperties(int32_t codeRef) {
  YDParametric_EventSink::OnInitProperties(codeRef);
  // If the host does not offer the interface, the type properties are skipped and the call still
  // returns 0.
  YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps);
  if (props) {
    props->SetObjectTypePropertyChar(codeRef, 10, 2);
    props->SetObjectTypeProperty(codeRef, 47, true);
    props->SetObjectTypeProperty(codeRef, 18, true);
    props->SetObjectTypeProperty(codeRef, 2, true);
    props->SetObjectTypePropertyChar(codeRef, 3, 1);
    props->SetObjectTypeProperty(codeRef, 66, true);
  }
  int16_t on = 1;
  gSDK->SetHostVariable(590, &on);
  return 0;
}

int32_t CExtTagLabelObj_EventSink::OnSpecialEditDefault() {
  KDObjectHandle label = GetCurrentObject();
  if (!label) return -5;
  // The result depends on what the edit function reports; a missing label is answered like an edit
  // that reports false.
  return UI::EditTagLabel(label) ? -4 : -5;
}

// While the whole label is dragged, shows a line from the leader end, which stays in place, to
// where the label's origin would land.
int32_t CExtTagLabelObj_EventSink::OnEvent69(Yardlow::Extension::ParametricMessage* message) {
  auto* drag = dynamic_cast<Yardlow::Extension::ParametricDragMessage*>(message);
  if (!drag) return -8;
  CDatamarkLabel label(drag->fObject);
  YDPoint3D anchor(0, 0, 0);
  // Leaves before the drawing flag is changed, so this path has nothing to restore.
  if (!label.GetTaggedObject(&anchor, false)) return 0;
  // The flag is saved here and put back after the feedback line has been added; a new return in
  // between would have to restore it too.
  const bool drawing = gSDK->GetInteractiveDrawFlag();
  gSDK->SetInteractiveDrawFlag(false);
  const YDPoint2D end(anchor.x + label.GetParamReal(kAssociationOffX), anchor.y + label.GetParamReal(kAssociationOffY));
  // Removes the line of the previous mouse position; without this the lines would pile up.
  Tools::ClearToolFeedback();
  WorldPt cursor{1e100, 1e100}, start{1e100, 1e100};
  gSDK->GetCursorPoint(cursor);
  gSDK->GetToolPoint(0, start);
  const YDPoint3D origin = EntityMatrix(drag->fObject).GetOffset();
  // The origin moves by the cursor's travel since the drag began, not to the cursor: origin (10,
  // 0), start (2, 1) and cursor (5, 1) give (13, 0).
  const YDPoint2D moved(origin.x + cursor.x - start.x, origin.y + cursor.y - start.y);
  Tools::AddFeedbackLine(YDFC::Math::YDLine2D(end, moved));
  gSDK->SetInteractiveDrawFlag(drawing);
  return -8;
}

int32_t CExtTagLabelObj_EventSink::OnRecalculate() {
  RegenerateTagLabel(GetCurrentObject());
  return 0;
}

int32_t CExtTagLabelObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  // Removes the feedback line that OnEvent69 may have left on the screen.
  if (state && state->fState == 1) Tools::ClearToolFeedback();
  return 0;
}

// --- handles ---

namespace {

bool ReadPoint(KDObjectHandle h, int32_t index, WorldPt3& out) {
  return gSDK->GetCustomControlPoint(h, index, out, 0, 0, nullptr);
}

bool SamePoint(const WorldPt3& a, const WorldPt3& b) { return Nearly(a.x, b.x) && Nearly(a.y, b.y) && Nearly(a.z, b.z); }

// A null handle is answered with false, so the leader line functions can pass on what they are
// given.
bool IsTagLabel(KDObjectHandle h) { return h && YDParametricObj::GetParametricRecordFormat(h, Data::kTagLabelName); }

// The shoulder is the label's origin in document coordinates, without its height.
YDPoint2D Shoulder(KDObjectHandle h) {
  const YDPoint3D o = EntityMatrix(h).GetOffset();
  return YDPoint2D(o.x, o.y);
}

// Where a dragged Bezier point stands along the leader (f) and beside it (g).
// The leader's length: to its end in space, the height offset included.
double LeaderLength3D(CDatamarkLabel& label, const YDPoint3D& anchorInFrame) {
  const YDPoint3D e3(anchorInFrame.x + label.GetParamReal(kAssociationOffX),
                     anchorInFrame.y + label.GetParamReal(kAssociationOffY),
                     anchorInFrame.z + label.GetParamReal(kAssociationOffZ));
  return std::sqrt(e3.x * e3.x + e3.y * e3.y + e3.z * e3.z);
}

// Projects q onto the leader's direction: f is the foot's distance as a share of the leader
// length, g the distance from the foot to q, negative on the left of the leader. With a flat
// leader end at (10, 0), the point (4, -3) gives f = 0.4 and g = 3.
void BezierPlace(CDatamarkLabel& label, const YDPoint3D& anchorInFrame, const YDPoint2D& q, double& f, double& g) {
  const YDPoint2D E(anchorInFrame.x + label.GetParamReal(kAssociationOffX),
                    anchorInFrame.y + label.GetParamReal(kAssociationOffY));
  const double L = LeaderLength3D(label, anchorInFrame);
  const YDPoint2D u = E.GetNormalized();
  const double along = q.x * u.x + q.y * u.y;
  const YDPoint2D foot = u * along;
  // A leader of no length gives 0 instead of a division by zero.
  f = L > 0 ? std::fabs(along) / L : 0;
  g = (q - foot).Length();
  if (YDLine2D(YDPoint2D(0, 0), E).IsPointOnLeft(q)) g = -g;
  // Without this cap a point dragged past the leader end would store a factor that DrawLeader
  // rejects and replaces by its default.
  if (f > 1 && !Nearly(f, 1)) f = 1;
}

}  // namespace

int32_t CTagLablelCursorHandles::GetHandleMode(const Yardlow::Extension::CursorHandleMessage& message) {
  return message.clientID == kTagAnchor ? 1 : 0;
}

void CTagLablelCursorHandles::GetHandleName(const Yardlow::Extension::CursorHandleMessage& message, TXString& out) {
  switch (message.clientID) {
    case kTagLeaderEnd: {
      WorldPt3 p0{}, p1{};
      KDObjectHandle h = gSDK->GetFirstSelectedObject();
      // When both points coincide the two handles lie on top of each other, so the leader end is
      // named as the anchor. OnHandleGrab treats that case as an anchor drag as well.
      const bool onAnchor = h && ReadPoint(h, 0, p0) && ReadPoint(h, 1, p1) && SamePoint(p0, p1);
      out = Text(onAnchor ? "ControlPtHelp_AssociationAnchor" : "ControlPtHelp_LeaderLineEnd");
      break;
    }
    case kTagAnchor: out = Text("ControlPtHelp_AssociationAnchor"); break;
    case kTagShoulder: out = Text("ControlPtHelp_Sholder"); break;
    case kTagBezier1: out = Text("ControlPtHelp_Bezier1"); break;
    case kTagBezier2: out = Text("ControlPtHelp_Bezier2"); break;
    default: out = TXString(); break;
  }
}

void CTagLablelCursorHandles::GetHandleImage(const Yardlow::Extension::CursorHandleMessage& message, TXString& image,
                                       int32_t& flags) {
  // For the other handles image and flags keep the values passed in.
  if (message.clientID != kTagAnchor) return;
  image = TXString("sprinkler/Images/Handle_CtrlPtAnchor.png");
  flags = 0x40004;
}

bool CTagLablelCursorHandles::OnHandleGrab(const Yardlow::Extension::CursorHandleMessage& message) {
  // A candidate from an earlier drag must not survive, or the release could tie the label to it.
  fCandidate = nullptr;
  if (message.clientID != kTagLeaderEnd && message.clientID != kTagAnchor) return true;
  fAnchorDrag = false;
  WorldPt3 p0{}, p1{};
  // An anchor drag needs both points readable and a tagged object, besides equal positions;
  // otherwise the flag stays false.
  if (ReadPoint(message.object, 0, p0) && ReadPoint(message.object, 1, p1) &&
      CDatamarkLabel(message.object).GetTaggedObject(nullptr, false))
    fAnchorDrag = SamePoint(p0, p1);
  return true;
}

bool CTagLablelCursorHandles::OnHandleTrack(const Yardlow::Extension::CursorHandleMessage& message) {
  KDObjectHandle h = message.object;
  WorldPt cursor;
  cursor.x = cursor.y = 1e100;
  gSDK->GetCursorPoint(cursor);
  const YDPoint2D Q(cursor.x, cursor.y);
  // Determined anew at each mouse move, so moving off an object also withdraws it as the target.
  fCandidate = nullptr;
  CDatamarkLabel label(h);
  const int32_t id = message.clientID;
  // The leader end handle can pick a new object only while it lies on the anchor.
  const bool anchorDrag = id == kTagAnchor || (id == kTagLeaderEnd && fAnchorDrag);
  if (anchorDrag) {
    KDObjectHandle under[2] = {nullptr, nullptr};
    // Two objects are requested because the second may be preferred to the first, see
    // PreferContainerObject.
    const int32_t n = gSDK->PickObjectsAtCursor(under, 2);
    KDObjectHandle kept = n > 0 ? PreferContainerObject(under[0], n > 1 ? under[1] : nullptr) : nullptr;
    gSDK->ClearHighlights();
    // Neither the label itself nor the object it already belongs to is offered as a target.
    if (kept && kept != label.GetTaggedObject(nullptr, false) && kept != h) {
      gSDK->HighlightObject(kept);
      fCandidate = kept;
    }
  }
  // An anchor dragged apart from the leader end shows just the highlight, without a line.
  if (id == kTagLeaderEnd || (id == kTagAnchor && fAnchorDrag)) {
    Tools::ClearToolFeedback();
    Tools::AddFeedbackLine(YDLine2D(Shoulder(h), Q));
  } else if (id == kTagShoulder) {
    YDPoint3D A;
    if (label.GetTaggedObject(&A, false)) {
      Tools::ClearToolFeedback();
      // The leader end stays where it is while the shoulder moves, so the line runs from there to
      // the cursor.
      Tools::AddFeedbackLine(YDLine2D(YDPoint2D(A.x, A.y) + Offset2D(label), Q));
    }
  } else if (id == kTagBezier1 || id == kTagBezier2) {
    YDPoint3D A;
    // Here the anchor is asked for in the label's frame, where the Bezier factors and offsets are
    // defined.
    if (label.GetTaggedObject(&A, true)) {
      const YDTransformMatrix m = EntityMatrix(h);
      const YDPoint3D q3 = m.InverseTransformPoint(YDPoint3D(Q.x, Q.y, 0));
      double f = 0, g = 0;
      BezierPlace(label, A, YDPoint2D(q3.x, q3.y), f, g);
      const YDPoint2D E(A.x + label.GetParamReal(kAssociationOffX), A.y + label.GetParamReal(kAssociationOffY));
      const double L = LeaderLength3D(label, A);
      const YDPoint2D u = E.GetNormalized(), n = u.Perpendicular();
      // The point is rebuilt from factor and offset instead of using the cursor directly, so the
      // preview includes the limit placed on the factor.
      auto point = [&](double factor, double offset) { return u * (factor * L) + n * offset; };
      // The dragged point takes the new values, the other one its stored parameters.
      const YDPoint2D c1 = id == kTagBezier1 ? point(f, g)
                                             : point(label.GetParamReal(kBezierLenFactor1), label.GetParamReal(kBezierOffset1));
      const YDPoint2D c2 = id == kTagBezier2 ? point(f, g)
                                             : point(label.GetParamReal(kBezierLenFactor2), label.GetParamReal(kBezierOffset2));
      YDPolygon2D preview;
      for (auto [p, type] : {std::pair{YDPoint2D(0, 0), YDFC::Math::kVertexCorner}, std::pair{c1, YDFC::Math::kVertexBezier},
                             std::pair{c2, YDFC::Math::kVertexBezier}, std::pair{E, YDFC::Math::kVertexCorner}}) {
        // The curve is computed in the label's frame, but the feedback is drawn in document
        // coordinates.
        const YDPoint2D w = m.TransformPoint2D(p);
        preview.AddVertex(w, type);
      }
      preview.SetClosed(false);
      Tools::ClearToolFeedback();
      Tools::AddFeedbackPolygon(preview);
    }
  }
  return true;
}

bool CTagLablelCursorHandles::OnHandleRelease(const Yardlow::Extension::CursorHandleMessage& message) {
  KDObjectHandle h = message.object;
  gSDK->ClearHighlights();
  Tools::ClearToolFeedback();
  const YDPoint2D D = [] {
    WorldPt p;
    p.x = p.y = 1e100;
    gSDK->GetToolPoint(1, p);
    return YDPoint2D(p.x, p.y);
  }();
  CDatamarkLabel label(h);
  const int32_t id = message.clientID;
  bool changed = false;
  if (id == kTagLeaderEnd || id == kTagAnchor) {
    KDObjectHandle T = label.GetTaggedObject(nullptr, false);
    // The candidate found by the last track call is checked again against the label's present
    // object.
    const bool usable = fCandidate && fCandidate != T && fCandidate != h;
    // Ties the label to the candidate and makes the drop point the leader end. With a drop at (12,
    // 7) and the new anchor at (10, 5) the stored offset is (2, 2).
    auto reassociate = [&] {
      // The old link is removed first, if there was one, so the label does not remain listed with
      // two objects.
      if (T) Data::RemoveTagLabelAssociation(T, h);
      Data::AddTagLabelAssociation(fCandidate, h);
      const YDPoint3D a = CObjTagLabelAssoc(fCandidate).GetAnchorPoint();
      label.SetParamReal(kAssociationOffX, D.x - a.x);
      label.SetParamReal(kAssociationOffY, D.y - a.y);
      changed = true;
    };
    // Without a tagged object there is no anchor to measure from, so nothing is stored and the
    // label is not reset.
    auto moveLeaderEnd = [&] {
      if (!T) return;
      const YDPoint3D a = CObjTagLabelAssoc(T).GetAnchorPoint();
      label.SetParamReal(kAssociationOffX, D.x - a.x);
      label.SetParamReal(kAssociationOffY, D.y - a.y);
      changed = true;
    };
    // An anchor dragged on its own can only change the object: dropped where there is no usable
    // candidate, it leaves the label as it was.
    if (id == kTagAnchor && !fAnchorDrag) {
      if (usable) reassociate();
    } else if (fAnchorDrag) {
      // With leader end and anchor at one place the drag could mean either, so the user is asked
      // when a candidate lies under the cursor. Without one it is a plain move of the leader end.
      if (usable) {
        const int32_t answer = YDFC::YDUI::YDDialog::AlertQuestion(
            Text("AssociateWithNewObject Msg"), Text("AssociateWithNewObject Adv"), 0, Text("AssociateWithNewObject Yes"),
            Text("AssociateWithNewObject Cancel"), Text("AssociateWithNewObject No"), TXString());
        // Yes (the first button) ties the label to the new object, No (the
        // third) only moves the leader end, Cancel keeps everything.
        if (answer == 1)
          reassociate();
        else if (answer == 3)
          moveLeaderEnd();
      } else {
        moveLeaderEnd();
      }
    } else {
      moveLeaderEnd();
    }
    // The new offsets show only after the label has been rebuilt; a cancelled or void drag skips
    // that work.
    if (changed) YDObject(h).ResetObject();
  } else if (id == kTagShoulder) {
    // Moving the shoulder changes just the label's matrix. The offsets are relative to the anchor,
    // so the leader end keeps its place in the document.
    YDTransformMatrix m = EntityMatrix(h);
    m.SetTranslation(YDPoint3D(D.x, D.y, 0));
    YDObject(h).SetEntityMatrix(m);
    YDObject(h).ResetObject();
  } else if (id == kTagBezier1 || id == kTagBezier2) {
    YDPoint3D A;
    if (label.GetTaggedObject(&A, true)) {
      const YDPoint3D q3 = EntityMatrix(h).InverseTransformPoint(YDPoint3D(D.x, D.y, 0));
      double f = 0, g = 0;
      BezierPlace(label, A, YDPoint2D(q3.x, q3.y), f, g);
      // Factor and offset describe one point and must go to the same pair of parameters; mixing
      // the pairs would move both points.
      label.SetParamReal(id == kTagBezier1 ? kBezierLenFactor1 : kBezierLenFactor2, f);
      label.SetParamReal(id == kTagBezier1 ? kBezierOffset1 : kBezierOffset2, g);
      YDObject(h).ResetObject();
    }
  }
  // The state belongs to a single drag and is cleared even if nothing was changed.
  fAnchorDrag = false;
  fCandidate = nullptr;
  return true;
}

// Ends tracking without storing anything: removes highlight and feedback and forgets the state
// that OnHandleRelease would have used.
void CTagLablelCursorHandles::OnHandleTrackEnd(const Yardlow::Extension::CursorHandleMessage&) {
  gSDK->ClearHighlights();
  Tools::ClearToolFeedback();
  fAnchorDrag = false;
  fCandidate = nullptr;
}

// --- leader lines ---

int32_t CTagLablelLeaderLineProvider::GetShoulderPoint(KDObjectHandle tag, WorldPt& out) {
  // The functions of this provider answer 1 for an object that is not a tag label and 0 on
  // success.
  if (!IsTagLabel(tag)) return 1;
  out = W(Shoulder(tag));
  return 0;
}

int32_t CTagLablelLeaderLineProvider::SetShoulderPoint(KDObjectHandle tag, const WorldPt& point) {
  if (!IsTagLabel(tag)) return 1;
  YDTransformMatrix m = EntityMatrix(tag);
  const YDPoint3D old = m.GetOffset();
  // The caller gives a plan point without a height, so the label's present height is kept.
  m.SetTranslation(YDPoint3D(point.x, point.y, old.z));
  YDObject(tag).SetEntityMatrix(m);
  gSDK->MarkObjectChanged(tag);
  YDObject(tag).ResetObject();
  return 0;
}

// The given point is not used and the label stays as it is; the answer only tells whether the
// object is a tag label.
int32_t CTagLablelLeaderLineProvider::SetLabelPoint(KDObjectHandle tag, const WorldPt&) {
  return IsTagLabel(tag) ? 0 : 1;
}

int32_t CTagLablelLeaderLineProvider::GetLeaderStartPoint(KDObjectHandle tag, WorldPt& out) {
  if (!IsTagLabel(tag)) return 1;
  CDatamarkLabel label(tag);
  YDPoint3D A;
  // A label tied to no object has no start point, which is reported with 1, and out is left
  // unchanged.
  if (!label.GetTaggedObject(&A, false)) return 1;
  out = W(YDPoint2D(A.x, A.y) + Offset2D(label));
  return 0;
}

// Chooses between the two objects picked under the cursor. The second wins if it is a parametric
// object or symbol whose parent has type 68 or 89; in other cases the first is returned, which
// also covers a missing second.
KDObjectHandle PreferContainerObject(KDObjectHandle first, KDObjectHandle second) {
  if (second) {
    const int16_t type = gSDK->GetObjectType(second);
    KDObjectHandle parent = gSDK->GetParentObject(second);
    const int16_t ptype = parent ? gSDK->GetObjectType(parent) : int16_t(0);
    if ((type == Data::kParametricObjectType || type == kSymbolType) && (ptype == 68 || ptype == 89)) return second;
  }
  return first;
}

}  // namespace Irrigation::Extensions
