// What a dialog remembers from one run to the next under its saved-settings
// key: position and size, list-browser column widths, the selection of list
// boxes and tab controls, and values of the plug-in's own.
//
// The geometry goes through the host routines for saved settings; the
// plug-in's values, selections and column widths through the wide interface.
// Both reach the same settings.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace YDFC::YDUI {

namespace {

bool ReadSetting(const TXString& category, const TXString& name, TXString& value) {
  return gSDK && gSDK->GetSavedSetting(category, name, value);
}
void WriteSetting(const TXString& category, const TXString& name, const TXString& value) {
  if (gSDK) gSDK->SetSavedSetting(category, name, value);
}

TXString Decimal(int64_t v) { return TXString::FromInt64(v); }

bool KeyCharacter(char16_t c, bool first) {
  if (c == u'/') return true;
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  return !first && c >= u'0' && c <= u'9';
}

}  // namespace

void YDDialog::SetSavedSettingsTag(const TXString& category) {
  fSavedCategory = category;
  fSavedName.Clear();
}

void YDDialog::SetSavedSettingsTag(const TXString& category, const TXString& name) {
  fSavedCategory = category;
  fSavedName = name;
}

void YDDialog::SetSavedSettingValue(const TXString& name, const TXString& value) {
  if (fSavedKey.IsEmpty()) return;
  WriteSetting(fSavedKey, name, value);
}

bool YDDialog::GetSavedSettingValue(const TXString& name, TXString& value) {
  if (fSavedKey.IsEmpty()) return false;
  return ReadSetting(fSavedKey, name, value);
}

TXString YDDialog::GetSavedSettingValue(const TXString& name, const TXString& defaultValue) {
  TXString value;
  if (!GetSavedSettingValue(name, value)) return defaultValue;
  return value;
}

void YDDialog::TransferSavedGeometry(bool load) {
  if (fSavedCategory.IsEmpty()) return;
  if (!load) {
    SDialogPosition position = GetDialogPosition();
    int16_t width = 0, height = 0;
    GetDialogSize(width, height);
    JD_SetSavedSetting(gHostCallBack, fSavedKey, TXString("x"), Decimal(position.h));
    JD_SetSavedSetting(gHostCallBack, fSavedKey, TXString("y"), Decimal(position.v));
    JD_SetSavedSetting(gHostCallBack, fSavedKey, TXString("width"), Decimal(width));
    JD_SetSavedSetting(gHostCallBack, fSavedKey, TXString("height"), Decimal(height));
    return;
  }
  if (fSavedName.IsEmpty()) fSavedName = GetDialogTitle();
  TXString full = fSavedCategory;
  full += "/";
  full += fSavedName;
  fSavedKey.Clear();
  for (size_t i = 0; i < full.GetLength(); ++i)
    if (KeyCharacter(full.GetAt(i), i == 0)) fSavedKey += full.GetAt(i);

  TXString values[4];
  const char* names[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i)
    if (!JD_GetSavedSetting(gHostCallBack, fSavedKey, TXString(names[i]), values[i])) return;
  int16_t left = int16_t(values[0].atoi());
  int16_t top = int16_t(values[1].atoi());
  fSavedRect.left = left;
  fSavedRect.top = top;
  fSavedRect.right = int16_t(left + int16_t(values[2].atoi()));
  fSavedRect.bottom = int16_t(top + int16_t(values[3].atoi()));
}

void YDDialog::StoreSavedControlValues() {
  if (fSavedKey.IsEmpty()) return;
  for (const SSavedValueEntry& entry : fSavedColumns) {
    int16_t width = 0;
    if (gSDK && gSDK->GetListBrowserColumnWidth(GetDialogID(), entry.controlID, int16_t(entry.kindOrColumn), width))
      WriteSetting(fSavedKey, entry.name, Decimal(width));
  }
}

void YDDialog::AddSavedColumnWidth(TControlID listBrowser, int16_t column, const TXString& name) {
  SSavedValueEntry entry;
  entry.controlID = listBrowser;
  entry.kindOrColumn = column;
  entry.name = name;
  fSavedColumns.push_back(std::move(entry));
}

void YDDialog::AddSavedListSelection(TControlID listBox, TControlID swapControl, const TXString& name, bool link,
                                     TSavedValueMapper mapper) {
  SSavedValueEntry entry;
  entry.controlID = listBox;
  entry.linkedID = swapControl;
  entry.kindOrColumn = 0;
  entry.name = name;
  entry.link = link;
  entry.mapper = std::move(mapper);
  fSavedSelections.push_back(std::move(entry));
}

void YDDialog::AddSavedTabSelection(TControlID tabControl, const TXString& name) {
  SSavedValueEntry entry;
  entry.controlID = tabControl;
  entry.kindOrColumn = 1;
  entry.name = name;
  fSavedSelections.push_back(std::move(entry));
}

TSavedValueMapper YDDialog::GetSavedSelectionMapper(TControlID listBox, TControlID swapControl) const {
  for (const SSavedValueEntry& entry : fSavedSelections)
    if (entry.controlID == listBox && entry.linkedID == swapControl) return entry.mapper;
  return {};
}

void YDDialog::StoreSelection(const SSavedValueEntry& entry) {
  if (entry.kindOrColumn == 0) {
    YDListBoxCtrl* list = GetListBoxCtrlByID(entry.controlID);
    if (!list) return;
    int64_t index = list->GetSelectedIndex();
    if (index == -1) return;
    if (entry.mapper) index = entry.mapper(true, index);
    SetSavedSettingValue(entry.name, Decimal(index));
    if (entry.link)
      if (YDSwapCtrl* swap = GetSwapCtrlByID(entry.linkedID)) swap->SelectSwapPane(int32_t(index));
  } else if (entry.kindOrColumn == 1) {
    if (YDTabCtrl* tab = GetTabCtrlByID(entry.controlID))
      SetSavedSettingValue(entry.name, Decimal(tab->GetSelectedTabPane()));
  }
}

void YDDialog::RestoreSelections() {
  for (const SSavedValueEntry& entry : fSavedSelections) {
    int64_t v = GetSavedSettingValue(entry.name, TXString("0")).atoi();
    if (entry.kindOrColumn == 0) {
      int64_t index = entry.mapper ? entry.mapper(false, v) : v;
      if (YDListBoxCtrl* list = GetListBoxCtrlByID(entry.controlID)) list->SelectItem(int16_t(index));
      if (YDSwapCtrl* swap = GetSwapCtrlByID(entry.linkedID)) swap->SelectSwapPane(int32_t(v));
    } else if (entry.kindOrColumn == 1) {
      if (YDTabCtrl* tab = GetTabCtrlByID(entry.controlID)) tab->SelectTabPane(int32_t(v));
    }
  }
}

}  // namespace YDFC::YDUI
