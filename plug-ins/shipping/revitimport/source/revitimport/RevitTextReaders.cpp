// Text notes and wall tags as host texts.
#include "revitimport/RevitTextReaders.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

namespace {

// A text's size in points per sheet foot of font size.
constexpr double kPointsPerSheetFoot = kOdFeetToMm * 1.378;

// The colour of a note's text: its attribute's material colour; none when
// the note names none.
bool TextColor(const OdBmTextNote& attributes, const OdBmDatabase* db, uint16_t& index) {
  if (!db || attributes.getMaterialId().isNull()) return false;
  const OdBmMaterial* m = db->get<OdBmMaterial>(attributes.getMaterialId());
  if (!m) return false;
  index = uint16_t(YDFC::Tools::CRGBColor(m->color.red, m->color.green, m->color.blue).GetColorIndex(true));
  return true;
}

// The attributes of a note (or a tag's label) on a host text: font, colour,
// size at the scale, justification, alignment, styles and wrapping.
void StyleText(KDObjectHandle h, const OdBmTextNote& a, const OdBmDatabase* db, double scale) {
  const int32_t length = JD_GetTextLength(gHostCallBack, h);
  if (!a.font.isEmpty() && gSDK) {
    const int16_t font = gSDK->GetFontIndexByName(TXString(a.font.c_str()));
    if (font >= 0) JD_SetTextFont(gHostCallBack, h, 0, length, font);
  }
  uint16_t color = 0;
  if (TextColor(a, db, color)) {
    JD_SetTextColor(gHostCallBack, h, 0, length, int16_t(color));
    JD_SetColors(gHostCallBack, h, ColorRecord{color, color, color, color});
  }
  const double size = a.height * kPointsPerSheetFoot * scale;
  if (size > 0) JD_SetTextSize(gHostCallBack, h, 0, length, size);
  const uint32_t f = a.flags;
  if (int16_t across = f & 0x40 ? 1 : f & 0x80 ? 2 : f & 0x100 ? 3 : 0) JD_SetTextJustification(gHostCallBack, h, across);
  if (int16_t up = f & 0x200 ? 1 : f & 0x400 ? 3 : f & 0x800 ? 5 : 0) JD_SetTextVerticalAlignment(gHostCallBack, h, up);
  if (a.bold) JD_SetTextStyle(gHostCallBack, h, 0, length, 1);
  if (a.italic) JD_SetTextStyle(gHostCallBack, h, 0, length, 2);
  if (a.underline) JD_SetTextStyle(gHostCallBack, h, 0, length, 4);
  JD_Routine543(gHostCallBack, h, !a.noWrapping);  // word wrapping
}

// The box a note's type shows around it: from the corner up and back from
// the origin by the leader offset, as wide as the wider of the note's widths
// and as high as its height, both plus the offset on each side, in the
// text's colour and without fill. Nothing when the type shows no box.
void TextBox(const OdBmTextNote& a, const OdGePoint3d& origin, const OdBmDatabase* db, double scale) {
  if (!a.showBox) return;
  const OdGeVector3d& b = a.baseDirection;
  // The base direction turned a quarter about the axis base × up: up in the
  // text's plane.
  const double cross = b.x * a.upDirection.y - b.y * a.upDirection.x;
  const double ux = cross >= 0 ? -b.y : b.y, uy = cross >= 0 ? b.x : -b.x;
  const double d = a.leaderOffset * scale;
  const double w = std::max(a.trueWidth, a.lineWidth) * scale + 2 * d, ht = a.boxHeight * scale + 2 * d;
  const double cx = origin.x - b.x * d + ux * d, cy = origin.y - b.y * d + uy * d;
  const double corners[5][2] = {{cx, cy},
                                {cx + b.x * w, cy + b.y * w},
                                {cx + b.x * w - ux * ht, cy + b.y * w - uy * ht},
                                {cx - ux * ht, cy - uy * ht},
                                {cx, cy}};
  KDObjectHandle box = JD_CreatePolygon(gHostCallBack);
  if (!box) return;
  for (const auto& c : corners) JD_AddPolyVertex(gHostCallBack, box, Pt(ToMm(c[0]), ToMm(c[1])), 0, 0, false);
  JD_SetFillPattern(gHostCallBack, box, 0);
  uint16_t color = 0;
  if (TextColor(a, db, color)) {
    ColorRecord colors;
    JD_GetColors(gHostCallBack, box, &colors);
    colors.penFore = color;
    JD_SetColors(gHostCallBack, box, colors);
  }
}

double LayerScale() {
  double scale = 1;
  JD_GetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), &scale);
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

bool SameTextIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

