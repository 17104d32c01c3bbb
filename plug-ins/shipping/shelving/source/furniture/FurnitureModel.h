// One piece of furniture in memory: its outer sizes and eight sub-models
// (sections, scribe, plinth, corpus, back, settings, material set,
// view-dependent dimensions), read from and written to the host object.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "AttributesModel.h"
#include "BackModel.h"
#include "ClassModel.h"
#include "CorpusModel.h"
#include "CorpusSpace.h"
#include "FittingsTransformData.h"
#include "FurnitureSubModels.h"
#include "PartIDRegistry.h"
#include "PlinthScribe.h"
#include "SectionModel.h"
#include "SubModel.h"
#include "TXStringArray.h"

namespace Shelving {

class IFurniturePluginBase;
class IFurniturePluginObject;

// Seven bytes; 0 means: act on this category (0 classes, 1 dimensions with
// corpus, back, settings and view-dependent dimensions, 2 sections, 3
// plinth, 4 scribe, 5 part attributes, 6 material set).
using KeepFlags = std::array<uint8_t, 7>;
inline KeepFlags NoKeepFlags() { return KeepFlags{0, 0, 0, 0, 0, 0, 0}; }

enum SubModelSlot {
  kSectionSlot = 0,
  kScribeSlot = 1,
  kPlinthSlot = 2,
  kCorpusSlot = 3,
  kBackSlot = 4,
  kSettingsSlot = 5,
  kMaterialSetSlot = 6,
  kViewDependentDimensionsSlot = 7,
  kSubModelCount = 8
};

class FurnitureModel {
 public:
  // A model of the default sizes bound to nothing.
  FurnitureModel() : FurnitureModel(nullptr, nullptr) {}
  FurnitureModel(IFurniturePluginObject& object, IPartIDRegistry* registry, ClassModel* classModel);
  FurnitureModel(IPartIDRegistry* registry, ClassModel* classModel);
  FurnitureModel(double width, double height, double depth);
  FurnitureModel(const FurnitureModel&);
  FurnitureModel& operator=(const FurnitureModel&);
  virtual ~FurnitureModel();
  // Binds the model to the object, registry and class model and reads the
  // object's sizes and stored sub-models, as the object's constructor does.
  void InitialiseFor(IFurniturePluginObject& object, IPartIDRegistry* registry, ClassModel* classModel);

  // ---- dimensions ----
  double GetHeight() const { return fHeight; }
  double GetWidth() const { return fWidth; }
  double GetDepth() const { return fDepth; }
  void SetHeight(double value);
  void SetWidth(double value);
  void SetDepth(double value);
  void UpdateCorpusSize();
  // Left and right exchanged: the columns in reverse order with their
  // fronts mirrored, then the back, the corpus sides and the front view's
  // corner cuts. Its own inverse.
  void MirrorLeftRight();
  double GetCorpusHeight() const;
  double GetPlinthHeight() const;
  double GetScribeHeight() const;
  bool GetShow3DDetails() const { return fShow3DDetails; }
  // The cabinet's details switch; written to the object with the sizes.
  void SetShow3DDetails(bool on) { fShow3DDetails = on; }
  // The model's kind value: the construction kind of the first carcass
  // board (0 without a carcass).
  int32_t GetKindValue() const;

  // ---- sub-models ----
  SectionModel* GetSectionModel() const { return Slot<SectionModel>(kSectionSlot); }
  // The front gaps of a column and of a box, through the section model; the
  // default gap without one.
  FrontGap GetColumnGap(int32_t column) const {
    const SectionModel* section = GetSectionModel();
    return section ? section->GetColumnGap(column) : FrontGap();
  }
  FrontGap GetBoxGap(const BoxAddress& box) const {
    const SectionModel* section = GetSectionModel();
    return section ? section->GetBoxGap(box) : FrontGap();
  }
  ScribeModel* GetScribeModel() const { return Slot<ScribeModel>(kScribeSlot); }
  PlinthModel* GetPlinthModel() const { return Slot<PlinthModel>(kPlinthSlot); }
  CorpusModel* GetCorpusModel() const { return Slot<CorpusModel>(kCorpusSlot); }
  BackModel* GetBackModel() const { return Slot<BackModel>(kBackSlot); }
  SettingsModel* GetSettingsModel() const { return Slot<SettingsModel>(kSettingsSlot); }
  MaterialSetModel* GetMaterialSetModel() const { return Slot<MaterialSetModel>(kMaterialSetSlot); }
  ViewDependentDimensionsModel* GetViewDependentDimensionsModel() const {
    return Slot<ViewDependentDimensionsModel>(kViewDependentDimensionsSlot);
  }
  std::vector<std::unique_ptr<SubModel>>& GetSubModels() { return fSubModels; }
  IPartIDRegistry* GetPartIDRegistry() const { return fRegistry; }
  ConstructionGroupAttributes& GetPartAttributes() { return fPartAttributes; }
  KDObjectHandle GetObjectHandle() const { return fObjectHandle; }
  ClassModel* GetClassModel() const { return fClassModel; }

