#include "FrontPane.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "BackModel.h"
#include "FrontGapDialog.h"
#include "FrontKinds.h"
#include "Geometry.h"
#include "PickedElements.h"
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
    fView->SetXInsetField(0);
    fView->SetYInsetField(0);
    fView->SetRotationField(0);
    fView->EnableXInset(false);
    fView->EnableYInset(false);
    fView->EnableRotation(false);
    fView->EnableGapButton(false);
    fView->SetOption1(true);
    fView->SetOption2(false);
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
  RefreshHandleValues();
  RefreshGapButton();
  RefreshOptions();
}

namespace {

// The value of the first picked column's front, else of the first picked
// box's, else 0.
double FirstValue(const PickedElements& picked, const SectionModel* section,
                  double (*value)(const SectionBoxBase&)) {
  const SectionBoxBase* e = !picked.columns.empty() ? ResolveElement(section, picked.columns.front())
                            : !picked.boxes.empty()  ? ResolveElement(section, picked.boxes.front())
                                                     : nullptr;
  return e ? value(*e) : 0;
}

// Whether a handle value differs among the picked fronts; compared exactly,
// a NaN differs from everything.
bool IsHeterogenous(const PickedElements& picked, const SectionModel* section,
                    double (*value)(const SectionBoxBase&)) {
  const double first = FirstValue(picked, section, value);
  auto differs = [&](const SectionBoxBase* e) {
    const double v = e ? value(*e) : 0;
    return !(v == first);
  };
  for (int32_t c : picked.columns)
    if (differs(ResolveElement(section, c))) return true;
  for (const BoxAddress& b : picked.boxes)
    if (differs(ResolveElement(section, b))) return true;
  return false;
}

double XInsetOf(const SectionBoxBase& e) { return e.Handle().GetHorizontalInset(); }
double YInsetOf(const SectionBoxBase& e) { return e.Handle().GetVerticalInset(); }
double RotationOf(const SectionBoxBase& e) { return e.Handle().GetRotation(); }

// The depth a front may take inside the carcass: in front of the back.
double FrontLengthLimit(const FurnitureModel& model) {
  double limit = model.GetDepth();
  if (const BackModel* back = model.GetBackModel(); back && back->HasBack())
    limit -= back->GetThickness() + back->GetSetback();
  return limit;
}

}  // namespace

void FurnitureSettingsFrontPresenter::RefreshHandleValues() {
  if (!fView) return;
  const PickedElements picked = Picked();
  const bool withHandle = SomethingPicked() && AnyHasHandle(picked, fModel);
  fView->EnableXInset(withHandle);
  fView->EnableYInset(withHandle);
  fView->EnableRotation(withHandle);
  const SectionModel* section = fModel.GetSectionModel();
  if (IsHeterogenous(picked, section, &XInsetOf))
    fView->SetXInsetText(TXString());
  else
    fView->SetXInsetField(FirstValue(picked, section, &XInsetOf));
  if (IsHeterogenous(picked, section, &YInsetOf))
    fView->SetYInsetText(TXString());
  else
    fView->SetYInsetField(FirstValue(picked, section, &YInsetOf));
  if (IsHeterogenous(picked, section, &RotationOf))
    fView->SetRotationText(TXString());
  else
    fView->SetRotationField(FirstValue(picked, section, &RotationOf));
}

void FurnitureSettingsFrontPresenter::RefreshGapButton() {
  if (fView) fView->EnableGapButton(SomethingPicked() && AnyHasFront(Picked(), fModel));
}

int32_t FurnitureSettingsFrontPresenter::FirstOption() const {
  const PickedElements picked = Picked();
  const SectionModel* section = fModel.GetSectionModel();
  if (!picked.columns.empty()) return GetFrontOption(section, picked.columns.front());
  if (!picked.boxes.empty()) return GetFrontOption(section, picked.boxes.front());
  return 2;
}

void FurnitureSettingsFrontPresenter::RefreshDistance() {
  if (!fView) return;
  const PickedElements picked = Picked();
  SectionModel* section = fModel.GetSectionModel();
  auto near = [](double a, double b) { return RJCompare::Equal(a, b, 1e-6); };
  auto less = [&](double a, double b) { return !near(a, b) && a < b; };
  if (Distinct<double, decltype(less)>(picked, section, &GetFrontDistance, &GetFrontDistance, less) > 1) {
    fView->SetDistanceText(TXString());
    return;
  }
  const double first = !picked.columns.empty() ? GetFrontDistance(section, picked.columns.front())
                       : !picked.boxes.empty()  ? GetFrontDistance(section, picked.boxes.front())
                                                : 0;
  fView->SetDistanceField(first);
}

