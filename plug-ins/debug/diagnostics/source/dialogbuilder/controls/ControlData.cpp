/*
 * Carries a control's settings between its parametric object and memory, and keeps serialized data
 * in tagged blocks attached to objects. LoadFromObject reads the parameters and keeps a snapshot
 * in saved; SaveToObject compares with that snapshot and writes only what differs, so a load has
 * to come before a save to the same object. Normalize repairs name, number and UUID in memory, and
 * a save then carries the repairs over. For attached blocks, derived classes supply WriteTo and
 * ReadFrom, and CSerializableData handles sizes, the block header and replacement of older blocks.
 */
#include "dialogbuilder/controls/ControlData.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/NumberUtils.h"

namespace DialogBuilder::Controls {

using YDFC::Math::YDPoint2D;
using YDFC::Tools::YDDataSerializer;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kEditorStrings = 13100;

TXString T(const char* s) { return TXString(s); }

// Order counts: the same entries in another order are a difference, because the first entry is
// also stored in parameters of its own.
bool SameAlignments(const std::vector<SAlignment>& a, const std::vector<SAlignment>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].group != b[i].group || a[i].edge != b[i].edge || a[i].mode != b[i].mode) return false;
  return true;
}

// Two doubles differ unless equal; a NaN always differs.
bool Differs(double a, double b) { return !(a == b); }

// Empty pieces are dropped, so "a;;b;" gives "a" and "b", and an empty text gives no pieces. A
// last piece without a separator after it is kept.
std::vector<TXString> Split(const TXString& text, char16_t separator) {
  std::vector<TXString> parts;
  size_t start = 0;
  for (;;) {
    int64_t at = text.Find(separator, start);
    if (at < 0) {
      if (start < text.GetLength()) parts.push_back(text.Mid(start));
      break;
    }
    if (size_t(at) > start) parts.push_back(text.Mid(start, size_t(at) - start));
    start = size_t(at) + 1;
  }
  return parts;
}

}  // namespace

TXString NewUUIDText() {
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::NewUUID(uuid);
  return YDFC::Tools::UUIDToText(uuid);
}

void SetScreenUpdates(bool on) { JD_SetScreenUpdates(gHostCallBack, on); }

// The box starts inside out, with left at the largest double and right at the smallest. If the
// host call leaves it untouched, the other RedrawBox sees left above right and does nothing.
WorldRect RedrawBox() {
  constexpr double kMax = std::numeric_limits<double>::max();
  WorldRect box;
  box.top = -kMax, box.left = kMax, box.bottom = kMax, box.right = -kMax;
  JD_GetViewRect(gHostCallBack, &box);
  return box;
}

// Y grows upward, so a bottom above the top marks an empty box, as does a left beyond the right. A
// box of zero width or height still passes.
void RedrawBox(const WorldRect& box, bool redraw) {
  if (box.left > box.right || box.bottom > box.top) return;
  JD_SetViewRect(gHostCallBack, box);
  if (redraw) JD_Routine170(gHostCallBack, box, 1);
}

void RedrawBounds(bool redraw) { RedrawBox(RedrawBox(), redraw); }

// Sizes, offsets and margin are texts, just like their parameters. The number starts at 4, the
// lowest value Normalize lets stand.
CControlData::CControlData() {
  id = 4;
  label = T("None");
  horzOffset = T("0");
  vertOffset = T("0");
  visible = true;
  enabled = true;
  ctrlWidth = T("16");
  ctrlHeight = T("16");
  ctrlLinesCnt = T("1");
  sizeToText = true;
  margin = T("1");
  hasFrame = true;
}

// Reads entries of the form "group|edge|mode;", so "A|1|2;B|0|1;" adds two. Any entry without
// exactly three fields is skipped. Entries are appended, which is why LoadFromObject clears the
// list first.
void CControlData::ParseAlignments(const TXString& text) {
  for (const TXString& piece : Split(text, u';')) {
    // Fields may be empty: split at every "|" keeping empty fields.
    std::vector<TXString> fields;
    size_t start = 0;
    for (;;) {
      int64_t at = piece.Find(u'|', start);
      if (at < 0) {
        fields.push_back(piece.Mid(start));
        break;
      }
      fields.push_back(piece.Mid(start, size_t(at) - start));
      start = size_t(at) + 1;
    }
    if (fields.size() != 3) continue;
    alignments.push_back(SAlignment{fields[0], fields[1].atoi(), fields[2].atoi()});
  }
}

