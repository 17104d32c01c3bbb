// The image-comparison test settings dialogs.
#include "imagetests/ImageTestDialogs.h"

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "imagetests/ImageTestRuns.h"
#include "ydfc/ui/YDControls.h"

namespace Yardlow::Debug {

using Filing::IFileChooserDialog;
using Filing::IFileIdentifier;
using Filing::IFolderIdentifier;

namespace {

enum : TControlID {
  kChooseDocument = 4,
  kDocumentName = 5,
  kChooseReference = 6,
  kReferenceName = 7,
  kEntryList = 8,
  kEditEntry = 9,
  kAddEntry = 10,
  kDeleteEntry = 11,
  kNoteEdit = 13,
  kRunComparison = 14,
  kCopyToDocument = 15,
};

enum : TControlID {
  kChooseBase = 4,
  kBaseName = 5,
  kEntireImage = 6,
  kMeanSqr = 8,
  kHistDiff = 10,
  kSensitivity = 12,
  kSolidSearch = 13,
  kColor = 15,
  kAngleTol = 17,
  kNumMatches = 19,
};

void Alert(const TXString& text, const TXString& advice = TXString()) {
  if (gSDK) gSDK->ShowAlert(text, advice, false, TXString(), TXString(), TXString());
}

YCOMPtr<IFolderIdentifier> FolderOf(IFileIdentifier* file) {
  IFolderIdentifier* raw = nullptr;
  YCOMPtr<IFolderIdentifier> folder;
  if (file && file->GetFolder(&raw) == 0) folder.Attach(raw);
  return folder;
}

// The chosen file of a chooser that ran; false when it did not answer one.
bool Chosen(IFileChooserDialog* chooser, YCOMPtr<IFileIdentifier>& out) {
  if (chooser->RunOpenDialog() != 0) return false;
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || chooser->GetSelectedFile(0, file.Get()) != 0) return false;
  out = file;
  return true;
}

bool ChooseFile(YCOMPtr<IFileIdentifier>& out, const char* title, const char* extension, const char* filter,
                const char* defaultName, IFolderIdentifier* start) {
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return false;
  chooser->SetTitle(ImageTestString(title));
  if (defaultName) chooser->SetDefaultFileName(ImageTestString(defaultName));
  chooser->AddFilterExtensions(TXString(extension), ImageTestString(filter));
  chooser->EndFilters();
  if (start) chooser->SetDefaultFolder(start);
  return Chosen(chooser.Get(), out);
}

}  // namespace

TXString ImageTestString(const char* key) {
  TXResourceString text("diagnostics/Strings/DlgImageTestRefSettings", key, 2);
  return text.GetText();
}

bool ChooseImageFile(YCOMPtr<IFileIdentifier>& out, IFolderIdentifier* startFolder) {
  return ChooseFile(out, "ChooseFileTitle", "png", "ChooseFileFilter", "DefaultFile", startFolder);
}

// ---------------------------------------------------------------------------
// The entry dialog.

CDlgSubImgTestSettings::CDlgSubImgTestSettings(IFolderIdentifier* settingsFolder, const ImageTestSettings& entry)
    : fEntry(entry) {
  SetSavedSettingsTag(TXString("diagnostics"), TXString("DlgSubImgTestSettings"));
  fSettingsFolder = YCOMPtr<IFolderIdentifier>(settingsFolder);
  fEntireImage = entry.fEntireImage;
  fMeanSqr = entry.fMeanSqr;
  fHistDiff = entry.fHistDiff;
  fSensitivity = int32_t(entry.fSensitivity);
  fSolidSearch = entry.fSolidSearch;
  fColor = entry.fColor;
  fAngleTol = int32_t(entry.fAngleTol);
  fNumMatches = entry.fNumMatches;
}

bool CDlgSubImgTestSettings::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/DlgSubImgTestSettings.ys");
}

void CDlgSubImgTestSettings::OnDDXInitialize() {
  AddDDX_CheckGroupBox(kEntireImage, &fEntireImage);
  AddDDX_EditReal(kMeanSqr, &fMeanSqr, 1);
  AddDDX_EditReal(kHistDiff, &fHistDiff, 1);
  AddDDX_EditInteger(kSensitivity, &fSensitivity);
  AddDDX_CheckButton(kSolidSearch, &fSolidSearch);
  AddDDX_EditReal(kColor, &fColor, 1);
  AddDDX_EditInteger(kAngleTol, &fAngleTol);
  AddDDX_EditInteger(kNumMatches, &fNumMatches);
}

void CDlgSubImgTestSettings::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (!fEntry.fBaseImage.IsEmpty()) {
    fBaseImage = fEntry.fBaseImage;
    if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(kBaseName)) text->SetText(fBaseImage);
  }
}

EVENT_DISPATCH_MAP_BEGIN(CDlgSubImgTestSettings)
ADD_DISPATCH_EVENT(kChooseBase, OnChooseBaseImage)
EVENT_DISPATCH_MAP_END

