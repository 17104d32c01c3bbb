/*
 * Converts the legacy parametric objects of the active layer in one pass. The legacy handles are
 * collected first; then each window record is saved as the layer's layout data, and each known
 * control record is read by parameter index into a CControlData and saved to a newly created
 * object at the same offset. Converted objects are deleted after the loop, and the new ones are
 * reset last. The table kKinds drives this: it decides which records are converted, their basic
 * kind and where their handle coordinates begin.
 */
#include "dialogbuilder/library/LegacyImport.h"

#include <vector>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "dialogbuilder/controls/ControlData.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/LayoutData.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"

namespace DialogBuilder::Library {

using Controls::CControlData;
using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kParametricType = 86;

struct KindRow {
  const char* record;
  const char* kind;
  int handles;  // index of the first handle coordinate; the group box has six
};
const KindRow kKinds[] = {
    {"DB5 Static Text", "kStaticText", 19},   {"DB5 Push Button", "kPushButton", 17},
    {"DB5 Check Box", "kCheckBox", 18},       {"DB5 Radio Button", "kRadioButton", 18},
    {"DB5 Edit Integer", "kEditIntegerBox", 18}, {"DB5 Edit Real", "kEditRealBox", 19},
    {"DB5 Edit Text", "kEditTextBox", 19},    {"DB5 List Box", "kListBox", 27},
    {"DB5 Pulldown Menu", "kTextPopup", 19},  {"DB5 Image Popup", "kImagePopup", 17},
    {"DB5 Slider", "kSlider", 17},            {"DB5 Gradient Slider", "kGradientSlider", 17},
    {"DB5 Group Box", "kStaticTextGroup", 19}, {"DB5 Image Panel", "kImagePanel", 19},
};

// Returns a pointer into the static table, or null for a record that is not converted; the window
// record has no row and is tested for separately.
const KindRow* RowOf(const TXString& record) {
  for (const KindRow& r : kKinds)
    if (record == r.record) return &r;
  return nullptr;
}

TXString Decimal(int32_t v) {
  TXString t;
  t << int(v);
  return t;
}

// The first of the texts that equals the value (ignoring case) names the kind at the same place.
const char* Pick(const TXString& value, std::initializer_list<std::pair<const char*, const char*>> choices,
                 const char* otherwise) {
  for (const auto& [text, kind] : choices)
    if (value == text) return kind;
  return otherwise;
}

// Fields with no legacy parameter, such as the string start ID, keep the values a new CLayoutData
// starts with.
void ReadWindow(const YDParametricObj& p, KDObjectHandle layer) {
  Controls::CLayoutData data;
  data.name = p.GetParamTextValueByIndex(0);
  data.title = p.GetParamTextValueByIndex(1);
  data.okText = p.GetParamTextValueByIndex(2);
  data.okHelp = p.GetParamTextValueByIndex(3);
  data.cancelText = p.GetParamTextValueByIndex(4);
  data.cancelHelp = p.GetParamTextValueByIndex(5);
  data.hasHelpBox = p.GetParamBoolByIndex(6);
  data.helpStringStartID = p.GetParamLongByIndex(12);
  data.SaveToLayer(layer);
}

// The parameter indexes up to 14 are shared by the control records; from 15 on their meaning
// depends on the kind. The final kind goes both into the returned data and out through kind, which
// the caller writes to the "type" parameter.
CControlData ReadControl(const YDParametricObj& p, const KindRow& row, TXString& kind) {
  CControlData d;
  kind = TXString(row.kind);
  d.type = kind;
  d.id = p.GetParamLongByIndex(0);
  d.constName = p.GetParamTextValueByIndex(1);
  // Sliders hold a number at index 2, where the other kinds hold their label text.
  const bool slider = kind == "kSlider" || kind == "kGradientSlider";
  if (slider)
    d.value = Decimal(p.GetParamLongByIndex(2));
  else
    d.label = p.GetParamTextValueByIndex(2);
  d.helpText = p.GetParamTextValueByIndex(3);
  d.horzOffset = Decimal(p.GetParamLongByIndex(4));
  d.vertOffset = Decimal(p.GetParamLongByIndex(5));
  TXString group = Decimal(p.GetParamLongByIndex(6));
  // Group 0 stands for no alignment, so no entry is added for it and parameters 7 and 8 are left
  // unread.
  if (group == "0") group = TXString();
  if (!group.IsEmpty())
    d.alignments.push_back(Controls::SAlignment{group, Controls::ParseAlignEdge(p.GetParamTextValueByIndex(7)),
                                                Controls::ParseAlignMode(p.GetParamTextValueByIndex(8))});
  d.bindLeft = Controls::ParseBindMode(p.GetParamTextValueByIndex(11));
  d.bindRight = Controls::ParseBindMode(p.GetParamTextValueByIndex(12));
  d.bindTop = Controls::ParseBindMode(p.GetParamTextValueByIndex(13));
  d.bindBottom = Controls::ParseBindMode(p.GetParamTextValueByIndex(14));
  if (kind == "kStaticText") {
    d.sizeToText = p.GetParamBoolByIndex(15);
    d.ctrlWidth = Decimal(p.GetParamLongByIndex(16));
  } else if (kind == "kEditIntegerBox") {
    d.ctrlWidth = Decimal(p.GetParamLongByIndex(17));
  } else if (kind == "kEditRealBox") {
    d.ctrlWidth = Decimal(p.GetParamLongByIndex(17));
    const TXString edit = p.GetParamTextValueByIndex(18);
    const char* names[] = {"RealNumber", "Angle", "Dimension", "X-Coordinate", "Y-Coordinate"};
    // The position in names is the stored edit type: "Dimension" gives 2. A text that matches none
    // leaves realEditType at its initial value.
    for (int32_t i = 0; i < 5; ++i)
      if (edit == names[i]) d.realEditType = i;
  } else if (kind == "kEditTextBox") {
    d.ctrlWidth = Decimal(p.GetParamLongByIndex(17));
    d.ctrlLinesCnt = Decimal(p.GetParamLongByIndex(18));
  } else if (kind == "kListBox") {
    d.ctrlWidth = Decimal(p.GetParamLongByIndex(17));
    d.ctrlLinesCnt = Decimal(p.GetParamLongByIndex(18));
    // Changing kind inside this chain is harmless to the tests, as a branch has already been
    // taken. The same holds for the popup and group refinements below.
    if (p.GetParamTextValueByIndex(19) == "List Browser") kind = TXString("kListBrowser");
  } else if (kind == "kTextPopup") {
    d.ctrlWidth = Decimal(p.GetParamLongByIndex(17));
    kind = TXString(Pick(p.GetParamTextValueByIndex(18),
                         {{"Marker Popup", "kMarkerPopup"}, {"Pattern Popup", "kPatternPopup"},
                          {"Line Weight Popup", "kLWPopup"}, {"Line Style Popup", "kLSPopup"},
                          {"Line Attribute Popup", "kLineAttrPopup"}, {"Color Popup", "kColorPopup"}},
                         "kTextPopup"));
  } else if (kind == "kStaticTextGroup") {
    // The group's variant sits at index 30, behind its six handle coordinates at 19 to 24. An
    // unknown text falls back to the plain static text group.
    kind = TXString(Pick(p.GetParamTextValueByIndex(30),
                         {{"Static Text", "kStaticTextGroup"}, {"Check Box", "kCheckGroup"},
                          {"Radio Button", "kRadioGroup"}, {"Tab Control", "kTabControl"}, {"Tab Pane", "kTabPane"},
                          {"Swap Control", "kSwapControl"}, {"Swap Pane", "kSwapPane"}},
                         "kStaticTextGroup"));
  }
  d.type = kind;
  // For a push button h is 17, so the first point is read from 17 and 18 and the second from 19
  // and 20.
  const int h = row.handles;
  d.controlPoint00 = YDPoint2D(p.GetParamRealByIndex(h), p.GetParamRealByIndex(h + 1));
  d.controlPoint01 = YDPoint2D(p.GetParamRealByIndex(h + 2), p.GetParamRealByIndex(h + 3));
  // Tests the table's kind and not the refined one: a group that has become kTabPane or
  // kCheckGroup still carries the third handle.
  if (row.kind == std::string("kStaticTextGroup")) {
    d.controlPoint02X = p.GetParamRealByIndex(h + 4);
    d.controlPoint02Y = p.GetParamRealByIndex(h + 5);
  }
  return d;
}

}  // namespace