// Writes the form ParseAlignments reads. The semicolon after the last entry does no harm, because
// Split drops the empty piece behind it. An empty list gives an empty text.
TXString CControlData::FormatAlignments() const {
  TXString out;
  for (const SAlignment& a : alignments) {
    out += a.group;
    out << "|" << int(a.edge) << "|" << int(a.mode) << ";";
  }
  return out;
}

// The control hangs down from its insertion point, so y is negative: a control 100 wide and 20
// high rests its right handle at (100, -10) and its bottom handle at (50, -20).
YDPoint2D CControlData::GetRightHandleRestPoint() const { return YDPoint2D(visWidth, visHeight / -2); }
YDPoint2D CControlData::GetBottomHandleRestPoint() const { return YDPoint2D(visWidth / 2, -visHeight); }

// Loading also changes the object, because the snapped position is written back to its matrix near
// the end. Choices are stored as names and turned into codes by the Parse functions.
void CControlData::LoadFromObject(KDObjectHandle object) {
  YDParametricObj p(object);
  locked = p.GetParamBool(T("__locked"));
  uuid = p.GetParamTextValue(T("__UUID"));
  type = p.GetParamTextValue(T("type"));
  id = int64_t(p.GetParamLong(T("id")));
  constName = p.GetParamTextValue(T("constName"));
  label = p.GetParamTextValue(T("label"));
  value = p.GetParamTextValue(T("value"));
  bValue = p.GetParamBool(T("bValue"));
  helpText = p.GetParamTextValue(T("helpText"));
  horzOffset = p.GetParamTextValue(T("horzOffset"));
  vertOffset = p.GetParamTextValue(T("vertOffset"));
  visible = p.GetParamBool(T("visible"));
  enabled = p.GetParamBool(T("enabled"));
  bindLeft = ParseBindMode(p.GetParamTextValue(T("bindLeft")));
  bindRight = ParseBindMode(p.GetParamTextValue(T("bindRight")));
  bindTop = ParseBindMode(p.GetParamTextValue(T("bindTop")));
  bindBottom = ParseBindMode(p.GetParamTextValue(T("bindBottom")));
  ctrlWidth = p.GetParamTextValue(T("ctrlWidth"));
  ctrlHeight = p.GetParamTextValue(T("ctrlHeight"));
  ctrlLinesCnt = p.GetParamTextValue(T("ctrlLinesCnt"));
  realEditType = ParseEditRealType(p.GetParamTextValue(T("realEditType")));
  imagePICT = p.GetParamBool(T("imagePICT"));
  multiSelect = p.GetParamBool(T("multiSelect"));
  sizeToText = p.GetParamBool(T("sizeToText"));
  margin = p.GetParamTextValue(T("margin"));
  renderMode = ParseRenderMode(p.GetParamTextValue(T("renderMode")));
  viewMode = ParseViewMode(p.GetParamTextValue(T("viewMode")));
  hasFrame = p.GetParamBool(T("hasFrame"));
  isLeftCtrl = p.GetParamBool(T("isLeftCtrl"));
  createCondition = p.GetParamTextValue(T("createCondition"));
  staticStyleType = p.GetParamTextValue(T("staticStyleType")).atoi();
  staticTextStyle = p.GetParamTextValue(T("staticTextStyle"));
  staticTextColor = p.GetParamTextValue(T("staticTextColor"));
  popupResourceType = ParsePopupResourceType(p.GetParamTextValue(T("popupResourceType")));
  // The cut goes toward zero, so 16.9 becomes 16. The snapshot holds the cut value too, so a save
  // leaves the stored fraction alone until the size changes.
  visWidth = int32_t(std::trunc(p.GetParamReal(T("__fVisControlWidth"))));
  visHeight = int32_t(std::trunc(p.GetParamReal(T("__fVisControlHeight"))));
  altLabel = p.GetParamTextValue(T("altLabel"));
  altHelpText = p.GetParamTextValue(T("altHelpText"));

  alignments.clear();
  ParseAlignments(p.GetParamTextValue(T("__arrAlignments")));
  // The group parameter decides over the stored list. Empty or "0" means no alignment, even if the
  // list has entries. Otherwise the three single parameters replace the first entry and the others
  // stay: "A|1|1;B|0|1;" with group C gives C first and B second.
  TXString group = p.GetParamTextValue(T("alignGroup"));
  if (group == "0") group = TXString();
  if (group.IsEmpty()) {
    alignments.clear();
  } else {
    SAlignment first{group, ParseAlignEdge(p.GetParamTextValue(T("alignEdge"))),
                     ParseAlignMode(p.GetParamTextValue(T("alignMode")))};
    if (alignments.empty())
      alignments.push_back(first);
    else
      alignments[0] = first;
  }

  // Reading a control snaps its insertion point to whole units and drops any rotation.
  YDFC::Math::YDTransformMatrix m;
  p.GetEntityMatrix(m);
  YDFC::Math::YDPoint3D offset = m.GetOffset();
  // Truncation goes toward zero on both axes, so (10.7, -3.2) becomes (10, -3).
  position = YDPoint2D(std::trunc(offset.x), std::trunc(offset.y));
  YDFC::Math::YDTransformMatrix snapped;
  snapped.SetOffset(YDFC::Math::YDPoint3D(position.x, position.y, 0));
  p.SetEntityMatrix(snapped);

  controlPoint00 = YDPoint2D(p.GetParamReal(T("ControlPoint00X")), p.GetParamReal(T("ControlPoint00Y")));
  controlPoint01 = YDPoint2D(p.GetParamReal(T("ControlPoint01X")), p.GetParamReal(T("ControlPoint01Y")));
  controlPoint02X = p.GetParamReal(T("ControlPoint02X"));
  controlPoint02Y = p.GetParamReal(T("ControlPoint02Y"));
  rightUUID = p.GetParamTextValue(T("__RightUUID"));
  bottomUUID = p.GetParamTextValue(T("__BottomUUID"));
  savedHandleRight = YDPoint2D(p.GetParamReal(T("__savedHandleRightX")), p.GetParamReal(T("__savedHandleRightY")));
  savedHandleBottom =
      YDPoint2D(p.GetParamReal(T("__savedHandleBottomX")), p.GetParamReal(T("__savedHandleBottomY")));

  // The snapshot has to be taken before the two links are cleared. A link from a control to itself
  // then differs from the snapshot, and the next SaveToObject writes the empty text to the object;
  // taken afterwards, the snapshot would hide the change.
  saved = static_cast<const SControlData&>(*this);
  if (rightUUID == uuid) rightUUID = TXString();
  if (bottomUUID == uuid) bottomUUID = TXString();
}

