#include "scriptreference/ReferenceDialogs.h"

#include <algorithm>
#include <ctime>

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"

namespace YSFR::UI {

using namespace YSFR::Data;

namespace {

TXString Str(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 0).GetText(); }

int32_t HostMajor() {
  int16_t product = 0;
  uint8_t major = 0, minor = 0, maintenance = 0;
  TXString text, build;
  if (gSDK) gSDK->GetVersionNumbers(product, major, minor, maintenance, text, build);
  return major;
}

}  // namespace

TXString FormatVersion(int32_t major, int32_t sub) {
  CFormatString text{TXString("%d%.1d0")};
  text << major << sub;
  return text.Format();
}

void ParseVersion(const TXString& text, int32_t& major, int32_t& sub) {
  const size_t n = text.GetLength();
  major = n > 2 ? text.Left(n - 2).atoi() : 0;
  sub = n >= 2 ? text.Mid(n - 2, 1).atoi() : 0;
}

// ---- version chooser ----

CVersionDlg::CVersionDlg(const TXString& version, bool withEmptyEntry)
    : fIndex(withEmptyEntry ? 0 : -1), fWithEmpty(withEmptyEntry) {
  if (version.IsEmpty()) return;
  int32_t major = 0;
  ParseVersion(version, major, fSubVersion);
  fIndex = int16_t(withEmptyEntry ? major : major - 1);
}

bool CVersionDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(22005); }

void CVersionDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(5);
  if (!menu) return;
  if (fWithEmpty) menu->AddItem(TXString());
  const int32_t releases = HostMajor();
  for (int32_t i = 1; i <= releases; ++i) {
    if (i == 1) {
      menu->AddItem(Str(22005, 15));
      continue;
    }
    CFormatString text{TXString("%s %d")};
    text << Str(22005, i <= 7 ? 16 : i <= 13 ? 17 : 18) << int32_t(i <= 7 ? i : i + 1995);
    menu->AddItem(text.Format());
  }
  UpdateData(true);
}

void CVersionDlg::OnDDXInitialize() {
  AddDDX_PulldownMenu(5, &fIndex);
  AddDDX_EditInteger(7, &fSubVersion);
}

void CVersionDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableDefaultButton(fSubVersion >= 0);
}

TXString CVersionDlg::GetVersionText() const {
  if (fWithEmpty) return fIndex == 0 ? TXString() : FormatVersion(fIndex, fSubVersion);
  return FormatVersion(fIndex + 1, fSubVersion);
}

// ---- filter editor ----

CFilterEditDlg::CFilterEditDlg(const CFunctionFilter& filter) {
  int32_t lo = 0, hi = 0;
  fVersionOn = filter.GetVersionEnabled();
  filter.GetVersionRange(lo, hi);
  fVersionFrom = TXString::FromInt64(lo), fVersionTo = TXString::FromInt64(hi);
  fOldVersionOn = filter.GetOldVersionEnabled();
  filter.GetOldVersionRange(lo, hi);
  fOldVersionFrom = TXString::FromInt64(lo), fOldVersionTo = TXString::FromInt64(hi);
  fNameOn = filter.GetNameEnabled();
  fNames = filter.GetNamePattern();
  fIDOn = filter.GetIDEnabled();
  fID = filter.GetIDValue();
  fAfterOn = filter.GetChangedAfterEnabled();
  const CChangeDate after = filter.GetChangedAfter(), before = filter.GetChangedBefore();
  fAfterYear = after.year, fAfterMonth = after.month + 1, fAfterDay = after.day;
  fBeforeOn = filter.GetChangedBeforeEnabled();
  fBeforeYear = before.year, fBeforeMonth = before.month + 1, fBeforeDay = before.day;
}

bool CFilterEditDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(22003); }

