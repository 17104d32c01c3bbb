// The object inspector's close-up of one node: its fields as rows of a list
// browser, chosen by the node's kind (2D and 3D polygons, saved views), the
// edit of a row where the kind allows it, and the host's reset of the node.
#pragma once

#include <cstdint>
#include <memory>

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/tools/DataSerializer.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace DebugListView::UI {

// The name of a field's number style (its low byte), or the byte in decimal.
TXString GetNumStyleName(int32_t style);

class CNodeDataDlg : public YDFC::YDUI::YDDialog {
 public:
  explicit CNodeDataDlg(KDObjectHandle node);

  int16_t AddValueRow(const TXString& field, const TXString& value, int32_t key);
  int16_t AddTypedValueRow(const TXString& field, const TXString& value, const TXString& type, int32_t key);
  // The title: the handle, the node type's name and number.
  TXString Title() const;
  // What an edit of the row with that key writes; false when the kind
  // refuses it (the host's error alert has been shown).
  bool WriteBack(int32_t key, const TXString& field, const TXString& text);

  void DumpRecordFormat();
  void DumpRecord();
  void DumpParametricObject();
  void DumpPolygon();
  void DumpPolygon3D();
  void DumpSavedView();
  // A user-data node: its tag, then the data tree its payload holds, or the
  // payload as a short text. The column is the one whose texts give the
  // tree's paths.
  void DumpUserData(YDFC::YDUI::YDListBrowserColumn& field);
  void DumpSerializerGroup(const TXString& parentPath, const YDFC::Tools::YDDataSerializer::CGroup& group,
                           int64_t repeat);
  void DumpText();
  // A character width: three significant digits below 10, four below 100,
  // five from there up.
  static TXString FormatCharWidth(double width);
  // The bytes of the node's memory block (empty when the host has none).
  std::vector<uint8_t> NodeMemory() const;

  // The name of a field or parameter kind, "Unknown" for a number without one.
  static TXString GetFieldKindName(int32_t kind);

 protected:
  bool CreateDialogLayout() override;
  void OnSetUpEvent() override;
  // Nothing to enable or disable: the rows are built once.
  void OnUpdateUI() override {}
  void OnDDXInitialize() override {}
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

 private:
  // Fills the event table at the first dispatch.
  void InitEventHandlers();
  void OnEditValueEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnResetObjectEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);

  // The dialog's own event table; the base keeps its map for the events
  // this one passes on.
  std::shared_ptr<void> fEventHandlers;

  YDFC::YDUI::YDListBrowserCtrl fList{3};
  YDFC::YDUI::YDPushButtonCtrl fReset{12605};
  KDObjectHandle fNode;
  YDFC::Tools::YDDataSerializer fData{""};
};

}  // namespace DebugListView::UI