// The lambdas write a parameter only if its value differs from the snapshot, which leaves
// untouched parameters alone. The snapshot itself is not renewed here, so a later save still
// compares with the last load. Type, locked and position are not among the values written.
void CControlData::SaveToObject(KDObjectHandle object) const {
  YDParametricObj p(object);
  const SControlData& s = saved;
  auto text = [&](const char* name, const TXString& now, const TXString& was) {
    if (now != was) p.SetParamTextValue(T(name), now);
  };
  auto flag = [&](const char* name, bool now, bool was) {
    if (now != was) p.SetParamBool(T(name), now);
  };
  // A NaN counts as different even from itself, so it is written at every save.
  auto real = [&](const char* name, double now, double was) {
    if (Differs(now, was)) p.SetParamReal(T(name), now);
  };
  // Codes are compared as numbers, and the formatter is called only when the name has to be
  // written.
  auto code = [&](const char* name, int32_t now, int32_t was, TXString (*format)(int32_t)) {
    if (now != was) p.SetParamTextValue(T(name), format(now));
  };
  text("__UUID", uuid, s.uuid);
  if (id != s.id) p.SetParamLong(T("id"), int32_t(id));
  text("constName", constName, s.constName);
  text("label", label, s.label);
  text("value", value, s.value);
  flag("bValue", bValue, s.bValue);
  text("helpText", helpText, s.helpText);
  text("horzOffset", horzOffset, s.horzOffset);
  text("vertOffset", vertOffset, s.vertOffset);
  flag("visible", visible, s.visible);
  flag("enabled", enabled, s.enabled);
  code("bindLeft", bindLeft, s.bindLeft, &BindModeName);
  code("bindRight", bindRight, s.bindRight, &BindModeName);
  code("bindTop", bindTop, s.bindTop, &BindModeName);
  code("bindBottom", bindBottom, s.bindBottom, &BindModeName);
  text("ctrlWidth", ctrlWidth, s.ctrlWidth);
  text("ctrlHeight", ctrlHeight, s.ctrlHeight);
  text("ctrlLinesCnt", ctrlLinesCnt, s.ctrlLinesCnt);
  text("__RightUUID", rightUUID, s.rightUUID);
  text("__BottomUUID", bottomUUID, s.bottomUUID);
  text("altLabel", altLabel, s.altLabel);
  text("altHelpText", altHelpText, s.altHelpText);
  // The list and the three single parameters are written together, because LoadFromObject puts the
  // single ones over the first entry; a list written alone would get its old first entry back. No
  // alignment is stored as group "0", which loading turns back into an empty list.
  if (!SameAlignments(alignments, s.alignments)) {
    p.SetParamTextValue(T("__arrAlignments"), FormatAlignments());
    if (alignments.empty()) {
      p.SetParamTextValue(T("alignGroup"), T("0"));
      p.SetParamTextValue(T("alignEdge"), T("kRight"));
      p.SetParamTextValue(T("alignMode"), T("kResize"));
    } else {
      p.SetParamTextValue(T("alignGroup"), alignments[0].group);
      p.SetParamTextValue(T("alignEdge"), AlignEdgeName(alignments[0].edge));
      p.SetParamTextValue(T("alignMode"), AlignModeName(alignments[0].mode));
    }
  }
  real("ControlPoint00X", controlPoint00.x, s.controlPoint00.x);
  real("ControlPoint00Y", controlPoint00.y, s.controlPoint00.y);
  real("ControlPoint01X", controlPoint01.x, s.controlPoint01.x);
  real("ControlPoint01Y", controlPoint01.y, s.controlPoint01.y);
  real("ControlPoint02X", controlPoint02X, s.controlPoint02X);
  real("ControlPoint02Y", controlPoint02Y, s.controlPoint02Y);
  real("__savedHandleRightX", savedHandleRight.x, s.savedHandleRight.x);
  real("__savedHandleRightY", savedHandleRight.y, s.savedHandleRight.y);
  real("__savedHandleBottomX", savedHandleBottom.x, s.savedHandleBottom.x);
  real("__savedHandleBottomY", savedHandleBottom.y, s.savedHandleBottom.y);
  code("realEditType", realEditType, s.realEditType, &EditRealTypeName);
  flag("imagePICT", imagePICT, s.imagePICT);
  flag("multiSelect", multiSelect, s.multiSelect);
  flag("sizeToText", sizeToText, s.sizeToText);
  real("__fVisControlWidth", visWidth, s.visWidth);
  real("__fVisControlHeight", visHeight, s.visHeight);
  text("margin", margin, s.margin);
  code("renderMode", renderMode, s.renderMode, &RenderModeName);
  code("viewMode", viewMode, s.viewMode, &ViewModeName);
  flag("hasFrame", hasFrame, s.hasFrame);
  flag("isLeftCtrl", isLeftCtrl, s.isLeftCtrl);
  text("createCondition", createCondition, s.createCondition);
  // The style number lives in a text parameter, so 3 is written as "3" and read back with atoi.
  if (staticStyleType != s.staticStyleType) {
    TXString v;
    v << int(staticStyleType);
    p.SetParamTextValue(T("staticStyleType"), v);
  }
  text("staticTextColor", staticTextColor, s.staticTextColor);
  text("staticTextStyle", staticTextStyle, s.staticTextStyle);
  code("popupResourceType", popupResourceType, s.popupResourceType, &PopupResourceTypeName);
}

