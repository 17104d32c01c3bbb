// What one registered extension tells the host about itself, asked through
// the host's extension interfaces as the host would ask: one read-only list
// of name/value rows for a menu command, a parametric object, a tool or a
// script-function library.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/ui/YDDialog.h"

namespace ShowModules {

class CExtensionPropertiesDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kList = 4 };

  CExtensionPropertiesDlg() = default;
  ~CExtensionPropertiesDlg() override;
  CExtensionPropertiesDlg(const CExtensionPropertiesDlg&) = delete;
  CExtensionPropertiesDlg& operator=(const CExtensionPropertiesDlg&) = delete;

  // Each asks the host for the object of the class; the field stays null
  // when the class is not served or is not of that kind.
  void SetMenuExtension(const YDIID& classID);
  void SetParametricExtension(const YDIID& classID);
  void SetToolExtension(const YDIID& classID);
  void SetYSFunctionsExtension(const YDIID& classID);

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override {}
  void OnDDXInitialize() override {}

  DEFINE_EVENT_DISPATH_MAP

 private:
  void AddTextRow(const char* name, const TXString& value);
  void AddNumberRow(const char* name, int64_t value);
  void AddMenuRows();
  void AddParametricRows();
  void AddToolRows();
  void AddYSFunctionsRows();

  Yardlow::Extension::IExtensionMenu* fMenu = nullptr;
  Yardlow::Extension::IExtensionParametric* fParametric = nullptr;
  Yardlow::Extension::IExtensionTool* fTool = nullptr;
  Yardlow::Extension::IExtensionYSFunctions* fFunctions = nullptr;
};

}  // namespace ShowModules
