// The NTv2 layer transformation command and its dialog.
#include "ImportExport/NTV2Transform.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <new>

#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IGISSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GDALBase.h"
#include "Data/GeoRefData.h"
#include "Data/SpatialReference.h"
#include "UI/CRSLookUpDlg.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

using namespace Yardlow::Filing;
using Data::CGeoRefData;
using Data::CYDSpatialReference;
using Data::NTv2GridFile;
using Data::NTv2SourceCRS;

namespace {

// Converts the current layer to another coordinate system through an NTv2 grid file chosen in a
// dialog. The settings form a tree: states, their grid files, source systems by code and targets
// by code. The dialog edits its own copy, fSettings, and mirrors one source's targets in fTable,
// from which the list is redrawn. Handlers find their place in the tree by the texts selected in
// the two pull-downs, so a selection has to be made before targets are filled. OK settles the grid
// path and the target WKT and saves the settings; the menu command passes both to the GIS service.
TXString DlgText(const char* key) { return TXModuleStringResource("NTV2Dlg", key, 0); }
TXString MenuText(const char* key) { return TXModuleStringResource("ExtNTV2", key, 0); }
// Stands in a pull-down that has no entries. It is put into the control alone and not into
// fSettings.
const TXString kPlaceholder("-");

TXString Decimal(int64_t value) {
  CFormatString text(TXString("%i"));
  text << int32_t(value);
  return text.Format();
}

// The ESRI-form WKT of an EPSG system, or empty.
TXString EPSGWKT(int32_t code, bool esri) {
  OGRSpatialReference reference;
  // Codes from kCustomSource upwards are not EPSG codes but the dialog's own key for an
  // unidentified system, so they are refused before the import.
  if (code < 1 || code >= CNTV2Dlg::kCustomSource || reference.importFromEPSG(code) != OGRERR_NONE) return {};
  CYDSpatialReference wrapped(&reference);
  TXString wkt;
  if (!wrapped.ExportWKT(wkt, esri)) wkt.Clear();
  return wkt;
}

}  // namespace

CNTV2Dlg::CNTV2Dlg() { SetSavedSettingsTag(TXString("GIS"), TXString("NTV2Dlg")); }

// Both values are written in either case; the return value tells whether OnDefaultButtonEvent
// settled on a target.
bool CNTV2Dlg::GetResult(TXString& gridPath, TXString& targetWKT) const {
  gridPath = fGridPath;
  targetWKT = fTargetWKT;
  return !fTargetWKT.IsEmpty();
}

// Finds the key under which the current layer's system is filed in a grid's sources. False means
// there is no layer system to read; a system without a known code still succeeds, under
// kCustomSource.
bool CNTV2Dlg::GetSourceCRS(int32_t& code, TXString& geogcs, TXString& projcs) const {
  if (!gSDK) return false;
  CYDSpatialReference layer(gSDK->GetCurrentContainer());
  OGRSpatialReference reference;
  if (!layer.GetSpatialReference(reference)) return false;
  bool identified = reference.AutoIdentifyEPSG() == OGRERR_NONE;
  if (const char* g = reference.GetAttrValue("GEOGCS", 0)) geogcs = TXString(g);
  if (const char* p = reference.GetAttrValue("PROJCS", 0)) projcs = TXString(p);
  if (!identified) {
    code = kCustomSource;
    // A geographic system has no PROJCS name, so its GEOGCS name serves for both.
    if (projcs.IsEmpty()) projcs = geogcs;
    return true;
  }
  // The geographic code goes first, since a grid shifts between datums whatever the map
  // projection. A layer in 23032 whose GEOGCS carries 4230 is therefore filed under 4230.
  code = reference.GetEPSGGeogCS();
  // Value 1 of an AUTHORITY node is the code, value 0 the authority's name. The projected code is
  // the second choice, and kCustomSource the last.
  if (code <= 0)
    if (const char* authority = reference.GetAttrValue("PROJCS|AUTHORITY", 1)) code = TXString(authority).atoi();
  if (code <= 0) code = kCustomSource;
  return true;
}

bool CNTV2Dlg::CreateDialogLayout() { return CreateDialogLayoutFromYDR("GIS/DialogLayout/NTV2Dlg.ys"); }

// Gives empty text when the menu is missing or nothing is selected, which callers then look up
// like any other name.
TXString CNTV2Dlg::SelectedText(YDFC::YDUI::YDPullDownMenuCtrl* menu) const {
  TXString text;
  if (menu && menu->GetSelectedIndex() >= 0) menu->GetItemText(menu->GetSelectedIndex(), text);
  return text;
}

