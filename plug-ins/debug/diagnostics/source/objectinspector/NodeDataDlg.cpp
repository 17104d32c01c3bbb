// The node data dialog.
#include "objectinspector/NodeDataDlg.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "ISDK.h"
#include "ModuleLink.h"
#include "objectinspector/Utils.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/objects/YDViewObj.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"

namespace DebugListView::UI {

namespace {
// Row data of a row that stands for no writable value. WriteBack's branches for formats, records,
// parametric objects and 2D polygons match no key of -1, so an edit there ends in the refusal
// alert.
constexpr int32_t kNoKey = -1;
// Event kinds compared with GetListBrowserEventInfo's answer in OnEditValueEvent. The -2 here and
// the -2 of kVisibleKey don't clash: one is an event kind, the other a row key.
constexpr int32_t kEditRequest = -5, kOpenerClick = -2;
const char kSeparator[] = "===================";

// Six decimals. A text longer than 63 characters, such as that of 1e100, is cut by snprintf
// instead of running past the buffer.
TXString Real(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return TXString(text);
}
TXString Number(uint64_t v) { return TXString(std::to_string(v)); }
TXString TrueFalse(bool v) { return TXString(v ? "True" : "False"); }
// Both -1 and 0 are exact matches; whatever else the view holds reads as "Grayed".
TXString Visibility(int v) { return TXString(v == -1 ? "Invisible" : v == 0 ? "Visible" : "Grayed"); }
bool IsTrueText(const TXString& t) { return t == TXString("true") || t == TXString("1"); }
TXString Decimal(int64_t v) { return TXString(std::to_string(v)); }
// Negative, so that it can't be taken for a field index, which starts at 0 and shares the same key
// space.
constexpr int32_t kVisibleKey = -2;
// The twelve matrix rows count downwards from -10: row i has key -10 - i, so the last, i = 11, has
// -21. WriteBack reverses this, and both ends must move together if the number of rows changes.
constexpr int32_t kFirstMatrixKey = -10, kLastMatrixKey = -21;
constexpr int kRecordKind = 1;
constexpr int16_t kUserDataNodeType = 76;
// Bytes of node memory in front of the payload. DumpUserData starts reading here and WriteBack
// starts writing here, so the two have to use the same offset.
constexpr size_t kUserDataHeader = 84;
constexpr size_t kShortTextLimit = 1024;
// Both the label of the plain text row and the permission to edit it: user data rows carry no key,
// so WriteBack recognises the writable one by comparing its field text with this constant.
const TXString kValueField("Value");

// Also answers false without an SDK or a node, so code behind this test may use gSDK directly.
bool IsUserData(KDObjectHandle h) { return gSDK && h && gSDK->GetNodeType(h) == kUserDataNodeType; }

// The field rows of a record or of a record format: the number, name,
// value, kind, number style and accuracy of each field.
template <typename Record>
void FieldRows(CNodeDataDlg& dlg, YDFC::YDUI::YDListBrowserCtrl& list, const Record& r) {
  // The caller must have added columns 4 and 5 already. The row's key is the zero-based index that
  // WriteBack passes to SetFieldStringByIndex, while the first column counts from 1: the third
  // field shows "3" and has key 2.
  for (int64_t i = 0; i < r.GetFieldCount(); ++i) {
    const int16_t row = dlg.AddTypedValueRow(r.GetFieldName(i), r.GetFieldStringByIndex(i),
                                             CNodeDataDlg::GetFieldKindName(r.GetFieldTypeByIndex(i)), int32_t(i));
    // AddValueRow leaves column 0 blank, so the number is filled in afterwards through the
    // returned row.
    list.EnsureRow(row, 0).SetItemText(Decimal(i + 1));
    list.EnsureRow(row, 4).SetItemText(GetNumStyleName(r.GetFieldNumStyleByIndex(i)));
    list.EnsureRow(row, 5).SetItemText(Decimal(r.GetFieldAccuracyByIndex(i)));
  }
}
}  // namespace

// Names the style by its low byte; a byte with no name is shown as its number, so no style goes
// unreported.
TXString GetNumStyleName(int32_t style) {
  static const char* const kNames[15] = {"nsGeneral",     "nsFixDecimal", "nsDecwCommas",           "nsScientific",
                                         "nsFractional",  "nsDimension",  "nsAngle",                "nsDate",
                                         "nsConditional", "nsGeneralFrac", "nsDimensionWithDivider", "nsDimensionArea",
                                         "nsDimensionVolume", "nsText",   "nsPercentage"};
  // Masking drops the higher bits and makes the index non-negative: 0x0103 becomes 3,
  // "nsScientific", and -1 becomes 255, which falls through to the plain number.
  const int byte = style & 0xFF;
  if (byte < 15) return TXString(kNames[byte]);
  if (byte == 127) return TXString("nsUseDefault");
  return Decimal(byte);
}

// The kind is the index into the table, so entries may not be reordered. The null slots at 0, 12
// and 13 keep the later names in place.
TXString CNodeDataDlg::GetFieldKindName(int32_t kind) {
  static const char* const kNames[23] = {nullptr,
                                         "kFieldLongInt",       "kFieldBoolean",        "kFieldReal",
                                         "kFieldText",          "kFieldCalculation",    "kFieldHandle",
                                         "kFieldCoordDisp",     "kFieldPopUp",          "kFieldRadio",
                                         "kFieldCoordLocX",     "kFieldCoordLocY",      nullptr,
                                         nullptr,               "kFieldStaticText",     "kFieldControlPoint",
                                         "kFieldDimStdPopUp",   "kFieldPrecisionPopUp", "kFieldClassesPopup",
                                         "kFieldLayersPopup",   "kFieldAngle",          "kFieldArea",
                                         "kFieldVolume"};
  // The range is tested before the table is read, and the null slots are caught before a string is
  // built from them.
  if (kind < 0 || kind > 22 || !kNames[kind]) return TXString("Unknown");
  return TXString(kNames[kind]);
}

CNodeDataDlg::CNodeDataDlg(KDObjectHandle node) : fNode(node) {
  SetSavedSettingsTag(TXString("diagnostics::CNodeDataDlg"));
}

// Joins the handle's address, the type's name and its number. Without an SDK the type is taken as
// 0. A long type name is cut at the buffer's end.
TXString CNodeDataDlg::Title() const {
  const int16_t t = gSDK ? gSDK->GetObjectType(fNode) : int16_t(0);
  char text[160];
  std::snprintf(text, sizeof text, "h = 0x%llX : %s(%d)",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(fNode)),
                Data::CUtils::Instance().GetNodeTypeName(t).GetCharPtr(), t);
  return TXString(text);
}

