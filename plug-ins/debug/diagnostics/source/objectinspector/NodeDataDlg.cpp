// The node data dialog.
#include "objectinspector/NodeDataDlg.h"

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
#include "ydfc/objects/YDViewObj.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"

namespace DebugListView::UI {

namespace {
constexpr int32_t kNoKey = -1;
constexpr int32_t kEditRequest = -5, kOpenerClick = -2;
const char kSeparator[] = "===================";

TXString Real(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return TXString(text);
}
TXString Number(uint64_t v) { return TXString(std::to_string(v)); }
TXString TrueFalse(bool v) { return TXString(v ? "True" : "False"); }
TXString Visibility(int v) { return TXString(v == -1 ? "Invisible" : v == 0 ? "Visible" : "Grayed"); }
bool IsTrueText(const TXString& t) { return t == TXString("true") || t == TXString("1"); }
TXString Decimal(int64_t v) { return TXString(std::to_string(v)); }
constexpr int32_t kVisibleKey = -2;
constexpr int32_t kFirstMatrixKey = -10, kLastMatrixKey = -21;
constexpr int kRecordKind = 1;

// The field rows of a record or of a record format: the number, name,
// value, kind, number style and accuracy of each field.
template <typename Record>
void FieldRows(CNodeDataDlg& dlg, YDFC::YDUI::YDListBrowserCtrl& list, const Record& r) {
  for (int64_t i = 0; i < r.GetFieldCount(); ++i) {
    const int16_t row = dlg.AddTypedValueRow(r.GetFieldName(i), r.GetFieldStringByIndex(i),
                                             CNodeDataDlg::GetFieldKindName(r.GetFieldTypeByIndex(i)), int32_t(i));
    list.EnsureRow(row, 0).SetItemText(Decimal(i + 1));
    list.EnsureRow(row, 4).SetItemText(GetNumStyleName(r.GetFieldNumStyleByIndex(i)));
    list.EnsureRow(row, 5).SetItemText(Decimal(r.GetFieldAccuracyByIndex(i)));
  }
}
}  // namespace

TXString GetNumStyleName(int32_t style) {
  static const char* const kNames[15] = {"nsGeneral",     "nsFixDecimal", "nsDecwCommas",           "nsScientific",
                                         "nsFractional",  "nsDimension",  "nsAngle",                "nsDate",
                                         "nsConditional", "nsGeneralFrac", "nsDimensionWithDivider", "nsDimensionArea",
                                         "nsDimensionVolume", "nsText",   "nsPercentage"};
  const int byte = style & 0xFF;
  if (byte < 15) return TXString(kNames[byte]);
  if (byte == 127) return TXString("nsUseDefault");
  return Decimal(byte);
}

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
  if (kind < 0 || kind > 22 || !kNames[kind]) return TXString("Unknown");
  return TXString(kNames[kind]);
}

CNodeDataDlg::CNodeDataDlg(KDObjectHandle node) : fNode(node) {
  SetSavedSettingsTag(TXString("diagnostics::CNodeDataDlg"));
}

TXString CNodeDataDlg::Title() const {
  const int16_t t = gSDK ? gSDK->GetObjectType(fNode) : int16_t(0);
  char text[160];
  std::snprintf(text, sizeof text, "h = 0x%llX : %s(%d)",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(fNode)),
                Data::CUtils::Instance().GetNodeTypeName(t).GetCharPtr(), t);
  return TXString(text);
}

bool CNodeDataDlg::CreateDialogLayout() {
  if (!CreateLayout(Title(), TXString("Close"), TXString(), true, true, true)) return false;
  if (!fList.CreateControl(this, 70, 50)) return false;
  if (!fReset.CreateControl(this, TXString("Reset Object"))) return false;
  AddFirstLayoutControl(fList);
  return true;
}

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

