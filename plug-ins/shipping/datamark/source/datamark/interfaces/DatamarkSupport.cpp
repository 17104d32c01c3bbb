#include "datamark/interfaces/DatamarkSupport.h"

#include "datamark/ui/DlgDefineTagField.h"

#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/Sequences.h"
#include "datamark/utilities/WallPlacement.h"
#include "ydfc/objects/YDViewportObj.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace Datamark::Interfaces {

using Data::CObjDatamark;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

namespace {

constexpr int16_t kTraverseEverything = 166;

// A move counts as none when its length is strictly below 1e-7.
bool IsNoMove(const WorldPt3& v) { return YDPoint3D(v).IsNear(YDPoint3D(0, 0, 0), 1e-7); }

// The move is announced to the host's undo, then made.
void MoveNow(KDObjectHandle tag, const WorldPt3& by) {
  gSDK->RecordObjectOffset(tag, by.x, by.y, by.z);
  gSDK->MoveObject3D(tag, by.x, by.y, by.z);
}

// The host's modifier keys: a bit other than bit 0 of the low byte held.
bool IsNoModifierKeyDown() {
  const int32_t keys = gSDK ? gSDK->GetModifierKeys() : 0;
  return (keys & 0xFE) == 0;
}

struct Walk {
  std::vector<KDObjectHandle> tags;
};
void CollectTag(KDObjectHandle h, CallBackBlock*, void* env) {
  if (Data::IsDatamark(h)) static_cast<Walk*>(env)->tags.push_back(h);
}

// The offset a tag takes when its object moves by `offset`: seen through
// the viewport whose annotations hold the tag (turned only) when the object
// is not there too, and kept within the tag's working plane.
WorldPt3 TagMoveOffset(KDObjectHandle tag, const WorldPt3& offset) {
  CObjDatamark d(tag);
  YDTransformMatrix m;
  d.GetMatrix(m);
  const YDPoint3D origin = m.GetOffset();
  YDTransformMatrix turn = Utilities::GetCrossViewportViewMatrix(d.GetAssociatedObject(nullptr, false, false), tag);
  turn.SetOffset(0, 0, 0);
  const YDPoint3D moved = origin + turn.TransformPoint(YDPoint3D(offset.x, offset.y, offset.z));
  YDPoint3D inPlane = Utilities::ConvertObjectPlanePoint(tag, moved, false);
  inPlane.z = 0;
  const YDPoint3D d3 = Utilities::ConvertObjectPlanePoint(tag, inPlane, true) - origin;
  return WorldPt3{d3.x, d3.y, d3.z};
}

// The texts of a layout whose link is enabled, in drawing order: groups are
// walked at their place, nothing else is entered.
void CollectTagTexts(KDObjectHandle group, std::vector<KDObjectHandle>& out) {
  constexpr int16_t kGroupType = 11, kTextType = 10;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = Data::TypeOf(m);
    if (type == kGroupType)
      CollectTagTexts(m, out);
    else if (type == kTextType && CDatamarkText(m).IsEnabled())
      out.push_back(m);
  }
}

}  // namespace

void ClearMoveParameters(KDObjectHandle tag) {
  CObjDatamark d(tag);
  for (const char* flag : {"__Was Moved", "__Is For Updating", "__Is For Moving"}) d.SetParamBool(flag, false);
  for (const char* offset : {"__MoveOffsetX", "__MoveOffsetY", "__MoveOffsetZ"}) d.SetParamReal(offset, 0);
}

TXString UserValueText(int32_t dataType, const TXString& value) {
  if (dataType != eBooleanField) return value;
  return TXIndexedResourceString(2103, value.Equal(TXString("True")) ? 6 : 7, 1).GetText();
}