// Builds the controls only; the columns and rows are filled in OnSetUpEvent. The first control
// that can't be created makes the whole layout fail.
bool CNodeDataDlg::CreateDialogLayout() {
  if (!CreateLayout(Title(), TXString("Close"), TXString(), true, true, true)) return false;
  if (!fList.CreateControl(this, 70, 50)) return false;
  if (!fReset.CreateControl(this, TXString("Reset Object"))) return false;
  AddFirstLayoutControl(fList);
  return true;
}

// Shared by the dumpers: column 0 stays blank, the field goes to column 1 and the value to column
// 2. The key is the only link from a row back to the node's data: OnEditValueEvent reads it with
// GetRowData and hands it to WriteBack. The returned row lets callers fill further columns.
int16_t CNodeDataDlg::AddValueRow(const TXString& field, const TXString& value, int32_t key) {
  const int16_t row = fList.AddRow(TXString(), key);
  fList.EnsureRow(row, 1).SetItemText(field);
  fList.EnsureRow(row, 2).SetItemText(value);
  return row;
}

int16_t CNodeDataDlg::AddTypedValueRow(const TXString& field, const TXString& value, const TXString& type,
                                       int32_t key) {
  const int16_t row = AddValueRow(field, value, key);
  fList.EnsureRow(row, 3).SetItemText(type);
  return row;
}

// Adds the columns before any row, in the order that AddValueRow and AddTypedValueRow address by
// number: 1 is the field, 2 the value, 3 the type. The rows are read from the node once, here, and
// are not refreshed later.
void CNodeDataDlg::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  fList.Set934(false);
  fList.Set1093(true);
  fList.AddColumn(TXString("#"), 30);
  fList.AddColumn(TXString("Field"), 150);
  fList.AddColumn(TXString("Value"), 300);
  fList.AddColumn(TXString("Type"), 200);
  // The first matching kind wins. WriteBack tests the kinds it can write in the same order, so the
  // keys given out here are read back under the same meaning; keep the two chains in step. Text
  // blocks and saved views have no branch there and are display only. A node of no listed kind
  // leaves the list empty.
  if (YDFC::YDObjects::YDRecordFormatObj::IsRecordFormatObject(fNode))
    DumpRecordFormat();
  else if (YDFC::YDObjects::YDRecordObj::IsRecordObject(fNode))
    DumpRecord();
  else if (YDFC::YDObjects::YDParametricObj::IsParametricObject(fNode))
    DumpParametricObject();
  else if (IsUserData(fNode)) {
    // Taken from the list before the dump, since parsed data turns the Field column into the
    // hierarchy column.
    YDFC::YDUI::YDListBrowserColumn field = fList.GetColumn(1);
    DumpUserData(field);
  } else if (YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(fNode))
    DumpPolygon();
  else if (YDFC::YDObjects::YDPolygon3DObj::IsPolygon3DObject(fNode))
    DumpPolygon3D();
  else if (YDFC::YDObjects::YDTextBlockObj::IsTextBlockObject(fNode))
    DumpText();
  else if (YDFC::YDObjects::YDViewObj::IsViewObject(fNode))
    DumpSavedView();
}

// Copies the whole memory of the node, header included. The result is empty without an SDK,
// without a node or for a node of size 0.
std::vector<uint8_t> CNodeDataDlg::NodeMemory() const {
  std::vector<uint8_t> bytes;
  if (!gSDK || !fNode) return bytes;
  size_t size = 0;
  gSDK->GetObjectMemorySize(fNode, size);
  bytes.resize(size);
  // The buffer is sized first so that the read has room, then set to the count the read answers,
  // so a short read leaves no unread tail. With size 0 no read is made.
  bytes.resize(size ? gSDK->ReadObjectMemory(fNode, 0, bytes.data(), size) : 0);
  return bytes;
}

