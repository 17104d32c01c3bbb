#include "FrontPane.h"

#include <algorithm>
#include <set>

#include "FrontKinds.h"
#include "HandleSettings.h"
#include "ISDK.h"
#include "Material.h"
#include "ModuleLink.h"
#include "SectionModel.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kDialogTexts = 11005;
constexpr int16_t kHelpTexts = 11041;
constexpr int16_t kFrontKinds = 11006;
constexpr int16_t kPositions = 11011;
constexpr int16_t kPlaceholders = 11027;
TXString Text(int16_t list, int16_t index) { return StringResLoader::GetLoader(uint16_t(list))->LoadString(index); }
TXString DifferentHandles() { return Text(kPlaceholders, 2); }

// The number of distinct values over the picked columns' fronts, then the
// picked boxes'.
template <class Value, class Less = std::less<Value>>
size_t Distinct(const PickedElements& picked, SectionModel* section, Value (*column)(const SectionModel*, int32_t),
                Value (*box)(const SectionModel*, const BoxAddress&), Less less = Less()) {
  std::set<Value, Less> values(less);
  for (int32_t c : picked.columns) values.insert(column(section, c));
  for (const BoxAddress& b : picked.boxes) values.insert(box(section, b));
  return values.size();
}

struct CaseBlindLess {
  bool operator()(const TXString& a, const TXString& b) const {
    TXString x = a, y = b;
    x.MakeLower();
    y.MakeLower();
    return x.GetStdString() < y.GetStdString();
  }
};
}  // namespace

void IFurnitureSettingsFrontView::ShowFrontKindsMixed(const TXStringArray& texts) {
  TXStringArray mixed = texts;
  mixed.Append(TXString(" "));
  SetFrontKinds(mixed);
}

TXStringArray FurnitureSettingsFrontPresenter::FrontKindTexts() {
  TXStringArray texts;
  for (int16_t i = 1; i <= 9; ++i) texts.Append(Text(kFrontKinds, i));
  return texts;
}

TXStringArray FurnitureSettingsFrontPresenter::PositionTexts() {
  TXStringArray texts;
  for (int16_t i : {2, 1, 3}) texts.Append(Text(kPositions, i));
  return texts;
}

PickedElements FurnitureSettingsFrontPresenter::Picked() const {
  PickedElements picked;
  if (fSelection) {
    picked.columns = fSelection->GetSelectedColumns();
    picked.boxes = fSelection->GetSelectedBoxes();
  }
  return picked;
}

bool FurnitureSettingsFrontPresenter::SomethingPicked() const {
  const PickedElements picked = Picked();
  return !picked.columns.empty() || !picked.boxes.empty();
}

int32_t FurnitureSettingsFrontPresenter::CurrentFrontKind() const {
  const PickedElements picked = Picked();
  if (Distinct<int32_t>(picked, fModel.GetSectionModel(), &GetFrontKind, &GetFrontKind) > 1) return kMixedKinds;
  const int32_t kind = FirstFrontKind(picked, fModel);
  return kind >= 0 && kind <= 8 ? kind : 0;
}

bool FurnitureSettingsFrontPresenter::HandlesApplicable() const {
  if (!SomethingPicked() || CurrentFrontKind() == 0) return false;
  const PickedElements picked = Picked();
  SectionModel* section = fModel.GetSectionModel();
  for (int32_t c : picked.columns)
    if (GetFrontKind(section, c) == 0) return false;
  for (const BoxAddress& b : picked.boxes)
    if (GetFrontKind(section, b) == 0) return false;
  return true;
}

void FurnitureSettingsFrontPresenter::Initialise() {
  if (fView) {
    TXStringArray kinds;
    FillFrontKinds(kinds);
    fView->ShowFrontKinds(kinds);
    fView->SetPositions(PositionTexts());
  }
  RefreshControls();
}

void FurnitureSettingsFrontPresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  RefreshControls();
  if (fPreview) fPreview->OnModelChanged(notice);
}

void FurnitureSettingsFrontPresenter::RefreshControls() {
  RefreshFrontKind();
  RefreshHandle();
  RefreshPosition();
}

