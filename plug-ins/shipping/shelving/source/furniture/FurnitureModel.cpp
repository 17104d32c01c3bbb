/*
 * Holds a piece of furniture as its overall sizes and a list of sub-models in fixed slots, and
 * turns them into parts and fittings. Opening an object first fills the slots with defaults and
 * then lets the sub-models read their own data into them. Generation runs from corpus, section and
 * back through the fronts to scribe and plinth, and lifts the result by the plinth height at the
 * end. Sizes are tried out on a separate validation copy. The holder owns the registry and class
 * model that its model only points at.
 */
#include "FurnitureModel.h"

#include <optional>

#include <cmath>
#include <stdexcept>

#include "CabinetPluginObject.h"
#include "../cabinet/CabinetSlaveKeeper.h"
#include "FrontModel.h"
#include "ObjectCollectors.h"
#include "FurniturePluginObject.h"
#include "Resizers.h"

namespace Shelving {

// Sizes come out of sums and divisions, so they are compared within a tolerance; a plain == would
// tell apart widths that differ by rounding alone.
bool SizeEqual(double a, double b) { return RJCompare::Equal(a, b, RJCompare::kZeroTolerance); }
// A size above the limit by no more than the tolerance still passes.
bool SizeAtMost(double a, double b) { return a < b || SizeEqual(a, b); }

namespace {
bool IsZero(double x) { return RJCompare::IsZero(x, RJCompare::kZeroTolerance); }
}  // namespace

// ---------------------------------------------------------------------------
// Construction.

FurnitureModel::FurnitureModel(IFurniturePluginObject& object, IPartIDRegistry* registry, ClassModel* classModel) {
  InitialiseFor(object, registry, classModel);
}

void FurnitureModel::InitialiseFor(IFurniturePluginObject& object, IPartIDRegistry* registry, ClassModel* classModel) {
  fRegistry = registry;
  fClassModel = classModel;
  fObjectHandle = object.GetObjectHandle();
  fWidth = object.GetWidth();
  fHeight = object.GetHeight();
  fDepth = object.GetDepth();
  fShow3DDetails = object.GetShow3DDetails();
  // The sizes above have to be set by now, since the corpus sub-model is built from them. The
  // slots have to be filled before LoadFrom, because the reader passes over an empty one.
  SubModelsAdder(*this, NoKeepFlags()).Run();
  // The object's own sub-models are read whole, without the reader's size
  // conditions, because reading them under the conditions loses the
  // user's data. Under them, an object whose sizes were changed past what its
  // stored sections, scribe or plinth allow (a width narrowed in its
  // parameters below 50 per column) would be given the default sub-model in
  // their place, and the regeneration, which stores the model back, would
  // replace the shelf's whole stored layout (boxes, fronts, handles,
  // materials) by the default one. Read whole, they are fitted to the new
  // sizes by the regeneration, which keeps what still fits, or the sizes are
  // refused. The conditions stay for the partial reload of the updaters.
  LoadFrom(object, NoKeepFlags(), false, true, false);
}

FurnitureModel::FurnitureModel(IPartIDRegistry* registry, ClassModel* classModel)
    : fRegistry(registry), fClassModel(classModel) {
  SubModelsAdder(*this, NoKeepFlags()).Run();
  UpdateCorpusSize();
}

FurnitureModel::FurnitureModel(double width, double height, double depth)
    : fHeight(height), fWidth(width), fDepth(depth) {
  SubModelsAdder(*this, NoKeepFlags()).Run();
  UpdateCorpusSize();
}

// The sub-models have a single owner each, so a member-wise copy is not possible. Code that needs
// a scratch model uses FurnitureModelForValidation, which carries over the sizes, the layout, the
// scribe and the plinth.
FurnitureModel::FurnitureModel(const FurnitureModel&) { throw std::logic_error("Can't copy a FurnitureModel"); }
FurnitureModel& FurnitureModel::operator=(const FurnitureModel&) {
  throw std::logic_error("Can't copy a FurnitureModel");
}

FurnitureModel::~FurnitureModel() {
  // The slots are emptied from last to first. The decrement sits in the condition so that the
  // unsigned index cannot wrap below 0: three slots give 2, 1, 0, and an empty list gives no pass
  // at all.
  for (size_t i = fSubModels.size(); i-- > 0;) fSubModels[i].reset();
  fPartAttributes.Clear();
}

// ---------------------------------------------------------------------------
// Dimensions.

double FurnitureModel::GetPlinthHeight() const {
  // A plinth that is switched off counts as 0 here even though its sub-model still has a height
  // stored.
  const PlinthModel* plinth = GetPlinthModel();
  return plinth && plinth->IsEnabled() ? plinth->GetPlinthHeight() : 0;
}
double FurnitureModel::GetScribeHeight() const {
  const ScribeModel* scribe = GetScribeModel();
  return scribe ? scribe->GetEffectiveHeight() : 0;
}
// Only the left side board is asked; its kind answers for the furniture.
int32_t FurnitureModel::GetKindValue() const {
  const CorpusModel* corpus = GetCorpusModel();
  return corpus ? corpus->GetBoardKind(CorpusSideID::Left) : 0;
}
// Computed anew on each call, so it follows scribe and plinth at once: 2000 high with a scribe of
// 50 and a plinth of 100 leaves 1850. The corpus sub-model has its own copy of the size, which
// changes only through UpdateCorpusSize.
double FurnitureModel::GetCorpusHeight() const { return fHeight - GetScribeHeight() - GetPlinthHeight(); }

void FurnitureModel::UpdateCorpusSize() {
  if (CorpusModel* corpus = GetCorpusModel()) corpus->SetDimensions(fWidth, GetCorpusHeight(), fDepth);
}

// The setters store the value and pass the sizes to the corpus and the back,
// nothing more: the validators run them on scratch copies, which must move
// nothing, and the settings dialog's dimension change moves the corpus
// fittings itself (CorpusFittings, through MoveFittings below).
void FurnitureModel::SetHeight(double value) {
  fHeight = value;
  UpdateCorpusSize();
  if (BackModel* back = GetBackModel()) back->SetCorpusDimensions(fWidth, GetCorpusHeight(), fDepth);
}
void FurnitureModel::SetWidth(double value) {
  fWidth = value;
  UpdateCorpusSize();
  if (BackModel* back = GetBackModel()) back->SetCorpusDimensions(fWidth, GetCorpusHeight(), fDepth);
}
// Sections, back, side boards and cuts have to turn over together; with one left out, that part
// would stay on the wrong side of the others. The overall sizes do not change.
void FurnitureModel::MirrorLeftRight() {
  if (SectionModel* section = GetSectionModel()) section->MirrorSections();
  if (BackModel* back = GetBackModel()) back->Mirror();
  if (CorpusModel* corpus = GetCorpusModel()) corpus->SwapLeftAndRight();
  if (ViewDependentDimensionsModel* cuts = GetViewDependentDimensionsModel()) cuts->SwapSides();
}

void FurnitureModel::SetDepth(double value) {
  fDepth = value;
  UpdateCorpusSize();
  if (BackModel* back = GetBackModel()) back->SetCorpusDimensions(fWidth, GetCorpusHeight(), fDepth);
}

// Looks among the groups inside the host's object, so it finds fittings of an earlier generation,
// not ones a model without an object would create.
std::vector<KDObjectHandle> FurnitureModel::GetFittingHandles() const {
  constexpr int32_t kDrawerFitting = 20;
  if (!fObjectHandle) return {};
  return CollectFittingGroupsOfType(fObjectHandle, kDrawerFitting);
}

void FurnitureModel::MoveFittings(const FittingsTransformData& data, const TXStringArray& partNames) {
  MoveFittingsOfParts(fObjectHandle, data, partNames);
}

// ---------------------------------------------------------------------------
// Members.

int32_t FurnitureModel::GetDisplayMode() const {
  const SettingsModel* s = GetSettingsModel();
  return s ? s->GetDisplayMode() : 1;
}
void FurnitureModel::SetDisplayMode(int32_t mode) {
  if (SettingsModel* s = GetSettingsModel()) s->SetDisplayMode(mode);
}
bool FurnitureModel::GetShowPlanCross() const {
  const SettingsModel* s = GetSettingsModel();
  return s ? s->GetShowPlanCross() : true;
}
void FurnitureModel::SetShowPlanCross(bool show) {
  if (SettingsModel* s = GetSettingsModel()) s->SetShowPlanCross(show);
}
TXString FurnitureModel::GetMaterialSetName() const {
  const MaterialSetModel* m = GetMaterialSetModel();
  return m ? m->GetMaterialSetName() : TXString();
}
void FurnitureModel::SetMaterialSetName(const TXString& name) {
  if (MaterialSetModel* m = GetMaterialSetModel()) m->SetMaterialSetName(name);
}
bool FurnitureModel::IsMaterialSetModified() const {
  const MaterialSetModel* m = GetMaterialSetModel();
  return m && m->IsMaterialSetModified();
}
void FurnitureModel::SetMaterialSetModified(bool modified) {
  if (MaterialSetModel* m = GetMaterialSetModel()) m->SetMaterialSetModified(modified);
}

// The first sub-model in slot order that has the group answers, whereas SetPartMaterial writes to
// each one that has it. A group nobody has gives a material 20 thick.
Material FurnitureModel::GetPartMaterial(int32_t group) const {
  for (const auto& sub : fSubModels)
    if (sub && sub->HasConstructionGroup(group)) return sub->GetConstructionGroupMaterial(group);
  return Material(20.0);
}
bool FurnitureModel::HasPartGroup(int32_t group) const {
  for (const auto& sub : fSubModels)
    if (sub && sub->HasConstructionGroup(group)) return true;
  return false;
}
std::vector<ConstructionGroup> FurnitureModel::GetPartGroups() const {
  std::vector<ConstructionGroup> groups;
  // Walks the numeric range of the enumeration, so a group numbered before UnitShelf or after
  // PartitionStile would not be listed.
  for (int32_t g = ConstructionGroup::UnitShelf; g <= ConstructionGroup::PartitionStile; ++g)
    if (HasPartGroup(g)) groups.push_back(g);
  return groups;
}
void FurnitureModel::SetPartMaterial(int32_t group, const Material& material) {
  for (const auto& sub : fSubModels)
    if (sub && sub->HasConstructionGroup(group)) sub->SetConstructionGroupMaterial(group, material);
}

TXStringArray FurnitureModel::GetHandleSymbolNames() const {
  const SectionModel* section = GetSectionModel();
  return section ? section->GetHandleSymbolNames() : TXStringArray();
}
// The leg symbol is listed when it has a name, whether or not the plinth is switched on.
TXStringArray FurnitureModel::GetPlinthSymbolNames() const {
  TXStringArray names;
  const PlinthModel* plinth = GetPlinthModel();
  if (plinth && !plinth->GetLegSymbolName().IsEmpty()) names.Append(plinth->GetLegSymbolName());
  return names;
}

// ---------------------------------------------------------------------------
// Persistence.

void FurnitureModel::AdoptLegacyDepth() {
  // Runs at the end of each load, when the corpus has read its data. The sizes go to the corpus
  // once more because a scribe or plinth just read can change the corpus height.
  if (CorpusModel* corpus = GetCorpusModel(); corpus && corpus->HasLegacyDepth()) corpus->TakeLegacyDepth(fDepth);
  UpdateCorpusSize();
}

void FurnitureModel::LoadFrom(IFurniturePluginBase& object, const KeepFlags& flags, bool dimensions,
                              bool attributes, bool conditional) {
  // The sizes come before the sub-models, because the conditional reader tests the stored data
  // against them.
  if (dimensions) {
    fWidth = object.GetWidth();
    fHeight = object.GetHeight();
    fDepth = object.GetDepth();
    fShow3DDetails = object.GetShow3DDetails();
  }
  SubModelsReader(*this, object, flags, conditional).Run();
  if (attributes) fPartAttributes.LoadFromObject(object.GetObjectHandle());
  AdoptLegacyDepth();
}

void FurnitureModel::SaveToObject(IFurniturePluginBase& object) {
  object.SetHeight(fHeight);
  object.SetWidth(fWidth);
  object.SetDepth(fDepth);
  object.SetShow3DDetails(fShow3DDetails);
  const KDObjectHandle handle = object.GetObjectHandle();
  // Without a handle only the four values above are passed on; the sub-models and part attributes
  // need an object to attach their data to.
  if (!handle) return;
  for (const auto& sub : fSubModels)
    if (sub) sub->SaveToObject(handle);
  fPartAttributes.SaveToObject(handle);
}

// A set flag means keep. The part attributes are no sub-model, so their flag, number 5, is looked
// at here and not in the action.
void FurnitureModel::DeleteSubModels(const KeepFlags& flags) {
  SubModelsDeleter(*this, flags).Run();
  if (!flags[5]) fPartAttributes.Clear();
}

void FurnitureModel::AddSubModels(const KeepFlags& flags) { SubModelsAdder(*this, flags).Run(); }

// The partial reload: flag 1 keeps the current sizes, flag 5 the part attributes, and the size
// conditions apply. Sub-models dropped by DeleteSubModels have to be put back with AddSubModels
// first, or their slots stay empty.
void FurnitureModel::ReadFromObject(IFurniturePluginBase& object, const KeepFlags& flags) {
  LoadFrom(object, flags, !flags[1], !flags[5], true);
}

void FurnitureModel::SaveAsRecordFormatDefaults(KDObjectHandle object, const TXString& formatName) {
  RecordFormatNode node(formatName);
  if (!node.IsValid() || !object) return;
  const KDObjectHandle format = node.GetHandle();
  for (const auto& sub : fSubModels) {
    if (!sub) continue;
    // The format's old data of this sub-model goes before the new data is written. The sub-model
    // itself serves as the carrier, so afterwards this model holds the data of the given object
    // and no longer its own.
    node.DetachAttachedData(sub->GetTag());
    sub->LoadFromObject(object);
    sub->SaveToObject(format);
  }
  // A copy of the records: the groups of no record do not travel along.
  fPartAttributes.Clear();
  fPartAttributes.LoadFromObject(object);
  fPartAttributes.SaveToObject(format);
}

void FurnitureModel::LoadRecordFormatDefaults(KDObjectHandle object, const TXString& formatName) {
  RecordFormatNode node(formatName);
  if (!node.IsValid() || !object) return;
  const KDObjectHandle format = node.GetHandle();
  for (const auto& sub : fSubModels) {
    // A sub-model the format has no data for is passed over, so the object keeps what it has
    // stored there.
    if (!sub || !sub->HasDataOnObject(format)) continue;
    sub->LoadFromObject(format);
    sub->SaveToObject(object);
  }
  // The attributes are cleared only when the format brings some of its own; otherwise the object's
  // stay as they are.
  if (ConstructionGroupAttributes::HasRecords(format)) {
    fPartAttributes.Clear();
    fPartAttributes.LoadFromObject(format);
    fPartAttributes.SaveToObject(object);
  }
}

bool FurnitureModel::LacksFurnitureData(KDObjectHandle object) const {
  // The section data alone decides, read through a fresh sub-model, so the state of this model has
  // no influence.
  return !SectionModel().HasDataOnObject(object);
}

// ---------------------------------------------------------------------------
// Generation.

CorpusSpace FurnitureModel::GetCorpusSpace() const {
  // The corpus fills the outlines first and the back then applies its allowance to them; in the
  // other order there would be nothing to apply it to.
  CorpusSpace space;
  if (const CorpusModel* corpus = GetCorpusModel()) corpus->FillCorpusGeometry(space);
  if (const BackModel* back = GetBackModel()) back->ApplyBackAllowance(space);
  return space;
}

CorpusSpace FurnitureModel::GetCorpusSpaceAbovePlinth() const {
  CorpusSpace space = GetCorpusSpace();
  const double lift = GetPlinthHeight();
  if (lift != 0) space.MoveOutlinesBy(lift);
  return space;
}

void FurnitureModel::PrepareSections() {
  if (SectionModel* section = GetSectionModel()) {
    section->PrunePartitionIds();
    section->PruneShelfIds();
    section->PruneFrontIds();
  }
}

// Builds the parts in corpus coordinates, with the corpus standing at height 0, and lifts them at
// the end. Along the way the sub-models enter the IDs of their parts in the registry, which
// RegisterPartIDs relies on.
void FurnitureModel::CreateParts(FurniturePartList& parts, FurnitureFittingList& fittings) {
  CorpusModel* corpus = GetCorpusModel();
  BackModel* back = GetBackModel();
  SectionModel* section = GetSectionModel();
  if (corpus) corpus->GenerateParts(parts, fRegistry, back);
  const CorpusSpace space = GetCorpusSpace();
  if (section) section->CreateSectionParts(space, parts);
  if (back) {
    // A copy is sized to the furniture, so that generating parts leaves the stored back unchanged.
    BackModel copy = *back;
    copy.SetCorpusDimensions(fWidth, GetCorpusHeight(), fDepth);
    copy.CreateParts(parts, space, fRegistry);
  }
  CreateDoorParts(parts, fittings);
  CreateDrawerParts(parts, fittings);
  CreateScribeParts(parts);
  CreatePlinthParts(parts, fittings);
  // This has to stay last: it lifts each part in the list, the plinth's included, and one added
  // afterwards would stand too low by the plinth height.
  RaiseByPlinth(parts);
  RaiseFittingsByPlinth(fittings);
}

void FurnitureModel::CreateScribeParts(FurniturePartList& parts) {
  // The scribe gets the height without the plinth because the lift is still to come: at 2000 with
  // a plinth of 100 it is told 1900, and the lift brings that to 2000. Without a scribe the ID is
  // set to -1, so none is left over from an earlier run.
  const ScribeModel* scribe = GetScribeModel();
  if (scribe && scribe->IsEnabled())
    scribe->CreateParts(fWidth, fHeight - GetPlinthHeight(), parts, fRegistry);
  else if (fRegistry)
    fRegistry->SetID(TXString("Scribe"), -1);
}

void FurnitureModel::CreatePlinthParts(FurniturePartList& parts, FurnitureFittingList& fittings) {
  // Both IDs are reset before the plinth is built, since a reset afterwards would wipe out what
  // its CreateParts enters. With the plinth switched off they stay at -1.
  if (fRegistry) {
    fRegistry->SetID(TXString("Plinth"), -1);
    fRegistry->SetID(TXString("Leg"), -1);
  }
  const PlinthModel* plinth = GetPlinthModel();
  if (plinth && plinth->IsEnabled()) plinth->CreateParts(fWidth, fDepth, parts, fittings, fRegistry);
}

namespace {

// Whole-column fronts in the space above the plinth, box fronts in the
// corpus space, with a working copy of the back sized to the furniture
// while the box fronts are laid out.
template <class Front>
void CreateFronts(const FurnitureModel& model, const SectionModel& section, const std::vector<int32_t>& columns,
                  const std::vector<int32_t>& kinds, IPartIDRegistry* registry, FurniturePartList& parts,
                  FurnitureFittingList& fittings) {
  std::vector<FrontDescription> fronts = section.GetColumnFrontDescriptions(columns, model.GetCorpusSpaceAbovePlinth());
  {
    std::optional<BackModel> back;
    if (const BackModel* stored = model.GetBackModel()) {
      back.emplace(*stored);
      back->SetCorpusDimensions(model.GetWidth(), model.GetCorpusHeight(), model.GetDepth());
    }
    const CorpusSpace space = model.GetCorpusSpace();
    // All columns are visited, not just those in the list, and the kinds decide which box fronts
    // are described. They join the column fronts in one list, so a single call below makes the
    // parts of both.
    for (int32_t c = 0; c < section.GetColumnCount(); ++c) section.GetBoxFrontDescriptions(c, kinds, space, fronts);
  }
  Front().CreateFrontParts(parts, fittings, fronts, registry);
}

}  // namespace

void FurnitureModel::CreateDoorParts(FurniturePartList& parts, FurnitureFittingList& fittings) {
  const SectionModel* section = GetSectionModel();
  if (!section) return;
  // Kinds 1 to 3 are built as doors and 4 to 8 as drawers. The two lists must not overlap, or a
  // box front would be built twice.
  CreateFronts<DoorModel>(*this, *section, section->GetColumnsWithDoors(), {1, 2, 3}, fRegistry, parts, fittings);
}

void FurnitureModel::CreateDrawerParts(FurniturePartList& parts, FurnitureFittingList& fittings) {
  const SectionModel* section = GetSectionModel();
  if (!section) return;
  CreateFronts<DrawerModel>(*this, *section, section->GetColumnsWithDrawers(), {4, 5, 6, 7, 8}, fRegistry, parts,
                            fittings);
}

void FurnitureModel::RegisterPartIDs() {
  // The parts are thrown away; what counts is that generating them fills the registry. One run is
  // enough when the registry then holds an ID or there is no registry, and an empty one gets a
  // second and last run.
  for (int run = 0; run < 2; ++run) {
    FurniturePartList parts;
    FurnitureFittingList fittings;
    CreateParts(parts, fittings);
    if (!fRegistry || fRegistry->GetCount() > 0) break;
  }
}

// Each call generates the whole furniture at least once, so a caller that needs the IDs repeatedly
// should keep the list. Without a registry it is empty.
std::vector<int32_t> FurnitureModel::GetPartIDs() {
  RegisterPartIDs();
  return fRegistry ? fRegistry->GetIDs() : std::vector<int32_t>();
}

void FurnitureModel::RaiseByPlinth(FurniturePartList& parts) const {
  const double lift = GetPlinthHeight();
  if (lift != 0) parts.RaiseAll(lift);
}

void FurnitureModel::RaiseFittingsByPlinth(FurnitureFittingList& fittings) const {
  const double lift = GetPlinthHeight();
  if (lift != 0) fittings.ApplyPlacementToFittings(lift);
}

double FurnitureModel::GetFrontProjection() const {
  const SectionModel* section = GetSectionModel();
  return section ? section->GetMaxFrontProjection() : 0;
}

YDPolygon2D FurnitureModel::GetPlanOutline() const {
  // The fronts stand out before the corpus, whose front edge is at y = 0. With a width of 800, a
  // depth of 400 and a projection of 20 the outline spans (0, -20) to (800, 400); the first point
  // is repeated to close it.
  const double p = GetFrontProjection();
  YDPolygon2D outline;
  outline.AddVertex(0, -p);
  outline.AddVertex(fWidth, -p);
  outline.AddVertex(fWidth, fDepth);
  outline.AddVertex(0, fDepth);
  outline.AddVertex(0, -p);
  return outline;
}

YDPolygon2D FurnitureModel::GetSecondOutline() const {
  const ViewDependentDimensionsModel* d = GetViewDependentDimensionsModel();
  // The side view runs along the depth, and only the right-hand cuts are applied to it; without
  // the model of the cuts they are 0.
  return CutOutline(fDepth, fHeight, 0, 0, d ? d->GetRX() : 0, d ? d->GetRY() : 0);
}

// ---------------------------------------------------------------------------
// Fitting to the size.

void FurnitureModel::FitLayoutToSize() {
  // The columns are fitted to the full width, the boxes to the corpus height, which leaves out
  // scribe and plinth. The column count is read after the columns are fitted, so the loop sees the
  // final number.
  ColumnsResizer columns(*this);
  columns.SetTotalSize(fWidth);
  columns.Fit();
  BoxesResizer boxes(*this);
  boxes.SetTotalSize(GetCorpusHeight());
  SectionModel* section = GetSectionModel();
  for (int32_t c = 0; section && c < section->GetColumnCount(); ++c) boxes.FitColumn(c);
}

void FurnitureModel::RemoveUnfittingFronts() {
  SectionModel* section = GetSectionModel();
  if (!section) return;
  // A size still at 0 would let no front fit, so the furniture's overall size stands in for it,
  // here and for widths and box heights below.
  const double corpusHeight = IsZero(GetCorpusHeight()) ? fHeight : GetCorpusHeight();
  auto widthOf = [&](int32_t c) {
    const double w = section->GetColumnWidth(c);
    return IsZero(w) ? fWidth : w;
  };
  std::vector<int32_t> columns;
  for (int32_t c = 0; c < section->GetColumnCount(); ++c) {
    const int32_t kind = section->GetColumnFrontKind(c);
    if (!section->GetColumnGap(c).FitsInto(FrontSize{widthOf(c), corpusHeight}, kind)) columns.push_back(c);
  }
  std::vector<BoxAddress> boxes;
  for (int32_t c = 0; c < section->GetColumnCount(); ++c)
    for (int32_t r = 0; r < section->GetBoxCount(c); ++r) {
      const BoxAddress a(c, r);
      const double h = section->GetBoxHeight(a);
      const int32_t kind = section->GetFrontKind(a);
      if (!section->GetBoxGap(a).FitsInto(FrontSize{widthOf(c), IsZero(h) ? fHeight : h}, kind)) boxes.push_back(a);
    }
  // Fronts are removed only after both lists are complete, so taking off a column's front cannot
  // influence the test of a box. The gap goes back to its default together with the kind, since it
  // was the gap that did not fit.
  for (int32_t c : columns) {
    section->SetColumnFrontKind(c, 0);
    if (SectionColumn* column = section->GetColumn(c)) column->SetFrontGap(FrontGap());
  }
  for (const BoxAddress& a : boxes) {
    section->SetBoxFrontKind(a, 0);
    if (SectionBox* box = section->GetBox(a)) box->SetFrontGap(FrontGap());
  }
}

// ---------------------------------------------------------------------------
// Size predicates.

namespace {
bool WithinSize(double x, double limit) { return SizeAtLeast(x, kMinimumSize) && SizeAtMost(x, limit); }
}  // namespace

// Each width is tested on its own against the minimum and the furniture's width; whether they add
// up to it is not looked at. Without a section model or a column the answer is false.
bool FurnitureModel::AreColumnWidthsValid() const {
  const SectionModel* section = GetSectionModel();
  if (!section || section->GetColumnCount() < 1) return false;
  for (int32_t c = 0; c < section->GetColumnCount(); ++c)
    if (!WithinSize(section->GetColumnWidth(c), fWidth)) return false;
  return true;
}

bool FurnitureModel::AreColumnBoxHeightsValid(int32_t column) const {
  const SectionModel* section = GetSectionModel();
  // With no section there is no height to object to, so a single column passes, while
  // AreBoxHeightsValid answers false in that case before it gets here.
  if (!section) return true;
  for (int32_t r = 0; r < section->GetBoxCount(column); ++r)
    if (!WithinSize(section->GetBoxHeight(BoxAddress(column, r)), fHeight)) return false;
  return true;
}

bool FurnitureModel::AreBoxHeightsValid() const {
  const SectionModel* section = GetSectionModel();
  if (!section || section->GetColumnCount() < 1) return false;
  for (int32_t c = 0; c < section->GetColumnCount(); ++c)
    if (!AreColumnBoxHeightsValid(c)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// The validation copy.

FurnitureModelForValidation::FurnitureModelForValidation() : FurnitureModel(0, 0, 0) { fRegistry = &fEmptyRegistry; }

// Starts from the default constructor, so the copy has sub-models of its own and points at its own
// empty registry. Changes made to it, and IDs it registers, do not reach the source.
FurnitureModelForValidation::FurnitureModelForValidation(const FurnitureModel& source)
    : FurnitureModelForValidation() {
  CopyValidationData(*this, source);
}

void FurnitureModelForValidation::CopyValidationData(FurnitureModel& target, const FurnitureModel& source) {
  target.SetWidth(source.GetWidth());
  target.SetDepth(source.GetDepth());
  target.SetHeight(source.GetHeight());
  SectionModel* to = target.GetSectionModel();
  const SectionModel* from = source.GetSectionModel();
  if (to && from) {
    // The counts come first, because a column or box has to exist before its size can be stored.
    // The section model is called directly, since FurnitureModel's own SetColumnCount and
    // SetBoxCount would make the sizes equal.
    to->SetColumnCount(from->GetColumnCount());
    for (int32_t c = 0; c < from->GetColumnCount(); ++c) {
      to->SetBoxCount(c, from->GetBoxCount(c));
      // The partition's material is rebuilt from its thickness alone; its other properties do not
      // come along.
      target.SetPartitionMaterial(c, Material(source.GetPartitionThickness(c)));
      for (int32_t r = 0; r < from->GetBoxCount(c); ++r)
        to->SetBoxHeight(BoxAddress(c, r), from->GetBoxHeight(BoxAddress(c, r)));
    }
    for (int32_t c = 0; c < from->GetColumnCount(); ++c) to->SetColumnWidth(c, from->GetColumnWidth(c));
  }
  if (ScribeModel* s = target.GetScribeModel(); s && source.GetScribeModel()) {
    s->SetEnabled(source.GetScribeModel()->IsEnabled());
    // The stored height is taken, not the effective one, so that a scribe switched on later in the
    // copy has its real height. The plinth below is treated the same way.
    s->SetHeight(source.GetScribeModel()->GetHeight());
    s->SetRecess(source.GetScribeModel()->GetRecess());
  }
  if (PlinthModel* p = target.GetPlinthModel(); p && source.GetPlinthModel()) {
    const PlinthModel& q = *source.GetPlinthModel();
    p->SetEnabled(q.IsEnabled());
    p->SetHeight(q.GetPlinthHeight());
    p->SetRecess(q.GetRecess());
    p->SetKind(q.GetKind());
    p->SetLegSymbolName(q.GetLegSymbolName());
  }
}

// The corpus height is a condition of its own: a furniture height that passes can still fail here
// when scribe and plinth leave less than the minimum between them.
bool FurnitureModelForValidation::AreSizesValid() const {
  return SizeAtLeast(GetWidth(), kMinimumSize) && SizeAtLeast(GetHeight(), kMinimumSize) &&
         SizeAtLeast(GetDepth(), kMinimumSize) && SizeAtLeast(GetCorpusHeight(), kMinimumSize);
}

namespace {
double ScribeHeightOf(const FurnitureModel& model) {
  const ScribeModel* scribe = model.GetScribeModel();
  return scribe ? scribe->GetEffectiveHeight() : 0.0;
}
double PlinthHeightOf(const FurnitureModel& model) {
  const PlinthModel* plinth = model.GetPlinthModel();
  return plinth ? plinth->GetPresentPlinthHeight() : 0.0;
}
}  // namespace

// The present plinth height is left out, as it is the value to be replaced: at 2000 with a scribe
// of 50, the limit is 1950 less the minimum corpus height. It turns negative when there is no
// room.
double FurnitureModelForValidation::MaxPlinthHeight() const {
  return GetHeight() - ScribeHeightOf(*this) - kMinimumSize;
}

// A height of 0 does not fit; a plinth that is not wanted is switched off instead. A height equal
// to MaxPlinthHeight still fits, within the tolerance.
bool FurnitureModelForValidation::PlinthHeightFits(double height) const {
  return RJCompare::IsPositive(height, RJCompare::kZeroTolerance) &&
         SizeAtLeast(GetHeight() - ScribeHeightOf(*this) - height, kMinimumSize);
}

// The counterpart of MaxPlinthHeight: here the plinth is taken off and the scribe's own present
// height is left out.
double FurnitureModelForValidation::MaxScribeHeight() const {
  return GetHeight() - PlinthHeightOf(*this) - kMinimumSize;
}

bool FurnitureModelForValidation::ScribeHeightFits(double height) const {
  return RJCompare::IsPositive(height, RJCompare::kZeroTolerance) &&
         SizeAtLeast(GetHeight() - PlinthHeightOf(*this) - height, kMinimumSize);
}

// ---------------------------------------------------------------------------
// The holder.

FurnitureModel* FurnitureModelHolder::Load(KDObjectHandle object) {
  // Built from the bottom up: the registry refers to the parts and the name creator, and the model
  // points at the registry and the class model. The holder stays the owner, so the pointer it
  // returns is valid only as long as the holder lives and no other object is loaded.
  CabinetPluginObject wrapper(object);
  fParts = std::make_unique<ConstructionParts>();
  fParts->LoadFromObject(object);
  fNames = std::make_unique<YDPartNameCreator>();
  fRegistry = std::make_unique<PartIDRegistry>(*fParts, *fNames);
  fClassModel = wrapper.CreateClassModel();
  fClassModel->LoadFromObject(object);
  fModel = std::make_unique<FurnitureModel>(wrapper, fRegistry.get(), fClassModel.get());
  return fModel.get();
}

FurnitureModelHolder::~FurnitureModelHolder() {
  // The reverse of Load: the model goes before the registry and class model it points at, and the
  // registry before the parts and names it was made with. Resetting them by hand keeps this order
  // whatever the order of the members.
  fModel.reset();
  fRegistry.reset();
  fClassModel.reset();
  fParts.reset();
  fNames.reset();
}

// ---------------------------------------------------------------------------
// Sub-model actions.

void SubModelsAction::Run() {
  // A set flag keeps the group it belongs to. Scribe and plinth come before the corpus, because
  // the corpus height is what those two leave over.
  if (!fFlags[6]) ActMaterialSet();
  if (!fFlags[4]) ActScribe();
  if (!fFlags[3]) ActPlinth();
  if (!fFlags[2]) ActSection();
  // Corpus and back are also handled when only the scribe or the plinth is to change, since their
  // height depends on both.
  if (!fFlags[1] || !fFlags[4] || !fFlags[3]) {
    ActCorpus();
    ActBack();
  }
  if (!fFlags[1]) {
    ActSettings();
    ActViewDependentDimensions();
  }
}

void SubModelsAdder::Put(int index, std::unique_ptr<SubModel> model) {
  auto& list = fModel.GetSubModels();
  // The list gets its full length on the first call, so slots not yet filled, or kept out by a
  // flag, hold null. Loops over the sub-models therefore test each one.
  if (list.size() < kSubModelCount) list.resize(kSubModelCount);
  list[size_t(index)] = std::move(model);
}
void SubModelsAdder::ActScribe() { Put(kScribeSlot, std::make_unique<ScribeModel>()); }
void SubModelsAdder::ActPlinth() { Put(kPlinthSlot, std::make_unique<PlinthModel>()); }
void SubModelsAdder::ActCorpus() {
  // Takes the model's sizes as they are now, so the width, height and depth, and the scribe and
  // plinth slots, have to be set before this runs.
  Put(kCorpusSlot,
      std::make_unique<CorpusModel>(fModel.GetWidth(), fModel.GetCorpusHeight(), fModel.GetDepth()));
}
void SubModelsAdder::ActSection() { Put(kSectionSlot, std::make_unique<SectionModel>(fModel.GetPartIDRegistry())); }
void SubModelsAdder::ActBack() {
  Put(kBackSlot, std::make_unique<BackModel>());
}
void SubModelsAdder::ActSettings() { Put(kSettingsSlot, std::make_unique<SettingsModel>(1)); }
void SubModelsAdder::ActMaterialSet() { Put(kMaterialSetSlot, std::make_unique<MaterialSetModel>()); }
void SubModelsAdder::ActViewDependentDimensions() {
  Put(kViewDependentDimensionsSlot, std::make_unique<ViewDependentDimensionsModel>());
}

void SubModelsDeleter::Drop(int index) {
  auto& list = fModel.GetSubModels();
  // Only the content goes; the list keeps its length, so the other sub-models stay at their slot
  // numbers.
  if (size_t(index) < list.size()) list[size_t(index)].reset();
}

void SubModelsReader::Read(int index) {
  auto& list = fModel.GetSubModels();
  // Reads into the sub-model already in the slot and creates none, so an empty slot stays empty.
  if (size_t(index) < list.size() && list[size_t(index)] && fObject)
    list[size_t(index)]->LoadFromObject(fObject->GetObjectHandle());
}

void SubModelsReader::ActScribe() {
  if (!fConditional) return Read(kScribeSlot);
  const double h = ScribeModel().GetHeight();
  FurnitureModelForValidation check(fModel);
  if (IsZero(h) || h < 0 || !SizeAtLeast(check.GetHeight() - check.GetPlinthHeight() - h, kMinimumSize)) return;
  Read(kScribeSlot);
}

void SubModelsReader::ActPlinth() {
  if (!fConditional) return Read(kPlinthSlot);
  const double h = PlinthModel().GetPlinthHeight();
  FurnitureModelForValidation check(fModel);
  if (IsZero(h) || h < 0 || !SizeAtLeast(check.GetHeight() - check.GetScribeHeight() - h, kMinimumSize)) return;
  Read(kPlinthSlot);
  // A plinth just read changes the corpus height, so the boxes of each column are fitted again.
  BoxesResizer boxes(fModel);
  SectionModel* section = fModel.GetSectionModel();
  for (int32_t c = 0; section && c < section->GetColumnCount(); ++c) boxes.FitColumn(c);
}

void SubModelsReader::ActSection() {
  if (!fObject) return;
  if (!fConditional) return Read(kSectionSlot);
  // The stored layout is read into a scratch section first, so that the model's own one is
  // untouched when the layout is refused. The test uses the average width: 900 with 3 stored
  // columns is tested as 300, however the widths are really spread.
  SectionModel probe;
  probe.LoadFromObject(fObject->GetObjectHandle());
  const int32_t n = probe.GetColumnCount();
  // The column list reads a stored count of 0 as one column, so n is never 0.
  if (!SizeAtLeast(fModel.GetWidth() / n, kMinimumSize)) return;
  Read(kSectionSlot);
}

}  // namespace Shelving