// Shows the data tag first, then tries the payload as serialized groups, and only if that fails as
// short text. Payload that fits neither leaves just the tag row.
void CNodeDataDlg::DumpUserData(YDFC::YDUI::YDListBrowserColumn& field) {
  const std::vector<uint8_t> block = NodeMemory();
  // A block that holds no more than the header has no payload: with exactly 84 bytes the pointer
  // stays null and the size 0, so neither the parser nor the text test below touches it.
  const uint8_t* payload = block.size() > kUserDataHeader ? block.data() + kUserDataHeader : nullptr;
  const size_t payloadSize = payload ? block.size() - kUserDataHeader : 0;
  const bool parsed = payload && fData.ReadFrom(payload, payloadSize);
  const uint32_t tag = uint32_t(gSDK->GetAttacheddatamark(fNode));
  char text[16];
  // The lowest byte comes first: 0x44434241 is shown as 'ABCD'.
  std::snprintf(text, sizeof text, "'%c%c%c%c'", char(tag & 0xFF), char(tag >> 8 & 0xFF), char(tag >> 16 & 0xFF),
                char(tag >> 24 & 0xFF));
  AddValueRow(TXString("Data Tag"), TXString(text), kNoKey);
  if (parsed) {
    field.GetSlot1461();  // the hierarchy column
    field.Set943(3);
    field.Set931(8);
    fList.Set1460(true);  // hierarchical display
    AddValueRow(TXString(kSeparator), TXString(), kNoKey);
    const size_t n = fData.GetGroupCount();
    // Null groups are skipped. Top-level groups start with an empty path and repeat 0, so they
    // never get a repeat number, even when two neighbours share an ID.
    for (size_t i = 0; i < n; ++i)
      if (const auto* g = fData.GetGroupAt(i)) DumpSerializerGroup(TXString(), *g, 0);
    fList.Set1460(true);
    // Parsed data must not go on to the text test: that would add a "Value" row, which WriteBack
    // accepts, and an edit would overwrite the serialized bytes with text.
    return;
  }
  // Only the first byte and the length, 1 to 1023, decide whether the payload is treated as text;
  // the later bytes are not checked.
  if (payloadSize > 0 && payloadSize < kShortTextLimit && payload[0] >= 20 && payload[0] <= 127) {
    // The text ends at the first zero byte or at the end of the payload, whichever comes first,
    // since the data need not be terminated.
    size_t end = 0;
    while (end < payloadSize && payload[end] != 0) ++end;
    AddValueRow(kValueField, TXString(std::string(reinterpret_cast<const char*>(payload), end)), kNoKey);
  }
}

// Adds the group's values, then calls itself for its subgroups. Each row's field is the full path,
// with levels joined by "-": a group 0x10 named A inside 0x1 named Root has the path "0x1
// (Root)-0x10 (A)", and its value n the field "0x1 (Root)-0x10 (A)-Values-n".
void CNodeDataDlg::DumpSerializerGroup(const TXString& parentPath,
                                       const YDFC::Tools::YDDataSerializer::CGroup& group, int64_t repeat) {
  std::string path = parentPath.GetStdString();
  if (!path.empty()) path += "-";
  char text[64];
  std::snprintf(text, sizeof text, "0x%X (", unsigned(group.GetID()));
  path += text + group.GetName().GetStdString() + ")";
  // The first of a run of equal IDs has no suffix and the next gets " [1]", which keeps the paths
  // of neighbours with the same ID and name apart.
  if (repeat != 0) path += " [" + std::to_string(repeat) + "]";
  // Values are numbered without gaps as far as this loop is concerned: it stops at the first index
  // that has none.
  for (size_t k = 0; group.HasValue(k); ++k) {
    YDFC::Tools::YDDataSerializer::CValue v(nullptr);
    group.GetValue(v, k);
    // A copied value keeps data, type and number but not its name: the
    // name is the stored value's.
    const TXString& stored = group.FindValue(k)->GetName();
    // An unnamed value is listed under its index, so that its path still differs from its
    // neighbours'.
    const std::string name = stored.IsEmpty() ? std::to_string(k) : stored.GetStdString();
    TXString value;
    // The size alone picks the reading: 1, 2 or 4 bytes as an integer, 8 bytes as a real, other
    // sizes, including 0, as text.
    if (v.GetSize() == 1 || v.GetSize() == 2 || v.GetSize() == 4)
      value = Decimal(v.GetInt());
    else if (v.GetSize() == 8)
      value = Real(v.GetDouble());
    else
      value = v.GetText();
    AddValueRow(TXString(path + "-Values-" + name), value, kNoKey);
  }
  int64_t subRepeat = 0;
  const YDFC::Tools::YDDataSerializer::CGroup* previous = nullptr;
  for (size_t i = 0; i < group.GetGroupCount(); ++i) {
    const auto* sub = group.GetGroupAt(i);
    if (!sub) continue;
    // Counts only neighbours with the same ID: the IDs 5, 5, 7, 5 get 0, 1, 0, 0. Null subgroups
    // are passed over without ending a run, since previous is not changed for them.
    subRepeat = previous && previous->GetID() == sub->GetID() ? subRepeat + 1 : 0;
    DumpSerializerGroup(TXString(path), *sub, subRepeat);
    previous = sub;
  }
}

TXString CNodeDataDlg::FormatCharWidth(double width) {
  const int digits = width < 10 ? 3 : width < 100 ? 4 : 5;
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, width);
  return TXString(text);
}

