// The shapefile export command and its dialog.
#include "ImportExport/ExportShape.h"
#include "ImportExport/SelectDialogs.h"

#include <new>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "Data/GISConstants.h"
#include "UI/SingleErrorDlg.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/XMLPathReader.h"
#include "ydfc/ui/YDControls.h"

namespace ImportExport {

using ::Data::ResourceText;

namespace {

// Runs the shapefile export from the menu: it shows the options dialog, asks for a target file and
// hands both to an exporter. The menu sink holds one set of options; each run seeds the dialog
// from it and takes the choices back on OK, so they carry over to the next run. Before the first
// dialog a preset file may set the projection mode. The dialog works on its own copies of the
// class, layer and additional data lists, so Cancel leaves the sink's options as they were. Record
// formats are listed by name and turned into an internal index when OK is pressed.
constexpr int16_t kListExportCommand = 11110;
constexpr int16_t kListExportDialog = 11106;
constexpr int16_t kHostVariableExporting = 9871;
constexpr const char* kPresetFile = "ShapeExportSettings.xml";

const YDFC::ExtensionSupport::MenuDefinitionByIndex kExportMenu{
    int16_t(0x8001), 0, kListExportCommand, 1, kListExportCommand, 2, kListExportCommand, 16, 0, 0, nullptr};

// Letter case does not matter, and a missing preset value, read as empty text, counts as no.
bool IsYes(const TXString& value) {
  return value.EqualNoCase(TXString("true")) || value.EqualNoCase(TXString("yes"));
}

void SetExporting(bool on) {
  if (!gSDK) return;
  bool value = on;
  gSDK->SetHostVariable(kHostVariableExporting, &value);
}

}  // namespace

CExtMenuExportShape::CExtMenuExportShape(CallBackBlock* block) : YDExtensionMenu(block, kExportMenu) {}

const TXString& CExtMenuExportShape::GetUniversalName() {
  fUniversalName = TXString("ExportShape");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuExportShape::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuExportShape_EventSink(owner);
}

bool CMenuExportShape_EventSink::IsMenuEnabled() { return gSDK && gSDK->GetDrawingHeader() != nullptr; }

void CMenuExportShape_EventSink::ReadPreset() {
  using namespace Yardlow::Filing;
  YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  IFileIdentifier* found = nullptr;
  if (!folders || folders->FindFile(::Data::kFolderSettings, TXString(kPresetFile), &found) != kFilingOK || !found)
    return;
  YDFC::Tools::CXMLPathReader preset;
  bool opened = preset.Open(found);
  // Released before the result of Open is tested, so that a failed open does not leak the
  // reference from FindFile.
  found->Release();
  if (!opened) return;
  bool keep = IsYes(preset.GetValue(TXString("Settings/KeepProjection"), TXString()));
  bool prj = IsYes(preset.GetValue(TXString("Settings/WritePRJFile"), TXString()));
  // Without KeepProjection the PRJ value has no effect: keep off with PRJ on gives 0, while keep
  // on gives 2 with PRJ and 1 without.
  fOptions.projectionMode = !keep ? 0 : (prj ? 2 : 1);
}

void CMenuExportShape_EventSink::OnMenuCommand() {
  using namespace Yardlow::Filing;
  if (!fPresetRead) {
    // Set before the read, so a missing or unreadable preset is not tried again and later runs
    // keep what the user chose.
    fPresetRead = true;
    ReadPreset();
  }
  {
    UI::CExportShapefileDialog dialog(fOptions);
    if (dialog.RunDialogLayout(TXString("ExportShapefile")) != 1) return;
    dialog.GetOptions(fOptions);
  }
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  TXString proposed;
  // The name of the chosen record format is proposed as the file name.
  if (gSDK) gSDK->GetNameByIndex(fOptions.recordFormat, proposed);
  chooser->SetTitle(ResourceText(kListExportCommand, 4));
  chooser->AddFilter(TXString("shp"), ResourceText(::Data::kListImport, 5));
  chooser->AddAllFilesFilter();
  chooser->SetDefaultFileName(proposed);
  if (chooser->RunSaveDialog() != 0) return;
  IFileIdentifier* file = nullptr;
  if (chooser->GetSelectedFileName(0, &file) != 0 || !file) return;
  Data::ShapeExportOptions copy = fOptions;
  {
    // The inner scope destroys the exporter before the file identifier it was given is released.
    Data::COGRDataExporter exporter(copy);
    if (exporter.CreateDataSource(file, TXString("ESRI Shapefile"))) {
      // Switched on around Export alone, so a failed CreateDataSource leaves the host variable
      // untouched.
      SetExporting(true);
      exporter.Export();
      SetExporting(false);
    } else {
      ::UI::CSingleErrorDlg error(::UI::CSingleErrorDlg::kExportCreate, TXString(), TXString());
      error.RunDialogLayout(TXString("ExtMenuExportShapeError"));
    }
  }
  file->Release();
}

namespace UI {

CExportShapefileDialog::CExportShapefileDialog(const Data::ShapeExportOptions& options)
    : fClassesOnly(options.classesOnly),
      fLayersOnly(options.layersOnly),
      fSelectedOnly(options.selectedOnly),
      fClasses(options.classes),
      fLayers(options.layers),
      fAdditionalData(options.additionalData) {
  // Modes 1 and 2 both keep the projection and any other value selects radio 13. Mode 1 clears the
  // PRJ box and mode 2 sets it; mode 0 also sets it, as the starting value should the user switch
  // to radio 14.
  fRadio14 = options.projectionMode == 1 || options.projectionMode == 2;
  fRadio13 = !fRadio14;
  fWritePRJ = options.projectionMode != 1;
}

bool CExportShapefileDialog::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kListExportDialog); }