void FurnitureSettingsFrontPresenter::RefreshOptions() {
  if (!fView) return;
  const bool applicable = HandlesApplicable();
  const int32_t option = FirstOption();
  if (applicable) {
    const bool mixed = Distinct<int32_t>(Picked(), fModel.GetSectionModel(), &GetFrontOption, &GetFrontOption) > 1;
    fView->SetOption1(!(option != 0 || mixed));
    fView->SetOption2(!mixed && option == 1);
    RefreshDistance();
  }
  fView->EnableOption1(applicable);
  fView->EnableOption2(applicable);
  fView->EnableDistance(applicable && option == 1);
}

void FurnitureSettingsFrontPresenter::SetOption(int32_t option) {
  const PickedElements picked = Picked();
  SectionModel* section = fModel.GetSectionModel();
  for (int32_t c : picked.columns) SetFrontOption(section, c, option);
  for (const BoxAddress& b : picked.boxes) SetFrontOption(section, b, option);
  ShiftFittingsByFront(picked, fModel, fFittings);
  RefreshOptions();
  UpdatePreview();
}

void FurnitureSettingsFrontPresenter::SetDistance(double value) {
  const PickedElements picked = Picked();
  const double limit = FrontLengthLimit(fModel) - MaxFrontThickness(picked, fModel);
  if (value >= limit && !RJCompare::Equal(value, limit, 1e-13)) {
    RefreshDistance();
    return;
  }
  const std::vector<double> columns = ColumnDistances(picked, fModel), boxes = BoxDistances(picked, fModel);
  SectionModel* section = fModel.GetSectionModel();
  for (int32_t c : picked.columns) SetFrontDistance(section, c, value);
  for (const BoxAddress& b : picked.boxes) SetFrontDistance(section, b, value);
  ShiftFittingsToDistance(picked, fFittings, columns, boxes, value);
}

namespace {
template <class Apply>
void ForEachPicked(const PickedElements& picked, SectionModel* section, Apply apply) {
  for (int32_t c : picked.columns)
    if (SectionBoxBase* e = ResolveElement(section, c)) apply(*e);
  for (const BoxAddress& b : picked.boxes)
    if (SectionBoxBase* e = ResolveElement(section, b)) apply(*e);
}
}  // namespace

void FurnitureSettingsFrontPresenter::SetHandleXInset(double value) {
  ForEachPicked(Picked(), fModel.GetSectionModel(), [&](SectionBoxBase& e) { e.Handle().SetHorizontalInset(value); });
  ApplyChange();
}

void FurnitureSettingsFrontPresenter::SetHandleYInset(double value) {
  ForEachPicked(Picked(), fModel.GetSectionModel(), [&](SectionBoxBase& e) { e.Handle().SetVerticalInset(value); });
  ApplyChange();
}

void FurnitureSettingsFrontPresenter::SetHandleRotation(double value) {
  ForEachPicked(Picked(), fModel.GetSectionModel(), [&](SectionBoxBase& e) { e.Handle().SetRotation(value); });
  ApplyChange();
}

bool FurnitureSettingsFrontPresenter::SeveralPieces() const {
  const PickedElements picked = Picked();
  const SectionModel* section = fModel.GetSectionModel();
  for (int32_t c : picked.columns)
    if (HasSeveralPieces(GetFrontKind(section, c))) return true;
  for (const BoxAddress& b : picked.boxes)
    if (HasSeveralPieces(GetFrontKind(section, b))) return true;
  return false;
}

bool FurnitureSettingsFrontPresenter::RunFrontGapDialog(FrontGap& gap, int32_t option) {
  return ExecuteFrontGapDialog(gap, option, SeveralPieces(), fPreview);
}

