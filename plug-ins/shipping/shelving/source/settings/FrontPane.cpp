/*
 * Connects the controls of the front pane with the fronts picked in the preview. A control's event
 * enters at RouteEvent, which commits a field still being edited and calls the presenter; the
 * presenter writes to the picked columns and boxes in the model. In the other direction the
 * Refresh methods read the model and set the view's texts, selections and enabled states, going by
 * the first picked front and blanking what the picked fronts disagree on. The presenter keeps no
 * copy of the selection: it asks the selection model afresh through Picked. The view must create
 * its controls before arranging them, since creation stores the dialog that the placing steps
 * need.
 */
#include "FrontPane.h"

#include <algorithm>
#include <cmath>
#include <set>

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
// Ids of text lists: LoadListText takes one of them with the number of an entry in that list.
constexpr int16_t kHelpTexts = 11041;
constexpr int16_t kFrontKinds = 11006;
constexpr int16_t kPositions = 11011;
constexpr int16_t kPlaceholders = 11027;
// The same text serves as the entry shown in the handle list and as the mark by which ChooseHandle
// recognises that entry, so both must load it from here.
TXString DifferentHandles() { return LoadListText(kPlaceholders, 2); }

// The number of distinct values over the picked columns' fronts, then the
// picked boxes'.
template <class Value, class Less = std::less<Value>>
size_t Distinct(const PickedElements& picked, SectionModel* section, Value (*column)(const SectionModel*, int32_t),
                Value (*box)(const SectionModel*, const BoxAddress&), Less less = Less()) {
  // Values that neither sort before the other under less fall together in the set, so less also
  // decides what counts as equal. With nothing picked the result is 0, which is why callers test
  // for more than 1 rather than for exactly 1.
  std::set<Value, Less> values(less);
  for (int32_t c : picked.columns) values.insert(column(section, c));
  for (const BoxAddress& b : picked.boxes) values.insert(box(section, b));
  return values.size();
}

// Whether an entry of the list bears the name, case ignored.
bool Lists(const IResourceList& list, const TXString& name) {
  // The count is read once, so the list must not change during the search.
  for (int32_t i = 0, n = list.EntryCount(); i < n; ++i)
    if (list.GetItemName(i).EqualNoCase(name)) return true;
  return false;
}

// Orders names by their lower-case copies, so "Knob" and "KNOB" take one place in a set and do not
// count as different handles.
struct CaseBlindLess {
  bool operator()(const TXString& a, const TXString& b) const {
    TXString x = a, y = b;
    x.MakeLower();
    y.MakeLower();
    return x.GetStdString() < y.GetStdString();
  }
};
}  // namespace

TXStringArray FurnitureSettingsFrontPresenter::FrontKindTexts() {
  TXStringArray texts;
  // List entry i holds the text of kind i - 1: entry 1 lands at index 0 and entry 9 at index 8.
  // The pull-down's index can therefore be used as the kind.
  for (int16_t i = 1; i <= 9; ++i) texts.Append(LoadListText(kFrontKinds, i));
  return texts;
}

// The entry number is the stored position plus 1. Index 0 shows entry 2 (position 1), index 1
// shows entry 1 (position 0) and index 2 shows entry 3 (position 2). PositionOfIndex and
// IndexOfPosition hold the same mapping and must change together with this order.
TXStringArray FurnitureSettingsFrontPresenter::PositionTexts() {
  TXStringArray texts;
  for (int16_t i : {2, 1, 3}) texts.Append(LoadListText(kPositions, i));
  return texts;
}

// Without a selection model both lists stay empty, so loops over the result do nothing and no
// caller has to test for a null selection.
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

// Differing kinds answer kMixedKinds, which is 9 and so one past the highest kind, 8. A first kind
// outside 0 to 8 is read as 0, for example -1.
int32_t FurnitureSettingsFrontPresenter::CurrentFrontKind() const {
  const PickedElements picked = Picked();
  if (Distinct<int32_t>(picked, fModel.GetSectionModel(), &GetFrontKind, &GetFrontKind) > 1) return kMixedKinds;
  const int32_t kind = FirstFrontKind(picked, fModel);
  return kind >= 0 && kind <= 8 ? kind : 0;
}

// True when every picked element has a front. The loops are needed because mixed kinds pass the
// first test: kinds 0 and 3 give 9, not 0, and it is the loop that finds the element without a
// front.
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

// The defaults go in first and RefreshControls then replaces them with the model's values. Without
// a view only the refresh runs.
void FurnitureSettingsFrontPresenter::Initialise() {
  if (fView) {
    TXStringArray kinds;
    FillFrontKinds(kinds);
    fView->ShowFrontKinds(kinds);
    fView->SetPositions(PositionTexts());
    fView->SetXInsetField(0);
    fView->SetYInsetField(0);
    fView->SetRotationField(0);
    fView->EnableXInsetLabel(false);
    fView->EnableXInset(false);
    fView->EnableYInsetLabel(false);
    fView->EnableYInset(false);
    fView->EnableRotationLabel(false);
    fView->EnableRotation(false);
    fView->EnableGapButton(false);
    // These two states stay visible as long as HandlesApplicable is false, because RefreshOptions
    // then disables the radio buttons without setting them.
    fView->SetOption1(true);
    fView->SetOption2(false);
  }
  RefreshControls();
}