void CExportShapefileDialog::AddRecordFormats(KDObjectHandle container) {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kRecordFormat);
  if (!menu || !gSDK) return;
  // Goes down into type 92 containers by recursion, so nested formats land in the same flat menu,
  // in the order they are met.
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(container); h; h = gSDK->GetNextObject(h)) {
    int16_t type = gSDK->GetObjectType(h);
    if (type == 47) {
      if (!gSDK->TestObject249(h) && !gSDK->IsObjectLocked(h))
        menu->AddItem(YDFC::YDObjects::YDRecordFormatObj(h, YDFC::YDObjects::kRecordKindOrdinary).GetFormatName());
    } else if (type == 92) {
      AddRecordFormats(h);
    }
  }
}

void CExportShapefileDialog::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kRecordFormat)) {
    menu->DeleteAllItems();
    if (gSDK)
      if (KDObjectHandle formats = gSDK->FindAuxObjectOfType(gSDK->GetDrawingHeader(), 57)) AddRecordFormats(formats);
    // Added after the formats because OnDefaultButtonEvent takes the last item to mean no record
    // format.
    menu->AddItem(ResourceText(kListExportDialog, 33));
    // Starts on "no record format", the last item.
    fRecordFormatChoice = int16_t(menu->GetItemCount() - 1);
  }
  // With nothing selected the option is cleared as well as disabled, so a setting from an earlier
  // run does not stay on behind a dead control.
  if (!gSDK || !gSDK->GetFirstSelectedObject()) {
    EnableControl(kSelectedOnly, false);
    fSelectedOnly = false;
  }
}

void CExportShapefileDialog::OnDDXInitialize() {
  AddDDX_CheckButton(kClassesOnly, &fClassesOnly);
  AddDDX_CheckButton(kLayersOnly, &fLayersOnly);
  AddDDX_CheckButton(kSelectedOnly, &fSelectedOnly);
  AddDDX_CheckButton(kWritePRJ, &fWritePRJ);
  AddDDX_RadioButton(kGeographic, &fRadio13);
  AddDDX_RadioButton(kKeepProjection, &fRadio14);
  AddDDX_PulldownMenu(kRecordFormat, &fRecordFormatChoice);
}

void CExportShapefileDialog::OnSelectClasses(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CSelectClassesDlg dialog(fClasses);
  if (dialog.RunDialogLayout(TXString("SelectClasses_ExpShapefile")) == 1) dialog.GetSelection(fClasses);
}

void CExportShapefileDialog::OnSelectLayers(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CSelectLayersDlg dialog(fLayers);
  if (dialog.RunDialogLayout(TXString("SelectLayers_ExpShapefile")) == 1) dialog.GetSelection(fLayers);
}

void CExportShapefileDialog::OnAdditionalData(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CAdditionalObjDataDlg dialog(fAdditionalData);
  if (dialog.RunDialogLayout(TXString("AddlObjData_ExpShapefile")) == 1) dialog.GetSelection(fAdditionalData);
}

EVENT_DISPATCH_MAP_BEGIN(CExportShapefileDialog)
ADD_DISPATCH_EVENT(kSelectClasses, OnSelectClasses)
ADD_DISPATCH_EVENT(kSelectLayers, OnSelectLayers)
ADD_DISPATCH_EVENT(kAdditionalData, OnAdditionalData)
EVENT_DISPATCH_MAP_END

void CExportShapefileDialog::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kSelectClasses, fClassesOnly);
  EnableControl(kSelectLayers, fLayersOnly);
  EnableControl(kWritePRJ, fRadio14);
}

// Turns the menu choice into fRecordFormat and closes through the base class. With four items,
// index 3 means no format and stores 0, while 0 to 2 are looked up by name in the drawing. If that
// finds no record format, or the menu is missing, an alert appears and the dialog stays open
// because the base call is skipped.
void CExportShapefileDialog::OnDefaultButtonEvent() {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kRecordFormat);
  int32_t count = menu ? int32_t(menu->GetItemCount()) : 0;
  int32_t selected = menu ? int32_t(menu->GetSelectedIndex()) : -1;
  if (selected >= 0 && selected == count - 1) {
    fRecordFormat = 0;
    YDDialog::OnDefaultButtonEvent();
    return;
  }
  if (selected >= 0 && selected < count && gSDK) {
    TXString name;
    menu->GetItemText(int16_t(selected), name);
    KDObjectHandle format = gSDK->GetNamedObject(name);
    if (format && YDFC::YDObjects::YDRecordFormatObj::IsRecordFormatObject(format)) {
      fRecordFormat = gSDK->GetObjectInternalIndex(format);
      YDDialog::OnDefaultButtonEvent();
      return;
    }
  }
  if (gSDK) gSDK->ShowAlert(ResourceText(kListExportCommand, 7), TXString(), false, TXString(), TXString(), TXString());
}

void CExportShapefileDialog::GetOptions(Data::ShapeExportOptions& out) const {
  out.recordFormat = fRecordFormat;
  out.additionalData = fAdditionalData;
  out.classesOnly = fClassesOnly;
  // A list is copied out when its switch is on; otherwise the caller's earlier list survives for a
  // later run.
  if (fClassesOnly) out.classes = fClasses;
  out.layersOnly = fLayersOnly;
  if (fLayersOnly) out.layers = fLayers;
  out.selectedOnly = fSelectedOnly;
  // The reverse of the constructor's mapping. With radio 13 the disabled PRJ box is ignored,
  // whatever its value.
  out.projectionMode = fRadio13 ? 0 : (fWritePRJ ? 2 : 1);
}

}  // namespace UI
}  // namespace ImportExport
