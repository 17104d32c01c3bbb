/*
 * Shows the registered extensions in one list per kind, opens the properties of a double-clicked
 * row, and exports either the selected list or the tools' icon images. OnInitializeContent fills
 * the rows, and the identifier text in a row's second column is what later leads back to the
 * class, so that column is data as well as display. List export is handed to ExportModuleLists.
 * Image export stays here: ExportToolImages walks the registered tools and then the script
 * plug-ins, writing one or two PNG files per tool, or a short text file that says why there is
 * none.
 */
#include "showmodules/ShowModules.h"

#include <cstring>
#include <vector>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "IYSPluginFile.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Win32Rpc.h"
#include "showmodules/ExtensionPropertiesDlg.h"
#include "showmodules/ModuleLists.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/tools/NumberUtils.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ShowModules {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;
using Yardlow::Filing::IRawOSFile;
namespace Ext = Yardlow::Extension;

namespace {

// These ids have to agree with the controls of the dialog resource, since lists and tabs are
// looked up and events dispatched by them.
enum : TControlID { kMenuListCtrl = 4, kParametricListCtrl = 15, kToolListCtrl = 16, kLibraryListCtrl = 17,
                    kPanes = 18, kExportButton = 12605 };
constexpr int16_t kColumnStrings = 14001;
// The answers to the export question that OnExportButton acts on; any other answer, such as
// Cancel, does nothing.
constexpr int32_t kExportListAnswer = 1;
constexpr int32_t kExportImagesAnswer = 3;
// The standard folder of the plug-in files.
constexpr int32_t kPluginsFolder = 2;

struct ListOfKind {
  TControlID control;
  const YDIID* kind;
};
// Pairs each list control with the kind whose classes fill it. A kind added here also needs an
// entry in kPropertiesOfLists and a handler in the event map before its rows can be opened.
const ListOfKind kLists[] = {{kMenuListCtrl, &IID_ExtensionKindMenu},
                             {kParametricListCtrl, &IID_ExtensionKindParametric},
                             {kToolListCtrl, &IID_ExtensionKindTool},
                             {kLibraryListCtrl, &IID_ExtensionKindScriptFunctions}};

// The text written here is parsed again by GetSelectedClassID, so both have to use the same form
// and the same byte-order conversion.
TXString Braced(const YDIID& id) {
  GUID guid{id.data1, id.data2, id.data3, {}};
  std::memcpy(guid.Data4, id.data4, sizeof guid.Data4);
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::GUIDToUUIDBytes(guid, uuid);
  return YDFC::Tools::UUIDToText(uuid, true);
}

const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{0, 0, 14000, 1, 14000, 2, 14000, 16, 0, 0, ""};

}  // namespace

// The event handlers pick their entry by position, 0 to 3, so the order here must not change
// without them. Each entry joins a list with the setter that matches its kind and the name its
// properties dialog runs under.
const CShowModulesDlg::PropertiesOfList CShowModulesDlg::kPropertiesOfLists[] = {
    {kMenuListCtrl, &CExtensionPropertiesDlg::SetMenuExtension, "ShowModuleMenuListBrowser"},
    {kParametricListCtrl, &CExtensionPropertiesDlg::SetParametricExtension, "ShowModuleParamListBrowser"},
    {kToolListCtrl, &CExtensionPropertiesDlg::SetToolExtension, "ShowModuleToolListBrowser"},
    {kLibraryListCtrl, &CExtensionPropertiesDlg::SetYSFunctionsExtension, "ShowModuleYSFuncListBrowser"}};

CShowModulesDlg::CShowModulesDlg() { SetSavedSettingsTag(TXString("diagnostics"), TXString("CShowModulesDlg")); }

bool CShowModulesDlg::CreateDialogLayout() {
  // The module's dialog resource 14001.
  return CreateDialogLayoutFromRsrc(14001);
}

void CShowModulesDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  for (const ListOfKind& list : kLists) {
    YDFC::YDUI::YDListBrowserCtrl* control = GetListBrowserCtrlByID(list.control);
    // A control that cannot be found costs only its own list; the others are still filled.
    if (!control) continue;
    control->AddColumn(TXIndexedResourceString(kColumnStrings, 39, 0).GetText(), 200);
    control->AddColumn(TXIndexedResourceString(kColumnStrings, 40, 0).GetText(), 300);
    control->AddColumn(TXIndexedResourceString(kColumnStrings, 42, 0).GetText(), 500);
    for (int32_t i = 0; i < GetRegisteredClassCount(*list.kind); ++i) {
      const YDIID id = GetRegisteredClassAt(*list.kind, i);
      void* raw = nullptr;
      // Skipped classes get no row, so a row number is not an index into the registry. That is why
      // a selection is traced back through the identifier text and not through its position.
      if (JD_YDQueryInterface(id, &raw) != 0 || !raw) continue;
      auto* object = static_cast<IYDUnknown*>(raw);
      if (auto* extension = dynamic_cast<Ext::IExtension*>(object)) {
        int16_t row = control->AddRow(extension->GetUniversalName());
        // Column 1 must hold the identifier: GetSelectedClassID reads it from there.
        control->EnsureRow(row, 1).SetItemText(Braced(id));
        control->EnsureRow(row, 2).SetItemText(ModulePath(id));
      }
      // Releases the reference from the query whether or not the object was an extension; the row
      // keeps only texts.
      object->Release();
    }
  }
}

EVENT_DISPATCH_MAP_BEGIN(CShowModulesDlg)
ADD_DISPATCH_EVENT(kMenuListCtrl, OnMenuListEvent)
ADD_DISPATCH_EVENT(kParametricListCtrl, OnParametricListEvent)
ADD_DISPATCH_EVENT(kToolListCtrl, OnToolListEvent)
ADD_DISPATCH_EVENT(kLibraryListCtrl, OnYSFunctionListEvent)
ADD_DISPATCH_EVENT(kExportButton, OnExportButton)
EVENT_DISPATCH_MAP_END

void CShowModulesDlg::OnMenuListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  OnListEvent(kPropertiesOfLists[0], eventArgs);
}
void CShowModulesDlg::OnParametricListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  OnListEvent(kPropertiesOfLists[1], eventArgs);
}
void CShowModulesDlg::OnToolListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  OnListEvent(kPropertiesOfLists[2], eventArgs);
}
void CShowModulesDlg::OnYSFunctionListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  OnListEvent(kPropertiesOfLists[3], eventArgs);
}

// The pane index doubles as a list kind: it is compared with kToolList and passed on to the
// export, so the tabs must stand in the order menu, parametric, tool, script functions. Without a
// tab control the result is -1, which matches no kind.
int32_t CShowModulesDlg::GetSelectedPane() {
  YDFC::YDUI::YDTabCtrl* panes = GetTabCtrlByID(kPanes);
  return panes ? panes->GetSelectedTabPane() : -1;
}

// Only the tool pane has images to offer, so the question is asked there alone; the other panes go
// straight to the list export.
void CShowModulesDlg::OnExportButton(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (GetSelectedPane() != kToolList) {
    ExportModuleLists(*this, true);
    return;
  }
  const int32_t answer = AlertQuestion(TXString("Export Tools list or Tools images?"), TXString(), 1,
                                       TXString("Export List"), TXString("Cancel"), TXString("Export Images"), TXString());
  if (answer == kExportListAnswer)
    ExportModuleLists(*this, true);
  else if (answer == kExportImagesAnswer)
    ExportToolImages();
}