void FurnitureSettingsFrontPresenter::RefreshFrontKind() {
  if (!fView) return;
  const bool picked = SomethingPicked();
  fView->EnableFrontKind(picked);
  if (!picked) return;
  const int32_t kind = CurrentFrontKind();
  TXStringArray kinds;
  FillFrontKinds(kinds);
  // Mixed kinds show the blank entry after the kinds offered.
  if (kind == kMixedKinds) {
    fView->ShowFrontKindsMixed(kinds);
    fView->SelectFrontKind(int32_t(kinds.GetSize()));
    return;
  }
  fView->ShowFrontKinds(kinds);
  fView->SelectFrontKind(kind);
}

void FurnitureSettingsFrontPresenter::RefreshHandle() {
  const bool applicable = HandlesApplicable();
  if (applicable) {
    const PickedElements picked = Picked();
    TXString name;
    if (Distinct<TXString, CaseBlindLess>(picked, fModel.GetSectionModel(), &GetHandleName, &GetHandleName) > 1)
      name = DifferentHandles();
    else
      name = FirstHandleName(picked, fModel);
    if (name.IsEmpty()) name = HandleSettings::NoHandleName();
    TXString lower = name, different = DifferentHandles();
    lower.MakeLower();
    different.MakeLower();
    if (lower == different)
      fHandles->AddByName(DifferentHandles());
    else
      fHandles->RemoveByName(DifferentHandles());
    if (fView) {
      fView->SetHandleList(fHandles->GetListId());
      fView->SelectHandle(fHandles->FindIndex(name));
    }
  }
  if (fView) {
    fView->EnableHandleLabel(applicable);
    fView->EnableHandle(applicable);
  }
}

void FurnitureSettingsFrontPresenter::RefreshPosition() {
  if (!fView) return;
  fView->SetPositions(PositionTexts());
  const PickedElements picked = Picked();
  const bool withHandle = SomethingPicked() && AnyHasHandle(picked, fModel);
  fView->EnablePositionLabel(withHandle);
  fView->EnablePosition(withHandle);
  if (CurrentFrontKind() == 0) return;
  SectionModel* section = fModel.GetSectionModel();
  if (Distinct<int32_t>(picked, section, &GetHandlePosition, &GetHandlePosition) > 1) {
    fView->AddPosition(TXString());
    fView->SelectPosition(3);
    return;
  }
  const int32_t position = !picked.columns.empty() ? GetHandlePosition(section, picked.columns.front())
                           : !picked.boxes.empty() ? GetHandlePosition(section, picked.boxes.front())
                                                   : 0;
  fView->SelectPosition(IndexOfPosition(position));
}

void FurnitureSettingsFrontPresenter::ApplyChange() {
  if (fGroups) {
    std::vector<int32_t> ids;
    for (const ConstructionGroup& g : fModel.GetPartGroups()) ids.push_back(g.Value());
    fGroups->SetConstructionGroups(ids);
  }
  UpdatePreview();
}

void FurnitureSettingsFrontPresenter::UpdatePreview() {
  if (fPreview) fPreview->OnModelChanged(PresenterUpdateNotice());
}

void FurnitureSettingsFrontPresenter::SetFrontKind(int32_t index) {
  SectionModel* section = fModel.GetSectionModel();
  TXStringArray kinds;
  FillFrontKinds(kinds);
  if (index != int32_t(kinds.GetSize()) && section) {
    const int32_t kind = index >= 0 && index <= 8 ? index : 0;
    const PickedElements picked = Picked();
    // A column's own front and its boxes' fronts never exist together.
    for (const BoxAddress& b : ExpandColumns(picked, fModel)) Shelving::SetFrontKind(section, b, 0);
    for (int32_t c : DistinctColumns(picked)) Shelving::SetFrontKind(section, c, 0);
    Material material(20);
    if (IsDoorKind(kind))
      material = section->GetDoorMaterial();
    else if (IsDrawerKind(kind))
      material = section->GetDrawerMaterial();
    for (int32_t c : picked.columns) {
      Shelving::SetFrontKind(section, c, kind);
      SetFrontMaterial(section, c, material);
    }
    for (const BoxAddress& b : picked.boxes) {
      Shelving::SetFrontKind(section, b, kind);
      SetFrontMaterial(section, b, material);
    }
    ApplyChange();
  }
  UpdatePreview();
  RefreshControls();
}