  // ---- fittings and change hooks ----
  // The fittings that hang on the parts of those (registered) names move by
  // the data: the slave objects stored on the furniture's host object. A
  // model without a host object has no fittings to move. Virtual so that a
  // fixture can watch the moves.
  virtual void MoveFittings(const FittingsTransformData& data, const TXStringArray& partNames);
  // Called by the cabinet code when it has moved the object's parts, when a
  // change of the object is over and when its parts have been built. The
  // furniture of this module has nothing more to do at any of them.
  void MoveHook(const FittingsTransformData&) {}
  void EndOfChangeHook() {}
  void AfterBuildHook() {}
  // The fittings the furniture's host object holds: its drawer fitting
  // groups (type 20), in the order the object's members are walked; none
  // without a host object.
  std::vector<KDObjectHandle> GetFittingHandles() const;

  int32_t GetDisplayMode() const;
  void SetDisplayMode(int32_t mode);
  bool GetShowPlanCross() const;
  void SetShowPlanCross(bool show);
  TXString GetMaterialSetName() const;
  void SetMaterialSetName(const TXString& name);
  bool IsMaterialSetModified() const;
  void SetMaterialSetModified(bool modified);
  // The same flag as the applied set's: 1 when the last applied set lacked
  // the material of a part, else 0.
  int GetMaterialSetIncomplete() const { return IsMaterialSetModified() ? 1 : 0; }
  void SetMaterialSetIncomplete(int incomplete) { SetMaterialSetModified(incomplete != 0); }
  // The material of a construction group: the first sub-model that keeps it.
  Material GetPartMaterial(int32_t group) const;
  // Whether a sub-model keeps the group's material; the groups 0 to 10 that
  // one does, in order.
  bool HasPartGroup(int32_t group) const;
  std::vector<ConstructionGroup> GetPartGroups() const;
  void SetPartMaterial(int32_t group, const Material& material);

  TXStringArray GetHandleSymbolNames() const;
  TXStringArray GetPlinthSymbolNames() const;

