// The catalogue's two dialogs: what to do with catalogue objects of an
// older data version, and the user settings.
#pragma once

#include "ObjexaProvider.h"
#include "ydfc/ui/YDDialog.h"

namespace Objexa::UI {

class CDlgUpdateObjexas : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kUpdate = 6, kUpdateOption = 7, kSkip = 8, kMarkCurrent = 9 };
  CDlgUpdateObjexas();
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  // 1 update and rebuild the placed objects, 0 update the symbols only,
  // 2 do not ask again for the document, 3 mark as current; the caller's
  // value stays when no choice is set.
  void GetResult(int32_t& code) const;

 private:
  bool fUpdate = true, fUpdateOption = true, fSkip = false, fMarkCurrent = false;
};

class CDlgUserSettings : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kDocumentOnly = 5, kAlsoLibrary = 6, kLibraryReferences = 7, kAutoHybrid = 8, kLocation = 10, kChooseLocation = 11
  };
  explicit CDlgUserSettings(CatalogueUserSettings& settings);
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnChooseLocation(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  // Writes the edited values into the record.
  void GetResult(CatalogueUserSettings& settings) const;

  DEFINE_EVENT_DISPATH_MAP

 private:
  TXString fUserID;
  bool fChoice[3] = {false, false, false};
  TXString fLocation;
  bool fConvert = true;
  CatalogueUserSettings* fSettings;
};

}  // namespace Objexa::UI