void CFilterEditDlg::OnDDXInitialize() {
  AddDDX_CheckButton(4, &fVersionOn);
  AddDDX_CheckButton(9, &fOldVersionOn);
  AddDDX_CheckButton(14, &fNameOn);
  AddDDX_CheckButton(16, &fIDOn);
  AddDDX_CheckButton(18, &fAfterOn);
  AddDDX_CheckButton(26, &fBeforeOn);
  AddDDX_EditText(6, &fVersionFrom);
  AddDDX_EditText(8, &fVersionTo);
  AddDDX_EditText(11, &fOldVersionFrom);
  AddDDX_EditText(13, &fOldVersionTo);
  AddDDX_EditText(15, &fNames);
  AddDDX_EditInteger(17, &fID);
  AddDDX_EditInteger(21, &fAfterYear);
  AddDDX_EditInteger(23, &fAfterMonth);
  AddDDX_EditInteger(25, &fAfterDay);
  AddDDX_EditInteger(29, &fBeforeYear);
  AddDDX_EditInteger(31, &fBeforeMonth);
  AddDDX_EditInteger(33, &fBeforeDay);
}

void CFilterEditDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  for (TControlID id : {6, 8}) EnableControl(id, fVersionOn);
  for (TControlID id : {11, 13}) EnableControl(id, fOldVersionOn);
  EnableControl(15, fNameOn);
  EnableControl(17, fIDOn);
  for (TControlID id = 20; id <= 25; ++id) EnableControl(id, fAfterOn);
  for (TControlID id = 28; id <= 33; ++id) EnableControl(id, fBeforeOn);
}

void CFilterEditDlg::OnRangeField(TXString& field, TXString& partner, bool isLower, const char* settingName) {
  CVersionDlg chooser(field, false);
  if (chooser.RunDialogLayout(TXString(settingName)) != YDFC::YDUI::kDialogItemOK) return;
  field = chooser.GetVersionText();
  const int32_t value = field.atoi(), other = partner.atoi();
  if (isLower ? other < value : other > value) partner = TXString::FromInt64(value);
  UpdateData(true);
}

void CFilterEditDlg::OnFromVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  OnRangeField(fVersionFrom, fVersionTo, true, "FilterEditFromVersion");
}
void CFilterEditDlg::OnToVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  OnRangeField(fVersionTo, fVersionFrom, false, "FilterEditToVersion");
}
void CFilterEditDlg::OnFromOldVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  OnRangeField(fOldVersionFrom, fOldVersionTo, true, "FilterEditFromOldVer");
}
void CFilterEditDlg::OnToOldVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  OnRangeField(fOldVersionTo, fOldVersionFrom, false, "FilterEditToOldVer");
}

EVENT_DISPATCH_MAP_BEGIN(CFilterEditDlg)
ADD_DISPATCH_EVENT(6, OnFromVersion)
ADD_DISPATCH_EVENT(8, OnToVersion)
ADD_DISPATCH_EVENT(11, OnFromOldVersion)
ADD_DISPATCH_EVENT(13, OnToOldVersion)
EVENT_DISPATCH_MAP_END

void CFilterEditDlg::StoreFilter(CFunctionFilter& filter) const {
  filter.SetVersionEnabled(fVersionOn);
  filter.SetVersionRange(fVersionFrom.atoi(), std::max(fVersionFrom.atoi(), fVersionTo.atoi()));
  filter.SetOldVersionEnabled(fOldVersionOn);
  filter.SetOldVersionRange(fOldVersionFrom.atoi(), std::max(fOldVersionFrom.atoi(), fOldVersionTo.atoi()));
  filter.SetNameEnabled(fNameOn);
  filter.SetNamePattern(fNames);
  filter.SetIDEnabled(fIDOn);
  filter.SetIDValue(fID);
  filter.SetChangedBeforeEnabled(fBeforeOn);
  filter.SetChangedAfterEnabled(fAfterOn);
  CChangeDate now;  // the hour and minute of the current local time
  CChangeDate after = now, before = now;
  after.year = fAfterYear, after.month = fAfterMonth - 1, after.day = fAfterDay;
  before.year = fBeforeYear, before.month = fBeforeMonth - 1, before.day = fBeforeDay;
  filter.SetChangedAfter(after);
  filter.SetChangedBefore(before);
}

// ---- category chooser ----