// Brings the pane's own controls up to date and then hands the same notice on to the preview.
// UpdatePreview calls the preview directly, so it does not come back through here.
void FurnitureSettingsFrontPresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  RefreshControls();
  if (fPreview) fPreview->OnModelChanged(notice);
}

// RefreshDistance has no call here because RefreshOptions makes it when the options apply.
void FurnitureSettingsFrontPresenter::RefreshControls() {
  RefreshFrontKind();
  RefreshHandle();
  RefreshPosition();
  RefreshHandleValues();
  RefreshGapButton();
  RefreshOptions();
}

// ---- heterogeneity checks ----

bool IsHandlePropertyHeterogenousHelper::IsHeterogenous(const FurnitureModel& model,
                                                        const SectionSelectionModel* selection) const {
  // Without a selection model there is nothing to compare, so the fields show a value instead of
  // going blank.
  if (!selection) return false;
  const std::vector<int32_t> columns = selection->GetSelectedColumns();
  const std::vector<BoxAddress> boxes = selection->GetSelectedBoxes();
  const double first = !columns.empty() ? ColumnValue(model, columns.front())
                       : !boxes.empty()  ? BoxValue(model, boxes.front())
                                         : 0;
  // Not equal: a NaN on either side counts as different.
  auto differs = [first](double v) { return !(v == first); };
  // The first value is compared with itself as well. One picked front thus counts as uniform,
  // unless its value is NaN, which is unequal even to itself. With insets 30, 30 and 45 the third
  // comparison answers true.
  for (int32_t c : columns)
    if (differs(ColumnValue(model, c))) return true;
  for (const BoxAddress& b : boxes)
    if (differs(BoxValue(model, b))) return true;
  return false;
}

namespace {
// Points at the handle settings of the element the model resolved. The caller does not own them,
// and a null result means the model has no such element.
const HandleSettings* HandleOf(const FurnitureModel& model, int32_t column) {
  const SectionBoxBase* e = ResolveElement(model.GetSectionModel(), column);
  return e ? &e->Handle() : nullptr;
}
const HandleSettings* HandleOf(const FurnitureModel& model, const BoxAddress& box) {
  const SectionBoxBase* e = ResolveElement(model.GetSectionModel(), box);
  return e ? &e->Handle() : nullptr;
}
}  // namespace

// Reads the whole inset point and leaves the choice of x or y to the derived helper's Component,
// so both axes share one lookup.
double IsHandleInsetHeterogenousHelper::ColumnValue(const FurnitureModel& model, int32_t column) const {
  const HandleSettings* h = HandleOf(model, column);
  return Component(h ? h->GetInsetPoint() : YDPoint2D(0, 0));
}
double IsHandleInsetHeterogenousHelper::BoxValue(const FurnitureModel& model, const BoxAddress& box) const {
  const HandleSettings* h = HandleOf(model, box);
  return Component(h ? h->GetInsetPoint() : YDPoint2D(0, 0));
}
double IsHandleRotationHeterogenousHelper::ColumnValue(const FurnitureModel& model, int32_t column) const {
  const HandleSettings* h = HandleOf(model, column);
  return h ? h->GetRotation() : 0;
}
double IsHandleRotationHeterogenousHelper::BoxValue(const FurnitureModel& model, const BoxAddress& box) const {
  const HandleSettings* h = HandleOf(model, box);
  return h ? h->GetRotation() : 0;
}

// One picked front with a handle is enough to enable the fields. The values still come from the
// first picked front, whether or not that one has a handle.
void FurnitureSettingsFrontPresenter::RefreshHandleValues() {
  if (!fView) return;
  const PickedElements picked = Picked();
  const bool withHandle = SomethingPicked() && AnyHasHandle(picked, fModel);
  fView->EnableXInsetLabel(withHandle);
  fView->EnableXInset(withHandle);
  fView->EnableYInsetLabel(withHandle);
  fView->EnableYInset(withHandle);
  fView->EnableRotationLabel(withHandle);
  fView->EnableRotation(withHandle);
  // The first picked front's values: the first picked column's, else the
  // first picked box's; 0 with nothing picked.
  const SectionModel* section = fModel.GetSectionModel();
  const SectionBoxBase* first = !picked.columns.empty() ? ResolveElement(section, picked.columns.front())
                                : !picked.boxes.empty()  ? ResolveElement(section, picked.boxes.front())
                                                         : nullptr;
  const YDPoint2D inset = first ? first->Handle().GetInsetPoint() : YDPoint2D(0, 0);
  const double rotation = first ? first->Handle().GetRotation() : 0;
  // Each field is judged by itself. Insets (30, 10) and (30, 20) show 30 in the X field and leave
  // the Y field blank.
  if (IsHandleXInsetHeterogenousHelper().IsHeterogenous(fModel, fSelection))
    fView->SetXInsetText(TXString());
  else
    fView->SetXInsetField(inset.x);
  if (IsHandleYInsetHeterogenousHelper().IsHeterogenous(fModel, fSelection))
    fView->SetYInsetText(TXString());
  else
    fView->SetYInsetField(inset.y);
  if (IsHandleRotationHeterogenousHelper().IsHeterogenous(fModel, fSelection))
    fView->SetRotationText(TXString());
  else
    fView->SetRotationField(rotation);
}