void CNTV2Dlg::SyncSelection() {
  // The bound index variables follow the pull-downs, so that a transfer
  // into the controls keeps what is selected now.
  if (fStates) fStateIndex = fStates->GetSelectedIndex();
  if (fGridFiles) fGridFileIndex = fGridFiles->GetSelectedIndex();
}

// Returns pointers into fSettings so that handlers can edit the entries in place. They hold until
// the state's vector is changed or the state is erased, so they must be fetched again after that.
// File names match without regard to case.
std::vector<NTv2GridFile*> CNTV2Dlg::SelectedGridFiles() {
  std::vector<NTv2GridFile*> out;
  auto state = fSettings.find(SelectedText(fStates));
  if (state == fSettings.end()) return out;
  TXString file = SelectedText(fGridFiles);
  for (NTv2GridFile& grid : state->second)
    if (grid.fileName.EqualNoCase(file)) out.push_back(&grid);
  return out;
}

// Keeps the table at two columns, codes in 0 and names in 1; entry k of both belongs to the same
// target and to list row k.
void CNTV2Dlg::ClearTable() { fTable.assign(2, {}); }

void CNTV2Dlg::FillTable(const NTv2SourceCRS& source) {
  ClearTable();
  for (const auto& [code, name] : source.targets) {
    fTable[0].push_back(Decimal(code));
    fTable[1].push_back(name);
  }
}

void CNTV2Dlg::RefreshTargetList() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets);
  if (!list) return;
  list->DeleteAllRows();
  // The table is stored by column, so the outer loop runs over columns and EnsureRow is asked for
  // the same row once per column.
  for (size_t j = 0; j < fTable.size(); ++j)
    for (size_t k = 0; k < fTable[j].size(); ++k) list->EnsureRow(int16_t(k), int16_t(j)).SetItemText(fTable[j][k]);
}

void CNTV2Dlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  fStates = GetPullDownMenuCtrlByID(kState);
  fGridFiles = GetPullDownMenuCtrlByID(kGridFile);
  // Zero means that no target has been picked from the list or the look-up, in which case OK uses
  // the text in the field.
  fTargetCode = 0;
  fStateIndex = fGridFileIndex = -1;
  KDObjectHandle layer = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  // Without a georeferenced layer there is no source system to work from. The dialog still opens,
  // but with its controls disabled and the settings not loaded.
  if (!CGeoRefData::IsLayerGeoreferenced(layer)) {
    if (gSDK) gSDK->ShowTextAlert(DlgText("LayerNotGeoreferencedAlert"));
    if (fStates) fStates->Enable(false);
    if (fGridFiles) fGridFiles->Enable(false);
    for (TControlID id : {kSource, kTargetText, kLookUp, kRemoveTarget, kDeleteState, kDeleteGridFile, kAddGridFile,
                          kAddState, kTargets})
      EnableControl(id, false);
    return;
  }
  {
    CYDSpatialReference reference(layer);
    if (!reference.ExportWKT(fSourceText, true)) fSourceText.Clear();
    // The target starts out equal to the source until the user picks another.
    fTargetText = fSourceText;
  }
  EnableControl(kSource, false);
  Data::CGeoRefProjectionRepository& repository = Data::CGeoRefProjectionRepository::Instance();
  // Reloaded first so that the copy in fSettings starts from the stored settings and not from an
  // earlier state of the repository.
  repository.ReloadNTv2Settings();
  repository.GetNTv2Settings(fSettings);
  int32_t code = 0;
  TXString geogcs, projcs;
  if (!GetSourceCRS(code, geogcs, projcs)) code = 0;
  TXString foundState, foundFile;
  bool found = repository.FindGridForSourceCRS(code, foundState, foundFile);
  if (fStates)
    for (const auto& [name, files] : fSettings) fStates->AddItem(name);
  if (fGridFiles) {
    const std::vector<NTv2GridFile>* files = nullptr;
    // The file list comes from the state that has a grid for the layer's system or, failing that,
    // from the first state that has any files at all.
    if (found) {
      auto it = fSettings.find(foundState);
      if (it != fSettings.end()) files = &it->second;
    } else {
      for (const auto& [name, list] : fSettings)
        if (!list.empty()) {
          files = &list;
          break;
        }
    }
    if (files)
      for (const NTv2GridFile& file : *files) fGridFiles->AddItem(file.fileName);
  }
  if (found) {
    if (fStates) fStates->SelectItemByText(foundState);
    if (fGridFiles) fGridFiles->SelectItemByText(foundFile);
  }
  ClearTable();
  // The list gets its columns and rows when a source key is known; kCustomSource counts as known.
  if (code > 0) {
    if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets)) {
      list->SetListOption(true);
      list->AddColumn(DlgText("EPSGcode"), 240).SetOption(2);
      list->AddColumn(DlgText("CRSname"), 240).SetOption(2);
    }
    // FillTable clears the table each time, so if several entries match, the targets of the last
    // one are shown.
    for (NTv2GridFile* grid : SelectedGridFiles()) {
      auto source = grid->sources.find(code);
      if (source != grid->sources.end()) FillTable(source->second);
    }
    RefreshTargetList();
  }
  // Read back after the pull-downs are filled, so the bound indexes match what the controls show.
  fStateIndex = fStates ? fStates->GetSelectedIndex() : -1;
  fGridFileIndex = fGridFiles ? fGridFiles->GetSelectedIndex() : -1;
}

