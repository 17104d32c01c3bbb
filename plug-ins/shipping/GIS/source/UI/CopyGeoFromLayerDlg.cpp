// The layer choice for copying a georeferencing.
#include "UI/CopyGeoFromLayerDlg.h"

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GeoRefData.h"
#include "Data/ProjectionRepository.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace UI {

namespace {

// Fills a list with the georeferenced layers once, when the dialog's content is set up, and
// remembers the name in the first column of the row picked. Until a name has been picked, control
// 1 stays disabled. The one resource number serves both the dialog layout and the column titles.
constexpr int16_t kListStrings = 11122;

TXString Decimal(double value) {
  CFormatString text(TXString("%f"));
  text << value;
  return text.Format();
}

}  // namespace

CCopyGeoFromLayerDlg::CCopyGeoFromLayerDlg(KDObjectHandle excludedLayer) : fExcludedLayer(excludedLayer) {}

bool CCopyGeoFromLayerDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kListStrings); }

void CCopyGeoFromLayerDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  Data::CGeoRefProjectionRepository& repository = Data::CGeoRefProjectionRepository::Instance();
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list || !gSDK) return;
  const int32_t widths[] = {150, 150, 80, 80, 80};
  for (int16_t c = 0; c < 5; ++c) list->AddColumn(TXIndexedResourceString(kListStrings, int16_t(11 + c), 0), widths[c]);
  // The layers are the members of the drawing header, so walking its member list visits them in
  // stored order.
  for (YDFC::YDObjects::YDObjectIterator it(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()));
       KDObjectHandle layer = it.GetHandle(); ++it) {
    // The test comes before the record is read, so a layer without georeferencing gets no row.
    if (layer == fExcludedLayer || !Data::CGeoRefData::IsLayerGeoreferenced(layer)) continue;
    Data::CGeoRefData record(layer);
    TXString projection;
    // A projection without a localized name is shown under the name its record holds.
    if (!repository.GetLocalizedName(record.GetProjectionName(), projection)) projection = record.GetProjectionName();
    // The layer name has to stay in column 0, because OnListEvent reads the choice back from
    // there.
    int16_t row = list->AddRow(YDFC::YDObjects::YDLayerObj(layer).GetLayerName(), 0);
    list->EnsureRow(row, 1).SetItemText(projection);
    list->EnsureRow(row, 2).SetItemText(Decimal(record.GetOrgLat()));
    list->EnsureRow(row, 3).SetItemText(Decimal(record.GetOrgLon()));
    list->EnsureRow(row, 4).SetItemText(Decimal(record.GetAngNorth()));
  }
}

void CCopyGeoFromLayerDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  // The name is never cleared once picked, so the control stays enabled from then on.
  EnableControl(1, !fChosenName.IsEmpty());
}

void CCopyGeoFromLayerDlg::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t row = 0, column = 0;
  if (args.GetListBrowserEventInfo(row, column) != -4) return;
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  // Clearing the selection keeps the layer chosen last.
  if (!list || list->GetFirstSelectedRow() == -1) return;
  fChosenName = list->EnsureRow(int16_t(row), 0).GetItemText();
}

EVENT_DISPATCH_MAP_BEGIN(CCopyGeoFromLayerDlg)
ADD_DISPATCH_EVENT(kList, OnListEvent)
EVENT_DISPATCH_MAP_END

}  // namespace UI