// Returns false, with out untouched, when the control is missing or no row is selected. Otherwise
// it reverses Braced: text to UUID, UUID to GUID, then field by field into the identifier.
bool CShowModulesDlg::GetSelectedClassID(TControlID list, YDIID& out) {
  YDFC::YDUI::YDListBrowserCtrl* control = GetListBrowserCtrlByID(list);
  const int16_t row = control ? control->GetFirstSelectedRow() : int16_t(-1);
  if (row < 0) return false;
  // Any text other than a braced identifier gives a new one, whose query
  // then fails.
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::UUIDFromText(control->EnsureRow(row, 1).GetItemText(), uuid);
  GUID guid{};
  YDFC::Tools::UUIDFromBigEndianBytes(uuid, guid);
  out.data1 = guid.Data1, out.data2 = guid.Data2, out.data3 = guid.Data3;
  std::memcpy(out.data4, guid.Data4, sizeof out.data4);
  return true;
}

// A double-click on a row (the host sends it with the negated control id)
// shows the extension's properties; every other event of the lists is
// ignored.
void CShowModulesDlg::OnListEvent(const PropertiesOfList& list, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  if (!eventArgs.IsNegativeCode()) return;
  YDIID classID;
  if (!GetSelectedClassID(list.control, classID)) return;
  // The setter runs before the dialog does, so the extension is already in place when the content
  // is filled.
  CExtensionPropertiesDlg properties;
  (properties.*list.set)(classID);
  properties.RunDialogLayout(TXString(list.runName));
}

// Passing false selects the menu and tool lists regardless of the pane, which lets the system test
// call this on a dialog that has not been run.
void CShowModulesDlg::ExportHelpIDs() { ExportModuleLists(*this, false); }

void CMenuShowModules_EventSink::DoInterface() {
  CShowModulesDlg dialog;
  dialog.RunDialogLayout(TXString("MenuShowModules"));
}

CExtMenuShowModules::CExtMenuShowModules(CallBackBlock* block) : CMenuCommand(kMenu, block, "ShowModulesMenu") {}

// ---- tool icon images ----

TXString ToolImageBaseName(const TXString& category, const TXString& title, const TXString& universalName) {
  // Builds a file name from category and title: "Walls" and "Round Wall" give "Walls-Round Wall".
  // If either is blank after trimming, the universal name keeps the file identifiable: an empty
  // category, the title "Line" and the name "LineTool" give "_LineTool(Line)".
  TXString c = category, t = title;
  c.Trim();
  t.Trim();
  TXString base;
  if (c.IsEmpty() || t.IsEmpty()) {
    base = TXString("_");
    base += universalName;
    base += "(";
    base += t;
    base += ")";
  } else {
    base = c;
    base += "-";
    base += t;
  }
  // Slashes would be taken for folders in the output path, so they are removed: "In/Out" becomes
  // "InOut".
  base.Replace(TXString("/"), TXString(""), false);
  base.Replace(TXString("\\"), TXString(""), false);
  return base;
}

// Puts the folder in front of the first separator: "Mod/icon.png" becomes "Mod/Images/icon.png". A
// backslash counts only when there is no slash at all, and a text with neither gets the folder at
// its end.
TXString WithImagesFolder(const TXString& spec) {
  TXString out = spec;
  int64_t at = out.Find(u'/', 0, false);
  if (at < 0) at = out.Find(u'\\', 0, false);
  if (at < 0) at = int64_t(out.GetLength());
  out.Insert(size_t(at), TXString("/Images"));
  return out;
}