void CNTV2Dlg::OnDDXInitialize() {
  AddDDX_PulldownMenu(kState, &fStateIndex);
  AddDDX_EditText(kSource, &fSourceText);
  AddDDX_EditText(kTargetText, &fTargetText);
  AddDDX_PulldownMenu(kGridFile, &fGridFileIndex);
}

// Rebuilds the file list and the targets for the selected state. The targets are cleared before
// any early return, so none from the previous state remain in view.
void CNTV2Dlg::FillGridFiles() {
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets)) list->DeleteAllRows();
  ClearTable();
  auto state = fSettings.find(SelectedText(fStates));
  if (state == fSettings.end() || !fGridFiles) return;
  fGridFiles->DeleteAllItems();
  if (state->second.empty()) {
    fGridFiles->AddItem(kPlaceholder);
    return;
  }
  for (const NTv2GridFile& file : state->second) fGridFiles->AddItem(file.fileName);
  int32_t code = 0;
  TXString geogcs, projcs;
  if (!GetSourceCRS(code, geogcs, projcs)) return;
  // The targets shown come from the state's first file; the state has at least one here, since the
  // empty case returned above.
  const auto& sources = state->second.front().sources;
  auto source = sources.find(code);
  if (source == sources.end()) return;
  FillTable(source->second);
  RefreshTargetList();
}

// Shows the targets that the selected grid file holds for the layer's system. If the state, the
// file or the source is not found, the list stays empty and no transfer into the controls takes
// place.
void CNTV2Dlg::FillTargets() {
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets)) list->DeleteAllRows();
  ClearTable();
  std::vector<NTv2GridFile*> grids = SelectedGridFiles();
  if (grids.empty()) return;
  int32_t code = 0;
  TXString geogcs, projcs;
  if (!GetSourceCRS(code, geogcs, projcs)) return;
  auto source = grids.front()->sources.find(code);
  if (source == grids.front()->sources.end()) return;
  FillTable(source->second);
  RefreshTargetList();
  SyncSelection();
  UpdateData(1);
}

void CNTV2Dlg::OnTargetListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t eventRow = 0, eventColumn = 0;
  int32_t kind = args.GetListBrowserEventInfo(eventRow, eventColumn);
  // Two event kinds pick a target; the rest are ignored.
  if (kind != -5 && kind != -4) return;
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets);
  int16_t row = list ? list->GetFirstSelectedRow() : -1;
  if (row < 0) return;
  // Column 0 holds the code as text, as written by Decimal.
  int32_t code = list->EnsureRow(row, 0).GetItemText().atoi();
  TXString wkt = EPSGWKT(code, true);
  // A code that cannot be turned into WKT leaves the previous target in place.
  if (wkt.IsEmpty()) return;
  fTargetText = wkt;
  fTargetCode = code;
  SyncSelection();
  UpdateData(1);
}

