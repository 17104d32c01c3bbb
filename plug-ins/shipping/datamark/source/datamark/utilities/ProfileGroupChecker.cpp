/*
 * Decides, for one tag held in fTag, whether its layout shows fields and which may be written
 * back. Walking the layout texts leads to IsTextEditable, which classifies each reference first
 * against the tagged object and then against the tag itself. ClassifyField runs four rules in a
 * fixed order and stops at the first that recognises the reference. A rule's return value says
 * that the reference was recognised; whether it may be written is the separate editable flag, so a
 * recognised reference can still be read-only.
 */
#include "datamark/utilities/ProfileGroupChecker.h"

#include <algorithm>
#include <initializer_list>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FieldRelations.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/StyleSupport.h"

namespace Datamark::Utilities {
namespace {

using Formula::LexerTokenType;
using Formula::TokenList;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

// Starts null and is handed by address to the interface query in IfcRule, so one cached pointer
// serves all checker objects.
IIFCSupport* gCheckerIfc = nullptr;

// A named object must have this type before RecordFieldRule reads it as a record format.
constexpr int16_t kFormatType = 47;
// A field of this type is classified as a record field but stays not editable.
constexpr int16_t kFieldTypeReadOnly = 14;

bool IsDataTag(KDObjectHandle h) { return h && YDParametricObj::HasObjectProperty1165(h, Data::kDatamarkTypeID); }

// Null for anything that is not a tag and for a tag whose profile is not a group. AnyText takes
// that null as an empty group, which is why HasShownField passes the result on untested.
KDObjectHandle LayoutGroup(KDObjectHandle tag) {
  if (!IsDataTag(tag)) return nullptr;
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(tag);
  return group && gSDK->GetObjectType(group) == Data::kGroupType ? group : nullptr;
}

// Visits the texts of a group, its groups depth first, until one answers true.
template <class Visit>
bool AnyText(KDObjectHandle group, const Visit& visit) {
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    // A nested group without a match does not end the search; the loop goes on with its next
    // sibling.
    if (type == Data::kGroupType && AnyText(m, visit)) return true;
    if (type == Data::kTextType && visit(m)) return true;
  }
  return false;
}

// Token types of the reference, in order.
bool HasShape(const TokenList& tokens, std::initializer_list<LexerTokenType> shape) {
  // The sizes must agree before the loop, because it indexes the tokens by the length of the
  // shape.
  if (tokens.size() != shape.size()) return false;
  size_t i = 0;
  for (LexerTokenType t : shape)
    if (tokens[i++].GetType() != t) return false;
  return true;
}

// The index must lie inside the list; the rules check the shape first.
TXString Name(const TokenList& tokens, size_t i) { return Formula::WithoutHash(tokens[i].Text()); }

// The object whose data stands for another (itself when the host names none).
KDObjectHandle Related(KDObjectHandle object) {
  KDObjectHandle related = gSDK->GetAssociatedObject(object);
  return related ? related : object;
}

// A null layer answers false, so the result of GetEnclosingLayer can be passed in directly.
bool IsSheetLayer(KDObjectHandle layer) {
  return layer && YDFC::YDObjects::YDLayerObj(layer).GetLayerType() == 2;
}

// The Space quantities the host computes.
bool IsComputedSpaceField(const TXString& field) {
  // Whole names are compared without regard to case: "gross area" matches, "Area 2" does not.
  for (const char* name : {"Area", "Volume", "Gross Area", "Gross Volume", "GSA BIM Area", "Custom Area",
                           "SubtractionAreaNum", "MeasuredNetAreaNum"})
    if (field.EqualNoCase(TXString(name))) return true;
  return false;
}

}  // namespace