void FurnitureSettingsFrontPresenter::OnFrontGapButton() {
  const PickedElements picked = Picked();
  SectionModel* section = fModel.GetSectionModel();
  // The picked fronts' gaps, columns first; a field they disagree on is
  // left undefined.
  std::vector<FrontGap> gaps;
  for (int32_t c : picked.columns) {
    const SectionBoxBase* e = ResolveElement(section, c);
    gaps.push_back(e ? e->GetFrontGap() : FrontGap());
  }
  for (const BoxAddress& b : picked.boxes) {
    const SectionBoxBase* e = ResolveElement(section, b);
    gaps.push_back(e ? e->GetFrontGap() : FrontGap());
  }
  if (gaps.empty()) return;
  FrontGap merged = gaps.front();
  for (size_t i = 1; i < gaps.size(); ++i) merged.MarkDifferences(gaps[i]);
  if (RunFrontGapDialog(merged, FirstOption())) {
    // Each front keeps its own value where the dialog left one undefined;
    // its drawer fittings follow the change of its distance.
    auto apply = [&](SectionBoxBase* e, PickedElements one) {
      if (!e) return;
      const FrontGap before = e->GetFrontGap();
      FrontGap after = merged;
      after.FillUndefined(before);
      e->SetFrontGap(after);
      const std::vector<double> old{before.FrontDistance()};
      ShiftFittingsToDistance(one, fFittings, one.columns.empty() ? std::vector<double>() : old,
                              one.boxes.empty() ? std::vector<double>() : old, after.FrontDistance());
    };
    for (int32_t c : picked.columns) apply(ResolveElement(section, c), PickedElements{{c}, {}});
    for (const BoxAddress& b : picked.boxes) apply(ResolveElement(section, b), PickedElements{{}, {b}});
  }
  UpdatePreview();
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
    fGroups->SetConstructionGroupsOf(fModel.GetPartGroups());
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
  // A front too large for its opening goes at once, as the shelf's
  // regeneration would drop it.
  fModel.RemoveUnfittingFronts();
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
  RefreshHandleValues();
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

void ShelfSettingsFrontView::AlignExtraEdges(uint16_t group, int16_t mode) {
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

// ---- the full view ----

namespace {
constexpr int16_t kDimensionEdit = YDEditRealCtrl::kEditControlDimension;
constexpr int16_t kAngleEdit = YDEditRealCtrl::kEditControlAngle;
}  // namespace

FurnitureSettingsFrontView::FurnitureSettingsFrontView(ViewBasedDialog& dialog,
                                                       FurnitureSettingsFrontPresenter* presenter)
    : ShelfSettingsFrontView(dialog, presenter),
      fGapButton(fKind.GetControlID() + 1),
      fOption1(fKind.GetControlID() + 2),
      fOption2(fKind.GetControlID() + 3),
      fDistance(fKind.GetControlID() + 4),
      fXInsetLabel(fKind.GetControlID() + 9),
      fXInset(fKind.GetControlID() + 10),
      fYInsetLabel(fKind.GetControlID() + 11),
      fYInset(fKind.GetControlID() + 12),
      fRotationLabel(fKind.GetControlID() + 13),
      fRotation(fKind.GetControlID() + 14) {}

bool FurnitureSettingsFrontView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fHeader.CreateControl(dialog, Text(kDialogTexts, 8), true) && fKind.CreateControl(dialog, 42, false, 0) &&
         fGapButton.CreateControl(dialog, Text(kDialogTexts, 68)) &&
         fOption1.CreateControl(dialog, Text(kDialogTexts, 78)) &&
         fOption2.CreateControl(dialog, Text(kDialogTexts, 79)) &&
         fDistance.CreateControl(dialog, 0, 15, kDimensionEdit) &&
         fHandleLabel.CreateControl(dialog, Text(kDialogTexts, 16), -1) &&
         fXInsetLabel.CreateControl(dialog, Text(kDialogTexts, 59), -1) &&
         fYInsetLabel.CreateControl(dialog, Text(kDialogTexts, 60), -1) && fHandle.Create(dialog) &&
         fPositionLabel.CreateControl(dialog, Text(kDialogTexts, 18), -1) &&
         fPosition.CreateControl(dialog, 15, false, 0) && fXInset.CreateControl(dialog, 0, 15, kDimensionEdit) &&
         fYInset.CreateControl(dialog, 0, 15, kDimensionEdit) &&
         fRotationLabel.CreateControl(dialog, Text(kDialogTexts, 66), -1) &&
         fRotation.CreateControl(dialog, 0, 15, kAngleEdit);
}

void FurnitureSettingsFrontView::ArrangeControls() {
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fKind);
  fDialog->AddBelowControl(fKind, fOption1, 0, 0);
  fDialog->AddBelowControl(fOption1, fOption2, 0, 0);
  fDialog->AddRightControl(fOption2, fDistance, 0, 0);
  fDialog->AddBelowControl(fOption2, fGapButton, 0, 0);
  fDialog->AddBelowControl(fGapButton, fHandleLabel, 0, 0);
  fDialog->AddBelowControl(fHandleLabel, fHandle, 0, 0);
  fDialog->AddRightControl(fHandle, fPositionLabel, 0, 0);
  fDialog->AddRightControl(fPositionLabel, fPosition, 0, 0);
  fDialog->AddBelowControl(fPositionLabel, fXInsetLabel, 0, 0);
  fDialog->AddRightControl(fXInsetLabel, fXInset, 0, 0);
  fDialog->AddBelowControl(fXInsetLabel, fYInsetLabel, 0, 0);
  fDialog->AddRightControl(fYInsetLabel, fYInset, 0, 0);
  fDialog->AddBelowControl(fYInsetLabel, fRotationLabel, 0, 0);
  fDialog->AddRightControl(fRotationLabel, fRotation, 0, 0);
}