// Lists the whole text block for reading; the rows carry no key, and WriteBack has no branch for
// text blocks. Counts from the host are capped at 0x7FFF entries for lines, styles, runs and tab
// stops alike.
void CNodeDataDlg::DumpText() {
  using YDFC::YDObjects::YDTextBlockObj;
  YDTextBlockObj t(fNode);
  const auto origin = t.GetTextOrigin();
  AddValueRow(TXString("Origin"), TXString(), kNoKey);
  AddValueRow(TXString("   x"), Real(origin.x), kNoKey);
  AddValueRow(TXString("   y"), Real(origin.y), kNoKey);
  double angle = 0;
  bool flipped = false;
  t.GetOrientation(angle, flipped);
  AddValueRow(TXString("Angle:"), Real(angle), kNoKey);
  AddValueRow(TXString("Has Vertical Flip"), TrueFalse(flipped), kNoKey);

  AddValueRow(TXString("Text Boundary"), TXString(), kNoKey);
  double box[8];
  // Filled beforehand so that an entry GetBoundaryBox doesn't set shows as a huge number, not as a
  // plausible coordinate.
  for (double& b : box) b = 1e100;
  t.GetBoundaryBox(box);
  // The box holds top-left, top-right, bottom-left, bottom-right; the rows
  // go round the box.
  const struct {
    const char* label;
    int corner;
  } kCorners[4] = {{"   Top Left", 0}, {"   Top Right", 1}, {"   Bottom Right", 3}, {"   Bottom Left", 2}};
  for (const auto& c : kCorners) {
    AddValueRow(TXString(c.label), TXString(), kNoKey);
    // Each corner is a pair with y first: corner 3, bottom right, has its y in box[6] and its x in
    // box[7].
    AddValueRow(TXString("      x"), Real(box[2 * c.corner + 1]), kNoKey);
    AddValueRow(TXString("      y"), Real(box[2 * c.corner]), kNoKey);
  }

  static const char* const kVertical[6] = {nullptr, "Top", "Top Baseline", "Center", "Bottom Baseline", "Bottom"};
  const int16_t vertical = t.GetVerticalAlignment();
  // The range test keeps the lookup inside the table and off its null slot. A code outside 1 to 5
  // gives no row at all.
  if (vertical >= 1 && vertical <= 5) AddValueRow(TXString("Vertical Alignment"), TXString(kVertical[vertical]), kNoKey);
  static const char* const kHorizontal[4] = {"Justify", "Left", "Center", "Right"};
  const int16_t horizontal = t.GetJustification();
  if (horizontal >= 0 && horizontal <= 3)
    AddValueRow(TXString("Horizontal Alignment"), TXString(kHorizontal[horizontal]), kNoKey);
  // The second value matters only for spacing 0, where it is printed after "Other: ". Codes other
  // than 0, 2, 3 and 4 add no row.
  int16_t spacing = 0;
  double other = 0;
  t.GetSpacing(spacing, other);
  if (spacing == 2) AddValueRow(TXString("Spacing"), TXString("Single"), kNoKey);
  if (spacing == 3) AddValueRow(TXString("Spacing"), TXString("1-1/2"), kNoKey);
  if (spacing == 4) AddValueRow(TXString("Spacing"), TXString("Double"), kNoKey);
  if (spacing == 0) AddValueRow(TXString("Spacing"), TXString("Other: " + Real(other).GetStdString()), kNoKey);

  AddValueRow(TXString("Is Note Text"), TrueFalse(t.IsNoteText()), kNoKey);
  AddValueRow(TXString("Has Tight Fill"), TrueFalse(t.HasTightFill()), kNoKey);
  AddValueRow(TXString("Is SIA Elevation Text"), TrueFalse(t.IsSIAElevationText()), kNoKey);
  AddValueRow(TXString("Is Right to Left Text"), TrueFalse(t.IsRightToLeft()), kNoKey);
  AddValueRow(TXString("Has Fixed Wdith"), TrueFalse(t.HasFixedWidth()), kNoKey);

  const int32_t chars = t.GetCharCount();
  const std::vector<int16_t> starts = t.GetLineStarts();
  const size_t lines = std::min<size_t>(starts.size(), 0x7FFF);
  AddValueRow(TXString("Number of Characters"), Decimal(chars), kNoKey);
  AddValueRow(TXString("Number of Lines"), Decimal(int64_t(lines)), kNoKey);
  std::string startsText;
  // Printed as the host gives them, before clamping, so an odd line start is visible here even
  // though the pieces below are cut to fit.
  for (size_t i = 0; i < lines; ++i) startsText += std::to_string(starts[i]) + "  ";
  AddValueRow(TXString("Line Starts:"), TXString(startsText), kNoKey);

  // Line starts come from the host: each piece is clamped to the text.
  const TXString text = t.GetText();
  // Limits a position to 0 up to the character count: with 10 characters, -3 becomes 0 and 12
  // becomes 10. A negative count gives 0.
  const auto clampChar = [&](int64_t v) { return size_t(std::max<int64_t>(0, std::min<int64_t>(v, chars))); };
  // With no line starts or just one, the text is shown whole; starts[1] may be read only in the
  // other branch.
  if (lines <= 1) {
    AddValueRow(TXString("The Text"), text, kNoKey);
  } else {
    // The first piece begins at character 0 whatever starts[0] says. For five characters with
    // starts 0 and 3 the rows show characters 0 to 2 and then 3 to 4.
    AddValueRow(TXString("The Text"), text.Left(clampChar(starts[1])), kNoKey);
    for (size_t i = 1; i < lines; ++i) {
      const size_t from = clampChar(starts[i]);
      // The last line has no following start, so it runs to the end of the text.
      const size_t to = i + 1 < lines ? clampChar(starts[i + 1]) : size_t(std::max(chars, 0));
      // Starts out of order would make the unsigned difference wrap round to a huge length; such a
      // line is shown empty instead. The blank field marks the row as a continuation of "The
      // Text".
      AddValueRow(TXString(), text.Mid(from, to > from ? to - from : 0), kNoKey);
    }
  }

  const std::vector<double> widths = t.GetCharWidths();
  AddValueRow(TXString("Character Widths"), TXString(), kNoKey);
  for (size_t i = 0; i < lines; ++i) {
    // Clamped to the number of widths, not of characters, since the two come from separate calls
    // and this range indexes the widths. If the starts run backwards, the loop below does nothing
    // and the row stays empty.
    const size_t from = std::min(size_t(std::max<int16_t>(starts[i], 0)), widths.size());
    const size_t to = i + 1 < lines ? std::min(size_t(std::max<int16_t>(starts[i + 1], 0)), widths.size()) : widths.size();
    std::string row;
    for (size_t k = from; k < to; ++k) row += FormatCharWidth(widths[k]).GetStdString() + " ";
    AddValueRow(TXString("   Line " + std::to_string(i + 1)), TXString(row), kNoKey);
  }

  const std::vector<YDFC::YDObjects::YDTextStyleRecord> styles = t.GetStyles();
  const size_t styleCount = std::min<size_t>(styles.size(), 0x7FFF);
  AddValueRow(TXString("Number of Styles"), Decimal(int64_t(styleCount)), kNoKey);
  for (size_t i = 0; i < styleCount; ++i) {
    const auto& s = styles[i];
    AddValueRow(TXString("Style " + std::to_string(i + 1)), TXString(), kNoKey);
    AddValueRow(TXString("   Height"), Real(s.height), kNoKey);
    AddValueRow(TXString("   Ascent"), Real(s.ascent), kNoKey);
    TXString font;
    gSDK->GetFontNameByIndex(int16_t(s.font), font, true);
    AddValueRow(TXString("   Font"), font, kNoKey);
    static const char* const kFace[5] = {"   Bold", "   Italic", "   Underline", "   Outline", "   Shadow"};
    // Bit b of the face belongs to name b: a face of 5 has bits 0 and 2 set and reads as bold and
    // underlined.
    for (int b = 0; b < 5; ++b) AddValueRow(TXString(kFace[b]), TrueFalse(s.face & (1 << b)), kNoKey);
    AddValueRow(TXString("   Diagonal Fraction"), TrueFalse(s.more & 0x01), kNoKey);
    AddValueRow(TXString("   Vertical Fraction"), TrueFalse(s.more & 0x02), kNoKey);
    AddValueRow(TXString("   Superscript"), TrueFalse(s.more & 0x20), kNoKey);
    AddValueRow(TXString("   Subscript"), TrueFalse(s.more & 0x40), kNoKey);
    AddValueRow(TXString("   Color"), Decimal(s.color), kNoKey);
    AddValueRow(TXString("   Size"), Real(s.size), kNoKey);
    TXString styleName;
    gSDK->GetNameByIndex(s.textStyle, styleName);
    // The index is shown even when it has no name, so "Unstyled (n)" still tells which index the
    // style refers to.
    const std::string shown = styleName.IsEmpty() ? "Unstyled" : styleName.GetStdString();
    AddValueRow(TXString("   Text Style"), TXString(shown + " (" + std::to_string(s.textStyle) + ")"), kNoKey);
    AddValueRow(TXString("   Tracking Adjustment"), Real(s.tracking), kNoKey);
  }

  const std::vector<YDFC::YDObjects::YDTextStyleRun> runs = t.GetRuns();
  const size_t runCount = std::min<size_t>(runs.size(), 0x7FFF);
  AddValueRow(TXString("Number of Runs"), Decimal(int64_t(runCount)), kNoKey);
  for (size_t j = 0; j < runCount; ++j) {
    AddValueRow(TXString("Run " + std::to_string(j + 1)), TXString(), kNoKey);
    AddValueRow(TXString("   Start Char"), Decimal(runs[j].start), kNoKey);
    // The stored index, not shifted to match the "Style n" headings above, which count from 1.
    AddValueRow(TXString("   Style Index"), Decimal(runs[j].style), kNoKey);
  }

  const std::vector<YDFC::YDObjects::YDTextTabStop> tabs = t.GetTabStops();
  const size_t tabCount = std::min<size_t>(tabs.size(), 0x7FFF);
  AddValueRow(TXString("Number of Tab Stops"), Decimal(int64_t(tabCount)), kNoKey);
  static const char* const kTabAlign[5] = {nullptr, "Left", "Right", "Center", "Decimal"};
  for (size_t k = 0; k < tabCount; ++k) {
    AddValueRow(TXString("Tab Stop " + std::to_string(k + 1)), TXString(), kNoKey);
    AddValueRow(TXString("   Offset"), Real(tabs[k].offset), kNoKey);
    // Keeps the lookup off the null slot and inside the table; a tab stop with another alignment
    // shows just its offset.
    if (tabs[k].alignment >= 1 && tabs[k].alignment <= 4)
      AddValueRow(TXString("   Alignment"), TXString(kTabAlign[tabs[k].alignment]), kNoKey);
  }
}