// Each listed field belongs to one bit of the plant's flags, and a set bit means editable. With
// flags 5 (1 + 4), "Row spacing" and "spread" can be edited while "height" (bit 2) and "Price"
// (bit 256) cannot.
bool IsPlantFieldEditable(KDObjectHandle plant, const TXString& field) {
  static const struct {
    uint32_t bit;
    std::initializer_list<const char*> fields;
  } kGroups[] = {
      {1u, {"Plants per row", "Spacing mode", "Row spacing mode", "spacing", "Row spacing", "Rate mode", "Rate",
            "Percentage"}},
      {2u, {"height"}},
      {4u, {"spread"}},
      {8u, {"Outline", "massPlants"}},
      {16u, {"__shadow config", "__shadow offset", "__shadow angle", "__shadow solidcolor", "__shadow hatch name",
             "__shadow image name", "__shadow grad name", "__shadow tile name", "__shadow class name",
             "__shadow opacity value", "__shadow opacity byclass", "__IsShadowUnderCanopy", "ShadowAngle",
             "ShadowOffset", "__shadow offsetUnit", "ShadowEnable"}},
      {32u, {"__ScheduledSize"}},
      {64u, {"quantity measure"}},
      {128u, {"SKU"}},
      {256u, {"Price"}},
      {512u, {"comments"}},
  };
  const uint32_t flags = uint32_t(YDParametricObj(plant).GetParamLong(TXString("__custom_value_flags")));
  for (const auto& group : kGroups)
    for (const char* name : group.fields)
      if (field.EqualNoCase(TXString(name))) return (flags & group.bit) != 0;
  // A field outside the table has no bit to forbid it, so it is editable.
  return true;
}

// A text entered by the user counts even when it is empty; a calculated one needs a formula to
// count.
bool CProfileGroupChecker::HasShownField() const {
  return AnyText(LayoutGroup(fTag), [](KDObjectHandle text) {
    Interfaces::CDatamarkText link(text);
    if (!link.IsEnabled()) return false;
    return !link.IsCalculated() || !link.GetFormula().IsEmpty();
  });
}

bool CProfileGroupChecker::HasEditableField() const {
  KDObjectHandle group = LayoutGroup(fTag);
  if (!group) return false;
  // The tagged object is fetched once for the whole walk. It may be null: the record and IFC rules
  // then decline, and the second attempt with the tag can still succeed.
  KDObjectHandle tagged = Data::CObjDatamark(fTag).GetAssociatedObject(nullptr, false, true);
  return AnyText(group, [&](KDObjectHandle text) {
    Formula::CFormulaLexer lexer(Interfaces::CDatamarkText(text).GetFormula());
    return IsTextEditable(text, lexer.GetElements(fTag, tagged), tagged);
  });
}

bool CProfileGroupChecker::IsTextEditable(KDObjectHandle text, const Formula::ElementList& elements,
                                          KDObjectHandle tagged) const {
  if (!text || gSDK->GetObjectType(text) != Data::kTextType) return false;
  Interfaces::CDatamarkText link(text);
  if (!link.IsEnabled()) return false;
  // A text entered by the user refers to no source, so being enabled is enough and the elements
  // are not looked at.
  if (!link.IsCalculated()) return true;
  for (const Formula::CFormulaElement& element : elements) {
    if (element.GetKind() != Formula::eReferenceElement) continue;
    FieldClassification c;
    // The tag is tried only when no rule recognised the reference for the tagged object. A field
    // found read-only on the tagged object is therefore not looked up again on the tag. One
    // editable reference makes the whole text editable.
    if (ClassifyField(element.Tokens(), tagged, c) || ClassifyField(element.Tokens(), fTag, c)) {
      if (c.editable) return true;
    }
  }
  return false;
}

bool CProfileGroupChecker::ClassifyField(const TokenList& tokens, KDObjectHandle object,
                                         FieldClassification& out) const {
  // Clears what an earlier call left, so a reference that no rule recognises ends as kind none and
  // not editable.
  out = FieldClassification();
  // The order matters for a single "#INC_" name: IncrementingRule takes it before FunctionRule
  // sees it. The record rule needs three tokens and the IFC rule five, so those two cannot both
  // match.
  return RecordFieldRule(tokens, object, out) || IfcRule(tokens, object, out) || IncrementingRule(tokens, out) ||
         FunctionRule(tokens, object, out);
}

