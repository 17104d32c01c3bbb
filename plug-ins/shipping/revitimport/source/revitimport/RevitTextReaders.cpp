// Text notes and wall tags as host texts.
#include "revitimport/RevitTextReaders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

namespace {

// A text's size in points per sheet foot of font size.
constexpr double kPointsPerSheetFoot = kOdFeetToMm * 1.378;

// A text's type and the font it names: none for a text without a type or a
// type without a font, which then keeps the host's font and size; a type
// or font of another class is the kit's class error.
struct TextType {
  OdBmTextNoteAttributesPtr attributes;
  OdBmFontElemPtr fontElement;  // holds the font below
  const OdBmFont* font = nullptr;
};
TextType TypeOf(const OdBmTextElement& text, const OdBmDatabase* db) {
  TextType type;
  if (!db || text.getAttrId().isNull()) return type;
  type.attributes = text.getAttrId().openObject(db);
  if (!type.attributes) return type;
  const OdBmObjectId fontId = type.attributes->getLineAndTextAttribute().getFontId();
  if (!fontId.isNull()) type.fontElement = fontId.openObject(db);
  if (type.fontElement) type.font = &type.fontElement->getFont();
  return type;
}

// The colour of a text: the colour of the first graphics style of its
// type's category; none when the text has no type, the type names no
// category or the category has no style.
bool TextColor(const TextType& type, const OdBmDatabase* db, YDFC::Tools::CRGBColor& colour) {
  if (!db || !type.attributes) return false;
  const OdBmObjectId categoryId = type.attributes->getLineAndTextAttribute().getCategoryId();
  if (categoryId.isNull()) return false;
  const OdBmCategoryElemPtr category = categoryId.openObject(db);
  if (!category) return false;
  OdArray<OdBmObjectId> styles;
  category->getGStyleIds(styles);
  if (styles.empty()) return false;
  const OdBmGStyleElemPtr style = styles.front().openObject(db);
  if (!style) return false;
  const OdCmEntityColor& c = style->getGStyle().getColor();
  colour = YDFC::Tools::CRGBColor(c.red, c.green, c.blue);
  return true;
}

// The attributes of a note (or a tag's label) on host texts: font, colour,
// size at the scale, justification, alignment, styles and wrapping, each
// step given to every text in turn.
void StyleTexts(std::initializer_list<KDObjectHandle> texts, const OdBmTextElement& a, const OdBmDatabase* db,
                double scale) {
  std::vector<YDFC::YDObjects::YDTextBlockObj> all;
  for (KDObjectHandle h : texts) all.emplace_back(h);
  const TextType type = TypeOf(a, db);
  if (type.font && gSDK) {
    const int16_t font = gSDK->GetFontIndexByName(TXString(type.font->getName().c_str()));
    // A name the host has no font of answers a negative index, which is no
    // font: set on the characters it would leave them without one. They
    // keep the host's font then.
    if (font >= 0)
      for (auto& text : all) text.SetTextFont(font);
  }
  YDFC::Tools::CRGBColor colour;
  if (TextColor(type, db, colour))
    for (auto& text : all) text.SetTextColor(colour);
  if (type.font) {
    const double size = type.font->getSize() * kPointsPerSheetFoot * scale;
    for (auto& text : all) text.SetTextSize(size);
  }
  const uint32_t f = a.getFlags();
  if (int16_t across = f & 0x40 ? 1 : f & 0x80 ? 2 : f & 0x100 ? 3 : 0)
    for (auto& text : all) text.SetJustification(across);
  if (int16_t up = f & 0x200 ? 1 : f & 0x400 ? 3 : f & 0x800 ? 5 : 0)
    for (auto& text : all) text.SetVerticalAlignment(up);
  if (type.attributes) {
    const OdBmLineAndTextAttribute& styles = type.attributes->getLineAndTextAttribute();
    if (styles.getIsBold())
      for (auto& text : all) text.SetTextStyle(1);
    if (styles.getIsItalic())
      for (auto& text : all) text.SetTextStyle(2);
    if (styles.getIsUnderline())
      for (auto& text : all) text.SetTextStyle(4);
  }
  for (auto& text : all) JD_Routine543(gHostCallBack, text.GetHandle(), !a.getNoWrapping());  // word wrapping
}

// The box a note's type shows around it: from the corner up and back from
// the origin by the leader offset, as wide as the wider of the note's widths
// and as high as its height, both plus the offset on each side, in the
// text's colour and without fill. Nothing when the type shows no box.
void TextBox(const OdBmTextElement& a, const OdGePoint3d& origin, const OdBmDatabase* db, double scale) {
  const TextType type = TypeOf(a, db);
  if (!type.attributes || !type.attributes->getTextBoxVisibility()) return;
  const OdGeVector3d& b = a.getBaseDirection();
  const OdGeVector3d& up = a.getUpDirection();
  // The base direction turned a quarter about the axis base × up: up in the
  // text's plane.
  const double cross = b.x * up.y - b.y * up.x;
  const double ux = cross >= 0 ? -b.y : b.y, uy = cross >= 0 ? b.x : -b.x;
  const double d = type.attributes->getLeaderOffsetSheet() * scale;
  const double w = std::max(a.getTrueWidth(), a.getLineWidth()) * scale + 2 * d, ht = a.getHeight() * scale + 2 * d;
  const double cx = origin.x - b.x * d + ux * d, cy = origin.y - b.y * d + uy * d;
  const double corners[5][2] = {{cx, cy},
                                {cx + b.x * w, cy + b.y * w},
                                {cx + b.x * w - ux * ht, cy + b.y * w - uy * ht},
                                {cx - ux * ht, cy - uy * ht},
                                {cx, cy}};
  if (!gSDK) return;
  KDObjectHandle box = gSDK->CreatePolygon();
  if (!box) return;
  for (const auto& c : corners) gSDK->AddPolylineVertex(box, Pt(ToMm(c[0]), ToMm(c[1])), 0, 0, false);
  YDFC::YDObjects::YDObjectAttr attributes(box);
  attributes.SetFillNone();
  YDFC::Tools::CRGBColor colour;
  if (TextColor(type, db, colour)) attributes.SetPenForeColor(colour);
}

// The scale of the layer new objects go to.
double CurrentLayerScale() {
  double scale = 1;
  gSDK->GetLayerScale(gSDK->GetCurrentContainer(), scale);
  return scale;
}

bool SameTextIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

bool CRvtTextNote_Reader::ImportElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmTextNote::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmTextNote::desc()->name());
  if (!fState || !gSDK) return false;
  // The scale before anything else: the level's layer may be another.
  const double scale = CurrentLayerScale();
  const auto& note = static_cast<const OdBmTextNote&>(element);
  // The note's level; an id of another class is the kit's class error.
  if (const OdBmObjectId levelId = note.getAssocLevelId();
      !levelId.isNull() && !fState->batchImport && element.database())
    if (const OdBmLevelPtr level = levelId.openObject(element.database())) {
      TXString layerName(level->getText().c_str());
      ActivateLevelLayer(layerName);
    }
  OdArray<OdBmRichTextFragment> fragments;
  note.getTextFragments(fragments);
  if (fragments.empty()) return false;
  // Made at the origin and turned about it, then moved to the note's origin.
  KDObjectHandle h = gSDK->CreateText(TXString(fragments.front().getText().c_str()), Pt(0, 0), 0, 0);
  if (!h) return false;
  StyleTexts({h}, note, element.database(), scale);
  YDFC::YDObjects::YDTextBlockObj text(h);
  const OdGeVector3d& base = note.getBaseDirection();
  text.RotateObject(YDFC::Math::YDPoint2D(0, 0), VectorAngleDeg(base.x, base.y));
  const OdGePoint3d& origin = note.getOrigin();
  text.SetTextOrigin(YDFC::Math::YDPoint2D(ToMm(origin.x), ToMm(origin.y)));
  TextBox(note, origin, element.database(), scale);
  JD_SetObjectSelected(gHostCallBack, h, false);
  return true;
}