void CNodeDataDlg::DumpRecordFormat() {
  YDFC::YDObjects::YDRecordFormatObj format(fNode, kRecordKind);
  // Columns 4 and 5 must exist before FieldRows writes into them; the other kinds of node do
  // without them.
  fList.AddColumn(TXString("NumStyle"), 200);
  fList.AddColumn(TXString("Accuracy"), 200);
  AddValueRow(TXString("Format Record Name"), format.GetFormatName(), kNoKey);
  AddValueRow(TXString("Localized Name"), format.GetFormatDisplayName(), kNoKey);
  AddValueRow(TXString("Is Parametric"), TrueFalse(format.IsParametricFormat()), kNoKey);
  // The one row above the fields that can be edited, through its own key; the rows around it have
  // none.
  AddValueRow(TXString("Is Visible"), TrueFalse(format.GetFormatVariable900()), kVisibleKey);
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  FieldRows(*this, fList, format);
}

// Laid out like a record format, but without the visibility row, so here only the field values can
// be written back.
void CNodeDataDlg::DumpRecord() {
  YDFC::YDObjects::YDRecordObj record(fNode, kRecordKind);
  fList.AddColumn(TXString("NumStyle"), 200);
  fList.AddColumn(TXString("Accuracy"), 200);
  AddValueRow(TXString("Record Name"), record.GetFormatName(), kNoKey);
  AddValueRow(TXString("Localized Name"), record.GetFormatDisplayName(), kNoKey);
  AddValueRow(TXString("Is Parametric"), TrueFalse(record.IsParametricFormat()), kNoKey);
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  FieldRows(*this, fList, record);
}

