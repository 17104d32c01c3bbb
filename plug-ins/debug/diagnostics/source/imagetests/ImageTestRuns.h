// Image-comparison test runs: base images rendered from a test document's
// saved views, the comparison script run on one reference image, and the
// automatic generation of a test that is checked into version control by
// script. Results are host-style codes: 0 success, else the failing call's.
#pragma once

#include <functional>

#include "HostFiling.h"
#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

namespace Yardlow::Debug {

// The setting that names the version-control server (host:port); nothing
// is built in, an empty setting leaves the scripts to their own default.
extern const char kImageTestSettingsCategory[];
extern const char kVersionControlPortSetting[];

using ImageFileFilter = std::function<bool(Filing::IFileIdentifier*)>;

// Opens the document and renders every saved view the filter does not pass
// over into "<view>_base.png" of the document's image folder (named after
// the document), each with its default settings file; 51 when the document
// does not open.
int GenerateViewImages(Filing::IFileIdentifier* document, const ImageFileFilter& skip);
// Only the missing base images.
int GenerateBaseImages(Filing::IFileIdentifier* document);
// The image folder of a document: beside it, named after it.
int ImageFolderOf(Filing::IFileIdentifier* document, Filing::IFolderIdentifier** out);

// Runs the comparison script on the reference image with its saved settings
// and asks whether to show the results, saying whether it passed; nothing is
// shown when the script or the results file fails.
void RunReferenceImageComparison(Filing::IFolderIdentifier* folder, Filing::IFileIdentifier* referenceImage,
                                 const TXString& settingsName);

int AutoGenerateImageTest(const TXString& user, const TXString& password, Filing::IFileIdentifier* document,
                          const TXString& email);
int RunAutogenerateImageTestsScript(const TXString& clientRoot, const TXString& documentPath, const TXString& email);
int PerforceOpenImageTestHeader(const TXString& user, const TXString& password);
int PerforceSubmitImageTest(Filing::IFileIdentifier* copy);

// The version-control credentials of one generation run; nothing of them is
// kept. The password sits in a password field and is wiped with the dialog.
class CPerforceCredentials : public YDFC::YDUI::YDDialog {
 public:
  CPerforceCredentials();
  ~CPerforceCredentials() override;
  const TXString& GetUserName() const { return fUser; }
  const TXString& GetPassword() const { return fPassword; }
  const TXString& GetEMail() const { return fEMail; }

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override {}
  void OnUpdateUI() override {}

 private:
  TXString fUser;
  TXString fPassword;
  TXString fEMail;
};

// Overwrites a secret's text in place before it is let go.
void WipeText(TXString& text);

}  // namespace Yardlow::Debug