// UTF-8, as it is cut: the host's text object takes at most 2047 bytes.
std::string TagValueText(const OdBmTagNoteData& layout, const OdBmHostObjAttr& wallType) {
  std::string text = "  ";
  OdArray<OdBmTagNoteParamDataFormatting> entries;
  layout.getParamDataFormattingArr(entries);
  OdArray<OdBmParamValueAString> values;
  wallType.getStringParams().getParamSet(values);
  for (const OdBmTagNoteParamDataFormatting& entry : entries) {
    if (SameTextIgnoringCase(entry.getSampleText().toUtf8(), "Type Name")) {
      text += (entry.getPrefix() + wallType.getSymbolInfo().getName() + entry.getSuffix()).toUtf8() + "\r\n";
      continue;
    }
    // The first text parameter of that id; none adds nothing.
    for (const OdBmParamValueAString& value : values)
      if (value.getParamId() == entry.getParamId()) {
        text += (entry.getPrefix() + value.getValue() + entry.getSuffix()).toUtf8() + "\r\n";
        break;
      }
  }
  return text;
}

bool CRvtIndependentTag_Reader::ImportElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmIndependentTag::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmIndependentTag::desc()->name());
  if (!fState || !fState->optNative || !element.database() || !gSDK) return false;
  const auto& tag = static_cast<const OdBmIndependentTag&>(element);
  const OdBmDatabase& db = *element.database();
  // The owner view, a plan, gives the scale, which becomes the current
  // layer's.
  double scale = 1;
  if (const OdBmObjectId viewId = tag.getOwnerDBViewId(); !viewId.isNull()) {
    const OdBmDBViewPtr view = viewId.openObject(&db);
    if (!view || (view->kind != kPlanView && view->kind != kCeilingView))
      throw OdError_NotThatKindOfClass(view ? view->isA()->name() : OdString("null"), "OdBmDBViewPlan");
    scale = 1.0 / view->getScale();
    // The layer is the container new objects go to.
    gSDK->SetLayerScale(gSDK->GetCurrentContainer(), scale);
  }
  const OdBmObjectId taggedId = tag.getTaggedElementId().getLinkInstOrHostId();
  const OdBmObjectId typeId = tag.getSymbolId();
  if (taggedId.isNull() || typeId.isNull()) return false;
  const OdBmObjectPtr tagged = taggedId.openObject(&db);
  if (!tagged || !tagged->isKindOf(OdBmSWall::desc())) return false;
  const auto& wall = static_cast<const OdBmSWall&>(*tagged);
  if (wall.getWallAttrId().isNull()) return false;
  // A type of another class is the kit's class error.
  const OdBmBasicWallTypePtr wallType = wall.getWallAttrId().openObject(&db);
  const OdBmFamilySymbolPtr type = typeId.openObject(&db);
  if (!wallType || !type) return false;
  // The label: the tag type's first text element (the kit raises for
  // none), two blanks and its first fragment's text, at the head.
  OdArray<std::shared_ptr<OdBmTextNote>> labels;
  type->getTextNoteData(labels);
  const std::shared_ptr<OdBmTextNote>& labelElement = odArrayAt(labels, 0);
  if (!labelElement) throw OdError_InvalidIndex();
  const OdBmTextNote& label = *labelElement;
  OdArray<OdBmRichTextFragment> fragments;
  label.getTextFragments(fragments);
  const std::string labelText = "  " + (fragments.empty() ? std::string() : fragments.front().getText().toUtf8());
  const OdGePoint3d& head = tag.getAbsHeadPos();
  KDObjectHandle first = gSDK->CreateText(TXString(CutUtf8(labelText, 2047).c_str()), Pt(ToMm(head.x), ToMm(head.y)), 0, 0);
  if (!first) return false;
  // The values: the layout of the tag type's first tag note (the kit raises
  // for none).
  OdArray<OdBmTagNoteData> layouts;
  type->getTagNoteData(layouts);
  const OdBmTagNoteData& layout = odArrayAt(layouts, 0);
  KDObjectHandle values = gSDK->CreateText(TXString(CutUtf8(TagValueText(layout, *wallType), 2047).c_str()), Pt(0, 0), 0, 0);
  if (!values) return false;
  StyleTexts({first, values}, label, &db, scale);
  // Each turned about its own origin.
  const double angle = VectorAngleDeg(label.getBaseDirection().x, label.getBaseDirection().y);
  YDFC::YDObjects::YDTextBlockObj firstText(first), valueText(values);
  for (YDFC::YDObjects::YDTextBlockObj* t : {&firstText, &valueText})
    if (angle != 0) t->RotateObject(t->GetTextOrigin(), angle);
  for (KDObjectHandle h : {values, first}) gSDK->SetTextLineSpacing(h, 0, JD_GetTextLength(gHostCallBack, h), 1.02f);
  // The values follow the label on its line.
  const YDFC::Math::YDPoint2D origin = firstText.GetTextOrigin();
  valueText.SetTextOrigin(YDFC::Math::YDPoint2D(origin.x + firstText.GetTextWidth(), origin.y));
  TextBox(label, head, &db, scale);
  JD_SetObjectSelected(gHostCallBack, first, false);
  JD_SetObjectSelected(gHostCallBack, values, false);
  return true;
}

}  // namespace RevitImport