void CDlgSubImgTestSettings::OnChooseBaseImage(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFileIdentifier> file;
  if (!ChooseFile(file, "ChooseFileTitle", "png", "ChooseFileFilter", "DefaultFile", nullptr)) return;
  TXString name;
  file->GetFileName(name);
  fBaseImage = name;
  if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(kBaseName)) text->SetText(fBaseImage);
}

void CDlgSubImgTestSettings::GetSettings(ImageTestSettings& entry) const {
  entry.fEntireImage = fEntireImage;
  entry.fMeanSqr = fMeanSqr;
  entry.fHistDiff = fHistDiff;
  // Kept as typed: a negative entry becomes a large unsigned value, which
  // the checks refuse.
  entry.fSensitivity = uint32_t(fSensitivity);
  entry.fSolidSearch = fSolidSearch;
  entry.fColor = fColor;
  entry.fAngleTol = uint32_t(fAngleTol);
  entry.fNumMatches = fNumMatches;
  entry.fBaseImage = fBaseImage;
}

// ---------------------------------------------------------------------------
// The reference settings dialog.

CDlgImageTestRefSettings::CDlgImageTestRefSettings() {
  SetSavedSettingsTag(TXString("diagnostics"), TXString("DlgImageTestRefSettings"));
}

bool CDlgImageTestRefSettings::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/DlgImageTestRefSettings.ys");
}

void CDlgImageTestRefSettings::OnDDXInitialize() { AddDDX_EditText(kNoteEdit, &fNote); }

void CDlgImageTestRefSettings::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  UpdateButtons();
}

void CDlgImageTestRefSettings::UpdateButtons() {
  const bool chosen = bool(fReferenceImage);
  for (TControlID id : {kAddEntry, kEditEntry, kDeleteEntry, kRunComparison, kEntryList}) EnableControl(id, chosen);
}

EVENT_DISPATCH_MAP_BEGIN(CDlgImageTestRefSettings)
ADD_DISPATCH_EVENT(kChooseDocument, OnChooseTestDocument)
ADD_DISPATCH_EVENT(kChooseReference, OnChooseReferenceImage)
ADD_DISPATCH_EVENT(kEditEntry, OnEditSetting)
ADD_DISPATCH_EVENT(kAddEntry, OnAddSetting)
ADD_DISPATCH_EVENT(kDeleteEntry, OnDeleteSetting)
ADD_DISPATCH_EVENT(kRunComparison, OnRunComparison)
ADD_DISPATCH_EVENT(kCopyToDocument, OnCopyToDocumentFolder)
EVENT_DISPATCH_MAP_END

void CDlgImageTestRefSettings::OnChooseTestDocument(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFileIdentifier> document;
  if (!ChooseFile(document, "ChooseYDFileTitle", "ydx", "ChooseYDFileFilter", nullptr, nullptr)) return;
  TXString name;
  document->GetFileName(name);
  if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(kDocumentName)) text->SetText(name);
  GenerateBaseImages(document.Get());
  fTestDocument = document;
}

void CDlgImageTestRefSettings::OnChooseReferenceImage(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFolderIdentifier> start = fTestDocument ? FolderOf(fTestDocument.Get()) : YCOMPtr<IFolderIdentifier>();
  YCOMPtr<IFileIdentifier> image;
  if (!ChooseImageFile(image, start.Get())) return;
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kEntryList);
  if (fReferenceImage) {
    TXString before, now;
    fReferenceImage->GetFileFullPath(before);
    image->GetFileFullPath(now);
    if (before.GetStdString() == now.GetStdString()) return;
    if (list) list->DeleteAllItems();
    fEntries.clear();
  }
  fReferenceImage = image;
  fSettingsFolder = FolderOf(image.Get());
  fSettingsName.Clear();
  image->GetFileNameWithoutExtension(fSettingsName);
  TXString name;
  image->GetFileName(name);
  if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(kReferenceName)) text->SetText(name);
  TXString fileName = fSettingsName;
  fileName += ".csv";
  YCOMPtr<IFileIdentifier> settings = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (settings && fSettingsFolder && settings->SetInFolder(fSettingsFolder.Get(), fileName) == 0)
    ReadImageTestSettingsFile(settings.Get(), fNote, [&](const ImageTestSettings& e) {
      fEntries.push_back(e);
      if (list) list->AddItem(e.fTemplateImage);
    });
  UpdateButtons();
  UpdateData(true);
}

ImageTestSettings* CDlgImageTestRefSettings::Find(const TXString& templateName) {
  for (ImageTestSettings& e : fEntries)
    if (e.fTemplateImage.EqualNoCase(templateName)) return &e;
  return nullptr;
}

TXString CDlgImageTestRefSettings::SelectedItem() {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kEntryList);
  TXString text;
  if (!list) return text;
  const int16_t index = list->GetSelectedIndex();
  if (index >= 0) list->GetItemText(index, text);
  return text;
}