TXString LegacyKind(const TXString& recordName) {
  const KindRow* row = RowOf(recordName);
  return row ? TXString(row->kind) : TXString();
}

// Does nothing without an active layer. Objects of other types, and parametric objects whose
// record is neither the window nor in kKinds, stay on the layer as they are.
void ImportLegacyLayout() {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  if (!layer) return;
  std::vector<KDObjectHandle> legacy;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(layer).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); it.Next())
    if (YDFC::YDObjects::YDObject(h).GetType() == kParametricType) legacy.push_back(h);
  std::vector<KDObjectHandle> deleted, created;
  for (KDObjectHandle h : legacy) {
    YDParametricObj p(h);
    const TXString record = p.GetParametricName();
    if (record == "DB5 Dialog Window") {
      ReadWindow(p, layer);
      deleted.push_back(h);
      continue;
    }
    const KindRow* row = RowOf(record);
    if (!row) continue;
    YDFC::Math::YDTransformMatrix m;
    p.GetEntityMatrix(m);
    const YDPoint2D at(m.GetOffset().x, m.GetOffset().y);
    TXString kind;
    const CControlData data = ReadControl(p, *row, kind);
    YDParametricObj control(TXString(Controls::kControlObjectName), at, 0);
    // If creation fails, the legacy object is not put on the deleted list, so the user's original
    // remains.
    if (!control.GetHandle()) continue;
    data.SaveToObject(control.GetHandle());
    control.SetParamTextValue(TXString("type"), kind);
    created.push_back(control.GetHandle());
    deleted.push_back(h);
  }
  // Resetting waits until all new controls have their data and the legacy ones are gone.
  for (KDObjectHandle h : deleted) YDFC::YDObjects::YDObject::DeleteObject(h, true);
  for (KDObjectHandle h : created) YDFC::YDObjects::YDObject::ResetObject(h);
}

}  // namespace DialogBuilder::Library