void CDatamarkSupport::UpdateTagForObjectChange(KDObjectHandle tag, bool isMove, WorldPt3& offset, bool keepWithObject) {
  if (!Data::IsDatamark(tag)) return;
  CObjDatamark d(tag);
  if (!isMove) {
    if (!KeepTagAtReference(tag)) YDObject::ResetObject(tag);
    return;
  }
  if (fIdle || d.GetParamBool("__Was Moved") || IsNoMove(offset)) return;
  const bool entire = d.GetParamString("Move Behaviour").EqualNoCase(TXString("Entire Tag"));
  if (!entire && d.GetParamBool("Use Leader") && !IsNoModifierKeyDown() && !keepWithObject) {
    if (fEnding)
      YDObject::ResetObject(tag);
    else
      d.SetParamBool("__Is For Updating", true);
    fMoved = true;
    return;
  }
  const WorldPt3 by = TagMoveOffset(tag, offset);
  if (fEnding) {
    gSDK->RecordObjectOffset(tag, by.x, by.y, by.z);
    d.SetParamBool("__Was Moved", true);
    gSDK->MoveObject3D(tag, by.x, by.y, by.z);
  } else if (!d.GetParamBool("__Is For Moving")) {
    d.SetParamBool("__Is For Moving", true);
    d.SetParamReal("__MoveOffsetX", by.x);
    d.SetParamReal("__MoveOffsetY", by.y);
    d.SetParamReal("__MoveOffsetZ", by.z);
  }
  fMoved = true;
}

bool CDatamarkSupport::KeepTagAtReference(KDObjectHandle tag) {
  CObjDatamark d(tag);
  YDPoint3D reference;
  KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
  if (!tagged || d.GetParamBool("Use Leader")) return false;
  const int16_t type = gSDK->GetObjectType(tagged);
  if (type != Data::kParametricType && type != Data::kSymbolType && type != Data::kWallType) return false;
  if (type == Data::kParametricType &&
      YDFC::YDObjects::YDParametricObj(tagged).GetParametricName().EqualNoCase(TXString("Slab")))
    return false;
  // Only a tag in a plan, or in the annotations of a viewport drawn flat,
  // keeps its place by its object.
  const bool planView = Utilities::IsObjectOnHorizontalPlane(tag, false);
  bool viewportFlat = false;
  if (KDObjectHandle viewport = Utilities::GetAnnotationViewport(tag)) {
    const YDFC::YDObjects::YDViewportObj vp(viewport);
    bool drawnWhole = true;
    viewportFlat = vp.GetProperty1034() && vp.GetProperty1043(drawnWhole) && !drawnWhole;
  }
  if (!planView && !viewportFlat) return false;
  YDPoint3D wanted;
  if (planView && type == Data::kWallType)
    Utilities::GetWallOffsetPoint(wanted, tagged, d.GetParamReal("__RefWallCenterOffse"),
                                  d.GetParamBool("__IsRefWallCenterLeftSide"),
                                  d.GetParamReal("__RefCenterOffsetFromWall"), Utilities::GetTagViewTransforms(tagged, tag));
  else
    wanted = reference + YDPoint3D(d.GetParamReal("__RefCenterX"), d.GetParamReal("__RefCenterY"),
                                   d.GetParamReal("__RefCenterZ"));
  YDTransformMatrix m;
  d.GetMatrix(m);
  const YDPoint3D origin = m.GetOffset();
  WorldPt3 by{wanted.x - origin.x, wanted.y - origin.y, 0};
  if (origin.IsNear(wanted, 1e-7)) return false;
  Yardlow::Extension::IDatamarkSupport* shared = QueryCachedInterface_94FEF6A6(&gDatamarkSupport);
  if (shared) shared->BeginMultipleMove();
  MoveNow(tag, by);
  if (shared) shared->EndMultipleMove();
  return true;
}

void CDatamarkSupport::EndMultipleMove() {
  fEnding = true;
  if (fMoved) {
    Walk walk;
    gSDK->ForEachObjectFn(kTraverseEverything, [&walk](KDObjectHandle h) { CollectTag(h, nullptr, &walk); });
    for (KDObjectHandle tag : walk.tags) {
      CObjDatamark d(tag);
      if (d.GetParamBool("__Is For Moving") && !d.GetParamBool("__Was Moved")) {
        WorldPt3 by{d.GetParamReal("__MoveOffsetX"), d.GetParamReal("__MoveOffsetY"), d.GetParamReal("__MoveOffsetZ")};
        if (!IsNoMove(by)) {
          MoveNow(tag, by);
          d.SetParamBool("__Was Moved", true);
        }
      } else if (d.GetParamBool("__Is For Updating")) {
        YDObject::ResetObject(tag);
      }
    }
    for (KDObjectHandle tag : walk.tags) ClearMoveParameters(tag);
  }
  fMoved = fEnding = false;
  fIdle = true;
}