void FurnitureSettingsFrontView::AlignExtraEdges(uint16_t group, int16_t mode) {
  if (!fDialog || !gSDK) return;
  for (YDControl* c : std::initializer_list<YDControl*>{&fPosition, &fXInset, &fYInset, &fRotation})
    gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
}

void FurnitureSettingsFrontView::SetHelpTexts() {
  ShelfSettingsFrontView::SetHelpTexts();
  const std::pair<YDControl*, int16_t> help[] = {{&fGapButton, 27}, {&fOption1, 30}, {&fOption2, 31},
                                                 {&fDistance, 32},  {&fXInset, 21},  {&fYInset, 22},
                                                 {&fRotation, 23}};
  for (const auto& [control, index] : help) control->SetHelpText(Text(kHelpTexts, index));
}

void FurnitureSettingsFrontView::SetDistanceField(double value) { fDistance.SetEditReal(value, kDimensionEdit); }
void FurnitureSettingsFrontView::SetXInsetField(double value) { fXInset.SetEditReal(value, kDimensionEdit); }
void FurnitureSettingsFrontView::SetYInsetField(double value) { fYInset.SetEditReal(value, kDimensionEdit); }
void FurnitureSettingsFrontView::SetRotationField(double value) { fRotation.SetEditReal(value, kAngleEdit); }

void FurnitureSettingsFrontView::EnableXInset(bool enable) {
  fXInsetLabel.Enable(enable);
  fXInset.Enable(enable);
}
void FurnitureSettingsFrontView::EnableYInset(bool enable) {
  fYInsetLabel.Enable(enable);
  fYInset.Enable(enable);
}
void FurnitureSettingsFrontView::EnableRotation(bool enable) {
  fRotationLabel.Enable(enable);
  fRotation.Enable(enable);
}

bool FurnitureSettingsFrontView::RouteEvent(TControlID id, int32_t eventData) {
  if (id == fGapButton.GetControlID()) {
    fOwner.FireFocusLostAction(id);
    if (fPresenter) fPresenter->OnFrontGapButton();
    return true;
  }
  if (id == fOption1.GetControlID() || id == fOption2.GetControlID()) {
    fOwner.FireFocusLostAction(id);
    YDRadioButtonCtrl& option = id == fOption1.GetControlID() ? fOption1 : fOption2;
    if (fPresenter && option.GetState()) fPresenter->SetOption(&option == &fOption1 ? 0 : 1);
    return true;
  }
  YDEditRealCtrl* field = id == fDistance.GetControlID() ? &fDistance
                          : id == fXInset.GetControlID()  ? &fXInset
                          : id == fYInset.GetControlID()  ? &fYInset
                          : id == fRotation.GetControlID() ? &fRotation
                                                            : nullptr;
  if (!field) return ShelfSettingsFrontView::RouteEvent(id, eventData);
  // Only while the user types.
  if (eventData != 0) return true;
  fOwner.FireFocusLostAction(id);
  double value = 0;
  if (!field->GetEditReal(field == &fRotation ? kAngleEdit : kDimensionEdit, value) || !std::isfinite(value)) value = 0;
  if (!fPresenter) return true;
  if (field == &fDistance)
    fPresenter->SetDistance(value);
  else if (field == &fXInset)
    fPresenter->SetHandleXInset(value);
  else if (field == &fYInset)
    fPresenter->SetHandleYInset(value);
  else
    fPresenter->SetHandleRotation(value);
  return true;
}

}  // namespace Shelving
