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
#include "ydfc/objects/YDPolygonObj.h"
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
}  // namespace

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
  // Records, formats, parametric objects, user data and texts have no dump
  // here yet: they show the column headers alone.
  if (YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(fNode))
    DumpPolygon();
  else if (YDFC::YDObjects::YDPolygon3DObj::IsPolygon3DObject(fNode))
    DumpPolygon3D();
  else if (YDFC::YDObjects::YDViewObj::IsViewObject(fNode))
    DumpSavedView();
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
  bool written = false;
  if (YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(fNode) && key == 0) {
    YDFC::YDObjects::YDPolygon2DObj(fNode).SetClosed(IsTrueText(text));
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