void CNTV2Dlg::OnLookUpTarget(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  UI::CCRSLookUpDlg lookUp;
  if (lookUp.RunDialogLayout(TXString("CRSLookup")) != 1) return;
  int64_t code = 0;
  TXString name, geogcs, projcs;
  int32_t source = 0;
  if (!lookUp.GetSelection(code, name) || !GetSourceCRS(source, geogcs, projcs)) return;
  OGRSpatialReference looked;
  // The code is tried out here, before anything is changed, so one that cannot be imported leaves
  // the settings and the target alone.
  if (code == 0 || looked.importFromEPSG(int(code)) != OGRERR_NONE) return;
  fTargetCode = int32_t(code);
  for (NTv2GridFile* grid : SelectedGridFiles()) {
    // The grid path is stored with each source, so a new source borrows it from the first one in
    // the same file. A file entry without sources has no path to borrow and is skipped.
    if (!grid->sources.count(source)) {
      if (grid->sources.empty()) continue;
      NTv2SourceCRS added;
      added.gridPath = grid->sources.begin()->second.gridPath;
      added.sourceName = source == kCustomSource ? DlgText("CRSCustom") : projcs;
      added.description = source == kCustomSource ? DlgText("CRSCustom") : geogcs;
      grid->sources[source] = added;
    }
    NTv2SourceCRS& entry = grid->sources[source];
    YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets);
    if (!entry.targets.count(code)) {
      // The settings file separates target names by spaces.
      TXString stored = name;
      stored.Replace(TXString(" "), TXString("_"));
      entry.targets[code] = stored;
      // OnDeleteGridFile can leave the table without columns, so both are restored before anything
      // is appended.
      if (fTable.size() < 2) ClearTable();
      fTable[0].push_back(Decimal(code));
      fTable[1].push_back(stored);
      RefreshTargetList();
      // The new target was appended last: with three rows, index 2 is selected.
      if (list) list->SetRowSelection(int16_t(fTable[0].size() - 1), true);
    } else if (fTable.size() >= 2) {
      // The target is already stored, so its row is found by the code's text and selected instead
      // of being added twice.
      auto row = std::find(fTable[0].begin(), fTable[0].end(), Decimal(code));
      if (row != fTable[0].end()) {
        RefreshTargetList();
        if (list) list->SetRowSelection(int16_t(row - fTable[0].begin()), true);
      }
    }
  }
  CGeoRefData record(&looked);
  CYDSpatialReference reference(record);
  if (!reference.ExportWKT(fTargetText, true)) fTargetText.Clear();
  SyncSelection();
  UpdateData(1);
}

void CNTV2Dlg::OnRemoveTarget(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets);
  int16_t row = list ? list->GetFirstSelectedRow() : -1;
  if (row < 0 || fTable.size() < 2 || size_t(row) >= fTable[0].size()) return;
  // The code has to be read before the row is erased below, since the entry in fSettings is found
  // by it.
  int32_t target = fTable[0][row].atoi();
  int32_t source = 0;
  TXString geogcs, projcs;
  if (!GetSourceCRS(source, geogcs, projcs)) source = 0;
  for (NTv2GridFile* grid : SelectedGridFiles()) {
    auto it = grid->sources.find(source);
    if (it != grid->sources.end()) it->second.targets.erase(target);
  }
  // Both columns lose the same row, and the list control follows, so that row numbers still agree
  // in all of them.
  for (auto& column : fTable) column.erase(column.begin() + row);
  list->DeleteRow(row);
  list->DeselectAllRows();
  fTargetText = fSourceText;
  SyncSelection();
  UpdateData(1);
}

void CNTV2Dlg::OnAddState(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDFC::YDUI::CStandardEditTextBoxDlg ask(DlgText("StateSelectTitle"), DlgText("StateName"), TXString(),
                                          DlgText("OK"), DlgText("Cancel"));
  ask.SetAllowEmpty(false);
  if (ask.RunDialogLayout(TXString("AddState")) != 1) return;
  TXString name = ask.GetText();
  // An empty or already used name is dropped without a message, leaving the existing state and its
  // files untouched.
  if (name.IsEmpty() || fSettings.count(name)) return;
  auto it = fSettings.emplace(name, std::vector<NTv2GridFile>{}).first;
  // The place in fSettings is also the place in the pull-down, which was filled in the same order:
  // a state that comes third there is inserted at position 2.
  int16_t position = int16_t(std::distance(fSettings.begin(), it));
  if (fStates) {
    fStates->AddItem(name, position);
    fStates->SelectItemByText(name);
  }
  if (fGridFiles) {
    fGridFiles->DeleteAllItems();
    fGridFiles->AddItem(kPlaceholder);
  }
  SyncSelection();
}