CSelClassDlg::CSelClassDlg(CItemsProvider& provider, const TXString& current, const TXString& emptyText) {
  std::vector<TXString> categories;
  for (size_t i = 0; i < provider.GetItemsCount(); ++i) categories.push_back(provider.GetItem(i).GetCategory());
  std::sort(categories.begin(), categories.end(), [](const TXString& a, const TXString& b) { return a.CompareNoCase(b) < 0; });
  for (size_t i = 0; i < categories.size(); ++i) {
    if (i > 0 && categories[i] == categories[i - 1]) continue;
    if (fChosen < 0 && categories[i] == current) fChosen = int16_t(fEntries.size());
    fEntries.push_back(categories[i].IsEmpty() ? emptyText : categories[i]);
  }
}

bool CSelClassDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(22004); }

void CSelClassDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(4))
    for (const TXString& e : fEntries) menu->AddItem(e);
  UpdateData(true);
}

void CSelClassDlg::OnDDXInitialize() { AddDDX_PulldownMenu(4, &fChosen); }

TXString CSelClassDlg::GetSelectedCategory() const {
  return fChosen >= 0 && size_t(fChosen) < fEntries.size() ? fEntries[size_t(fChosen)] : TXString();
}

// ---- report dialog ----

CInfoDialog::CInfoDialog(const TXString& title, const std::vector<TXString>& lines) : fTitle(title), fLines(lines) {}

bool CInfoDialog::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(22001); }

void CInfoDialog::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  SetDialogTitle(fTitle);
}

void CInfoDialog::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  fText.Clear();
  for (const TXString& line : fLines) fText += line + TXString("\r\n");
  UpdateData(true);
}

void CInfoDialog::OnDDXInitialize() { AddDDX_EditText(4, &fText); }

// ---- export options ----

CExportOptionsDlg::CExportOptionsDlg()
    : fOption1(3), fOption2(4), fOption3(5), fOption4(6), fOption5(7), fOption6(8), fOption7(9) {}

int32_t CExportOptionsDlg::RunDialogLayout(const TXString& context, bool flag) {
  fChosen = -1;
  return YDDialog::RunDialogLayout(context, flag);
}

int32_t CExportOptionsDlg::RunDialogLayout(const TXString& context) {
  fChosen = -1;
  return YDDialog::RunDialogLayout(context);
}

bool CExportOptionsDlg::CreateDialogLayout() {
  constexpr int16_t kList = 11103;
  if (!CreateLayout(Str(kList, 1), Str(kList, 2), TXString(), true, false, false)) return false;
  const TXString texts[7] = {Str(kList, 3), Str(kList, 4), Str(kList, 5), Str(kList, 6),
                             TXString("Export a xml synonym file for Google Custom Search Engine"),
                             TXString("Export WIKI Obsolete Function Table"), TXString("Export ys.py")};
  YDFC::YDUI::YDPushButtonCtrl* const buttons[7] = {&fOption1, &fOption2, &fOption3, &fOption4,
                                                     &fOption5, &fOption6, &fOption7};
  // All seven are made first, then laid out: 3 first, each below the one
  // before.
  for (int i = 0; i < 7; ++i) {
    if (!buttons[i]->CreateControl(this, texts[i])) return false;
    RegisterControl(buttons[i], false);
  }
  AddFirstLayoutControl(*buttons[0]);
  for (int i = 1; i < 7; ++i) AddBelowControl(*buttons[i - 1], *buttons[i], 0, 0);
  for (YDFC::YDUI::YDPushButtonCtrl* button : buttons) button->AlignRightEdge(1, 0);
  return true;
}

void CExportOptionsDlg::OnOption(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  fChosen = id - 3;
  CloseDialog(true);
}

EVENT_DISPATCH_MAP_BEGIN(CExportOptionsDlg)
ADD_DISPATCH_EVENT(3, OnOption)
ADD_DISPATCH_EVENT(4, OnOption)
ADD_DISPATCH_EVENT(5, OnOption)
ADD_DISPATCH_EVENT(6, OnOption)
ADD_DISPATCH_EVENT(7, OnOption)
ADD_DISPATCH_EVENT(8, OnOption)
ADD_DISPATCH_EVENT(9, OnOption)
EVENT_DISPATCH_MAP_END

}  // namespace YSFR::UI
