// Module lists: the registered extensions of one kind written as a
// tab-delimited text file (every cell ends with a TAB), and the system test
// that writes the help-id lists of menu commands and tools.
#pragma once

#include <vector>

#include "HostFiling.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "systemtests/SystemTestBase.h"

namespace ShowModules {

// The first version of the menu-chunk provider, which the diagnostics ask
// for beside the current one (IID_IMenuChunkProvider); the suite's modules
// do not serve it.
inline constexpr YDIID kFirstMenuChunkProvider = YDIID::FromString("{2BAD0312-F3C4-469C-9FF5-5A966FFEDD3B}");

enum EModuleListKind : int32_t { kMenuList = 0, kParametricList = 1, kToolList = 2, kYSFunctionsList = 3 };

// A cell: an empty text is one blank; TAB, CR and LF become blanks; then a TAB.
void WriteCell(Yardlow::Filing::IStdFile* file, const TXString& text);
// A help id as the documentation names it, or the fallback name made into
// one, as the help-id lists write it.
TXString MakeContextualHelpText(const TXString& helpID, const TXString& fallbackName);
// The texts of the list columns.
TXString DataBarName(int32_t code);
TXString ObjectSubTypeName(int32_t kind);
// The bare names of known codes (the data-bar layouts 0 to 26, the object
// kinds 0 to 50 in tens); null for any other code.
const char* FindDataBarName(int32_t code);
const char* FindObjectSubTypeName(int32_t kind);

// The rows of one menu command (one per chunk item, or one for the command)
// and of one tool, as the lists write them.
void WriteMenuRows(Yardlow::Filing::IStdFile* file, const YDIID& id, Yardlow::Extension::IExtensionMenu& menu);
void WriteToolRows(Yardlow::Filing::IStdFile* file, const YDIID& id, Yardlow::Extension::IExtensionTool& tool);

class CShowModulesDlg;

// The path of the module that registered the class, as UTF-8 text.
TXString ModulePath(const YDIID& id);

// Writes lists, each to the file its save dialog names, and ends with the
// alert "Done". interactive: the list of the dialog's selected pane, and an
// open failure is shown; otherwise the menu and tool lists (the dialog is not
// used).
void ExportModuleLists(CShowModulesDlg& dialog, bool interactive);

class CExportModulesHelpIDs : public SystemTests::CSystemTestBase {
 public:
  CExportModulesHelpIDs() : CSystemTestBase("Export HelpIDs for Menus&Tools", Yardlow::Debug::kSystemTestSpecialRun) {}

 protected:
  void BuildFunctions() override;
};

}  // namespace ShowModules