void CNTV2Dlg::OnDeleteState(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!fStates) return;
  // The name is taken before the item goes, because afterwards the pull-down would answer with a
  // different selection.
  TXString name = SelectedText(fStates);
  if (fStates->GetSelectedIndex() >= 0) fStates->RemoveItem(fStates->GetSelectedIndex());
  if (fStates->GetItemCount() == 0) fStates->AddItem(kPlaceholder);
  fStates->SelectItem(0);
  fSettings.erase(name);
  // Runs after the new selection is made and the state erased, as it reads the selected state to
  // rebuild what is shown.
  FillGridFiles();
  SyncSelection();
}

void CNTV2Dlg::OnDeleteGridFile(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Both texts are read first; removing the item and selecting item 0 below would change what
  // SelectedText returns.
  TXString stateName = SelectedText(fStates), file = SelectedText(fGridFiles);
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTargets)) list->DeleteAllRows();
  // Drops the columns too. FillTargets restores them at the end, but the early return below does
  // not, which is why other handlers test the table's size.
  fTable.clear();
  if (fGridFiles) {
    if (fGridFiles->GetSelectedIndex() >= 0) fGridFiles->RemoveItem(fGridFiles->GetSelectedIndex());
    if (fGridFiles->GetItemCount() == 0) fGridFiles->AddItem(kPlaceholder);
    fGridFiles->SelectItem(0);
  }
  auto state = fSettings.find(stateName);
  if (state == fSettings.end()) return;
  auto grid = std::find_if(state->second.begin(), state->second.end(),
                           [&file](const NTv2GridFile& g) { return g.fileName.EqualNoCase(file); });
  // Pointers from an earlier SelectedGridFiles call are invalid after this; FillTargets fetches
  // new ones.
  if (grid != state->second.end()) state->second.erase(grid);
  FillTargets();
  SyncSelection();
}

void CNTV2Dlg::OnAddGridFile(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(DlgText("FileSelectTitle"));
  chooser->AddFilter(TXString("gsb"), DlgText("FileSelectFilterDecription"));
  chooser->AddAllFilesFilter();
  YCOMPtr<IFileIdentifier> copy = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (chooser->RunOpenDialog() != 0) return;
  IFileIdentifier* chosenRaw = nullptr;
  if (chooser->GetSelectedFileName(0, &chosenRaw) != 0 || !chosenRaw) return;
  YCOMPtr<IFileIdentifier> chosen;
  // Takes over the reference from the chooser, so each return below releases it.
  chosen.Attach(chosenRaw);
  TXString name, path;
  chosen->GetFileName(name);
  chosen->GetFileFullPath(path);
  fGridPath = path;
  auto state = fSettings.find(SelectedText(fStates));
  if (state == fSettings.end()) return;
  // A file name already listed for the state, in any letter case, is not added again, since the
  // name is what identifies a file in the pull-down.
  for (const NTv2GridFile& grid : state->second)
    if (grid.fileName.EqualNoCase(name)) return;
  // The copy goes under the file's own name into the module's data folder,
  // and never over a grid that is there already.
  if (copy && !name.IsEmpty() && name.Find(TXString("/")) < 0 && name.Find(TXString("\\")) < 0 &&
      name != TXString("..") && copy->SetInFolder(Data::kFolderModuleSupport, false, TXString("GIS/") + name) ==
                                    kFilingOK)
    chosen->DuplicateOnDisk(copy.Get(), false);
  int32_t code = 0;
  TXString geogcs, projcs;
  if (!GetSourceCRS(code, geogcs, projcs)) return;
  NTv2GridFile grid;
  grid.fileName = name;
  // The new file starts with one source, the current layer's system, and no targets. Its path is
  // the one a later look-up borrows when it adds another source.
  NTv2SourceCRS& source = grid.sources[code];
  source.gridPath = path;
  source.sourceName = code == kCustomSource ? DlgText("CRSCustom") : projcs;
  source.description = code == kCustomSource ? DlgText("CRSCustom") : geogcs;
  state->second.push_back(grid);
  if (fGridFiles) {
    fGridFiles->AddItem(name);
    fGridFiles->SelectItemByText(name);
  }
  // Needs the new file to be selected already, as it looks up the grid by the text in the
  // pull-down.
  FillTargets();
  SyncSelection();
}

