// What each function code reads from the tagged object, the tag or the
// document. Every evaluator starts from a fresh value and reports nothing: a
// code that does not apply leaves the value without kind.
#include <cmath>
#include <cstdlib>

#include "CFormatString.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "IYardscript.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/formula/HostNumbers.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDRoofObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDViewportObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/tools/StringConv.h"

namespace Datamark::Formula::Evaluators {

namespace {

using YDFC::Tools::YDStringConv;
using YDFC::YDObjects::YDClass;
using YDFC::YDObjects::YDLayerObj;
using YDFC::YDObjects::YDLine2DObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDPolygon3DObj;
using YDFC::YDObjects::YDRoofFaceObj;
using YDFC::YDObjects::YDRoofObj;
using YDFC::YDObjects::YDSymbolDefObj;
using YDFC::YDObjects::YDWallObj;

// Host object types the evaluators tell apart.
enum : int16_t {
  kRectangleType = 3,
  kSymbolType = 15,
  kCurveType = 111,
  kLayerKindSheet = 2,
};

int16_t TypeOf(KDObjectHandle h) { return h ? YDObject(h).GetType() : int16_t(0); }
bool IsRoofOrFace(KDObjectHandle h) { return YDRoofObj::IsRoofObject(h) || YDRoofFaceObj::IsRoofFaceObject(h); }

constexpr int16_t kClassObjectTypeCode = 94;

TXString ObjectName(KDObjectHandle h) {
  TXString name;
  if (gSDK && h) gSDK->GetObjectName(h, name);
  return name;
}

TXString Description(KDObjectHandle h) {
  TXString text;
  if (gSDK && h) gSDK->GetObjectDescription(h, text);
  return text;
}

CFormulaValue TextValue(const TXString& text) {
  CFormulaValue v;
  v.kind = eTextValue;
  v.text = text;
  return v;
}

// ---------------------------------------------------------------------------
// Text object functions

template <TXString (*Compute)(KDObjectHandle)>
CFormulaValue Always(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  return TextValue(Compute(r.taggedObject));
}

TXString LayerName(KDObjectHandle h) {
  KDObjectHandle layer = h ? YDObject(h).GetParentLayer() : nullptr;
  return layer ? YDLayerObj(layer).GetLayerName() : TXString();
}
TXString ClassName(KDObjectHandle h) { return h ? YDObject(h).GetObjectClass().GetClassName() : TXString(); }
TXString LayerDescription(KDObjectHandle h) {
  KDObjectHandle layer = h ? YDObject(h).GetParentLayer() : nullptr;
  return layer ? Description(layer) : TXString();
}
// The class object of the object's class; only a class object (type code
// 94) has a description to show.
TXString ClassDescription(KDObjectHandle h) {
  if (!h || !gSDK) return TXString();
  KDObjectHandle definition = gSDK->GetClassObjectByIndex(gSDK->GetObjectClass(h));
  return definition && gSDK->GetObjectTypeCode(definition) == kClassObjectTypeCode ? Description(definition) : TXString();
}
TXString Name(KDObjectHandle h) { return h ? YDObject(h).GetObjectName() : TXString(); }

CFormulaValue Story(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  CFormulaValue v;
  if (!r.taggedObject) return v;
  KDObjectHandle layer = YDObject(r.taggedObject).GetParentLayer();
  KDObjectHandle story = layer && gSDK ? gSDK->GetLayerStory(layer) : nullptr;
  return TextValue(ObjectName(story));
}

CFormulaValue Symbol(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  CFormulaValue v;
  if (TypeOf(r.taggedObject) != kSymbolType || !gSDK) return v;
  KDObjectHandle definition = JD_GetDefinition(gHostCallBack, r.taggedObject);
  return TextValue(definition ? YDSymbolDefObj(definition).GetObjectName() : TXString());
}

// The style of a slab, a wall or a roof always applies (index 0 names no
// style); another plug-in object's only when it or its associated object
// has one.
bool StyleIndex(KDObjectHandle h, int32_t& index) {
  if (!gSDK) return false;
  if (Datamark::Data::IsSlab(h)) {
    index = gSDK->GetSlabStyle(h);
    return true;
  }
  if (YDParametricObj::IsParametricObject(h)) {
    if (gSDK->GetObjectStyleIndex(h, index) && index > 0) return true;
    KDObjectHandle associated = gSDK->GetAssociatedObject(h);
    return associated && gSDK->GetObjectStyleIndex(associated, index) && index > 0;
  }
  if (YDWallObj::IsWallObject(h)) {
    gSDK->GetWallStyle(h, index);
    return true;
  }
  if (IsRoofOrFace(h)) {
    index = gSDK->GetRoofStyle(h);
    return true;
  }
  return false;
}

// The name of the index is asked in every case: where no rule applies, of
// index 0, and the value keeps no kind with the host's name of it.
CFormulaValue ObjectStyle(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  if (!r.taggedObject || !gSDK) return CFormulaValue();
  int32_t index = 0;
  const bool applies = StyleIndex(r.taggedObject, index);
  if (!applies) index = 0;
  TXString name;
  gSDK->GetNameByIndex(index, name);
  if (applies) return TextValue(name);
  CFormulaValue none;
  none.text = name;
  return none;
}

// ---------------------------------------------------------------------------
// Numeric object functions

void FinishAreaValue(const CFunctionRequest& r, double v, CFormulaValue& value) {
  if (r.overrideText.IsEmpty()) {
    value.real = v;
    value.text = YDStringConv(v).GetAreaText(false);
    value.quantity.style = 11;
    value.quantity.kind = eArea;
    value.quantity.value = v;
  } else {
    double parsed = 0;
    if (HostNumbers::ParseArea(r.overrideText, parsed)) {
      value.real = parsed;
      value.kind = eRealValue;
      value.text = YDStringConv(parsed).GetAreaText(false);
      value.quantity.style = 11;
      value.quantity.kind = eArea;
      value.quantity.value = parsed;
    }
  }
  value.quantity.valid = true;
  double n = value.kind == eRealValue ? value.real : double(value.integer);
  value.displayedReal = RoundForDisplay(n, kAreaClass, -1);
  value.hasDisplayedReal = true;
}

void FinishLengthValue(const CFunctionRequest& r, double v, CFormulaValue& value) {
  if (r.overrideText.IsEmpty()) {
    value.real = v;
    value.text = YDStringConv(v).GetDimensionText();
    value.quantity.kind = eLength;
    value.quantity.value = v;
    value.quantity.style = 5;
  } else {
    double parsed = 0;
    if (HostNumbers::ParseDimension(r.overrideText, parsed)) {
      value.real = parsed;
      value.kind = eRealValue;
      value.text = HostNumbers::FormatDimension(parsed);
      value.quantity.kind = eLength;
      value.quantity.value = parsed;
      value.quantity.style = 5;
    }
  }
  value.quantity.valid = true;
  value.hasDisplayedReal = true;
  value.displayedReal = RoundForDisplay(value.real, kLengthClass, -1);
}

// The box preset so that an answer the host leaves out is invalid.
struct Box {
  WorldCube cube{-kNotSetReal, -kNotSetReal, -kNotSetReal, kNotSetReal, kNotSetReal, kNotSetReal};
  bool valid = false;
  explicit Box(KDObjectHandle h) {
    gSDK->GetObjectCube(h, cube);
    valid = cube.maxX >= cube.minX && cube.maxY >= cube.minY && cube.maxZ >= cube.minZ;
  }
  double Extent(int axis) const {
    if (!valid) return 0;
    return axis == 0 ? cube.maxX - cube.minX : axis == 1 ? cube.maxY - cube.minY : cube.maxZ - cube.minZ;
  }
  double Center(int axis) const {
    if (!valid) return 0;
    return axis == 0 ? (cube.maxX + cube.minX) / 2 : axis == 1 ? (cube.maxY + cube.minY) / 2 : (cube.maxZ + cube.minZ) / 2;
  }
};

// The user origin: the two doubles the host fills, both preset to 1e100.
// X results subtract the second of them and Y results the first; the host's
// point holds y first, then x, so the second double is the origin's x and
// the first its y. Heights are not corrected.
WorldPt UserOrigin() {
  WorldPt origin;
  origin.y = 1e100;
  origin.x = 1e100;
  if (gSDK) gSDK->GetUserOrigin(origin);
  return origin;
}
double OriginCorrection(int axis) {
  if (axis == 2) return 0;
  const WorldPt o = UserOrigin();
  return axis == 0 ? o.x : o.y;
}

using Measure = double (*)(KDObjectHandle, bool& applies);

template <Measure M, bool IsArea>
CFormulaValue Numeric(const CFunctionRequest& r) {
  CFormulaValue value;
  double v = 0;
  if (r.taggedObject) {
    bool applies = true;
    v = M(r.taggedObject, applies);
    if (applies) value.kind = eRealValue;
  }
  if (IsArea)
    FinishAreaValue(r, v, value);
  else
    FinishLengthValue(r, v, value);
  return value;
}

double SurfaceArea(KDObjectHandle h, bool&) {
  return YDStringConv::UnscaleAreaByUnitFactor(gSDK ? gSDK->GetObjectSurfaceArea(h) : 0);
}
// The area of a plug-in object's path: an open path is measured closed, on a
// copy that is deleted again.
double PathArea(KDObjectHandle path) {
  if (!path) return 0;
  if (TypeOf(path) == kRectangleType || JD_GetPolyClosed(gHostCallBack, path)) return gSDK->GetObjectArea(path);
  KDObjectHandle copy = gSDK->DuplicateObject(path);
  if (!copy) return 0;
  JD_SetPolyClosed(gHostCallBack, copy, true);
  const double area = gSDK->GetObjectArea(copy);
  gSDK->DeleteObject(copy, false);
  return area;
}

// A wall is measured on the footprint the host derives from it for the
// purpose, deleted again afterwards.
template <double (ISDK::*Measure)(KDObjectHandle)>
double WallFootprintMeasure(KDObjectHandle wall) {
  KDObjectHandle in = wall, footprint = nullptr;
  if (!gSDK->HostRequest(4128, &in, &footprint) || !footprint) return 0;
  const double v = (gSDK->*Measure)(footprint);
  gSDK->DeleteObject(footprint, false);
  return v;
}

// A roof's area, and a face's whose kind (S) is 1, is the host's sloped roof
// area; a plug-in object's is its path's.
double Area(KDObjectHandle h, bool&) {
  if (!gSDK) return 0;
  if (YDRoofObj::IsRoofObject(h) || (YDRoofFaceObj::IsRoofFaceObject(h) && YDRoofFaceObj(h).GetValueS() == 1))
    return YDStringConv::UnscaleAreaByUnitFactor(gSDK->GetRoofArea(h));
  if (YDWallObj::IsWallObject(h)) return WallFootprintMeasure<&ISDK::GetObjectArea>(h);
  if (YDParametricObj::IsParametricObject(h)) return PathArea(JD_GetCustomObjectPath(gHostCallBack, h));
  // A polygon without vertices has no area to ask for; a rectangle always
  // has its four.
  if (YDPolygon2DObj::IsPolygon2DObject(h) || YDPolygon3DObj::IsPolygon3DObject(h)) {
    const int32_t vertices = TypeOf(h) == kRectangleType ? 4 : JD_GetPolyVertexCount(gHostCallBack, h);
    return vertices > 0 ? gSDK->GetObjectArea(h) : 0;
  }
  return gSDK->GetObjectArea(h);
}
// The length of a piecewise curve from its first vertex to its last, as the
// host measures along it.
double CurveLength(KDObjectHandle curve) {
  const int32_t pieces = gSDK->GetNurbsPieceCount(curve);
  if (pieces <= 0) return 0;
  double first = 0, last = 0;
  gSDK->GetNurbsVertexValue(curve, 0, 0, first);
  gSDK->GetNurbsVertexValue(curve, pieces - 1, gSDK->GetNurbsVertexCount(curve, pieces - 1) - 1, last);
  return gSDK->GetNurbsLengthBetween(curve, first, 0, last, pieces - 1);
}

// A roof goes round its plan outline, a face and a 3D polygon round their
// edges in space (the closing edge only when closed), a plug-in object round
// its path.
double Perimeter(KDObjectHandle h, bool&) {
  if (!gSDK) return 0;
  if (YDWallObj::IsWallObject(h)) return WallFootprintMeasure<&ISDK::GetObjectPerimeter>(h);
  if (YDParametricObj::IsParametricObject(h)) {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
    return path ? gSDK->GetObjectPerimeter(path) : 0;
  }
  if (YDRoofObj::IsRoofObject(h)) return YDRoofObj(h).GetOutline().GetPerimeter();
  if (YDRoofFaceObj::IsRoofFaceObject(h)) return YDRoofFaceObj(h).GetOutline3D().GetPerimeter();
  if (YDPolygon3DObj::IsPolygon3DObject(h)) {
    YDFC::Math::YDPolygon3D polygon;
    YDPolygon3DObj(h).GetPolygon(polygon);
    return polygon.GetPerimeter();
  }
  if (YDLine2DObj::IsLine2DObject(h)) {
    YDFC::Math::YDLine2D line;
    YDLine2DObj(h).GetLine(line);
    return line.GetLength();
  }
  if (TypeOf(h) == kCurveType) return CurveLength(h);
  return gSDK->GetObjectPerimeter(h);
}

template <int Axis>
double InsertionPoint(KDObjectHandle h, bool&) {
  double v;
  if (YDParametricObj::IsParametricObject(h) || TypeOf(h) == kSymbolType) {
    TransformMatrix m;
    gSDK->GetObjectMatrix(h, m);
    v = m.mat[3][Axis];
  } else if (YDWallObj::IsWallObject(h) && Axis < 2) {
    YDFC::Math::YDPoint2D start = YDFC::YDObjects::YDWallObj(h).GetStartPoint();
    v = Axis == 0 ? start.x : start.y;
  } else if (YDWallObj::IsWallObject(h)) {
    double h1 = 0, h2 = 0, h3 = 0, h4 = 0;
    JD_GetWallHeights(gHostCallBack, h, &h1, &h2, &h3, &h4);
    v = h2;
  } else if (YDRoofObj::IsRoofObject(h)) {
    // The first outline vertex in plan, the bottom of the box in height.
    if (Axis == 2) {
      const Box box(h);
      v = box.valid ? box.cube.minZ : 0;
    } else {
      const YDRoofObj roof(h);  // the outline lives in the wrapper
      const auto& outline = roof.GetOutline();
      v = outline.GetVertexCount() ? (Axis == 0 ? outline.GetVertexAt(0).x : outline.GetVertexAt(0).y) : 0;
    }
  } else if (YDRoofFaceObj::IsRoofFaceObject(h)) {
    // The plan outline's first vertex, its height on the face plane.
    const YDRoofFaceObj face(h);
    const auto& plan = face.GetOutline();
    const auto& lifted = face.GetOutline3D();
    if (Axis < 2)
      v = plan.GetVertexCount() ? (Axis == 0 ? plan.GetVertexAt(0).x : plan.GetVertexAt(0).y) : 0;
    else
      v = lifted.GetVertexCount() ? lifted.GetVertexAt(0).z : 0;
  } else {
    v = Box(h).Center(Axis);
  }
  return v - OriginCorrection(Axis);
}

template <int Axis>
double Extent(KDObjectHandle h, bool&) {
  return Box(h).Extent(Axis);
}

template <int Axis>
double Center(KDObjectHandle h, bool&) {
  return Box(h).Center(Axis) - OriginCorrection(Axis);
}

// The scripting engine's length, width or height in document units; without
// the engine the finisher's 0 stands.
template <int32_t Routine>
double ScriptMeasure(KDObjectHandle h, bool&) {
  void* out = nullptr;
  if (JD_YDQueryInterface(Yardlow::IID_IYardscript, &out) != 0 || !out) return 0;
  auto* script = static_cast<Yardlow::IYardscript*>(out);
  double v = 0;
  script->CallObjectNumberRoutine(Routine, h, v);
  script->Release();
  return v * 25.4 / HostNumbers::UnitsPerInch();
}

double WallThickness(KDObjectHandle h, bool& applies) {
  applies = YDWallObj::IsWallObject(h);
  double t = 0;
  if (applies) JD_GetWallThickness(gHostCallBack, h, &t);
  return t;
}
double WallAverageHeight(KDObjectHandle h, bool& applies) {
  applies = YDWallObj::IsWallObject(h) && gSDK;
  double a = 0, b = 0, c = 0, d = 0;
  if (applies) gSDK->GetWallHeightValues(h, a, b, c, d);
  return (a - b + c - d) / 2;
}
double WallOverallHeight(KDObjectHandle h, bool& applies) {
  applies = YDWallObj::IsWallObject(h) && gSDK;
  double top = 0, bottom = 0;
  if (applies) gSDK->GetWallOverallHeights(h, top, bottom);
  return top - bottom;
}

// ---------------------------------------------------------------------------
// General functions: they read the tag, never the tagged object.

template <int16_t Format>
CFormulaValue DateTime(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  TXString text;
  if (gSDK) gSDK->GetDateTimeText(text, Format);
  return TextValue(text);
}

template <int16_t Style>
CFormulaValue Date(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  TXString text;
  if (gSDK) gSDK->GetDateText(text, Style, 0);
  return TextValue(text);
}

// The file of the document the host works on (the one it updates while
// another is in front, else the active one): its name, or with kFullPath its
// whole path.
template <bool kFullPath>
CFormulaValue FileName(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  TXString text;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool untitled = false;
  const bool bound = file && (JD_HasWorkingDocument(gHostCallBack) ? JD_GetWorkingDocument(gHostCallBack, file.Get())
                                                                   : gSDK && gSDK->GetActiveDocument(file.Get(), untitled));
  if (bound) {
    if (kFullPath)
      file->GetFileFullPath(text);
    else
      file->GetFileName(text);
  }
  return TextValue(text);
}

CFormulaValue Scale(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  CFormulaValue v;
  v.text = "1:";
  if (!r.tagObject) return v;
  double scale = Utilities::GetObjectScale(r.tagObject);
  int16_t precision = int16_t(HostNumbers::Variable<int32_t>(169, 0));
  v.kind = eTextValue;
  v.text += HostNumbers::FormatNumber(0, precision, scale);
  return v;
}

KDObjectHandle SheetLayer(KDObjectHandle tag) {
  KDObjectHandle layer = tag ? YDObject(tag).GetParentLayer() : nullptr;
  return layer && YDLayerObj(layer).GetLayerType() == kLayerKindSheet ? layer : nullptr;
}

CFormulaValue SheetTitle(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  KDObjectHandle layer = SheetLayer(r.tagObject);
  return layer ? TextValue(YDLayerObj(layer).GetLayerText()) : CFormulaValue();
}

CFormulaValue SheetNumber(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  KDObjectHandle layer = SheetLayer(r.tagObject);
  return layer ? TextValue(YDLayerObj(layer).GetLayerName()) : CFormulaValue();
}

// The drawing title and number are view properties of the viewport whose
// annotations hold the tag; outside a viewport's annotations they do not
// apply.
template <bool kNumber>
CFormulaValue Drawing(const CFunctionRequest& r) {
  if (!r.overrideText.IsEmpty()) return TextValue(r.overrideText);
  KDObjectHandle viewport = r.tagObject ? Utilities::GetAnnotationViewport(r.tagObject) : nullptr;
  if (!viewport) return CFormulaValue();
  const YDFC::YDObjects::YDViewportObj v(viewport);
  return TextValue(kNumber ? v.GetDrawingNumber() : v.GetDrawingTitle());
}

const ObjectEvaluator kObjectEvaluators[] = {
    &Always<&LayerName>,
    &Always<&ClassName>,
    &Always<&LayerDescription>,
    &Always<&ClassDescription>,
    &Story,
    &Always<&Name>,
    &Symbol,
    &ObjectStyle,
    &Numeric<&SurfaceArea, true>,
    &Numeric<&Area, true>,
    &Numeric<&Perimeter, false>,
    &Numeric<&InsertionPoint<0>, false>,
    &Numeric<&InsertionPoint<1>, false>,
    &Numeric<&InsertionPoint<2>, false>,
    &Numeric<&Extent<0>, false>,
    &Numeric<&Extent<1>, false>,
    &Numeric<&Extent<2>, false>,
    &Numeric<&Center<0>, false>,
    &Numeric<&Center<1>, false>,
    &Numeric<&Center<2>, false>,
    &Numeric<&ScriptMeasure<192>, false>,
    &Numeric<&ScriptMeasure<198>, false>,
    &Numeric<&ScriptMeasure<189>, false>,
    &Numeric<&WallThickness, false>,
    &Numeric<&WallAverageHeight, false>,
    &Numeric<&WallOverallHeight, false>,
};
static_assert(std::size(kObjectEvaluators) == 26);

const ObjectEvaluator kGeneralEvaluators[] = {
    &FileName<false>,   &FileName<true>, &DateTime<1>, &DateTime<3>, &Date<2>,     &Date<1>,        &Date<0>,
    &DateTime<10>,      &DateTime<11>,   &Scale,       &SheetTitle,  &SheetNumber, &Drawing<false>, &Drawing<true>,
};
static_assert(std::size(kGeneralEvaluators) == 14);

TXString SequenceValue(const TXString& code) {
  int64_t last = code.ReverseFind(u'_');
  return last < 0 ? code : code.Mid(size_t(last) + 1);
}

}  // namespace

ObjectEvaluator ForObjectCode(size_t row) { return kObjectEvaluators[row]; }
ObjectEvaluator ForGeneralCode(size_t row) { return kGeneralEvaluators[row]; }

CFormulaValue IntegerIncrement(const CFunctionRequest& r, const TXString& code) {
  CFormulaValue v;
  v.kind = eIntegerValue;
  if (r.overrideText.IsEmpty()) {
    v.text = SequenceValue(code);
    v.integer = v.text.atoi();
  } else {
    double parsed = 0;
    if (!HostNumbers::ParseNumber(0, r.overrideText, parsed)) return v;
    v.integer = r.overrideText.atoi();
    CFormatString format(TXString("%d"));
    format << int(v.integer);
    v.text = format.Format();
    v.quantity.valid = true;
  }
  v.quantity.kind = eScalar;
  v.quantity.value = double(v.integer);
  v.quantity.style = 0;
  return v;
}

CFormulaValue LetterIncrement(const CFunctionRequest& r, const TXString& code) {
  CFormulaValue v;
  v.kind = eTextValue;
  v.text = r.overrideText.IsEmpty() ? SequenceValue(code) : r.overrideText;
  return v;
}

}  // namespace Datamark::Formula::Evaluators
