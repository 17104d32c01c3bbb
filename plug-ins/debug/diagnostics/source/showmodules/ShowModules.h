// The show-modules command: a dialog with one list per extension kind of
// every loaded module (universal name, class identifier, module path), and
// the export of the shown kind's list or of the tools' icon images.
#pragma once

#include "entry/MenuCommand.h"
#include "YDTypes.h"
#include "ydfc/ui/YDDialog.h"

namespace ShowModules {

class CExtensionPropertiesDlg;

class CShowModulesDlg : public YDFC::YDUI::YDDialog {
 public:
  CShowModulesDlg();
  // The help-id lists (menu commands and tools), without the dialog.
  void ExportHelpIDs();
  // The pane of the tab control 18; -1 without one.
  int32_t GetSelectedPane();

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  DEFINE_EVENT_DISPATH_MAP

 private:
  struct PropertiesOfList {
    TControlID control;
    void (CExtensionPropertiesDlg::*set)(const YDIID&);
    const char* runName;
  };
  static const PropertiesOfList kPropertiesOfLists[];

  void OnMenuListEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnParametricListEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnToolListEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnYSFunctionListEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnExportButton(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  // The class of the list's first selected row; false without one.
  bool GetSelectedClassID(TControlID list, YDIID& out);
  void OnListEvent(const PropertiesOfList& list, YDFC::YDUI::YDDialogEventArgs& eventArgs);
};

class CMenuShowModules_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CExtMenuShowModules : public Diagnostics::CMenuCommand<CMenuShowModules_EventSink> {
 public:
  explicit CExtMenuShowModules(CallBackBlock* block);
};

// The icon images of every registered tool, written into a chosen folder.
void ExportToolImages();
// The file name of a tool's images (without ".png"), from its category,
// title and universal name.
TXString ToolImageBaseName(const TXString& category, const TXString& title, const TXString& universalName);
// Where a resource of an icon spec that is not found may lie: "/Images"
// after the first "/" (or "\", or at the end).
TXString WithImagesFolder(const TXString& spec);

}  // namespace ShowModules