// Trimming comes first, so that outer blanks vanish instead of turning into underscores: " my name
// " becomes "my_name". The test for an empty name follows, so a name of spaces alone gets the
// default text. Numbers below 4 are raised to 4, and an existing UUID is kept.
void CControlData::Normalize() {
  constName.Trim();
  for (const char* blank : {" ", "\t", "\n", "\r"}) constName.Replace(T(blank), T("_"));
  if (id < 4) id = 4;
  if (constName.IsEmpty()) constName = TXIndexedResourceString(kEditorStrings, 35, 0).GetText();
  if (uuid.IsEmpty()) uuid = NewUUIDText();
}

namespace {
// A block handle points to a pointer to the data, hence the double indirection. The size covers
// the whole block, header included, and is 0 together with a null result if there is no block or
// no gSDK.
const uint8_t* BlockBytes(KDObjectHandle block, size_t& size) {
  size = 0;
  if (!block || !gSDK) return nullptr;
  gSDK->GetObjectMemorySize(block, size);
  return *reinterpret_cast<uint8_t* const*>(block);
}
}  // namespace

// The data starts behind the block header, so a block shorter than the header is refused before
// the subtraction, which would otherwise wrap around to a huge unsigned size.
bool CSerializableData::LoadFromAuxData(KDObjectHandle object, OSType tag) {
  if (!object || !gSDK) return false;
  size_t size = 0;
  const uint8_t* bytes = BlockBytes(gSDK->FindAttachedData(object, int32_t(tag)), size);
  if (!bytes || size < kBlockHeader) return false;
  return DeserializeFrom(bytes + kBlockHeader, size - kBlockHeader);
}

