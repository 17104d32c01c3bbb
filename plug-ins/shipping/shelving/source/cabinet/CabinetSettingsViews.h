// Views of the cabinet's settings dialog that stand apart from the dialog's
// assembly: the cabinet has no shelf-back switch of its own, so its
// shelf-back view keeps the base's check box but ignores every request the
// presenter makes of it.
#pragma once

#include "ShelfBackPane.h"

namespace Shelving {

class CabinetSettingsShelfBackView : public FurnitureSettingsShelfBackView {
 public:
  using FurnitureSettingsShelfBackView::FurnitureSettingsShelfBackView;
  void SetHasBackChecked(bool) override {}
  void ShowHasBack(bool) override {}
  void EnableHasBack(bool) override {}
};

}  // namespace Shelving
