// Showing a categorised resource list: the host's pull-down resource pop-ups
// (from a mode-bar group, for a host target, through a host interface) and
// an image pop-up control of a dialog, whose events the dialog forwards.
#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/tools/ResourceListCategorized.h"
#include "ydfc/ui/YDControl.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::Tools {

using Yardlow::SShowPullDownResourcePopup;

TXString MakePopupLabel(const TXString& text) {
  constexpr size_t kLongest = 31;
  constexpr size_t kKept = 28;
  if (text.GetLength() <= kLongest) return text;
  TXString label = text.Left(kKept);
  label += "...";
  return label;
}

TXString YDResourceListCategorized::CurrentLabel() const {
  return MakePopupLabel(fCurrentName.IsEmpty() ? fDefaultLabel : fCurrentName);
}

// --- Pull-down pop-ups ----------------------------------------------------------

void YDResourceListCategorized::UpdateModeBarLabel(int32_t group, const TXString& defaultLabel) {
  fDefaultLabel = defaultLabel;
  if (gSDK) gSDK->SetModeBarResourcePopupItem(int16_t(group + 1), CurrentLabel(), 0);
  Refresh();
}

void YDResourceListCategorized::FillPopupDescription(SShowPullDownResourcePopup& popup, const SCategoryRef& category) {
  if (category.position == 0 && category.kind == kCurrentDocument) {
    popup.extraText = fDocumentExtraText;
    popup.secondText = fDocumentSecondText;
  }
  for (const SListEntry& e : fFlatList) {
    SShowPullDownResourcePopup::SItem item;
    if (e.header.IsEmpty()) {
      item.listID = e.list.GetListID();
    } else {
      item.listID = -1;
      item.text = e.header;
    }
    popup.rows.Append(item);
  }
}

bool YDResourceListCategorized::RunPullDown(const ShowFn& show, int32_t modeBarGroup) {
  Refresh();
  int32_t answer = -1;
  SCategoryRef shown = fSelectedCategory;
  if (fCategoryNames.GetSize() >= 2) {
    while (true) {
      SShowPullDownResourcePopup popup;
      FillPopupDescription(popup, shown);
      answer = show(popup, fTitle, fCategoryNames, int64_t(shown.position));
      if (answer >= -1) break;
      int64_t p = -2 - int64_t(answer);
      if (p < 0 || uint64_t(p) >= fCategoryRefs.size()) break;
      shown = fCategoryRefs[size_t(p)];
      SelectCategory(shown);
    }
    if (answer >= 0) {
      fSelectedCategory = shown;
      SelectCategory(fSelectedCategory);
    }
  } else {
    SShowPullDownResourcePopup popup;
    FillPopupDescription(popup, shown);
    answer = show(popup, TXString(), TXStringArray(), 0);
  }
  // The host counts the extra row above the first category's resources; with
  // one category as with a menu of them.
  int64_t row = answer;
  if (answer >= 0 && shown.position == 0 && shown.kind == kCurrentDocument && shown.index == 0 &&
      !fDocumentExtraText.IsEmpty())
    --row;

  ClearSelection();
  if (answer >= 0) {
    if (row == -1) {
      fExtraChosen = true;
      fCurrentName.Clear();
    } else {
      LocateAndTakeName(row);
    }
    if (modeBarGroup >= 0 && gSDK) gSDK->SetModeBarResourcePopupItem(int16_t(modeBarGroup + 1), CurrentLabel(), 0);
    return true;
  }
  Refresh();
  Locate(-1);
  return false;
}

bool YDResourceListCategorized::ShowModeBarPopup(int32_t group) {
  return RunPullDown(
      [this, group](SShowPullDownResourcePopup& popup, const TXString& title, const TXStringArray& names,
                    int64_t position) {
        return gSDK ? gSDK->RunModeBarResourcePopup(int16_t(group + 1), &popup, fCurrentName, title, names, position, 0)
                    : -1;
      },
      group);
}

bool YDResourceListCategorized::ShowPopupForTarget(int64_t target) {
  return RunPullDown(
      [this, target](SShowPullDownResourcePopup& popup, const TXString& title, const TXStringArray& names,
                     int64_t position) {
        return gSDK ? gSDK->ShowPullDownResourcePopupForTarget(target, &popup, fCurrentName, title, names, position, 0)
                    : -1;
      },
      -1);
}

bool YDResourceListCategorized::ShowPopupThroughInterface(Yardlow::IPullDownResourcePopupHost* host, int64_t value) {
  return RunPullDown(
      [this, host, value](SShowPullDownResourcePopup& popup, const TXString& title, const TXStringArray& names,
                          int64_t position) {
        return host ? host->ShowPullDownResourcePopup(value, &popup, fCurrentName, title, names, position, 0) : -1;
      },
      -1);
}

// --- Image pop-up controls --------------------------------------------------------

void YDResourceListCategorized::SendCategoryMenu(int32_t dialogID, int32_t controlID) {
  if (gSDK)
    gSDK->SetImagePopupCategories(dialogID, controlID, fTitle, fCategoryNames, int64_t(fShownCategory.position));
}

void YDResourceListCategorized::FillImageItems(int32_t dialogID, int32_t controlID) {
  if (!gSDK) return;
  gSDK->RemoveAllImagePopupItems(dialogID, controlID);
  for (const SListEntry& e : fFlatList) {
    if (!e.header.IsEmpty()) {
      gSDK->InsertImagePopupSeparator(dialogID, controlID, e.header);
      continue;
    }
    int32_t id = e.list.GetListID();
    for (int64_t i = 0, n = e.list.GetCount(); i < n; ++i)
      gSDK->InsertImagePopupResource(dialogID, controlID, id, int32_t(i + 1));
  }
}