void CNodeDataDlg::DumpParametricObject() {
  static const char* const kMatrix[12] = {"    u.x", "    u.y", "    u.z", "    v.x",   "    v.y",   "    v.z",
                                          "    w.x", "    w.y", "    w.z", "    pos.x", "    pos.y", "    pos.z"};
  YDFC::YDObjects::YDParametricObj object(fNode);
  AddValueRow(TXString("Universal Name"), object.GetParametricName(), kNoKey);
  AddValueRow(TXString("Has Path Group"), TXString(object.GetPathObject() ? "Yes" : "No"), kNoKey);
  AddValueRow(TXString("Has Profile Group"), TXString(object.GetProfileGroup() ? "Yes" : "No"), kNoKey);
  AddValueRow(TXString("TInternalID"), Decimal(object.GetObjectProperty1165()), kNoKey);
  AddValueRow(TXString("Style Ref ID"), Decimal(object.GetPluginStyleIndex()), kNoKey);
  AddValueRow(TXString("Transform Matrix:"), TXString(), kNoKey);
  YDFC::Math::YDTransformMatrix m;
  object.GetEntityMatrix(m);
  // The order u, v, w, offset is that of the labels, and WriteBack builds the same array from a
  // key. Changing one of the three would write an edit into a different component.
  const YDFC::Math::YDPoint3D rows[4] = {m.GetUVector(), m.GetVVector(), m.GetWVector(), m.GetOffset()};
  for (int i = 0; i < 12; ++i) {
    const YDFC::Math::YDPoint3D& r = rows[i / 3];
    // The quotient by 3 picks the vector and the remainder the component: i = 7 is w.y, with key
    // -17.
    AddValueRow(TXString(kMatrix[i]), Real(i % 3 == 0 ? r.x : i % 3 == 1 ? r.y : r.z), kFirstMatrixKey - i);
  }
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  // The parameter's index is its key, so these rows start at 0 and stay clear of the negative
  // matrix keys.
  for (size_t i = 0; i < object.GetParamCount(); ++i)
    AddTypedValueRow(object.GetParamName(int64_t(i)), object.GetParamStringByIndex(int64_t(i)),
                     GetFieldKindName(object.GetParamTypeByIndex(int64_t(i))), int32_t(i));
}

void CNodeDataDlg::DumpPolygon() {
  YDFC::YDObjects::YDPolygon2DObj poly(fNode);
  AddValueRow(TXString("Is Polyline"), TrueFalse(YDFC::YDObjects::YDPolygon2DObj::IsPolylineObject(fNode)), kNoKey);
  const size_t count = poly.GetVertexCount();
  AddValueRow(TXString("Vertex Count"), Number(count), kNoKey);
  // Key 0 is the only one WriteBack accepts for a 2D polygon. The vertex rows have keys too, but
  // editing them ends in the refusal alert.
  AddValueRow(TXString("Is Closed"), TrueFalse(poly.IsClosed()), 0);
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  for (size_t i = 0; i < count; ++i) {
    const int32_t k = int32_t(i);
    const YDFC::Math::YDPoint2D vertex = poly.GetVertex(i);
    AddValueRow(TXString("Vertex: " + std::to_string(i)), TXString(), kNoKey);
    // The upper half of the key tells the kind of row and the lower half the vertex: 0x10003 is
    // the x of vertex 3, 0x20003 its y.
    AddValueRow(TXString("   x"), Real(vertex.x), 0x10000 + k);
    AddValueRow(TXString("   y"), Real(vertex.y), 0x20000 + k);
    AddValueRow(TXString("   Visible"), TrueFalse(poly.GetVertexVisible(i)), 0x30000 + k);
    AddValueRow(TXString("   Radius"), Real(poly.GetVertexRadius(i)), 0x40000 + k);
    // This row's key is 0x5000-based, unlike its neighbours'.
    AddValueRow(TXString("   Max Radius"), Real(poly.GetVertexMaxRadius(i)), 0x5000 + k);
    // The first test that holds names the type; a vertex that passes none of them is a corner.
    const char* type = poly.IsBezierVertex(i)   ? "Bezier"
                       : poly.IsCubicVertex(i)  ? "Cubic"
                       : poly.IsArcVertex(i)    ? "Arc"
                       : poly.IsRadiusVertex(i) ? "Radius"
                                                : "Corner";
    AddValueRow(TXString("   Type"), TXString(type), 0x60000 + k);
  }
}