// All blocks with the tag are deleted before the new one is created, so that a later load cannot
// find an older one. The size of the new block is checked before writing, because SerializeTo
// knows no limit.
bool CSerializableData::SaveToAuxData(KDObjectHandle object, OSType tag) const {
  if (!object || !gSDK) return false;
  while (KDObjectHandle block = gSDK->FindAttachedData(object, int32_t(tag))) {
    gSDK->DeleteAttachedData(block, object);
    if (gSDK->FindAttachedData(object, int32_t(tag)) == block) break;  // a host that keeps it
  }
  size_t n = GetSerializedSize();
  KDObjectHandle block = gSDK->CreateAttachedData(object, int32_t(tag), n + kBlockHeader);
  size_t size = 0;
  const uint8_t* bytes = BlockBytes(block, size);
  if (!bytes || size < n + kBlockHeader) return false;
  SerializeTo(const_cast<uint8_t*>(bytes) + kBlockHeader);
  return true;
}

// Measures by serializing into a temporary serializer. SaveToAuxData sizes the block with this and
// then serializes again, so WriteTo has to yield the same amount of data both times.
size_t CSerializableData::GetSerializedSize() const {
  YDDataSerializer s;
  WriteTo(s);
  return s.GetSerializedSize();
}

// The buffer has to hold at least GetSerializedSize bytes; no length is passed or checked.
void CSerializableData::SerializeTo(void* buffer) const {
  YDDataSerializer s;
  WriteTo(s);
  s.WriteTo(buffer);
}

// ReadFrom runs only after the serializer has accepted the bytes; a null buffer or refused data
// gives false and leaves the object's fields as they were.
bool CSerializableData::DeserializeFrom(const void* buffer, size_t size) {
  YDDataSerializer s;
  if (!buffer || !s.ReadFrom(buffer, size)) return false;
  return ReadFrom(s);
}

}  // namespace DialogBuilder::Controls