namespace {

// One file of the output folder, replaced whole.
void WriteBytes(IFileIdentifier* file, IRawOSFile* raw, const void* bytes, uint64_t size) {
  // The caller must already have pointed file at its target. A failed open leaves without writing,
  // and Close is reached only after a successful open.
  if (raw->Open(file, false, true, false, true) != 0) return;
  raw->Write(0, size, bytes);
  raw->Close();
}

void WriteText(IFolderIdentifier* folder, IFileIdentifier* file, IRawOSFile* raw, const TXString& base,
               const char* text) {
  TXString name = base;
  name += ".txt";
  // Renames the shared identifier as a side effect, so a caller must set it again before writing
  // anything else. The length passed on leaves out the terminating null.
  if (file->Set(folder, name) != 0) return;
  WriteBytes(file, raw, text, std::char_traits<char>::length(text));
}

void ExportTool(Ext::IExtensionTool& tool, IFolderIdentifier* folder, IFileIdentifier* file, IRawOSFile* raw) {
  TXString universal = tool.GetUniversalName(), title = tool.GetTitle(), category = tool.GetCategory();
  // Trimmed here because ToolImageBaseName trims only the category and the title.
  universal.Trim();
  TXString spec;
  tool.GetIconSpec(spec);
  if (!spec.IsEmpty()) {
    TXResourceString probe(spec.GetCharPtr());
    // The specification is tried as given first; only when it finds no data is the images folder
    // added. The resource is then loaded anew below, from whichever form was kept.
    if (!probe.GetData()) spec = WithImagesFolder(spec);
  }
  const TXString base = ToolImageBaseName(category, title, universal);
  if (spec.IsEmpty()) {
    WriteText(folder, file, raw, base, "Missing icon spec");
    return;
  }
  TXResourceString image(spec.GetCharPtr());
  if (!image.GetData() || image.GetSize() == 0) {
    WriteText(folder, file, raw, base, "Resource Error");
    return;
  }
  TXString name = base;
  name += ".png";
  if (file->Set(folder, name) != 0) return;
  WriteBytes(file, raw, image.GetData(), image.GetSize());
  TXString doubleSpec = spec;
  doubleSpec.Replace(TXString(".png"), TXString("@2x.png"), true);
  TXResourceString twice(doubleSpec.GetCharPtr());
  if (!twice.GetData()) return;
  TXString fileName;
  // The identifier still names the standard file, so the second name is derived from it. The
  // standard image therefore has to be written before this renaming.
  file->GetFileName(fileName);
  fileName.Replace(TXString(".png"), TXString("@2x.png"), true);
  file->SetFileName(fileName);
  WriteBytes(file, raw, twice.GetData(), twice.GetSize());
}

// The icons of the script plug-ins' tools (".yso" objects and ".yst" tools of
// the plug-ins folder), each under its base name.
class CYSImageEnumerator final : public Yardlow::Filing::IFolderContentListener {
 public:
  CYSImageEnumerator(IFolderIdentifier* folder, Yardlow::IYSPluginFile* reader, IFileIdentifier* file, IRawOSFile* raw)
      : fFolder(folder), fReader(reader), fFile(file), fRaw(raw) {}
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(IFileIdentifier* plugin, intptr_t, intptr_t) override {
    if (!plugin || !fReader || !fFile || !fRaw) return 0;
    TXString extension;
    plugin->GetFileExtension(extension);
    extension.MakeLower();
    // The lowered extension is tested first, so the reader loads only object and tool files.
    if ((extension != "yso" && extension != "yst") || fReader->Load(plugin) != 0) return 0;
    TXString universal, title, category;
    fReader->GetUniversalName(universal);
    fReader->GetLocalizedName(title);
    // Comes before the trimming, so only a truly empty title is replaced. One made of blanks ends
    // up empty and gets the underscore form of the base name.
    if (title.IsEmpty()) title = universal;
    fReader->GetCategory(category);
    title.Trim();
    category.Trim();
    const TXString base = ToolImageBaseName(category, title, universal);
    Yardlow::IYSPluginIcon* rawIcon = nullptr;
    fReader->GetIcon(&rawIcon);
    YCOMPtr<Yardlow::IYSPluginIcon> icon;
    // Attach takes over the reference that GetIcon handed out, so the icon is released at the end
    // of the call. If nothing was returned the pointer stays null and the text note is written
    // instead.
    icon.Attach(rawIcon);
    bool written = false;
    if (icon) {
      size_t standardSize = 0, doubleSize = 0;
      // The first call passes no buffers and only learns the two sizes; the second one fills the
      // vectors. One size of 0 is accepted, so an icon with a single resolution is still exported.
      if (icon->GetImages(nullptr, standardSize, nullptr, doubleSize) == 0 && (standardSize > 0 || doubleSize > 0)) {
        std::vector<uint8_t> standard(standardSize), twice(doubleSize);
        // An empty vector's data pointer need not be null, so null is passed explicitly for a size
        // that is absent.
        if (icon->GetImages(standard.empty() ? nullptr : standard.data(), standardSize,
                            twice.empty() ? nullptr : twice.data(), doubleSize) == 0) {
          TXString name = base;
          name += ".png";
          // The standard name is set even when only the double-size image exists, because the
          // "@2x" name is made from it.
          if (fFile->Set(fFolder.Get(), name) == 0) {
            if (!standard.empty()) {
              WriteBytes(fFile.Get(), fRaw.Get(), standard.data(), standard.size());
              written = true;
            }
            if (!twice.empty()) {
              TXString fileName;
              fFile->GetFileName(fileName);
              fileName.Replace(TXString(".png"), TXString("@2x.png"), true);
              fFile->SetFileName(fileName);
              WriteBytes(fFile.Get(), fRaw.Get(), twice.data(), twice.size());
              written = true;
            }
          }
        }
      }
    }
    // Reached with written still false when any step above gave no image: no icon, no sizes, a
    // failed read or a name that could not be set.
    if (!written) WriteText(fFolder.Get(), fFile.Get(), fRaw.Get(), base, "Resource Error");
    return 0;
  }