void CNodeDataDlg::DumpPolygon3D() {
  YDFC::YDObjects::YDPolygon3DObj poly(fNode);
  AddValueRow(TXString("Is Polyline"), TrueFalse(YDFC::YDObjects::YDPolygon2DObj::IsPolylineObject(fNode)), kNoKey);
  const size_t count = poly.GetVertexCount();
  AddValueRow(TXString("Vertex Count"), Number(count), kNoKey);
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  for (size_t i = 0; i < count; ++i) {
    const int32_t k = int32_t(i);
    const YDFC::Math::YDPoint3D vertex = poly.GetVertex(i);
    AddValueRow(TXString("Vertex: " + std::to_string(i)), TXString(), kNoKey);
    // Built as for 2D polygons, with the vertex number in the lower 16 bits, which is the part
    // WriteBack takes out again.
    AddValueRow(TXString("   x"), Real(vertex.x), 0x10000 + k);
    AddValueRow(TXString("   y"), Real(vertex.y), 0x20000 + k);
    AddValueRow(TXString("   z"), Real(vertex.z), 0x30000 + k);
  }
}

void CNodeDataDlg::DumpSavedView() {
  static const char* const kMatrix[12] = {"   a00", "   a01", "   a02", "   a10",  "   a11",  "   a12",
                                          "   a20", "   a21", "   a22", "   xOff", "   yOff", "   zOff"};
  YDFC::YDObjects::YDViewObj view(fNode);
  AddValueRow(TXString("Matrix"), TXString(), kNoKey);
  const TransformMatrix m = view.GetMatrix();
  // Four rows of three, the last being the offset: i = 10 reads mat[3][1], labelled yOff.
  for (int i = 0; i < 12; ++i) AddValueRow(TXString(kMatrix[i]), Real(m.mat[i / 3][i % 3]), kNoKey);
  const uint64_t layers = view.GetLayerCount();
  AddValueRow(TXString("Number of layers"), Number(layers), kNoKey);
  for (uint64_t i = 0; i < layers; ++i) {
    int index = 0, visibility = 0;
    view.GetLayerEntry(i, index, visibility);
    // A layer entry's index leads to an object, whose name is then read; the class entries below
    // look their name up directly by index.
    KDObjectHandle layer = gSDK->GetObjectByIndex(index);
    const std::string name = YDFC::YDObjects::YDLayerObj(layer).GetLayerName().GetStdString();
    AddValueRow(TXString("   " + name + " (" + std::to_string(index) + ")"), Visibility(visibility), kNoKey);
  }
  const uint64_t classes = view.GetClassCount();
  AddValueRow(TXString("Number of classes"), Number(classes), kNoKey);
  for (uint64_t i = 0; i < classes; ++i) {
    int index = 0, visibility = 0;
    view.GetClassEntry(i, index, visibility);
    TXString name;
    gSDK->GetNameByIndex(index, name);
    AddValueRow(TXString("   " + name.GetStdString() + " (" + std::to_string(index) + ")"), Visibility(visibility),
                kNoKey);
  }
}

// Runs before each dispatch. When MakeEventDispatchMap answers false, no entries are added. The
// map pairs control 3 with the value edit and control 12605 with the reset.
void CNodeDataDlg::InitEventHandlers() {
  YDFC::YDUI::TEventDispatchMap<CNodeDataDlg>* map = nullptr;
  if (!YDFC::YDUI::MakeEventDispatchMap<CNodeDataDlg>(fEventHandlers, map)) return;
  YDFC::YDUI::AddDispatchEvent<CNodeDataDlg>(*map, 3, &CNodeDataDlg::OnEditValueEvent);
  YDFC::YDUI::AddDispatchEvent<CNodeDataDlg>(*map, 12605, &CNodeDataDlg::OnResetObjectEvent);
}

void CNodeDataDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  // Must come first: the map is taken from fEventHandlers right after and used without a test.
  InitEventHandlers();
  const auto& map = *static_cast<YDFC::YDUI::TEventDispatchMap<CNodeDataDlg>*>(fEventHandlers.get());
  // Controls without an entry go to the base class, so its own handling of the dialog still takes
  // place.
  if (map.count(id))
    YDFC::YDUI::DispatchMappedEvent<CNodeDataDlg>(this, fEventHandlers, id, eventArgs);
  else
    YDDialog::DispatchEvent(id, eventArgs);
}

void CNodeDataDlg::DispatchListBrowserEvent(TControlID id, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  InitEventHandlers();
  YDFC::YDUI::DispatchMappedListBrowserEvent<CNodeDataDlg>(this, fEventHandlers, id, eventArgs);
}