bool CDatamarkSupport::CanBeTagged(KDObjectHandle object) { return Data::CanObjectBeTagged(object); }

void CDatamarkSupport::UpdateTaggedTags(KDObjectHandle object) {
  if (!object || !CanBeTagged(object)) return;
  WorldPt3 none{};
  for (KDObjectHandle tag : Data::TagsLinkedTo(object)) UpdateTagForObjectChange(tag, false, none, false);
}

bool CDatamarkSupport::GetTagTexts(KDObjectHandle tag, std::vector<Yardlow::Extension::TagTextPair>& out) {
  if (!YDFC::YDObjects::YDParametricObj::IsParametricOfName(tag, TXString(Data::kDatamarkName))) return false;
  out.clear();
  // The layout group, else the host's second choice; without either the
  // tag shows no texts.
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(tag);
  if (!group) group = gSDK->GetTagLayoutGroup(tag);
  if (!group) return true;
  std::vector<KDObjectHandle> texts;
  CollectTagTexts(group, texts);
  for (KDObjectHandle m : texts) {
    CDatamarkText link(m);
    TXString value;
    if (link.IsCalculated()) {
      Formula::CFormulaParser parser(Formula::CFormulaLexer(link.GetFormula()), tag);
      value = parser.GetText();
    } else {
      value = UserValueText(link.GetDataType(), link.GetValue());
    }
    out.emplace_back(YDFC::YDObjects::YDTextBlockObj(m).GetText(), value);
  }
  return true;
}

bool CDatamarkSupport::GetTagsOfObject(KDObjectHandle object, std::vector<KDObjectHandle>& out) {
  out.clear();
  if (!object) return false;
  out = Data::TagsLinkedTo(object);
  return true;
}

bool CDatamarkSupport::AssociateWithObject(KDObjectHandle tag, KDObjectHandle object) {
  if (!CanBeTagged(object)) return false;
  KDObjectHandle current = CObjDatamark(tag).GetAssociatedObject(nullptr, false, false);
  gSDK->RecordObjectBeforeChange(tag);
  gSDK->RecordObjectBeforeChange(object);
  // The links of kinds 36 and 37 are removed and made by the tag object's
  // own routines. The service's rule calls them RemoveDatamarkAssociation
  // and AddDatamarkAssociation; the tag object, whose routines they are, names
  // them UnlinkTagFromObject and LinkTagToObject, and those names hold.
  if (current) {
    gSDK->RecordObjectBeforeChange(current);
    Data::UnlinkTagFromObject(current, tag);
  }
  Data::LinkTagToObject(object, tag);
  return true;
}

// ---------------------------------------------------------------------------
// The text-link service.

namespace {
const char* const kPaletteStrings = "TextInDatamark";
TXString PaletteText(const char* key) { return TXString(TXModuleStringResource(kPaletteStrings, key, 1)); }
}  // namespace

void CDatamarkTextLinkSupport::GetPaletteLabels(TXString& separator, TXString& checkBox, TXString& button) {
  separator = PaletteText("TextOIPSeparator");
  checkBox = PaletteText("TextOIPChekBox");
  button = PaletteText("TextOIPButton");
}

TXString CDatamarkTextLinkSupport::GetPaletteTitle(bool plural) {
  return PaletteText(plural ? "TextOIPTitlePlural" : "TextOIPTitle");
}

bool CDatamarkTextLinkSupport::IsTextLinked(KDObjectHandle text) { return CDatamarkText(text).IsEnabled(); }

void CDatamarkTextLinkSupport::SetTextLinked(KDObjectHandle text, bool linked) {
  CDatamarkText::SaveEnabled(text, linked);
}

bool CDatamarkTextLinkSupport::IsInDatamark(KDObjectHandle object) {
  // Up from the object's container to the first plug-in object (the parent
  // of a layout group is the object whose layout it is).
  for (KDObjectHandle p = object ? gSDK->GetParentObject(object) : nullptr; p; p = gSDK->GetParentObject(p))
    if (gSDK->GetObjectType(p) == Data::kParametricType) return Data::IsDatamark(p);
  return false;
}

