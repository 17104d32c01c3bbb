// The dialogs that prepare image-comparison tests: the reference settings
// dialog (a test document and its base images, a reference image and the
// entries of its settings file, the comparison run, the copy beside the
// document) and the entry dialog that edits one entry's values.
#pragma once

#include <vector>

#include "HostFiling.h"
#include "YCOMPtr.h"
#include "imagetests/ImageTestSettings.h"
#include "ydfc/ui/YDDialog.h"

namespace Yardlow::Debug {

// The PNG chooser of the dialogs; start folder may be null.
bool ChooseImageFile(YCOMPtr<Filing::IFileIdentifier>& out, Filing::IFolderIdentifier* startFolder);
// A text of the dialogs' string set.
TXString ImageTestString(const char* key);

class CDlgSubImgTestSettings : public YDFC::YDUI::YDDialog {
 public:
  CDlgSubImgTestSettings(Filing::IFolderIdentifier* settingsFolder, const ImageTestSettings& entry);
  // The nine values and the base image into the entry; its template stays.
  void GetSettings(ImageTestSettings& entry) const;
  void OnChooseBaseImage(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override {}
  DEFINE_EVENT_DISPATH_MAP

 private:
  bool fEntireImage = false;
  double fMeanSqr = 0;
  double fHistDiff = 0;
  int32_t fSensitivity = 0;
  bool fSolidSearch = false;
  double fColor = 0;
  int32_t fAngleTol = 0;
  int32_t fNumMatches = 0;
  TXString fBaseImage;
  YCOMPtr<Filing::IFolderIdentifier> fSettingsFolder;
  ImageTestSettings fEntry;
};

class CDlgImageTestRefSettings : public YDFC::YDUI::YDDialog {
 public:
  CDlgImageTestRefSettings();

  void OnChooseTestDocument(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnChooseReferenceImage(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnEditSetting(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnAddSetting(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnDeleteSetting(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnRunComparison(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnCopyToDocumentFolder(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void UpdateButtons();
  void Save();

  const std::vector<ImageTestSettings>& Entries() const { return fEntries; }
  const TXString& Note() const { return fNote; }

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override {}
  void OnDefaultButtonEvent() override;
  void OnCancelButtonEvent() override;
  DEFINE_EVENT_DISPATH_MAP

 private:
  // The first entry of that template name, ignoring case.
  ImageTestSettings* Find(const TXString& templateName);
  TXString SelectedItem();

  TXString fNote;
  YCOMPtr<Filing::IFileIdentifier> fReferenceImage;
  YCOMPtr<Filing::IFolderIdentifier> fSettingsFolder;
  YCOMPtr<Filing::IFileIdentifier> fTestDocument;
  std::vector<ImageTestSettings> fEntries;
  TXString fSettingsName;
  // Every settings file this run saved (its folder and name): OK drops
  // their backups, Cancel puts them back.
  struct Saved {
    YCOMPtr<Filing::IFolderIdentifier> folder;
    TXString name;
    bool existed = false;  // without a file before, Cancel removes the new one
  };
  std::vector<Saved> fSaved;
};

}  // namespace Yardlow::Debug