  // ---- editing (columns from 0, box -1 the whole column, corpus elements 0
  // the left side, 1 to n - 1 the partitions, n the right side) ----
  int32_t GetColumnCount() const;
  // Below 1 is 1; partition material kept; equal widths; single-box columns
  // get the full height.
  void SetColumnCount(int32_t n);
  int32_t GetPartitionCount() const;
  void CommitColumnCount();
  std::vector<SectionBox> GetColumnBoxes(int32_t column) const;
  double GetColumnWidth(int32_t column) const;
  void SetColumnWidth(int32_t column, double width);
  void SetColumnWidths(const std::vector<int32_t>& columns, double width);
  void SetAllColumnWidths(double width);
  void SetEqualColumnWidths();
  // The corpus outline's width over the column count.
  double GetEqualColumnWidth() const;
  bool HaveEqualColumnWidths() const;
  void RemoveColumn(int32_t column);
  SectionColumn* GetColumn(int32_t column);
  SectionBox* GetBox(const BoxAddress& cell);
  std::vector<int32_t> GetColumnsWithDoors() const;
  std::vector<int32_t> GetColumnsWithDrawers() const;
  // The doors and the drawers of the section: every leaf of a door front
  // and every drawer of a drawer front, of whole columns and of boxes.
  int32_t GetDoorCount() const;
  int32_t GetDrawerCount() const;
  bool IsLeftSide(int32_t element) const { return element == 0; }
  bool IsRightSide(int32_t element) const { return element == GetColumnCount(); }
  bool IsPartition(int32_t element) const { return element > 0 && element < GetColumnCount(); }
  int32_t GetPartitionConfiguration(int32_t column) const;
  void SetPartitionConfiguration(int32_t column, int32_t value);
  double GetPartitionThickness(int32_t column) const;
  void SetPartitionMaterial(int32_t column, const Material& material);
  // Corpus elements 0 (the left board), the column count (the right board)
  // and 1 to count - 1 (partition i - 1); other indexes change nothing.
  void SetVerticalElementsMaterial(const std::vector<int32_t>& elements, const Material& material);
  // The shelves above the listed boxes of a column (the top box has none).
  void SetShelvesMaterial(int32_t column, const std::vector<int32_t>& rows, const Material& material);
  int32_t GetBoxCount(int32_t column) const;
  int32_t GetShelfCount(int32_t column) const;
  void SetBoxCount(int32_t column, int32_t n);
  void SetEqualBoxHeights(int32_t column);
  double GetEqualBoxHeight(int32_t column) const;
  double GetBoxHeight(const BoxAddress& cell) const;
  void SetBoxHeight(const BoxAddress& cell, double height);
  void SetBoxHeights(int32_t column, double height);
  bool HaveSameBoxCount(const std::vector<int32_t>& columns) const;
  int32_t GetShelfConfiguration(const BoxAddress& cell) const;
  void SetShelfConfiguration(const BoxAddress& cell, int32_t value);
  void RemoveBox(const BoxAddress& cell);
  int32_t GetColumnFrontKind(int32_t column) const;
  void SetColumnFrontKind(int32_t column, int32_t kind);
  int32_t GetBoxFrontKind(const BoxAddress& cell) const;
  void SetBoxFrontKind(const BoxAddress& cell, int32_t kind);
  double GetBoxFrontHorizontalGaps(const BoxAddress& cell) const;
  double GetBoxFrontVerticalGaps(const BoxAddress& cell) const;
  // Part identifier to material; keep flag 6 leaves the materials alone.
  void ApplyMaterialSet(const KeepFlags& flags, const std::map<int32_t, Material>& set);
  void CollectMaterials(const KeepFlags& flags, std::map<int32_t, Material>& set);
  // The section model's door and drawer materials.
  Material GetSectionMaterial() const;
  Material GetSectionSecondMaterial() const;
  // The width x height front outline with the view-dependent dimensions'
  // corner cuts (a plain rectangle without them).
  YDPolygon2D GetFrontViewDimensionOutline() const;

  // ---- persistence ----
  void SaveToObject(IFurniturePluginBase& object);
  void DeleteSubModels(const KeepFlags& flags);
  void AddSubModels(const KeepFlags& flags);
  void ReadFromObject(IFurniturePluginBase& object, const KeepFlags& flags);
  // Copies what an object stores into the record format of that name.
  void SaveAsRecordFormatDefaults(KDObjectHandle object, const TXString& formatName);
  // From the record format onto the object; the model takes the stored data.
  void LoadRecordFormatDefaults(KDObjectHandle object, const TXString& formatName);
  bool LacksFurnitureData(KDObjectHandle object) const;

  // ---- generation and queries ----
  void CreateParts(FurniturePartList& parts, FurnitureFittingList& fittings);
  void CreateDoorParts(FurniturePartList& parts, FurnitureFittingList& fittings);
  void CreateDrawerParts(FurniturePartList& parts, FurnitureFittingList& fittings);
  void CreateScribeParts(FurniturePartList& parts);
  void CreatePlinthParts(FurniturePartList& parts, FurnitureFittingList& fittings);
  void PrepareSections();
  // The corpus boards and then the partitions (the dialog's preview).
  void CreateCorpusAndPartitionParts(FurniturePartList& parts, FurnitureFittingList& fittings);
  // The corpus and section boards the preview shows as outlines only: the
  // placeholders of boards that are not built.
  void CreatePreviewOutlinedParts(FurniturePartList& outlined);
  // Generates into scratch lists so every part has registered its name; once
  // more when nothing was registered.
  void RegisterPartIDs();
  std::vector<int32_t> GetPartIDs();
  void RaiseByPlinth(FurniturePartList& parts) const;
  void RaiseFittingsByPlinth(FurnitureFittingList& fittings) const;
  void RaiseOutlinesByPlinth(std::vector<YDPolygon2D>& outlines) const;
  CorpusSpace GetCorpusSpace() const;
  CorpusSpace GetCorpusSpaceAbovePlinth() const;
  double GetUsableDepth() const { return GetCorpusSpace().UsableDepth(); }
  YDPolygon2D GetPlanOutline() const;
  // The outline seen from the side: depth across, height up, with the cut
  // the view-dependent dimensions keep on the right (a plain rectangle
  // without one).
  YDPolygon2D GetSecondOutline() const;
  double GetFrontProjection() const;