// Handles a reference of the form record, accessor, field. False means that the format, the field
// or the attached record was not found, which lets the caller try another object.
bool CProfileGroupChecker::RecordFieldRule(const TokenList& tokens, KDObjectHandle a,
                                           FieldClassification& out) const {
  out.editable = 0;
  if (!a || !HasShape(tokens, {Formula::eID, Formula::eAccessor, Formula::eID})) return false;
  // The record is looked up on the related object, and the plant and style checks below use that
  // object too.
  KDObjectHandle b = Related(a);
  const TXString recordName = Name(tokens, 0), field = Name(tokens, 2);
  KDObjectHandle formatHandle = gSDK->GetNamedObject(recordName);
  if (!formatHandle || gSDK->GetObjectType(formatHandle) != kFormatType) return false;
  out.kind = eClassifiedRecordField;
  // A locked format settles the answer before the field is looked up: recognised, not editable,
  // even if it has no such field.
  if (YDObject(formatHandle).IsLocked()) return true;
  YDRecordFormatObj format(formatHandle, YDFC::YDObjects::kRecordKindOrdinary);
  const int64_t index = format.GetFieldIndexUncached(field);
  if (index == -1) {
    out.kind = eClassifiedNone;
    return false;
  }
  // The type of the field at an index: the data tag's callers call it
  // GetFieldType of an index; the record format wrapper, where the class is
  // defined, keeps GetFieldType for a name and names the index form
  // GetFieldTypeByIndex, and the class's name holds.
  if (format.GetFieldTypeByIndex(index) == kFieldTypeReadOnly) return true;
  // The format existing in the document is not enough; the object itself must carry a record of
  // it.
  if (!YDObject(b).FindRecordByFormat(recordName)) {
    out.kind = eClassifiedNone;
    return false;
  }
  const TXString name = format.GetFormatName();
  // A record that belongs to no parametric object has no plant, space or style rule to obey.
  if (!format.IsParametricFormat()) {
    out.editable = 1;
  } else if (name.EqualNoCase(TXString("Plant"))) {
    // For a Space, a field that is not computed falls through to the style check below like that
    // of other parametric objects.
    out.editable = IsPlantFieldEditable(b, field) ? 1 : 0;
  } else if (name.EqualNoCase(TXString("Space")) && IsComputedSpaceField(field)) {
    out.editable = 0;
  } else {
    // A styled object takes the value of a field its style sets.
    KDObjectHandle style = YDParametricObj::IsParametricObject(b) ? YDParametricObj(b).GetPluginStyle() : nullptr;
    YDFC::Tools::YDStyleSupport support;
    int16_t setting = 0;
    // Settings 0 and 2 leave the field editable, any other makes it the style's. If there is no
    // style, or loading it or reading the setting fails, the field counts as the object's own.
    const bool fromStyle = style && support.LoadFromStyle(style) && support.GetParamSetting(field, setting) &&
                           setting != 0 && setting != 2;
    out.editable = fromStyle ? 0 : 1;
  }
  return true;
}

// Handles five tokens: entity, accessor, set, accessor, property. The value may come from the
// object or from its associated object.
bool CProfileGroupChecker::IfcRule(const TokenList& tokens, KDObjectHandle p, FieldClassification& out) const {
  out.editable = 0;
  if (!p) return false;
  if (!HasShape(tokens, {Formula::eID, Formula::eAccessor, Formula::eID, Formula::eAccessor, Formula::eID}))
    return false;
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gCheckerIfc);
  if (!ifc) return false;
  KDObjectHandle a = gSDK->GetAssociatedObject(p);
  const TXString entity = Name(tokens, 0), pset = Name(tokens, 2), property = Name(tokens, 4);
  TXString own;
  // A result of 0 means success here. The associated object's entity is used when the object has
  // none of its own.
  if (ifc->GetEntity(p, own) != 0 && (!a || ifc->GetEntity(a, own) != 0)) return false;
  if (!entity.EqualNoCase(own) && !entity.EqualNoCase(TXString("AnyIFCEntity"))) return false;
  TXString value;
  int16_t type = 0;
  int32_t state = 0;
  // An attribute is named by a second name equal to the first as written:
  // after "AnyIFCEntity" a set named like the object's own entity is still a
  // property set.
  const bool attribute = pset.EqualNoCase(entity);
  // Remembers which object supplied the value, because the set list below must be read from that
  // same object.
  KDObjectHandle answered = p;
  bool found = ReadObjectIfcValue(p, entity, pset, property, value, type, &state);
  if (!found && a) {
    answered = a;
    found = ReadObjectIfcValue(a, entity, pset, property, value, type, &state);
  }
  if (attribute) {
    // A value the host derives itself is no attribute of the user's.
    found = found && state != 1;
  } else if (found) {
    // The property counts only in a standard or user set the object has.
    int16_t count = 0;
    bool listed = false;
    // Property sets are numbered from 1 up to and including count. A failed count leaves listed
    // false, so the property is rejected.
    if (ifc->GetPropertySetCount(answered, count) == 0)
      for (int16_t i = 1; i <= count && !listed; ++i) {
        TXString name;
        int32_t kind = 0;
        listed = ifc->GetPropertySetAt(answered, i, name, kind) == 0 && (kind == 1 || kind == 2) &&
                 name.EqualNoCase(pset);
      }
    found = listed;
  }
  if (!found) return false;
  out.kind = eClassifiedIfc;
  const bool typed = type == 2 || type == 3 || type == 4 || type == 5 || type == 6 || type == 8 || type == 256;
  // State 1 blocks writing whatever the type. Type 7 is writable except for "GlobalID"; a type not
  // listed, such as 9, is still classified but not editable.
  out.editable = state != 1 && (typed || (type == 7 && !property.EqualNoCase(TXString("GlobalID")))) ? 1 : 0;
  return true;
}

