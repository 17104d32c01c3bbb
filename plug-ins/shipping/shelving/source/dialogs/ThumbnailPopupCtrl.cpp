/*
 * Fills the thumbnail pop-up from a host resource list and reads the choice out of its control
 * events.
 */
#include "ThumbnailPopupCtrl.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "ResourceLists.h"

namespace Shelving {

void ThumbnailPopupCtrl::AddResourceList(int32_t listID) {
  // Checked together so that the loop below can use gSDK freely.
  if (listID < 0 || !gSDK) return;
  for (int32_t i = 0, n = gSDK->GetResourceListCount(listID); i < n; ++i) AddResourceItem(listID, i);
}

void ThumbnailPopupCtrl::AddResourceList(const IResourceList& list) { AddResourceList(list.GetListId()); }

int32_t ThumbnailPopupCtrl::ChosenEntry(const YDFC::YDUI::YDDialogEventArgs& args) { return args.GetEventData(); }

}  // namespace Shelving