void CNodeDataDlg::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  fList.Set934(false);
  fList.Set1093(true);
  fList.AddColumn(TXString("#"), 30);
  fList.AddColumn(TXString("Field"), 150);
  fList.AddColumn(TXString("Value"), 300);
  fList.AddColumn(TXString("Type"), 200);
  // User data and texts have no dump here yet: they show the column
  // headers alone.
  if (YDFC::YDObjects::YDRecordFormatObj::IsRecordFormatObject(fNode))
    DumpRecordFormat();
  else if (YDFC::YDObjects::YDRecordObj::IsRecordObject(fNode))
    DumpRecord();
  else if (YDFC::YDObjects::YDParametricObj::IsParametricObject(fNode))
    DumpParametricObject();
  else if (YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(fNode))
    DumpPolygon();
  else if (YDFC::YDObjects::YDPolygon3DObj::IsPolygon3DObject(fNode))
    DumpPolygon3D();
  else if (YDFC::YDObjects::YDViewObj::IsViewObject(fNode))
    DumpSavedView();
}

void CNodeDataDlg::DumpRecordFormat() {
  YDFC::YDObjects::YDRecordFormatObj format(fNode, kRecordKind);
  fList.AddColumn(TXString("NumStyle"), 200);
  fList.AddColumn(TXString("Accuracy"), 200);
  AddValueRow(TXString("Format Record Name"), format.GetFormatName(), kNoKey);
  AddValueRow(TXString("Localized Name"), format.GetFormatDisplayName(), kNoKey);
  AddValueRow(TXString("Is Parametric"), TrueFalse(format.IsParametricFormat()), kNoKey);
  AddValueRow(TXString("Is Visible"), TrueFalse(format.GetFormatVariable900()), kVisibleKey);
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  FieldRows(*this, fList, format);
}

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
  const YDFC::Math::YDPoint3D rows[4] = {m.GetUVector(), m.GetVVector(), m.GetWVector(), m.GetOffset()};
  for (int i = 0; i < 12; ++i) {
    const YDFC::Math::YDPoint3D& r = rows[i / 3];
    AddValueRow(TXString(kMatrix[i]), Real(i % 3 == 0 ? r.x : i % 3 == 1 ? r.y : r.z), kFirstMatrixKey - i);
  }
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  for (size_t i = 0; i < object.GetParamCount(); ++i)
    AddTypedValueRow(object.GetParamName(int64_t(i)), object.GetParamStringByIndex(int64_t(i)),
                     GetFieldKindName(object.GetParamTypeByIndex(int64_t(i))), int32_t(i));
}

void CNodeDataDlg::DumpPolygon() {
  YDFC::YDObjects::YDPolygon2DObj poly(fNode);
  YDFC::Math::YDPolygon2D p;
  poly.GetPolygon(p);
  AddValueRow(TXString("Is Polyline"), TrueFalse(YDFC::YDObjects::YDPolygon2DObj::IsPolylineObject(fNode)), kNoKey);
  AddValueRow(TXString("Vertex Count"), Number(p.GetVertexCount()), kNoKey);
  AddValueRow(TXString("Is Closed"), TrueFalse(poly.IsClosed()), 0);
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  for (size_t i = 0; i < p.GetVertexCount(); ++i) {
    const int32_t k = int32_t(i);
    AddValueRow(TXString("Vertex: " + std::to_string(i)), TXString(), kNoKey);
    AddValueRow(TXString("   x"), Real(p.GetVertexAt(i).x), 0x10000 + k);
    AddValueRow(TXString("   y"), Real(p.GetVertexAt(i).y), 0x20000 + k);
    AddValueRow(TXString("   Visible"), TrueFalse(p.GetVertexVisible(i)), 0x30000 + k);
    AddValueRow(TXString("   Radius"), Real(poly.GetVertexRadius(i)), 0x40000 + k);
    const int32_t t = p.GetVertexType(i);
    const char* type = t == YDFC::Math::kVertexBezier  ? "Bezier"
                       : t == YDFC::Math::kVertexCubic ? "Cubic"
                       : t == YDFC::Math::kVertexArc   ? "Arc"
                       : t == YDFC::Math::kVertexRadius ? "Radius"
                                                        : "Corner";
    AddValueRow(TXString("   Type"), TXString(type), 0x60000 + k);
  }
}