bool CRvtTextNote_Reader::ReadElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmTextNote::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmTextNote::desc()->name());
  if (!fState || !fState->optNative) return false;
  const auto& note = static_cast<const OdBmTextNote&>(element);
  if (note.text.isEmpty()) return false;
  // The scale before anything else: the level's layer may be another.
  const double scale = LayerScale();
  if (!fState->batchImport && !note.getLevelId().isNull() && fState->is3DView) {
    TXString layerName = LevelName(element);
    ActivateLevelLayer(layerName);
  }
  const double angle = VectorAngleDeg(note.baseDirection.x, note.baseDirection.y);
  KDObjectHandle h = JD_CreateText(gHostCallBack, TXString(CutUtf8(note.text.str(), 2047).c_str()),
                                   Pt(ToMm(note.position.x), ToMm(note.position.y)), false, angle);
  if (!h) return false;
  StyleText(h, note, element.database(), scale);
  TextBox(note, note.position, element.database(), scale);
  JD_SetObjectSelected(gHostCallBack, h, false);
  return true;
}

std::string TagValueText(const OdBmFamilySymbol& tagType, const OdBmHostObjAttr& wallType) {
  std::string text = "  ";
  for (const OdBmFamilySymbol::TagParam& entry : tagType.tagParams) {
    if (SameTextIgnoringCase(entry.sample.str(), "Type Name")) {
      text += entry.prefix.str() + wallType.name.str() + entry.suffix.str() + "\r\n";
      continue;
    }
    auto value = wallType.stringParams.find(entry.paramId);
    if (value != wallType.stringParams.end()) text += entry.prefix.str() + value->second + entry.suffix.str() + "\r\n";
  }
  return text;
}

bool CRvtIndependentTag_Reader::ReadElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmIndependentTag::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmIndependentTag::desc()->name());
  if (!fState || !fState->optNative || !element.database()) return false;
  const auto& tag = static_cast<const OdBmIndependentTag&>(element);
  const OdBmDatabase& db = *element.database();
  // The plan view's scale becomes the layer's.
  double scale = 1;
  if (!tag.ownerView.isNull()) {
    const OdBmDBView* view = db.get<OdBmDBView>(tag.ownerView);
    if (view->kind != kPlanView && view->kind != kCeilingView) throw OdError_NotThatKindOfClass("OdBmDBView", "OdBmDBViewPlan");
    scale = 1.0 / view->scale;
    JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), scale);
  }
  if (tag.taggedElement.isNull() || tag.tagType.isNull()) return false;
  const OdBmObject* tagged = db.getObject(tag.taggedElement);
  if (!tagged || !tagged->isKindOf(OdBmSWall::desc())) return false;
  const auto& wall = static_cast<const OdBmSWall&>(*tagged);
  if (wall.wallType.isNull()) return false;
  const OdBmHostObjAttr* wallType = db.get<OdBmHostObjAttr>(wall.wallType);
  const OdBmFamilySymbol* type = db.get<OdBmFamilySymbol>(tag.tagType);
  if (!wallType || !type) return false;
  // The tag type's label: its text and the attributes of both texts.
  if (!type->label) throw OdError_InvalidIndex();
  const OdBmTextNote& label = *type->label;
  const std::string labelText = "  " + label.text.str();
  KDObjectHandle first = JD_CreateText(gHostCallBack, TXString(CutUtf8(labelText, 2047).c_str()),
                                       Pt(ToMm(tag.head.x), ToMm(tag.head.y)), false, 0);
  if (!first) return false;
  KDObjectHandle values = JD_CreateText(gHostCallBack, TXString(CutUtf8(TagValueText(*type, *wallType), 2047).c_str()),
                                        Pt(0, 0), false, 0);
  if (!values) return false;
  StyleText(first, label, &db, scale);
  StyleText(values, label, &db, scale);
  // Each turned about its own origin.
  const double angle = VectorAngleDeg(label.baseDirection.x, label.baseDirection.y);
  YDFC::YDObjects::YDTextBlockObj firstText(first), valueText(values);
  for (YDFC::YDObjects::YDTextBlockObj* t : {&firstText, &valueText})
    if (angle != 0) t->RotateObject(t->GetTextOrigin(), angle);
  for (KDObjectHandle h : {values, first})
    if (gSDK) gSDK->SetTextLineSpacing(h, 0, JD_GetTextLength(gHostCallBack, h), 1.02f);
  // The values follow the label on its line.
  const YDFC::Math::YDPoint2D origin = firstText.GetTextOrigin();
  valueText.SetTextOrigin(YDFC::Math::YDPoint2D(origin.x + firstText.GetTextWidth(), origin.y));
  TextBox(label, tag.head, &db, scale);
  JD_SetObjectSelected(gHostCallBack, first, false);
  JD_SetObjectSelected(gHostCallBack, values, false);
  return true;
}

}  // namespace RevitImport
