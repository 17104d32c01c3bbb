// The NTv2 layer transformation: the menu command "NTV2Transform", which
// gives the active layer a new coordinate system and carries its objects
// along through a datum-shift grid, and its dialog, which also edits the
// grid settings (states, grid files, their sources and targets).
#pragma once

#include <vector>

#include "Data/ProjectionRepository.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {
class YDPullDownMenuCtrl;
}

class CNTV2Dlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kState = 6,
    kAddState = 7,
    kDeleteState = 8,
    kGridFile = 10,
    kAddGridFile = 11,
    kDeleteGridFile = 12,
    kSource = 14,
    kTargets = 16,
    kLookUp = 17,
    kRemoveTarget = 18,
    kTargetText = 20,
  };
  // A source system without EPSG code.
  static constexpr int32_t kCustomSource = 200000;
  // Typed WKT this long or longer is refused.
  static constexpr size_t kMaxTargetText = 2000;

  CNTV2Dlg();

  bool GetResult(TXString& gridPath, TXString& targetWKT) const;
  bool GetSourceCRS(int32_t& code, TXString& geogcs, TXString& projcs) const;
  void RefreshTargetList();
  void FillGridFiles();
  void FillTargets();
  const Data::NTv2Settings& GetSettings() const { return fSettings; }

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override {}
  void OnDefaultButtonEvent() override;

  void OnLookUpTarget(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnRemoveTarget(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnDeleteState(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnDeleteGridFile(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnAddGridFile(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnAddState(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnStateChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) {
    FillGridFiles();
    SyncSelection();
  }
  void OnGridFileChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) {
    FillTargets();
    SyncSelection();
  }
  void OnTargetListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  TXString SelectedText(YDFC::YDUI::YDPullDownMenuCtrl* menu) const;
  // The grid files of the selected state named as the selected grid file.
  std::vector<Data::NTv2GridFile*> SelectedGridFiles();
  void SyncSelection();
  void ClearTable();
  void FillTable(const Data::NTv2SourceCRS& source);

  int16_t fStateIndex = -1;
  TXString fSourceText;
  TXString fTargetText;
  int16_t fGridFileIndex = -1;
  std::vector<std::vector<TXString>> fTable;
  Data::NTv2Settings fSettings;
  TXString fGridPath;
  TXString fTargetWKT;
  int32_t fTargetCode = 0;
  YDFC::YDUI::YDPullDownMenuCtrl* fStates = nullptr;
  YDFC::YDUI::YDPullDownMenuCtrl* fGridFiles = nullptr;
};

namespace ImportExport {

class CMenuNTV2Transform_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { OnMenuCommand(); }
  void OnMenuCommand();
};

class CExtMenuNTV2Transform : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuNTV2Transform(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace ImportExport