// Writes a text into the part of the node that the key, or for user data the field label, stands
// for. True tells the caller to update the cell. A refusal or failure shows an alert here;
// declining the question about user data returns false silently.
bool CNodeDataDlg::WriteBack(int32_t key, const TXString& field, const TXString& text) {
  using namespace YDFC::YDObjects;
  bool written = false;
  if (YDRecordFormatObj::IsRecordFormatObject(fNode)) {
    YDRecordFormatObj format(fNode, kRecordKind);
    if (key == kVisibleKey) {
      format.SetFormatVariable900(IsTrueText(text));
      written = true;
    } else if (key >= 0 && key < format.GetFieldCount()) {
      format.SetFieldStringByIndex(key, text);
      written = true;
    }
  } else if (YDRecordObj::IsRecordObject(fNode)) {
    YDRecordObj record(fNode, kRecordKind);
    if (key >= 0 && key < record.GetFieldCount()) {
      record.SetFieldStringByIndex(key, text);
      written = true;
    }
  } else if (YDParametricObj::IsParametricObject(fNode)) {
    YDParametricObj object(fNode);
    if (key >= 0 && size_t(key) < object.GetParamCount()) {
      object.SetParamStringByIndex(key, text);
      written = true;
    } else if (key <= kFirstMatrixKey && key >= kLastMatrixKey) {
      YDFC::Math::YDTransformMatrix m;
      // Read afresh from the object, so the eleven components not being edited go back as they
      // are.
      object.GetEntityMatrix(m);
      YDFC::Math::YDPoint3D rows[4] = {m.GetUVector(), m.GetVVector(), m.GetWVector(), m.GetOffset()};
      // Reverses the key: -14 gives i = 4, which is rows[1].y, the y of the v vector. The
      // reference c writes straight into the array, and all four vectors are then set from it.
      const int i = kFirstMatrixKey - key;
      double& c = i % 3 == 0 ? rows[i / 3].x : i % 3 == 1 ? rows[i / 3].y : rows[i / 3].z;
      c = text.atof();
      m.SetUVector(rows[0]);
      m.SetVVector(rows[1]);
      m.SetWVector(rows[2]);
      m.SetOffset(rows[3]);
      object.SetEntityMatrix(m);
      written = true;
    }
  } else if (IsUserData(fNode)) {
    if (!(field == kValueField)) {
      gSDK->ShowErrorAlert(TXString("Cannot edit the value."), TXString());
      // Returns at once, as falling through to the end would show the same alert a second time.
      return false;
    }
    // An answer other than 1 leaves the node's memory untouched.
    if (YDFC::YDUI::YDDialog::AlertQuestion(
            TXString("Setting data into User Data Node that appears to be text might corrupt the data"), TXString(), 0,
            TXString(), TXString(), TXString(), TXString()) != 1)
      return false;
    const std::string bytes = text.GetStdString();  // UTF-8
    // The memory is resized before the write, to the header, the text and its closing zero: "abc"
    // needs 84 + 3 + 1 = 88 bytes. If resizing fails nothing is written, and the alert below is
    // shown. The header bytes are not written to.
    written = gSDK->SetObjectMemorySize(fNode, kUserDataHeader + bytes.size() + 1) &&
              gSDK->WriteObjectMemory(fNode, kUserDataHeader, bytes.c_str(), bytes.size() + 1);
  } else if (YDPolygon2DObj::IsPolygon2DObject(fNode) && key == 0) {
    YDPolygon2DObj(fNode).SetClosed(IsTrueText(text));
    written = true;
  } else if (YDPolygon3DObj::IsPolygon3DObject(fNode)) {
    // A vertex row puts its vertex back as it is, recalculated; the typed
    // coordinate is not taken, so the edit still counts as refused.
    YDPolygon3DObj polygon(fNode);
    const size_t index = uint16_t(uint32_t(key) & 0xFFFF);
    if (index < polygon.GetVertexCount()) polygon.SetVertex(index, polygon.GetVertex(index), true);
  }
  if (!written && gSDK) gSDK->ShowErrorAlert(TXString("Cannot edit the value."), TXString());
  return written;
}

// Receives the list's events: a click on the opener folds or unfolds a row, an edit request asks
// for a new text and passes it to WriteBack. Other kinds, and events without a row, are ignored.
void CNodeDataDlg::OnEditValueEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  int64_t row = -1, column = -1;
  const int32_t kind = eventArgs.GetListBrowserEventInfo(row, column);
  if (kind == kOpenerClick && row >= 0) {
    int64_t count = 0;
    if (fList.Get1470(int16_t(row)))  // open
      fList.Get1468(int16_t(row), false, count);  // close
    else
      fList.Exchange1472(int16_t(row), false, count);  // open
    return;
  }
  if (kind != kEditRequest || row < 0) return;
  // Key and label are both read from the row, as WriteBack identifies most values by key but user
  // data by label.
  const int32_t key = fList.GetRowData(int16_t(row));
  const TXString field = fList.EnsureRow(int16_t(row), 1).GetItemText();
  const TXString value = fList.EnsureRow(int16_t(row), 2).GetItemText();
  YDFC::YDUI::CStandardEditTextBoxDlg edit(TXString("Edit Value"), field, value, TXString("OK"), TXString("Cancel"));
  // An empty text is a legitimate value, for instance to clear a record field, so the box has to
  // accept it.
  edit.SetAllowEmpty(true);
  if (edit.RunDialogLayout(TXString("NodeDataList")) != 1) return;
  const TXString text = edit.GetText();
  // The cell changes only after a successful write, and then shows the text as typed, not a value
  // read back from the node. Other rows are not refreshed.
  if (WriteBack(key, field, text)) fList.EnsureRow(int16_t(row), 2).SetItemText(text);
}

void CNodeDataDlg::OnResetObjectEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (gSDK) gSDK->ResetObject(fNode);
  // The rows were read once at setup, so a list left open would go on showing the values from
  // before the reset.
  CloseDialog(true);
}

}  // namespace DebugListView::UI