  // ---- the furniture seen from the front (points and outlines in (x, z)) ----
  FrontDescription GetColumnFront(int32_t column) const;
  FrontDescription GetBoxFront(const BoxAddress& cell) const;
  // Left side, partitions, right side; equal outlines once; above the plinth.
  void ListCorpusElements(const CorpusSpace& space, FurniturePartList& elements);
  int32_t FindCorpusElementAt(const YDPoint2D& point);
  int32_t FindColumnAt(const YDPoint2D& point) const;
  BoxAddress FindBoxAt(const YDPoint2D& point) const;
  std::vector<YDPolygon2D> GetElementOutlines(const std::vector<int32_t>& elements);
  std::vector<YDPolygon2D> GetColumnOutlines(const std::vector<int32_t>& columns) const;
  std::vector<YDPolygon2D> GetBoxOutlines(const std::vector<BoxAddress>& cells) const;
  // The first board of the selected top, bottom or shelf; empty for none.
  std::vector<YDPolygon2D> GetSelectionOutline(const TopBottomShelfSelection& selection) const;
  TopBottomShelfSelection ClassifyPointInFront(const YDPoint2D& point) const;
  bool IsSelectableAt(const YDPoint2D& point) const { return ClassifyPointInFront(point).IsValid(); }
  // (column, shelf index), or (-1, -1).
  BoxAddress FindShelfAt(const YDPoint2D& point) const;
  double SumOfColumnWidths(int32_t first, int32_t last) const;
  double SumOfAllColumnWidths() const;
  double SumOfBoxHeights(int32_t column) const;

  // Refit and clean up after a size change (the recalculation's steps).
  void FitLayoutToSize();
  void RemoveUnfittingFronts();
  // The depth a front may take: the outer depth, less the back's thickness
  // and setback where there is a back.
  double GetLengthForFronts() const;

  // ---- size predicates ----
  // Whether every column width is valid (what the column width validator
  // asks as ColumnsValid).
  bool AreColumnWidthsValid() const;
  bool AreBoxHeightsValid() const;
  bool AreColumnBoxHeightsValid(int32_t column) const;

 protected:
  template <class T>
  T* Slot(int index) const {
    return size_t(index) < fSubModels.size() ? static_cast<T*>(fSubModels[size_t(index)].get()) : nullptr;
  }
  void LoadFrom(IFurniturePluginBase& object, const KeepFlags& flags, bool dimensions, bool attributes,
                bool conditional);
  void AdoptLegacyDepth();

  IPartIDRegistry* fRegistry = nullptr;
  double fHeight = 2000;
  double fWidth = 1000;
  double fDepth = 300;
  bool fShow3DDetails = false;
  // Any class model, not only the furniture object's own: the record
  // format a kind's preferences edit hands the dialog's model a template
  // class model (the shelf base format node's class model), which the
  // furniture model's own member type must take.
  ClassModel* fClassModel = nullptr;
  std::vector<std::unique_ptr<SubModel>> fSubModels;
  ConstructionGroupAttributes fPartAttributes;
  KDObjectHandle fObjectHandle = nullptr;
};

// The detached copy on which sizes are validated: no registry names are
// made, nothing is written to an object.
class FurnitureModelForValidation : public FurnitureModel {
 public:
  FurnitureModelForValidation();
  explicit FurnitureModelForValidation(const FurnitureModel& source);
  static void CopyValidationData(FurnitureModel& target, const FurnitureModel& source);
  // Outer sizes at least 50, and at least 50 left above plinth and scribe.
  bool AreSizesValid() const;
  // The height limits of plinth and scribe: the carcass keeps at least 50
  // between them. The plinth is measured against the scribe's effective
  // height, the scribe against the present plinth's height.
  double MaxPlinthHeight() const;
  bool PlinthHeightFits(double height) const;
  double MaxScribeHeight() const;
  bool ScribeHeightFits(double height) const;

