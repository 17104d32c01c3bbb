/*
 * Lets the user tick the outlet types of a design zone and highlights the outlets that match while
 * the dialog is open. The constructor turns a stored list into ticks, clicks flip them, and
 * GetOutletTypes turns them back into a list for the caller. All of this goes through fItems,
 * whose order is also the order of the rows. Each change of the ticks leads to UpdateMatchInfo,
 * which renews the highlights and the count.
 */
#include "designzone/DlgOutletTypeFilter.h"

#include <cfloat>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "designzone/ExtZoneDesignObj.h"

namespace Irrigation::UI {

namespace {

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtZoneDesign", key, 1)); }
TXString ButtonText(const char* key) { return TXString(TXModuleStringResource("Irrigation", key, 1)); }

constexpr int32_t kClickEvent = -2;

}  // namespace

CDlgOutletTypeFilter::CDlgOutletTypeFilter(const TXString& zoneID, const TXString& outletTypes) : fZoneID(zoneID) {
  SetSavedSettingsTag(TXString("sprinkler"), TXString("CDlgOutletTypeFilter"));
  // The first text is the value stored in the zone and must not be translated; the second is the
  // key of the text shown in the list.
  for (auto [value, key] : {std::pair{"Spray", "ToolMode_OutletType_Spray"}, {"Rotor", "ToolMode_OutletType_Rotor"},
                            {"Emitter", "ToolMode_OutletType_Emitter"}, {"Drip Line", "ToolMode_OutletType_DripLine"}})
    fItems.push_back({false, TXString(value), Text(key)});
  const std::vector<TXString> pieces = Extensions::SplitOutletTypes(outletTypes);
  for (OutletTypeItem& item : fItems) item.included = Extensions::HasOutletType(pieces, item.value);
}

CDlgOutletTypeFilter::~CDlgOutletTypeFilter() = default;

// Every type is closed with ";", the last one too: Spray and Emitter ticked give "Spray;Emitter;",
// and no tick gives an empty text.
TXString CDlgOutletTypeFilter::GetOutletTypes() const {
  TXString out;
  for (const OutletTypeItem& item : fItems)
    if (item.included) {
      out += item.value;
      out += TXString(";");
    }
  return out;
}

bool CDlgOutletTypeFilter::CreateDialogLayout() {
  if (!CreateLayout(Text("OutletTypeFilterDlg_Title"), ButtonText("DlgButton_OK"), ButtonText("DlgButton_Cancel"),
                    false, true, false))
    return false;
  bool made = fLabel.CreateControl(this, Text("OutletTypeFilterDlg_Label"), 35);
  // The creation stands before "&& made" so that it runs even when an earlier control failed; the
  // other way round it would be skipped.
  made = fList.CreateControl(this, 35, 12) && made;
  fLabel.SetHelpText(TXString());
  fList.SetHelpText(Text("OutletTypeFilterDlg_LBHelp"));
  AddFirstLayoutControl(fLabel);
  AddBelowControl(fLabel, fList, 0, 0);
  // The count has a place only when there is a zone to count for.
  if (!fZoneID.IsEmpty()) {
    made = fInfo.CreateControl(this, TXString(), 35) && made;
    AddBelowControl(fList, fInfo, 0, 0);
  }
  return made;
}

void CDlgOutletTypeFilter::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  fList.Set934(false);
  fList.Set1093(true);
  fList.AddColumn(Text("OutletTypeFilterDlg_ColInc"), TXString("Mark"), 60);
  fList.AddColumn(Text("OutletTypeFilterDlg_ColTyp"), TXString("OutletType"), 180);
  // The image numbers are kept because OnDDXInitialize and OnListEvent set them on the rows, so
  // the images must be added before any row is made.
  fNotIncludedImage = fList.AddImage(TXString("Yardlow/Standard Images/Blank.png"));
  fIncludedImage = fList.AddImage(TXString("Yardlow/Standard Images/Checkmark.png"),
                                  TXString("Yardlow/Standard Images/WhiteCheckmark.png"));
  YDFC::YDUI::YDListBrowserColumn mark = fList.GetColumn(0);
  mark.Set931(3);
  mark.Set943(1);
  mark.InsertDataItem(TXString("yes"), fNotIncludedImage);
  mark.InsertDataItem(TXString("no"), fIncludedImage);
  // Shows the count and highlights for the ticks the dialog opens with, before any click.
  UpdateMatchInfo();
}

void CDlgOutletTypeFilter::OnDDXInitialize() {
  // Rows are added in the order of fItems, which lets OnListEvent use a row number as an index
  // into it.
  for (size_t i = 0; i < fItems.size(); ++i) {
    const int16_t row = fList.AddRow(TXString());
    fList.EnsureRow(row, 0).SetItemImage(fItems[i].included ? fIncludedImage : fNotIncludedImage);
    fList.EnsureRow(row, 1).SetItemText(fItems[i].displayName);
  }
}

void CDlgOutletTypeFilter::OnSetDownEvent() {
  // Clears the highlights as the dialog goes down, so that they do not outlast it in the drawing.
  gSDK->ClearHighlights();
  YDDialog::OnSetDownEvent();
}

EVENT_DISPATCH_MAP_BEGIN(CDlgOutletTypeFilter)
ADD_DISPATCH_EVENT(kList, OnListEvent)
EVENT_DISPATCH_MAP_END

// A click in the first column flips the row's type; any event refreshes the
// count.
void CDlgOutletTypeFilter::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t row = -1, column = -1;
  const int32_t type = args.GetListBrowserEventInfo(row, column);
  // The row starts at -1 and is checked at both ends, so a click outside the rows flips nothing.
  if (type == kClickEvent && column == 0 && row >= 0 && size_t(row) < fItems.size()) {
    OutletTypeItem& item = fItems[size_t(row)];
    item.included = !item.included;
    fList.EnsureRow(int16_t(row), 0).SetItemImage(item.included ? fIncludedImage : fNotIncludedImage);
  }
  UpdateMatchInfo();
}

void CDlgOutletTypeFilter::UpdateMatchInfo() {
  // The old highlights go first, or outlets of a type just unticked would stay marked.
  gSDK->ClearHighlights();
  int32_t count = 0;
  if (!fZoneID.IsEmpty())
    Extensions::AssignOutletsToZone(fZoneID, GetOutletTypes(), [&](KDObjectHandle outlet) {
      gSDK->HighlightObject(outlet);
      ++count;
    });
  // The rectangle spans the whole coordinate range, so both removed and new highlights are redrawn
  // wherever the outlets lie.
  WorldRect all;
  all.left = -DBL_MAX;
  all.bottom = -DBL_MAX;
  all.right = DBL_MAX;
  all.top = DBL_MAX;
  gSDK->RedrawRect(all);
  // Without a zone identifier CreateDialogLayout made no fInfo control, so there is no place to
  // write the count.
  if (fZoneID.IsEmpty()) return;
  CFormatString info(Text("OutletTypeFilterDlg_Info"));
  info << count;
  fInfo.SetText(info.Format());
}

}  // namespace Irrigation::UI