 private:
  YCOMPtr<IFolderIdentifier> fFolder;
  YCOMPtr<Yardlow::IYSPluginFile> fReader;
  YCOMPtr<IFileIdentifier> fFile;
  YCOMPtr<IRawOSFile> fRaw;
};

}  // namespace

void ExportToolImages() {
  YCOMPtr<Yardlow::Filing::IFolderChooserDialog> chooser =
      QueryHostInterface<Yardlow::Filing::IFolderChooserDialog>(IID_IFolderChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(TXString("Export tool icon images"));
  chooser->SetDescription(TXString("Select output folder"));
  // Leaving the folder dialog without a choice ends the export at once, without the closing alert.
  if (chooser->RunDialog() != 0) return;
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  // One identifier and one raw file serve the registered tools in turn; each ExportTool call sets
  // its own names. The null tests come first, since the last condition uses folder.
  if (!folder || !file || !raw || chooser->GetSelectedFolder(folder.Get()) != 0) return;
  for (int32_t i = 0; i < GetRegisteredClassCount(IID_ExtensionKindTool); ++i) {
    const YDIID id = GetRegisteredClassAt(IID_ExtensionKindTool, i);
    void* object = nullptr;
    if (JD_YDQueryInterface(id, &object) != 0 || !object) continue;
    auto* unknown = static_cast<IYDUnknown*>(object);
    if (auto* tool = dynamic_cast<Ext::IExtensionTool*>(unknown)) ExportTool(*tool, folder.Get(), file.Get(), raw.Get());
    unknown->Release();
  }
  {
    // The script plug-ins' listener has a reader, an identifier and a raw
    // file of its own.
    YCOMPtr<Yardlow::IYSPluginFile> reader = QueryHostInterface<Yardlow::IYSPluginFile>(IID_IYSPluginFile);
    YCOMPtr<IFileIdentifier> scriptFile = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    YCOMPtr<IRawOSFile> scriptRaw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
    YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
        QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
    // If one of these is missing the script plug-ins are left out, while the images of the
    // registered tools are already written.
    if (reader && scriptFile && scriptRaw && folders) {
      // The listener lives in this block, so the enumeration has to be done with it when the next
      // call returns.
      CYSImageEnumerator listener(folder.Get(), reader.Get(), scriptFile.Get(), scriptRaw.Get());
      folders->EnumerateStandardFolder(&listener, kPluginsFolder);
    }
  }
  if (gSDK) gSDK->ShowAlert(TXString("Done"), TXString(), false, TXString(), TXString(), TXString());
}

}  // namespace ShowModules