 private:
  EmptyPartIDRegistry fEmptyRegistry;
};

// A loaded model with everything it needs, all owned.
class FurnitureModelHolder {
 public:
  FurnitureModel* Load(KDObjectHandle object);
  FurnitureModel* GetModel() const { return fModel.get(); }
  ~FurnitureModelHolder();

 private:
  std::unique_ptr<ConstructionParts> fParts;
  std::unique_ptr<YDPartNameCreator> fNames;
  std::unique_ptr<PartIDRegistry> fRegistry;
  std::unique_ptr<ClassModel> fClassModel;
  std::unique_ptr<FurnitureModel> fModel;
};

// The category actions over the sub-model list under keep flags.
class SubModelsAction {
 public:
  SubModelsAction(FurnitureModel& model, IFurniturePluginBase* object, const KeepFlags& flags)
      : fModel(model), fObject(object), fFlags(flags) {}
  virtual ~SubModelsAction() = default;
  void Run();
  virtual void ActScribe() = 0;
  virtual void ActPlinth() = 0;
  virtual void ActCorpus() = 0;
  virtual void ActSection() = 0;
  virtual void ActBack() = 0;
  virtual void ActSettings() = 0;
  virtual void ActMaterialSet() = 0;
  virtual void ActViewDependentDimensions() = 0;

 protected:
  FurnitureModel& fModel;
  IFurniturePluginBase* fObject;
  KeepFlags fFlags;
};

class SubModelsAdder : public SubModelsAction {
 public:
  SubModelsAdder(FurnitureModel& model, const KeepFlags& flags) : SubModelsAction(model, nullptr, flags) {}
  void ActScribe() override;
  void ActPlinth() override;
  void ActCorpus() override;
  void ActSection() override;
  void ActBack() override;
  void ActSettings() override;
  void ActMaterialSet() override;
  void ActViewDependentDimensions() override;

 private:
  void Put(int index, std::unique_ptr<SubModel> model);
};

class SubModelsDeleter : public SubModelsAction {
 public:
  SubModelsDeleter(FurnitureModel& model, const KeepFlags& flags) : SubModelsAction(model, nullptr, flags) {}
  void ActScribe() override { Drop(kScribeSlot); }
  void ActPlinth() override { Drop(kPlinthSlot); }
  void ActCorpus() override { Drop(kCorpusSlot); }
  void ActSection() override { Drop(kSectionSlot); }
  void ActBack() override { Drop(kBackSlot); }
  void ActSettings() override { Drop(kSettingsSlot); }
  void ActMaterialSet() override { Drop(kMaterialSetSlot); }
  void ActViewDependentDimensions() override { Drop(kViewDependentDimensionsSlot); }

 private:
  void Drop(int index);
};

class SubModelsReader : public SubModelsAction {
 public:
  // conditional: the size conditions of a partial reload decide whether the
  // scribe, the plinth and the sections are read; the object's own model is
  // read whole (see the constructor from an object: under the conditions a
  // regeneration would store default sub-models over the object's own).
  SubModelsReader(FurnitureModel& model, IFurniturePluginBase& object, const KeepFlags& flags,
                  bool conditional = true)
      : SubModelsAction(model, &object, flags), fConditional(conditional) {}
  void ActScribe() override;
  void ActPlinth() override;
  void ActCorpus() override { Read(kCorpusSlot); }
  void ActSection() override;
  void ActBack() override { Read(kBackSlot); }
  void ActSettings() override { Read(kSettingsSlot); }
  void ActMaterialSet() override { Read(kMaterialSetSlot); }
  void ActViewDependentDimensions() override { Read(kViewDependentDimensionsSlot); }

 private:
  void Read(int index);
  bool fConditional;
};

// Tolerant comparisons of the size rules: equal within 1e-13, relative to
// the larger magnitude unless either value is within 1e-13 of 0.
bool SizeEqual(double a, double b);
bool SizeAtMost(double a, double b);
// The validators' upper limit: below, or equal within 1e-13.
inline bool IsAtMost(double a, double b) { return SizeAtMost(a, b); }
inline bool SizeAtLeast(double a, double b) { return SizeAtMost(b, a); }
inline constexpr double kMinimumSize = 50;

}  // namespace Shelving
