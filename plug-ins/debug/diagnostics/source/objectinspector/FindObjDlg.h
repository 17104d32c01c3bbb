// The object inspector's find dialog: the search parameters the list view
// keeps between searches, edited by five radio buttons with their fields,
// and numbers typed in decimal or hexadecimal.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

namespace DebugListView::UI {

enum EFindMode : int32_t {
  kFindSelected = 0,
  kFindByType = 1,
  kFindByName = 2,
  kFindByIndex = 3,
  kFindByHandle = 4,
  kFindByUuid = 5,
};

class CFindObjDlg : public YDFC::YDUI::YDDialog {
 public:
  struct SFindParams {
    int32_t mode = kFindByHandle;
    int16_t nodeType = 0;
    TXString name;
    int32_t internalIndex = 0;
    KDObjectHandle handle = nullptr;  // also the match of a successful search
    TXString uuid;
    std::vector<std::vector<KDObjectHandle>> matchPaths;  // find-all: header ... match
    KDObjectHandle selectedObject = nullptr;
  };

  explicit CFindObjDlg(const SFindParams& params);
  // The first selected object, then the criterion of the radio that is on;
  // every other field stays.
  void GetParams(SFindParams& params) const;
  // A decimal text as atoi reads it, or "0x"/"0X" and hexadecimal digits up
  // to the first other character (the last 16 digits count).
  static int64_t ParseNumber(const TXString& text);

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  // The dialog has no event handlers: values move through its bindings only.
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

 private:
  // Makes the (empty) event table at the first dispatch.
  void InitEventHandlers();
  bool fByType = false, fByName = false, fByIndex = false, fByHandle = false, fByUuid = false;
  int16_t fNodeType = 0;
  TXString fName, fIndexText, fHandleText, fUuidText;
};

}  // namespace DebugListView::UI