void FurnitureSettingsFrontPresenter::ChooseHandle(int32_t index) {
  const TXString name = fHandles->GetItemName(index);
  SectionModel* section = fModel.GetSectionModel();
  const PickedElements picked = Picked();
  auto setAll = [&](const TXString& handle) {
    for (int32_t c : picked.columns) SetHandleName(section, c, handle);
    for (const BoxAddress& b : picked.boxes) SetHandleName(section, b, handle);
  };
  if (name == HandleSettings::NoHandleName()) {
    setAll(TXString());
    ApplyChange();
  } else if (name != DifferentHandles() && !name.IsEmpty()) {
    const TXString imported = fHandles->Import(index);
    fHandles->SetSymbolProperty(imported, 9);
    setAll(imported);
    ApplyChange();
  }
  RefreshPosition();
}

void FurnitureSettingsFrontPresenter::ChoosePosition(int32_t index) {
  SectionModel* section = fModel.GetSectionModel();
  const PickedElements picked = Picked();
  const int32_t position = PositionOfIndex(index);
  for (int32_t c : picked.columns) SetHandlePosition(section, c, position);
  for (const BoxAddress& b : picked.boxes) SetHandlePosition(section, b, position);
  ApplyChange();
}

// ---- view ----

namespace {
// The pane takes fifteen identifiers whether or not the kind shows the
// control, so the panes after it number their controls alike for every kind.
TControlID Reserve(ViewBasedDialog& dialog, int n) {
  const TControlID first = TControlID(dialog.NextControlID());
  for (int i = 1; i < n; ++i) dialog.NextControlID();
  return first;
}
}  // namespace

ShelfSettingsFrontView::ShelfSettingsFrontView(ViewBasedDialog& dialog, FurnitureSettingsFrontPresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fKind(Reserve(dialog, 15)),
      fHandleLabel(fKind.GetControlID() + 5),
      fHandle(fKind.GetControlID() + 6),
      fPositionLabel(fKind.GetControlID() + 7),
      fPosition(fKind.GetControlID() + 8),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool ShelfSettingsFrontView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fHeader.CreateControl(dialog, Text(kDialogTexts, 8), true) && fKind.CreateControl(dialog, 42, false, 0) &&
         fHandleLabel.CreateControl(dialog, Text(kDialogTexts, 16), -1) && fHandle.Create(dialog) &&
         fPositionLabel.CreateControl(dialog, Text(kDialogTexts, 18), -1) &&
         fPosition.CreateControl(dialog, 15, false, 0);
}

void ShelfSettingsFrontView::ArrangeControls() {
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fKind);
  fDialog->AddBelowControl(fKind, fHandleLabel, 0, 0);
  fDialog->AddRightControl(fHandleLabel, fHandle, 0, 0);
  fDialog->AddBelowControl(fHandleLabel, fPositionLabel, 0, 0);
  fDialog->AddRightControl(fPositionLabel, fPosition, 0, 0);
}

void ShelfSettingsFrontView::AlignColumnEdges(uint16_t group, int16_t mode) {
  if (!fDialog || !gSDK) return;
  for (YDControl* c : std::initializer_list<YDControl*>{&fHandle, &fPosition})
    gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
}

void ShelfSettingsFrontView::SetHelpTexts() {
  fKind.SetHelpText(Text(kHelpTexts, 3));
  fHandle.SetHelpText(Text(kHelpTexts, 4));
  fPosition.SetHelpText(Text(kHelpTexts, 5));
}

int32_t ShelfSettingsFrontView::SetFrontKinds(const TXStringArray& texts) {
  fKind.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) fKind.AddItem(texts[i]);
  return int32_t(texts.GetSize());
}

int32_t ShelfSettingsFrontView::SetPositions(const TXStringArray& texts) {
  fPosition.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) fPosition.AddItem(texts[i]);
  return int32_t(texts.GetSize());
}

void ShelfSettingsFrontView::SetHandleList(int32_t listId) {
  fHandle.RemoveAllItems();
  fHandle.AddResourceList(listId);
}

bool ShelfSettingsFrontView::RouteEvent(TControlID id, int32_t eventData) {
  if (id != fKind.GetControlID() && id != fHandle.GetControlID() && id != fPosition.GetControlID()) return false;
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fKind.GetControlID())
    fPresenter->SetFrontKind(fKind.GetSelectedIndex());
  else if (id == fHandle.GetControlID())
    fPresenter->ChooseHandle(eventData - 1);  // the host counts entries from 1
  else
    fPresenter->ChoosePosition(fPosition.GetSelectedIndex());
  fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
  return true;
}

}  // namespace Shelving