void CNTV2Dlg::OnDefaultButtonEvent() {
  fGridPath.Clear();
  std::vector<NTv2GridFile*> grids = SelectedGridFiles();
  // The path comes from the first source of the selected file. It stays empty when there is no
  // such file or source, and the existence test below then fails.
  if (!grids.empty() && !grids.front()->sources.empty()) fGridPath = grids.front()->sources.begin()->second.gridPath;
  bool exists = false;
  if (YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
      file && !fGridPath.IsEmpty() && file->Set(fGridPath) == kFilingOK)
    file->ExistsOnDisk(exists);
  // The target is worked out if the grid file is on disk and the layer is still georeferenced.
  // Otherwise the dialog closes with an empty target, which GetResult reports as false.
  if (exists && gSDK && CGeoRefData::IsLayerGeoreferenced(gSDK->GetCurrentContainer())) {
    TXString wkt;
    OGRSpatialReference known;
    if (fTargetCode >= 1 && fTargetCode < kCustomSource && known.importFromEPSG(fTargetCode) == OGRERR_NONE) {
      // A target from the list or the look-up wins over the typed text.
      if (!CYDSpatialReference(&known).ExportWKT(wkt, false)) wkt.Clear();
    } else {
      OGRSpatialReference typed;
      std::string text = fTargetText.GetStdString(kTXEncodingUTF8);
      if (text.size() > kMaxTargetText - 1) text.resize(kMaxTargetText - 1);
      // Text that is too long or cannot be parsed keeps the dialog open, with the focus on the
      // field and nothing saved. The length is tested first, so an overlong text is refused
      // without being parsed in its shortened form.
      if (size_t(fTargetText.GetLength()) >= kMaxTargetText || typed.importFromWkt(text.c_str()) != OGRERR_NONE) {
        gSDK->SetFocusOnControl(GetDialogID(), kTargetText);
        return;
      }
      wkt = fTargetText;
    }
    fTargetWKT = wkt;
    Data::CGeoRefProjectionRepository& repository = Data::CGeoRefProjectionRepository::Instance();
    // Changes to states, files and targets are saved here and nowhere else in the dialog, so
    // Cancel drops them, and so does OK when the grid file is not on disk.
    repository.SaveNTv2Settings(fSettings);
    repository.ReloadNTv2Settings();
  } else {
    fTargetWKT.Clear();
  }
  YDDialog::OnDefaultButtonEvent();
}

EVENT_DISPATCH_MAP_BEGIN(CNTV2Dlg)
ADD_DISPATCH_EVENT(kLookUp, OnLookUpTarget)
ADD_DISPATCH_EVENT(kRemoveTarget, OnRemoveTarget)
ADD_DISPATCH_EVENT(kDeleteState, OnDeleteState)
ADD_DISPATCH_EVENT(kDeleteGridFile, OnDeleteGridFile)
ADD_DISPATCH_EVENT(kAddGridFile, OnAddGridFile)
ADD_DISPATCH_EVENT(kAddState, OnAddState)
ADD_DISPATCH_EVENT(kState, OnStateChanged)
ADD_DISPATCH_EVENT(kGridFile, OnGridFileChanged)
ADD_DISPATCH_EVENT(kTargets, OnTargetListEvent)
EVENT_DISPATCH_MAP_END

namespace ImportExport {

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kNTV2Menu{
    1, 0, "ExtNTV2", "menu_title", "ExtNTV2", "menu_category", "ExtNTV2", "menu_helptext", 22, 0, 0, nullptr};
}

CExtMenuNTV2Transform::CExtMenuNTV2Transform(CallBackBlock* block) : YDExtensionMenu(block, kNTV2Menu) {}

const TXString& CExtMenuNTV2Transform::GetUniversalName() {
  fUniversalName = TXString("NTV2Transform");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuNTV2Transform::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuNTV2Transform_EventSink(owner);
}

void CMenuNTV2Transform_EventSink::OnMenuCommand() {
  YCOMPtr<Yardlow::Extension::IGISSupport> service =
      QueryHostInterface<Yardlow::Extension::IGISSupport>(IID_IGISSupport);
  if (!service || !gSDK) return;
  // The service works on the layer set here, so this must come before both the georeferencing test
  // and the transformation.
  service->SetGISLayer(gSDK->GetCurrentContainer());
  bool georeferenced = false;
  service->IsGeoreferenced(georeferenced);
  if (!georeferenced) {
    gSDK->ShowTextAlert(DlgText("LayerNotGeoreferencedAlert"));
    return;
  }
  CNTV2Dlg dialog;
  // The dialog object outlives its window, so the path and the WKT can still be read from it after
  // OK.
  if (dialog.RunDialogLayout(TXString("NTV2Transform")) != 1) return;
  TXString grid, wkt;
  dialog.GetResult(grid, wkt);
  service->TransformLayerByGrid(wkt, grid);
}

}  // namespace ImportExport