// Needs exactly one name token, and it must contain "#INC_". That token alone gives editable 1;
// with further tokens that are not names the reference is still recognised, but editable is 0.
bool CProfileGroupChecker::IncrementingRule(const TokenList& tokens, FieldClassification& out) const {
  int ids = 0;
  for (const Formula::CLexerToken& t : tokens) {
    if (t.GetType() != Formula::eID) continue;
    if (++ids > 1 || t.Text().Find(TXString("#INC_")) < 0) return false;
  }
  if (ids != 1) return false;
  out.kind = eClassifiedIncrementing;
  out.editable = tokens.size() == 1 ? 1 : 0;
  return true;
}

// Handles single-token codes. The layer, "#CD#" and "#N#" codes depend on the object passed in;
// the scale, sheet and drawing codes look at where the tag sits, whichever object is passed.
bool CProfileGroupChecker::FunctionRule(const TokenList& tokens, KDObjectHandle p, FieldClassification& out) const {
  out.editable = 0;
  if (tokens.size() != 1 || tokens[0].GetType() != Formula::eID) return false;
  const TXString code = tokens[0].Text();
  auto is = [&](const char* text) { return code.EqualNoCase(TXString(text)); };
  // Answers true even for a read-only value, so a branch can return it directly as "recognised".
  auto classified = [&](bool editable) {
    out.kind = eClassifiedGeneral;
    out.editable = editable ? 1 : 0;
    return true;
  };
  auto drawing = [&]() { return GetAnnotationViewport(fTag) ? classified(true) : false; };
  if (is("#LD#")) return p && GetEnclosingLayer(p) ? classified(true) : false;
  if (is("#CD#") || is("#N#")) return p ? classified(true) : false;
  if (is("#SCALE#")) {
    KDObjectHandle layer = GetEnclosingLayer(fTag);
    // On a sheet layer the scale is recognised but read-only, on another layer it is editable.
    // Without a layer the tag must sit in a viewport's annotations.
    return layer ? classified(!IsSheetLayer(layer)) : drawing();
  }
  if (is("#SHEET#") || is("#SHEETNUM#")) {
    KDObjectHandle layer = GetEnclosingLayer(fTag);
    // A tag on a layer that is not a sheet has no sheet to name, so the code is left unrecognised.
    if (layer) return IsSheetLayer(layer) ? classified(true) : false;
    KDObjectHandle viewport = GetAnnotationViewport(fTag);
    // Inside annotations the sheet is the layer that holds the viewport.
    return viewport && IsSheetLayer(GetEnclosingLayer(viewport)) ? classified(true) : false;
  }
  if (is("#DRAWING#") || is("#DRAWNUM#")) return drawing();
  return false;
}

}  // namespace Datamark::Utilities