int32_t YDResourceListCategorized::SelectImageItem(int32_t dialogID, int32_t controlID, int64_t& row) {
  row = 0;
  bool found = false;
  int64_t before = 0;
  for (const SListEntry& e : fFlatList) {
    if (!e.header.IsEmpty()) {
      ++before;
      continue;
    }
    int64_t index = e.list.FindIndexByName(fCurrentName, -1);
    if (index >= 0) {
      row = before + index;
      found = true;
      break;
    }
    before += e.list.GetCount();
  }
  if (!gSDK) return 0;
  return gSDK->SetImagePopupSelectedIndex(dialogID, controlID, found ? int32_t(row + 1) : 1);
}

bool YDResourceListCategorized::AttachImagePopup(int32_t dialogID, int32_t controlID) {
  if (gSDK) gSDK->InitImagePopupCategories(dialogID, controlID);
  Refresh();
  fShownCategory = PositionInRefs() ? fCategoryRefs[fSelectedCategory.position] : SCategoryRef{kCurrentDocument, 0, 0};
  SendCategoryMenu(dialogID, controlID);
  FillImageItems(dialogID, controlID);
  int64_t row = 0;
  SelectImageItem(dialogID, controlID, row);
  ClearSelection();
  return Locate(row);
}

bool YDResourceListCategorized::AttachImagePopup(YDUI::YDDialog& dialog, int32_t controlID) {
  return AttachImagePopup(dialog.GetDialogID(), controlID);
}

int32_t YDResourceListCategorized::FillImagePopup(int32_t dialogID, int32_t controlID) {
  Refresh();
  FillImageItems(dialogID, controlID);
  int64_t row = 0;
  return SelectImageItem(dialogID, controlID, row);
}

int32_t YDResourceListCategorized::FillImagePopup(YDUI::YDDialog& dialog, int32_t controlID) {
  return FillImagePopup(dialog.GetDialogID(), controlID);
}

bool YDResourceListCategorized::OnItemChosen(int32_t dialogID, int32_t controlID) {
  fSelectedCategory = fShownCategory;
  SelectCategory(fSelectedCategory);
  int32_t r = gSDK ? gSDK->GetImagePopupSelectedIndex(dialogID, controlID) : 0;
  LocateAndTakeName(r > 0 ? r - 1 : -1);
  return true;
}

bool YDResourceListCategorized::OnCategoriesRefresh(int32_t dialogID, int32_t controlID) {
  Refresh();
  if (PositionInRefs()) fShownCategory = fCategoryRefs[fSelectedCategory.position];
  SendCategoryMenu(dialogID, controlID);
  FillImageItems(dialogID, controlID);
  int64_t row = 0;
  SelectImageItem(dialogID, controlID, row);
  return true;
}

bool YDResourceListCategorized::OnCategoryChosen(int32_t dialogID, int32_t controlID) {
  if (PositionInRefs()) {
    fShownCategory = fCategoryRefs[fSelectedCategory.position];
    SelectCategory(fShownCategory);
  }
  SendCategoryMenu(dialogID, controlID);
  FillImageItems(dialogID, controlID);
  // Only a last resource list that came back empty selects nothing; a
  // category without any list (an action) shows item 1 and keeps the name.
  const SListEntry* last = nullptr;
  for (const SListEntry& e : fFlatList)
    if (e.header.IsEmpty()) last = &e;
  if (last && last->list.GetCount() == 0) {
    if (gSDK) gSDK->SetImagePopupSelectedIndex(dialogID, controlID, -1);
    fInitialised = false;
    fCurrentName.Clear();
    fSelectedIndex = -1;
  } else if (gSDK) {
    gSDK->SetImagePopupSelectedIndex(dialogID, controlID, 1);
  }
  return true;
}

bool YDResourceListCategorized::OnImagePopupEvent(int32_t dialogID, int32_t item, void* eventData) {
  if (item >= 0) return OnItemChosen(dialogID, item);
  if (!eventData) return false;
  int32_t kind = 0;
  std::memcpy(&kind, eventData, sizeof kind);
  if (kind == 0) return OnCategoriesRefresh(dialogID, -item);
  if (kind != 1) return false;
  int64_t position = 0;
  std::memcpy(&position, static_cast<const char*>(eventData) + 8, sizeof position);
  fSelectedCategory.position = uint64_t(position);
  return OnCategoryChosen(dialogID, -item);
}

bool YDResourceListCategorized::OnImagePopupEvent(YDUI::YDDialog& dialog, int32_t controlID,
                                                  YDUI::YDDialogEventArgs& args) {
  int32_t dialogID = dialog.GetDialogID();
  // The three tests of the event arguments (an item picked, the categories
  // to refresh, a category chosen with its position) under the names the
  // dialog event arguments class gives them: IsPositiveCode,
  // IsNegativeWithZero and GetNegativePointer. The categorised list would
  // call them IsRegularEvent, HasDataKind0 and GetDataKind1Value; the class
  // that owns the operations names them.
  if (args.IsPositiveCode()) return OnItemChosen(dialogID, controlID);
  if (args.IsNegativeWithZero()) return OnCategoriesRefresh(dialogID, controlID);
  void* value = nullptr;
  if (!args.GetNegativePointer(value)) return false;
  fSelectedCategory.position = uint64_t(reinterpret_cast<uintptr_t>(value));
  return OnCategoryChosen(dialogID, controlID);
}

}  // namespace YDFC::Tools