void CDlgImageTestRefSettings::OnEditSetting(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  const TXString item = SelectedItem();
  if (item.IsEmpty()) {
    Alert(TXString("No image/setting is selected to perform Edit. Select an image/setting from the list and try again. "));
    return;
  }
  ImageTestSettings* entry = Find(item);
  if (!entry) return;
  CDlgSubImgTestSettings dialog(fSettingsFolder.Get(), *entry);
  if (dialog.RunDialogLayout(TXString("DlgSubImageTestSettings")) != 1) return;
  ImageTestSettings copy = *entry;
  dialog.GetSettings(copy);
  TXString message;
  if (ValidateImageTestSettings(copy, message))
    *entry = copy;
  else
    Alert(message);
}

void CDlgImageTestRefSettings::OnAddSetting(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFileIdentifier> image;
  if (!ChooseImageFile(image, nullptr)) return;
  ImageTestSettings entry;
  image->GetFileName(entry.fTemplateImage);
  entry.fSensitivity = 700;
  entry.fNumMatches = 1;
  entry.fAngleTol = 5;
  CDlgSubImgTestSettings dialog(fSettingsFolder.Get(), entry);
  if (dialog.RunDialogLayout(TXString("DlgSubImageTestSettings")) != 1) return;
  dialog.GetSettings(entry);
  TXString message;
  if (!ValidateImageTestSettings(entry, message)) {
    Alert(message);
    return;
  }
  fEntries.push_back(entry);
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kEntryList)) list->AddItem(entry.fTemplateImage);
}

void CDlgImageTestRefSettings::OnDeleteSetting(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  const TXString item = SelectedItem();
  if (item.IsEmpty()) {
    Alert(TXString(
        "No image/setting is selected to perform Delete. Select an image/setting from the list and try again. "));
    return;
  }
  ImageTestSettings* entry = Find(item);
  if (!entry) return;
  TXString question("Are you sure you want to remove ");
  question += item;
  question += " from the list?";
  if (gSDK->ShowAlertQuestion(question, TXString(), 1, TXString("Yes"), TXString("No"), TXString(), TXString(),
                              TXString(), TXString(), TXString()) != 1)
    return;
  fEntries.erase(fEntries.begin() + (entry - fEntries.data()));
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kEntryList)) list->RemoveItem(list->GetSelectedIndex());
}

void CDlgImageTestRefSettings::Save() {
  if (!fSettingsFolder || fSettingsName.IsEmpty()) return;
  UpdateData(false);
  bool known = false;
  for (const Saved& s : fSaved) known = known || (s.folder.Get() == fSettingsFolder.Get() && s.name == fSettingsName);
  if (!known) {
    // A backup left over from an earlier run that ended without OK or
    // Cancel is not this run's: the first save of this run makes a new one.
    DropImageTestSettingsBackup(fSettingsFolder.Get(), fSettingsName);
    TXString fileName = fSettingsName;
    fileName += ".csv";
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    bool existed = false;
    if (file && file->SetInFolder(fSettingsFolder.Get(), fileName) == 0) file->ExistsOnDisk(existed);
    fSaved.push_back({fSettingsFolder, fSettingsName, existed});
  }
  WriteImageTestSettingsFile(fSettingsFolder.Get(), fSettingsName, fNote, fEntries);
}

void CDlgImageTestRefSettings::OnRunComparison(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!fSettingsFolder) return;
  Save();
  RunReferenceImageComparison(fSettingsFolder.Get(), fReferenceImage.Get(), fSettingsName);
}

void CDlgImageTestRefSettings::OnCopyToDocumentFolder(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!fTestDocument) return;
  IFolderIdentifier* raw = nullptr;
  if (ImageFolderOf(fTestDocument.Get(), &raw) != 0) return;
  YCOMPtr<IFolderIdentifier> target;
  target.Attach(raw);
  if (!fSettingsFolder) return;
  bool exists = false;
  target->ExistsOnDisk(exists);
  TXString from, to;
  fSettingsFolder->GetFullPath(from);
  target->GetFullPath(to);
  Save();
  if (!exists || !from.EqualNoCase(to)) fSettingsFolder->DuplicateOnDisk(target.Get(), false, false);
  Alert(ImageTestString("AlertDumpMsg"), to);
}

void CDlgImageTestRefSettings::OnDefaultButtonEvent() {
  Save();
  for (Saved& s : fSaved) DropImageTestSettingsBackup(s.folder.Get(), s.name);
  fSaved.clear();
  YDDialog::OnDefaultButtonEvent();
}

void CDlgImageTestRefSettings::OnCancelButtonEvent() {
  // Saves made by Run or Copy during this run are taken back.
  for (Saved& s : fSaved) {
    if (s.existed) {
      RestoreImageTestSettingsBackup(s.folder.Get(), s.name);
      continue;
    }
    TXString fileName = s.name;
    fileName += ".csv";
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (file && file->SetInFolder(s.folder.Get(), fileName) == 0) file->DeleteOnDisk();
  }
  fSaved.clear();
  YDDialog::OnCancelButtonEvent();
}

}  // namespace Yardlow::Debug
