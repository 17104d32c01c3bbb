// The settings panes' thumbnail pop-up: the entries of one host resource
// list as pictures. Entries are counted from 0 here and from 1 by the host,
// whose control event carries the chosen entry.
#pragma once

#include <cstdint>

#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Shelving {

class IResourceList;

class ThumbnailPopupCtrl : public YDFC::YDUI::YDThumbnailPopupCtrl {
 public:
  using YDThumbnailPopupCtrl::YDThumbnailPopupCtrl;
  bool Create(YDFC::YDUI::YDDialog* dialog) { return CreateControl(dialog, 0); }
  // Every entry of the host list, the first to the last; a list the host
  // does not hold adds nothing.
  void AddResourceList(int32_t listID);
  void AddResourceList(const IResourceList& list);
  // The entry at the 0-based index; false when there is none.
  bool SelectIndex(int32_t index) { return SetSelectedItem(index); }
  // The chosen entry of a control event, counted from 1 (0: none).
  static int32_t ChosenEntry(const YDFC::YDUI::YDDialogEventArgs& args);
  bool AlignColumnEdge(int16_t group) { return AlignLeftEdge(group, 0); }
};

}  // namespace Shelving