namespace {

UI::TagFieldDefinition FieldOfText(KDObjectHandle text) {
  CDatamarkText link(text);
  UI::TagFieldDefinition field;
  gSDK->GetTextString(field.label, text);
  field.calculated = link.IsCalculated();
  field.definition = link.GetFormula();
  field.valueType = int16_t(link.GetDataType());
  field.fieldStyle = link.GetFieldStyle();
  field.fieldAccuracy = link.GetFieldAccuracy();
  field.choices = link.GetChoices();
  field.defaultValue = link.GetValue();
  return field;
}

void WriteField(KDObjectHandle text, const UI::TagFieldDefinition& field) {
  gSDK->RecordObjectBeforeChange(text);
  // All of the text's characters become the field's text, then the link
  // takes the rest of the field.
  const int32_t length = gSDK->GetTextLength(text);
  if (length > 0) gSDK->DeleteTextChars(text, 0, length);
  const std::u16string chars(field.label.GetData());
  if (!chars.empty()) gSDK->SetTextChars(text, 0, chars.data(), int32_t(chars.size()));
  CDatamarkText link(text);
  link.SetCalculated(field.calculated);
  link.SetFormula(field.definition);
  link.SetDataType(field.valueType);
  link.SetFieldStyle(field.fieldStyle);
  link.SetFieldAccuracy(field.fieldAccuracy);
  link.SetChoices(field.choices);
  link.SetValue(field.defaultValue);
  link.Save();
}

}  // namespace

void CDatamarkTextLinkSupport::DefineTagFieldForSelection() {
  // The selected fields (texts whose link is on): a text's characters are
  // the field's label, its link holds the rest. One selected object is
  // defined alone, and only when it is such a text; several are defined
  // together as a list (the texts among them in selection order, however
  // few), of which only the values the user changed are written.
  std::vector<KDObjectHandle> texts;
  auto take = [&](KDObjectHandle m) {
    if (m && gSDK->GetObjectType(m) == Data::kTextType && CDatamarkText(m).IsEnabled()) texts.push_back(m);
  };
  KDObjectHandle first = gSDK->GetFirstSelectedObject();
  if (gSDK->GetSelectionCount() < 2) {
    take(first);
    if (texts.empty()) return;
    UI::TagFieldDefinition field = FieldOfText(texts.front());
    UI::CDlgDefineTagField dialog(field);
    if (dialog.RunDialogLayout(TXString("DefineTagField")) != 1) return;
    dialog.GetResult(field);
    WriteField(texts.front(), field);
    return;
  }
  for (KDObjectHandle m = first; m; m = gSDK->GetNextObject(m))
    if (gSDK->IsObjectSelected(m)) take(m);
  std::vector<UI::TagFieldDefinition> fields;
  for (KDObjectHandle t : texts) fields.push_back(FieldOfText(t));
  UI::CDlgDefineTagField dialog(fields);
  if (dialog.RunDialogLayout(TXString("DefineTagField")) != 1) return;
  dialog.ApplyChanges(fields);
  for (size_t i = 0; i < texts.size(); ++i) WriteField(texts[i], fields[i]);
}

TXString CDatamarkTextLinkSupport::GetFieldFormula(KDObjectHandle text) {
  CDatamarkText link(text);
  return link.IsEnabled() && link.IsCalculated() ? link.GetFormula() : TXString();
}

void CDatamarkTextLinkSupport::SetFieldFormula(KDObjectHandle text, const TXString& formula) {
  CDatamarkText link(text);
  link.SetEnabled(true);
  link.SetCalculated(true);
  link.SetFormula(formula);
  link.Save();
}

TXString CDatamarkTextLinkSupport::GetFieldValue(KDObjectHandle text) {
  CDatamarkText link(text);
  if (!link.IsEnabled() || link.IsCalculated()) return TXString();
  return UserValueText(link.GetDataType(), link.GetValue());
}

void CDatamarkTextLinkSupport::SetFieldValue(KDObjectHandle text, const TXString& value) {
  CDatamarkText link(text);
  if (!link.IsEnabled() || link.IsCalculated()) return;
  if (link.GetDataType() == eBooleanField)
    link.SetValue(TXString(value.Equal(TXIndexedResourceString(2103, 6, 1).GetText()) ? "True" : "False"));
  else
    link.SetValue(value);
  link.Save();
}

}  // namespace Datamark::Interfaces
