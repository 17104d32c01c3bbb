// The typed control accessors of the dialog: one per control class, each
// answering the registered control of an ID when it has that class (null
// when it has another) or a new object the dialog owns.
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListBrowserCtrl.h"
#include "ydfc/ui/YDStyleButtons.h"
#include "ydfc/ui/YDTreeCtrl.h"

namespace YDFC::YDUI {

// Maps each control class to a named accessor that forwards to the template GetCtrlByID, with the
// class as the sole difference. Since asking for an ID that has no control creates one, the first
// accessor used on an ID settles its class, and a later call through an accessor of an unrelated
// class answers null. Callers therefore have to test the result before using it. The tree accessor
// at the end runs its find-or-make sequence by hand, because it needs an extra step between
// creation and registration.
YDCheckButtonCtrl* YDDialog::GetCheckButtonCtrlByID(TControlID id) { return GetCtrlByID<YDCheckButtonCtrl>(id); }
// Asks for the same class as GetCheckButtonCtrlByID, so either name reaches the same object for
// one ID, and using both does not make a second control.
YDCheckButtonCtrl* YDDialog::GetCheckBoxCtrlByID(TControlID id) { return GetCtrlByID<YDCheckButtonCtrl>(id); }
YDGroupBoxCtrl* YDDialog::GetGroupBoxCtrlByID(TControlID id) { return GetCtrlByID<YDGroupBoxCtrl>(id); }
YDListBoxCtrl* YDDialog::GetListBoxCtrlByID(TControlID id) { return GetCtrlByID<YDListBoxCtrl>(id); }
YDPullDownMenuCtrl* YDDialog::GetPullDownMenuCtrlByID(TControlID id) { return GetCtrlByID<YDPullDownMenuCtrl>(id); }
YDMarkerPopupCtrl* YDDialog::GetMarkerPopupCtrlByID(TControlID id) { return GetCtrlByID<YDMarkerPopupCtrl>(id); }
YDPictureCtrl* YDDialog::GetPictureCtrlByID(TControlID id) { return GetCtrlByID<YDPictureCtrl>(id); }
YDPushButtonCtrl* YDDialog::GetPushButtonCtrlByID(TControlID id) { return GetCtrlByID<YDPushButtonCtrl>(id); }
YDRadioButtonCtrl* YDDialog::GetRadioButtonCtrlByID(TControlID id) { return GetCtrlByID<YDRadioButtonCtrl>(id); }
YDRadioGroupBoxCtrl* YDDialog::GetRadioGroupBoxCtrlByID(TControlID id) { return GetCtrlByID<YDRadioGroupBoxCtrl>(id); }
YDStaticTextCtrl* YDDialog::GetStaticTextCtrlByID(TControlID id) { return GetCtrlByID<YDStaticTextCtrl>(id); }
YDTabPaneCtrl* YDDialog::GetTabPaneCtrlByID(TControlID id) { return GetCtrlByID<YDTabPaneCtrl>(id); }
YDTabCtrl* YDDialog::GetTabCtrlByID(TControlID id) { return GetCtrlByID<YDTabCtrl>(id); }
YDSwapPaneCtrl* YDDialog::GetSwapPaneCtrlByID(TControlID id) { return GetCtrlByID<YDSwapPaneCtrl>(id); }
YDSwapCtrl* YDDialog::GetSwapCtrlByID(TControlID id) { return GetCtrlByID<YDSwapCtrl>(id); }
YDThumbnailPopupCtrl* YDDialog::GetThumbnailPopupCtrlByID(TControlID id) { return GetCtrlByID<YDThumbnailPopupCtrl>(id); }
YDCheckGroupBoxCtrl* YDDialog::GetCheckGroupBoxCtrlByID(TControlID id) { return GetCtrlByID<YDCheckGroupBoxCtrl>(id); }
YDColorButtonCtrl* YDDialog::GetColorButtonCtrlByID(TControlID id) { return GetCtrlByID<YDColorButtonCtrl>(id); }
YDEditIntegerCtrl* YDDialog::GetEditIntegerCtrlByID(TControlID id) { return GetCtrlByID<YDEditIntegerCtrl>(id); }
YDEditRealCtrl* YDDialog::GetEditRealCtrlByID(TControlID id) { return GetCtrlByID<YDEditRealCtrl>(id); }
YDEditTextCtrl* YDDialog::GetEditTextCtrlByID(TControlID id) { return GetCtrlByID<YDEditTextCtrl>(id); }
YDEditPasswordCtrl* YDDialog::GetEditPasswordCtrlByID(TControlID id) { return GetCtrlByID<YDEditPasswordCtrl>(id); }
YDSliderCtrl* YDDialog::GetSliderCtrlByID(TControlID id) { return GetCtrlByID<YDSliderCtrl>(id); }
YDColorPopupCtrl* YDDialog::GetColorPopupCtrlByID(TControlID id) { return GetCtrlByID<YDColorPopupCtrl>(id); }
YDColorPopupCustomCtrl* YDDialog::GetColorPopupCustomCtrlByID(TControlID id) { return GetCtrlByID<YDColorPopupCustomCtrl>(id); }
YDPatternPopupCtrl* YDDialog::GetPatternPopupCtrlByID(TControlID id) { return GetCtrlByID<YDPatternPopupCtrl>(id); }
YDLineAttributePopupCtrl* YDDialog::GetLineAttributePopupCtrlByID(TControlID id) { return GetCtrlByID<YDLineAttributePopupCtrl>(id); }
YDLineStylePopupCtrl* YDDialog::GetLineStylePopupCtrlByID(TControlID id) { return GetCtrlByID<YDLineStylePopupCtrl>(id); }
YDLineWeightPopupCtrl* YDDialog::GetLineWeightPopupCtrlByID(TControlID id) { return GetCtrlByID<YDLineWeightPopupCtrl>(id); }
YDChooseClassPopupCtrl* YDDialog::GetChooseClassPopupCtrlByID(TControlID id) { return GetCtrlByID<YDChooseClassPopupCtrl>(id); }
YDChooseLayerPopupCtrl* YDDialog::GetChooseLayerPopupCtrlByID(TControlID id) { return GetCtrlByID<YDChooseLayerPopupCtrl>(id); }
YDImagePopupCtrl* YDDialog::GetImagePopupCtrlByID(TControlID id) { return GetCtrlByID<YDImagePopupCtrl>(id); }
YDSearchablePulldownCtrl* YDDialog::GetSearchablePulldownCtrlByID(TControlID id) { return GetCtrlByID<YDSearchablePulldownCtrl>(id); }
YDListBrowserCtrl* YDDialog::GetListBrowserCtrlByID(TControlID id) { return GetCtrlByID<YDListBrowserCtrl>(id); }
YDStyleButtonCtrl* YDDialog::GetStyleButtonCtrlByID(TControlID id) { return GetCtrlByID<YDStyleButtonCtrl>(id); }
YDStyleGroupButtonCtrl* YDDialog::GetStyleGroupButtonCtrlByID(TControlID id) { return GetCtrlByID<YDStyleGroupButtonCtrl>(id); }

// A tree binds itself to its host control before it is registered.
YDTreeCtrl* YDDialog::GetTreeCtrlByID(TControlID id) {
  // Any control already registered under the ID ends the search here, even when the cast fails and
  // yields null. Going on to create a tree in that case would put a second control on an ID that
  // is already taken.
  if (YDControl* found = FindControl(id)) return dynamic_cast<YDTreeCtrl*>(found);
  auto* made = new YDTreeCtrl(id);
  // The parent is set before OnControlAttached so that the tree already knows its dialog when the
  // attach step runs.
  made->SetParentDialog(this);
  made->OnControlAttached();
  // From here on FindControl can answer this object for the ID, so the next call returns it
  // instead of making another. The dialog owns it, so callers must not delete the returned
  // pointer.
  RegisterControl(made, true);
  return made;
}

}  // namespace YDFC::YDUI