// One picked front is enough for the gap dialog, whereas the front options need a front on every
// picked element.
void FurnitureSettingsFrontPresenter::RefreshGapButton() {
  if (fView) fView->EnableGapButton(SomethingPicked() && AnyHasFront(Picked(), fModel));
}

// Answers 2 when nothing is picked, a value that matches neither radio button (0 and 1), so
// RefreshOptions cannot take it for a chosen option.
int32_t FurnitureSettingsFrontPresenter::FirstOption() const {
  const PickedElements picked = Picked();
  const SectionModel* section = fModel.GetSectionModel();
  if (!picked.columns.empty()) return GetFrontOption(section, picked.columns.front());
  if (!picked.boxes.empty()) return GetFrontOption(section, picked.boxes.front());
  return 2;
}

// Shows the picked fronts' common distance, or an empty field when they differ. SetDistance also
// calls it to put the model's value back over a refused entry.
void FurnitureSettingsFrontPresenter::RefreshDistance() {
  if (!fView) return;
  const PickedElements picked = Picked();
  SectionModel* section = fModel.GetSectionModel();
  // Distances this close count as one value, so a rounding remainder does not blank the field: 18
  // and 18.0000001 are the same, 18 and 18.5 are not. The ordering has to use the same tolerance,
  // because the set knows equality only through it.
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

// Where the options do not apply, the radio buttons and the distance keep what they last showed
// and are only disabled.
void FurnitureSettingsFrontPresenter::RefreshOptions() {
  if (!fView) return;
  const bool applicable = HandlesApplicable();
  const int32_t option = FirstOption();
  if (applicable) {
    const bool mixed = Distinct<int32_t>(Picked(), fModel.GetSectionModel(), &GetFrontOption, &GetFrontOption) > 1;
    // Differing options switch both radio buttons off. With a common option 0 the first is on,
    // with 1 the second.
    fView->SetOption1(!(option != 0 || mixed));
    fView->SetOption2(!mixed && option == 1);
    RefreshDistance();
  }
  fView->EnableOption1(applicable);
  fView->EnableOption2(applicable);
  // The distance follows the first picked front's option, so it is open for option 1 and closed
  // for 0 and for the 2 of an empty selection.
  fView->EnableDistance(applicable && option == 1);
}

// Writes the option to every picked front before the fittings are shifted, since the shift reads
// the fronts from the model. RefreshOptions comes after the write because it enables the distance
// field by the option now stored.
void FurnitureSettingsFrontPresenter::SetOption(int32_t option) {
  const PickedElements picked = Picked();
  SectionModel* section = fModel.GetSectionModel();
  for (int32_t c : picked.columns) SetFrontOption(section, c, option);
  for (const BoxAddress& b : picked.boxes) SetFrontOption(section, b, option);
  ShiftFittingsByFront(picked, fModel, &fModel);
  RefreshOptions();
  UpdatePreview();
}

void FurnitureSettingsFrontPresenter::SetDistance(double value) {
  const PickedElements picked = Picked();
  // The thickest picked front sets the limit for all of them. With a length of 580 and a thickness
  // of 19 the limit is 561: 562 is refused, while 561 itself is accepted, the comparison with
  // tolerance letting the exact limit through.
  const double limit = fModel.GetLengthForFronts() - MaxFrontThickness(picked, fModel);
  if (value >= limit && !RJCompare::Equal(value, limit, 1e-13)) {
    RefreshDistance();
    return;
  }
  // The old distances must be read before the loops below overwrite them; ShiftFittingsToDistance
  // takes them together with the new value. Read later, they would equal the new value and the
  // change would be lost.
  const std::vector<double> columns = ColumnDistances(picked, fModel), boxes = BoxDistances(picked, fModel);
  SectionModel* section = fModel.GetSectionModel();
  for (int32_t c : picked.columns) SetFrontDistance(section, c, value);
  for (const BoxAddress& b : picked.boxes) SetFrontDistance(section, b, value);
  ShiftFittingsToDistance(picked, &fModel, columns, boxes, value);
}

namespace {
// Calls apply on each picked element the model can resolve, columns first, and passes over the
// others, so the setters that use it need no null test.
template <class Apply>
void ForEachPicked(const PickedElements& picked, SectionModel* section, Apply apply) {
  for (int32_t c : picked.columns)
    if (SectionBoxBase* e = ResolveElement(section, c)) apply(*e);
  for (const BoxAddress& b : picked.boxes)
    if (SectionBoxBase* e = ResolveElement(section, b)) apply(*e);
}
}  // namespace

// Writes the horizontal inset alone. Picked fronts with differing vertical insets keep them, and
// the same holds the other way round in SetHandleYInset.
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

// A single picked front whose kind has several pieces is enough. The answer is handed to the gap
// dialog.
bool FurnitureSettingsFrontPresenter::SeveralPieces() const {
  const PickedElements picked = Picked();
  const SectionModel* section = fModel.GetSectionModel();
  for (int32_t c : picked.columns)
    if (HasSeveralPieces(GetFrontKind(section, c))) return true;
  for (const BoxAddress& b : picked.boxes)
    if (HasSeveralPieces(GetFrontKind(section, b))) return true;
  return false;
}

// The gap goes in as the dialog's starting values and comes back as its answer. Being virtual,
// this step can be replaced by a derived presenter without touching the merging and writing in
// OnFrontGapButton.
bool FurnitureSettingsFrontPresenter::RunFrontGapDialog(FrontGap& gap, int32_t option) {
  return ExecuteFrontGapDialog(gap, option, SeveralPieces(), fPreview);
}

void FurnitureSettingsFrontPresenter::OnFrontGapButton() {
  const PickedElements picked = Picked();
  SectionModel* section = fModel.GetSectionModel();
  // The picked fronts' distinct gaps, columns first; a field they disagree
  // on is left undefined. A column the model does not hold counts as the
  // default gap; a box it does not hold has no front and adds nothing.
  std::vector<FrontGap> gaps;
  // Keeps the order of first appearance, so the front of the list is the gap of the first picked
  // front. Gaps equal to one already held add nothing.
  auto collect = [&gaps](const FrontGap& gap) {
    if (std::find(gaps.begin(), gaps.end(), gap) == gaps.end()) gaps.push_back(gap);
  };
  for (int32_t c : picked.columns) {
    const SectionBoxBase* e = ResolveElement(section, c);
    collect(e ? e->GetFrontGap() : FrontGap());
  }
  for (const BoxAddress& b : picked.boxes)
    if (const SectionBoxBase* e = ResolveElement(section, b)) collect(e->GetFrontGap());
  // With nothing picked the dialog starts from the default gap and its
  // answer goes to no front.
  FrontGap merged = gaps.empty() ? FrontGap() : gaps.front();
  // Starts at 1 because merged already is the first gap. If three fronts have distances 3, 3 and
  // 5, the list holds two gaps, and comparing the second with the first leaves the distance
  // undefined.
  for (size_t i = 1; i < gaps.size(); ++i) merged.MarkDifferences(gaps[i]);
  if (RunFrontGapDialog(merged, FirstOption())) {
    // Each front keeps its own value where the dialog left one undefined;
    // its drawer fittings follow the change of its distance.
    auto apply = [&](SectionBoxBase* e, PickedElements one) {
      if (!e) return;
      // Taken before SetFrontGap, as both the undefined fields and the old distance come from it.
      const FrontGap before = e->GetFrontGap();
      FrontGap after = merged;
      // Has to run before the gap is stored, or an undefined field would reach the model. With the
      // distance left undefined and 5 stored before, the front gets 5 again and its old and new
      // distances are equal.
      after.FillUndefined(before);
      e->SetFrontGap(after);
      // The one old distance belongs to the one element in this call. It is passed on the side,
      // columns or boxes, where that element stands, and the other side stays empty to match its
      // empty pick list.
      const std::vector<double> old{before.FrontDistance()};
      ShiftFittingsToDistance(one, &fModel, one.columns.empty() ? std::vector<double>() : old,
                              one.boxes.empty() ? std::vector<double>() : old, after.FrontDistance());
    };
    // The fronts go one at a time because each may end with a distance of its own, while
    // ShiftFittingsToDistance takes a single new distance per call.
    for (int32_t c : picked.columns) apply(ResolveElement(section, c), PickedElements{{c}, {}});
    for (const BoxAddress& b : picked.boxes) apply(ResolveElement(section, b), PickedElements{{}, {b}});
  }
  // Runs whatever the dialog answered, so the preview is told to take up the model after a cancel
  // as well.
  UpdatePreview();
}

void FurnitureSettingsFrontPresenter::RefreshFrontKind() {
  if (!fView) return;
  const bool picked = SomethingPicked();
  fView->EnableFrontKind(picked);
  // With nothing picked the pull-down is disabled but keeps its last list and selection.
  if (!picked) return;
  const int32_t kind = CurrentFrontKind();
  TXStringArray kinds;
  FillFrontKinds(kinds);
  // Mixed kinds show the blank entry after the kinds offered and select it.
  // That entry is index 9 only where all nine kinds are offered: a list of
  // fewer kinds (the cabinet's five) has it right after its last kind, and
  // index 9 would select nothing there, while the blank's own index taken
  // for a kind would give every picked front a kind the user never chose.
  if (kind == kMixedKinds) {
    fView->ShowFrontKindsMixed(kinds);
    fView->SelectFrontKind(int32_t(kinds.GetSize()));
    return;
  }
  // The list is filled again even for a uniform kind, because an earlier mixed selection may have
  // left its blank entry in it.
  fView->ShowFrontKinds(kinds);
  fView->SelectFrontKind(kind);
}

// Works on the handle list first and on the view second, so the list is kept right even without a
// view. Where handles do not apply, the list and its selection stay as they are and the controls
// are disabled.
void FurnitureSettingsFrontPresenter::RefreshHandle() {
  const bool applicable = HandlesApplicable();
  if (applicable) {
    const PickedElements picked = Picked();
    TXString name;
    if (Distinct<TXString, CaseBlindLess>(picked, fModel.GetSectionModel(), &GetHandleName, &GetHandleName) > 1)
      name = DifferentHandles();
    else
      name = FirstHandleName(picked, fModel);
    // An empty name means a front without a handle; the list shows this through its own entry,
    // which FindIndex can then find.
    if (name.IsEmpty()) name = HandleSettings::NoHandleName();
    // The different-handles entry is listed while the picked fronts'
    // handles differ, once, and not otherwise. The run's handle list may hold
    // it from the start (it lists the handle folders, where the placeholder
    // lies): adding it again would leave that copy behind, offered for
    // fronts that agree, so every copy goes before it is added.
    const TXString different = DifferentHandles();
    // The starting count limits the rounds, so the loop ends even if a removal should take nothing
    // out of the list.
    for (int32_t n = fHandles->EntryCount(); n > 0 && Lists(*fHandles, different); --n)
      fHandles->RemoveByName(different);
    if (name.EqualNoCase(different)) fHandles->AddByName(different);
    if (fView) {
      // The view gets the list again after entries were added or removed, and the index is looked
      // up only now, since those changes can move the entries.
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
  // Refilling the list also drops a blank fourth entry left by an earlier selection with differing
  // positions.
  fView->SetPositions(PositionTexts());
  const PickedElements picked = Picked();
  const bool withHandle = SomethingPicked() && AnyHasHandle(picked, fModel);
  fView->EnablePositionLabel(withHandle);
  fView->EnablePosition(withHandle);
  // Without a front there is no position to show, so the list is left without a new selection.
  // Mixed kinds answer 9 and go on.
  if (CurrentFrontKind() == 0) return;
  SectionModel* section = fModel.GetSectionModel();
  if (Distinct<int32_t>(picked, section, &GetHandlePosition, &GetHandlePosition) > 1) {
    // The three positions take indexes 0 to 2, so the blank entry added here is index 3. A further
    // position in PositionTexts would shift it.
    fView->AddPosition(TXString());
    fView->SelectPosition(3);
    return;
  }
  const int32_t position = !picked.columns.empty() ? GetHandlePosition(section, picked.columns.front())
                           : !picked.boxes.empty() ? GetHandlePosition(section, picked.boxes.front())
                                                   : 0;
  fView->SelectPosition(IndexOfPosition(position));
}

// The common end of changes that can affect the part groups: the attributes pane gets the model's
// groups anew, then the preview is told. Either receiver may be absent.
void FurnitureSettingsFrontPresenter::ApplyChange() {
  if (fGroups) {
    fGroups->SetConstructionGroupsOf(fModel.GetPartGroups());
  }
  UpdatePreview();
}

// Notifies the preview only. A caller that also needs the pane's controls brought up to date must
// refresh them itself.
void FurnitureSettingsFrontPresenter::UpdatePreview() {
  if (fPreview) fPreview->OnModelChanged(PresenterUpdateNotice());
}

void FurnitureSettingsFrontPresenter::SetFrontKind(int32_t index) {
  SectionModel* section = fModel.GetSectionModel();
  TXStringArray kinds;
  FillFrontKinds(kinds);
  // The blank entry of mixed kinds (after the kinds offered, see
  // RefreshFrontKind) changes nothing.
  if (index != int32_t(kinds.GetSize()) && section) {
    // An index outside the kinds, such as -1, is taken as kind 0.
    const int32_t kind = index >= 0 && index <= 8 ? index : 0;
    const PickedElements picked = Picked();
    // A column's own front and its boxes' fronts never exist together.
    for (const BoxAddress& b : ExpandColumns(picked, fModel)) Shelving::SetFrontKind(section, b, 0);
    // The qualified name is required: inside this class a plain SetFrontKind finds the member
    // function, which hides the free functions of the namespace. The clearing must also come
    // before the loops that set the new kind, or it would undo them.
    for (int32_t c : DistinctColumns(picked)) Shelving::SetFrontKind(section, c, 0);
    // This value remains for a kind that is neither a door nor a drawer. Doors and drawers take
    // the section's own material instead.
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
  // ApplyChange told the preview before the unfitting fronts were removed, so it has to be told
  // again.
  UpdatePreview();
  // Comes last because the removal can undo the choice just made: a front that did not fit is
  // gone, and the pull-down must show what the model holds now. After a choice of the blank entry
  // it restores the display in the same way.
  RefreshControls();
}

// Sets the chosen handle on every picked front. The entry for no handle is stored as an empty
// name, and the different-handles entry leaves the fronts as they are.
void FurnitureSettingsFrontPresenter::ChooseHandle(int32_t index) {
  const TXString name = fHandles->GetItemName(index);
  SectionModel* section = fModel.GetSectionModel();
  const PickedElements picked = Picked();
  auto setAll = [&](const TXString& handle) {
    for (int32_t c : picked.columns) SetHandleName(section, c, handle);
    for (const BoxAddress& b : picked.boxes) SetHandleName(section, b, handle);
  };
  // The placeholders are recognised by their exact names. An index without
  // an entry (no name) imports nothing: taken as an entry, its empty name
  // would clear the handle of every picked front.
  if (name.Equal(HandleSettings::NoHandleName())) {
    setAll(TXString());
    ApplyChange();
  } else if (!name.Equal(DifferentHandles()) && !name.IsEmpty()) {
    // The fronts get the name that Import returns, not the one shown in the list, so the two may
    // differ without breaking the link to the symbol.
    const TXString imported = fHandles->Import(index);
    fHandles->SetSymbolProperty(imported, 9);
    setAll(imported);
    ApplyChange();
  }
  // Whether a front has a handle decides if the position, inset and rotation controls are enabled,
  // so these are refreshed after the choice.
  RefreshPosition();
  RefreshHandleValues();
}

// Converts the list index before writing, as the two number the positions differently: index 0
// stores position 1, index 1 stores 0 and index 2 stores 2.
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
// A field must be created, filled and read with the same one of these two, or the number would be
// taken in another unit: angles for the rotation, dimensions for the insets and the distance.
constexpr int16_t kDimensionEdit = YDEditRealCtrl::kEditControlDimension;
constexpr int16_t kAngleEdit = YDEditRealCtrl::kEditControlAngle;
// Each call uses up an identifier, so it must be called exactly once per control.
TControlID Next(ViewBasedDialog& dialog) { return TControlID(dialog.NextControlID()); }
}  // namespace

// Members are initialised in the order the class declares them, whatever the order of this list.
// The identifiers follow that order, so moving a control's declaration renumbers the controls
// after it.
FurnitureSettingsFrontView::FurnitureSettingsFrontView(ViewBasedDialog& dialog,
                                                       FurnitureSettingsFrontPresenter* presenter)
    : fHeader(dialog),
      fKind(Next(dialog)),
      fGapButton(Next(dialog)),
      fOption1(Next(dialog)),
      fOption2(Next(dialog)),
      fDistance(Next(dialog)),
      fHandleLabel(Next(dialog)),
      fHandle(Next(dialog)),
      fPositionLabel(Next(dialog)),
      fPosition(Next(dialog)),
      fXInsetLabel(Next(dialog)),
      fXInset(Next(dialog)),
      fYInsetLabel(Next(dialog)),
      fYInset(Next(dialog)),
      fRotationLabel(Next(dialog)),
      fRotation(Next(dialog)),
      fPresenter(presenter) {
  // The presenter keeps a plain pointer to this view, so it must not call the view once the view
  // is gone.
  if (fPresenter) fPresenter->SetView(this);
}

int32_t FurnitureSettingsFrontView::SetFrontKinds(const TXStringArray& texts) {
  // Emptied first, since AddItem appends and the list is filled again on each refresh.
  fKind.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) fKind.AddItem(texts[i]);
  return int32_t(texts.GetSize());
}

void FurnitureSettingsFrontView::ShowFrontKindsMixed(const TXStringArray& texts) {
  SetFrontKinds(texts);
  // The blank entry takes the index equal to the number of texts, which is the index
  // RefreshFrontKind selects and SetFrontKind ignores.
  fKind.AddItem(TXString(" "));
}

int32_t FurnitureSettingsFrontView::SetPositions(const TXStringArray& texts) {
  fPosition.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) fPosition.AddItem(texts[i]);
  return int32_t(texts.GetSize());
}

// Replaces the thumbnails completely, since RefreshHandle passes the list again whenever its
// entries may have changed.
void FurnitureSettingsFrontView::SetHandleList(int32_t listId) {
  fHandle.RemoveAllItems();
  fHandle.AddResourceList(listId);
}

void FurnitureSettingsFrontView::SetDistanceField(double value) { fDistance.SetEditReal(value, kDimensionEdit); }
void FurnitureSettingsFrontView::SetXInsetField(double value) { fXInset.SetEditReal(value, kDimensionEdit); }
void FurnitureSettingsFrontView::SetYInsetField(double value) { fYInset.SetEditReal(value, kDimensionEdit); }
void FurnitureSettingsFrontView::SetRotationField(double value) { fRotation.SetEditReal(value, kAngleEdit); }

// Activates the field first and then selects its text, so that typing replaces the old value.
// Before the dialog is stored there is no dialog id to use, and nothing happens.
void FurnitureSettingsFrontView::Focus(YDEditRealCtrl& field) {
  if (!fDialog || !gSDK) return;
  gSDK->ActivateEditField(fDialog->GetDialogID(), field.GetControlID());
  field.SelectText();
}

// ---- the view's own steps ----

bool FurnitureSettingsFrontView::CreateHeader(YDDialog* dialog) {
  return fHeader.CreateControl(dialog, DialogText(8), true);
}

bool FurnitureSettingsFrontView::CreateOptionControls(YDDialog* dialog) {
  return fOption1.CreateControl(dialog, DialogText(78)) &&
         fOption2.CreateControl(dialog, DialogText(79)) &&
         fDistance.CreateControl(dialog, 0, 15, kDimensionEdit);
}

void FurnitureSettingsFrontView::SetOptionHelpTexts() {
  fOption1.SetHelpText(LoadListText(kHelpTexts, 30));
  fOption2.SetHelpText(LoadListText(kHelpTexts, 31));
  fDistance.SetHelpText(LoadListText(kHelpTexts, 32));
}

bool FurnitureSettingsFrontView::CreateKindControls(YDDialog* dialog) {
  // The button and option steps are virtual. A view that has no such controls must answer true for
  // them, or the chain would stop and the pane would count as not created.
  return fKind.CreateControl(dialog, 42, false, 0) && CreateGapButton(dialog) && CreateOptionControls(dialog);
}

bool FurnitureSettingsFrontView::CreateGapButton(YDDialog* dialog) {
  return fGapButton.CreateControl(dialog, DialogText(68));
}

// The options come first because the gap button is placed below the second of them.
void FurnitureSettingsFrontView::ArrangeUpper() {
  PlaceOptionControls();
  PlaceGapButton();
}

void FurnitureSettingsFrontView::PlaceGapButton() {
  if (fDialog) fDialog->AddBelowControl(fOption2, fGapButton, 0, 0);
}

void FurnitureSettingsFrontView::PlaceOptionControls() {
  if (!fDialog) return;
  // Each control is placed relative to one already placed, starting from the kind pull-down, so
  // these calls cannot be reordered freely.
  fDialog->AddBelowControl(fKind, fOption1, 0, 0);
  fDialog->AddBelowControl(fOption1, fOption2, 0, 0);
  fDialog->AddRightControl(fOption2, fDistance, 0, 0);
}

void FurnitureSettingsFrontView::PlaceHandleControls() {
  if (!fDialog) return;
  // The handle label hangs below the gap button, so a view without that button needs its own
  // version of this step. From the position label on, each label goes below the previous one and
  // its field to the right of it.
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

void FurnitureSettingsFrontView::AlignLeftEdges(std::initializer_list<YDControl*> controls, uint16_t group,
                                                int16_t mode) {
  if (!fDialog || !gSDK) return;
  // All controls passed in join the same alignment group and so share one left edge.
  for (YDControl* c : controls) gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
}

// These controls stand to the right of labels of differing width; without the alignment their left
// edges would not line up.
void FurnitureSettingsFrontView::AlignFieldsLeft(uint16_t group, int16_t mode) {
  AlignLeftEdges({&fPosition, &fXInset, &fYInset, &fRotation}, group, mode);
}

void FurnitureSettingsFrontView::SetKindHelpTexts() {
  fKind.SetHelpText(LoadListText(kHelpTexts, 3));
  SetGapButtonHelpText();
  SetOptionHelpTexts();
}

void FurnitureSettingsFrontView::SetGapButtonHelpText() { fGapButton.SetHelpText(LoadListText(kHelpTexts, 27)); }

void FurnitureSettingsFrontView::SetHandleHelpTexts() {
  fHandle.SetHelpText(LoadListText(kHelpTexts, 4));
  fPosition.SetHelpText(LoadListText(kHelpTexts, 5));
  fXInset.SetHelpText(LoadListText(kHelpTexts, 21));
  fYInset.SetHelpText(LoadListText(kHelpTexts, 22));
  fRotation.SetHelpText(LoadListText(kHelpTexts, 23));
}

bool FurnitureSettingsFrontView::CreateHandleControls(YDDialog* dialog) {
  // The order of creation does not set the layout, which PlaceHandleControls decides. A failed
  // step ends the chain, leaving later controls uncreated.
  return fHandleLabel.CreateControl(dialog, DialogText(16), -1) &&
         fXInsetLabel.CreateControl(dialog, DialogText(59), -1) &&
         fYInsetLabel.CreateControl(dialog, DialogText(60), -1) && fHandle.Create(dialog) &&
         fPositionLabel.CreateControl(dialog, DialogText(18), -1) &&
         fPosition.CreateControl(dialog, 15, false, 0) && fXInset.CreateControl(dialog, 0, 15, kDimensionEdit) &&
         fYInset.CreateControl(dialog, 0, 15, kDimensionEdit) &&
         fRotationLabel.CreateControl(dialog, DialogText(66), -1) &&
         fRotation.CreateControl(dialog, 0, 15, kAngleEdit);
}

// ---- the layout ----

bool FurnitureSettingsFrontView::CreateControls(YDDialog* dialog) {
  // Stored before any control is made, because the placing, aligning and focus steps do nothing
  // while it is null.
  fDialog = dialog;
  return CreateHeader(dialog) && CreateKindControls(dialog) && CreateHandleControls(dialog);
}

void FurnitureSettingsFrontView::ArrangeControls() {
  if (!fDialog) return;
  // The kind pull-down is attached to the header box first because the other controls are placed,
  // directly or through one another, relative to it.
  AttachFirstControl(fKind);
  ArrangeUpper();
  PlaceHandleControls();
}

// The two hooks are empty in this class; a derived view can override them to align controls of its
// own ahead of the value fields.
void FurnitureSettingsFrontView::AlignExtraEdges(uint16_t group, int16_t mode) {
  AlignmentHook1(group, mode);
  AlignmentHook2(group, mode);
  AlignFieldsLeft(group, mode);
}

void FurnitureSettingsFrontView::SetHelpTexts() {
  SetKindHelpTexts();
  SetHandleHelpTexts();
}

// ---- events ----

bool FurnitureSettingsFrontView::RouteEvent(TControlID id, int32_t eventData) {
  // Sorts the identifier into field, list or button. At most one of the three applies, and field
  // also remembers which edit control it is.
  YDEditRealCtrl* field = id == fDistance.GetControlID()   ? &fDistance
                          : id == fXInset.GetControlID()   ? &fXInset
                          : id == fYInset.GetControlID()   ? &fYInset
                          : id == fRotation.GetControlID() ? &fRotation
                                                           : nullptr;
  const bool pullDownOrPopup = id == fKind.GetControlID() || id == fHandle.GetControlID() ||
                               id == fPosition.GetControlID();
  const bool button = id == fGapButton.GetControlID() || id == fOption1.GetControlID() ||
                      id == fOption2.GetControlID();
  // Tested before the focus action, so an event for another pane's control causes nothing here.
  if (!field && !pullDownOrPopup && !button) return false;
  // A value typed elsewhere is committed before this control acts.
  FireFocusLostAction(id);
  // The control belongs to this view, so the event counts as handled even without a presenter to
  // act on it.
  if (!fPresenter) return true;
  if (pullDownOrPopup) {
    if (id == fKind.GetControlID())
      fPresenter->SetFrontKind(eventData);
    else if (id == fHandle.GetControlID())
      fPresenter->ChooseHandle(eventData - 1);  // the host counts entries from 1
    else
      fPresenter->ChoosePosition(eventData);
    // Sent after the presenter has written the choice, so that the children read the changed
    // model.
    fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
    return true;
  }
  if (id == fGapButton.GetControlID()) {
    fPresenter->OnFrontGapButton();
    return true;
  }
  if (!field) {
    YDRadioButtonCtrl& option = id == fOption1.GetControlID() ? fOption1 : fOption2;
    // A radio button writes only when it is now on; an event from one that is off leaves the model
    // alone.
    if (option.GetState()) fPresenter->SetOption(&option == &fOption1 ? 0 : 1);
    return true;
  }
  // A field acts on a changed value only.
  if (eventData != 0) return true;
  double value = 0;
  // An entry that cannot be read, or is not finite, becomes 0. This also keeps NaN out of the
  // model, where IsHeterogenous would report it as differing even from itself.
  if (!field->GetEditReal(field == &fRotation ? kAngleEdit : kDimensionEdit, value) || !std::isfinite(value)) value = 0;
  // The last branch can only be the rotation, as a null field has already returned above.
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

// ---- the shelf's view ----

void ShelfSettingsFrontView::PlaceHandleControls() {
  if (!fDialog) return;
  // Starts from the kind pull-down, since this view creates neither the options nor the gap button
  // that the base class places the handle label under.
  fDialog->AddBelowControl(fKind, fHandleLabel, 0, 0);
  fDialog->AddRightControl(fHandleLabel, fHandle, 0, 0);
  fDialog->AddBelowControl(fHandleLabel, fPositionLabel, 0, 0);
  fDialog->AddRightControl(fPositionLabel, fPosition, 0, 0);
}

// The handle pop-up is included here because in this layout it stands beside its label, in the
// same column as the position pull-down.
void ShelfSettingsFrontView::AlignFieldsLeft(uint16_t group, int16_t mode) {
  AlignLeftEdges({&fHandle, &fPosition}, group, mode);
}

// Sets the text of the kind pull-down alone, without the base class's further steps for the gap
// button and the options.
void ShelfSettingsFrontView::SetKindHelpTexts() { fKind.SetHelpText(LoadListText(kHelpTexts, 3)); }

void ShelfSettingsFrontView::SetHandleHelpTexts() {
  fHandle.SetHelpText(LoadListText(kHelpTexts, 4));
  fPosition.SetHelpText(LoadListText(kHelpTexts, 5));
}

bool ShelfSettingsFrontView::CreateHandleControls(YDDialog* dialog) {
  // Creates four controls and no edit fields. The insets and rotation still hold the identifiers
  // they took in the base constructor.
  return fHandleLabel.CreateControl(dialog, DialogText(16), -1) && fHandle.Create(dialog) &&
         fPositionLabel.CreateControl(dialog, DialogText(18), -1) &&
         fPosition.CreateControl(dialog, 15, false, 0);
}

}  // namespace Shelving