void CNodeDataDlg::DumpPolygon3D() {
  YDFC::YDObjects::YDPolygon3DObj poly(fNode);
  YDFC::Math::YDPolygon3D p;
  poly.GetPolygon(p);
  AddValueRow(TXString("Is Polyline"), TrueFalse(YDFC::YDObjects::YDPolygon2DObj::IsPolylineObject(fNode)), kNoKey);
  AddValueRow(TXString("Vertex Count"), Number(p.GetVertexCount()), kNoKey);
  AddValueRow(TXString(kSeparator), TXString(), kNoKey);
  for (size_t i = 0; i < p.GetVertexCount(); ++i) {
    const int32_t k = int32_t(i);
    AddValueRow(TXString("Vertex: " + std::to_string(i)), TXString(), kNoKey);
    AddValueRow(TXString("   x"), Real(p.GetVertexAt(i).x), 0x10000 + k);
    AddValueRow(TXString("   y"), Real(p.GetVertexAt(i).y), 0x20000 + k);
    AddValueRow(TXString("   z"), Real(p.GetVertexAt(i).z), 0x30000 + k);
  }
}

void CNodeDataDlg::DumpSavedView() {
  static const char* const kMatrix[12] = {"   a00", "   a01", "   a02", "   a10",  "   a11",  "   a12",
                                          "   a20", "   a21", "   a22", "   xOff", "   yOff", "   zOff"};
  YDFC::YDObjects::YDViewObj view(fNode);
  AddValueRow(TXString("Matrix"), TXString(), kNoKey);
  const TransformMatrix m = view.GetMatrix();
  for (int i = 0; i < 12; ++i) AddValueRow(TXString(kMatrix[i]), Real(m.mat[i / 3][i % 3]), kNoKey);
  const uint64_t layers = view.GetLayerCount();
  AddValueRow(TXString("Number of layers"), Number(layers), kNoKey);
  for (uint64_t i = 0; i < layers; ++i) {
    int index = 0, visibility = 0;
    view.GetLayerEntry(i, index, visibility);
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

void CNodeDataDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  if (id == 3)
    OnEditValueEvent(eventArgs);
  else if (id == 12605)
    OnResetObjectEvent();
  else
    YDDialog::DispatchEvent(id, eventArgs);
}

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
      object.GetEntityMatrix(m);
      YDFC::Math::YDPoint3D rows[4] = {m.GetUVector(), m.GetVVector(), m.GetWVector(), m.GetOffset()};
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
  } else if (YDPolygon2DObj::IsPolygon2DObject(fNode) && key == 0) {
    YDPolygon2DObj(fNode).SetClosed(IsTrueText(text));
    written = true;
  }
  if (!written && gSDK) gSDK->ShowErrorAlert(TXString("Cannot edit the value."), TXString());
  return written;
}

void CNodeDataDlg::OnEditValueEvent(YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  int64_t row = -1, column = -1;
  const int32_t kind = eventArgs.GetListBrowserEventInfo(row, column);
  if (kind == kOpenerClick || kind != kEditRequest || row < 0) return;
  const int32_t key = fList.GetRowData(int16_t(row));
  const TXString field = fList.EnsureRow(int16_t(row), 1).GetItemText();
  const TXString value = fList.EnsureRow(int16_t(row), 2).GetItemText();
  YDFC::YDUI::CStandardEditTextBoxDlg edit(TXString("Edit Value"), field, value, TXString("OK"), TXString("Cancel"));
  edit.SetAllowEmpty(true);
  if (edit.RunDialogLayout(TXString("NodeDataList")) != 1) return;
  const TXString text = edit.GetText();
  if (WriteBack(key, field, text)) fList.EnsureRow(int16_t(row), 2).SetItemText(text);
}

void CNodeDataDlg::OnResetObjectEvent() {
  if (gSDK) gSDK->ResetObject(fNode);
  CloseDialog(true);
}

}  // namespace DebugListView::UI
