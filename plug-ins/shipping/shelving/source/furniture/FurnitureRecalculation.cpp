/*
 * Rebuilds one furniture object from its stored data. Recalculate prepares the data, checks the
 * sizes, brings in symbols, fits the layout, generates geometry, sets the outline group and stores
 * the model last; later steps rely on what earlier ones settled. The geometry creator passes
 * itself to the parts and fittings, and its AddPart, AddFitting and AddObject give the host
 * objects their attributes or class. The part data, registry, class model and furniture model are
 * members wired together in the constructor and shared by the whole run.
 */
#include "FurnitureRecalculation.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ModuleLink.h"
#include "Objects.h"
#include "ResourceLists.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/math/YDPolygon3D.h"

namespace Shelving {

using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon3D;
using YDFC::YDObjects::YDClass;
using YDFC::YDObjects::YDExtrudeObj;
using YDFC::YDObjects::YDGroupObj;
using YDFC::YDObjects::YDLine2DObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDPolygon3DObj;
using YDFC::YDObjects::YDSymbolObj;

namespace {

constexpr int16_t kGroupNode = 11;
constexpr int16_t kSymbolDefinitionNode = 16;
constexpr int16_t kSymbolCopyVariable = 127;

YDRectangle2D BoundsOf(const YDPolygon2D& p) { return CorpusSpace::Bounds(p); }

}  // namespace

// ---------------------------------------------------------------------------
// Plan outline.

KDObjectHandle MakeOutlinePolygon(const PlanOutlineHolder& holder) {
  return YDPolygon2DObj(holder.model.GetPlanOutline()).GetHandle();
}

KDObjectHandle MakeOutlineDiagonal1(const PlanOutlineHolder& holder) {
  // The cross joins the corners of the outline's bounding rectangle, not corners of the outline
  // itself.
  const YDRectangle2D r = BoundsOf(holder.model.GetPlanOutline());
  return YDLine2DObj(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom()).GetHandle();
}

KDObjectHandle MakeOutlineDiagonal2(const PlanOutlineHolder& holder) {
  const YDRectangle2D r = BoundsOf(holder.model.GetPlanOutline());
  return YDLine2DObj(r.GetRight(), r.GetTop(), r.GetLeft(), r.GetBottom()).GetHandle();
}

// ---------------------------------------------------------------------------
// Geometry creators.

void FurnitureGeometryCreator::CreateGeometry(FurnitureModel& model) {
  // Mode 0 gives the plan outline alone, mode 2 the built parts and fittings alone, and other
  // values give both.
  const int32_t mode = model.GetDisplayMode();
  if (mode != 0) {
    model.PrepareSections();
    FurniturePartList parts;
    FurnitureFittingList fittings;
    model.CreateParts(parts, fittings);
    parts.AddAllTo(*this);
    fittings.AddFittingsTo(*this);
  }
  if (mode != 2) {
    const PlanOutlineHolder holder{model};
    AddObject(MakeOutlinePolygon(holder));
    if (model.GetShowPlanCross()) {
      AddObject(MakeOutlineDiagonal1(holder));
      AddObject(MakeOutlineDiagonal2(holder));
    }
  }
  FinishGeometry(model);
}

void ShelfGeometryCreator::CreateGeometry(FurnitureModel& model) {
  // Borrowed from the model for this one call and set before the base method runs, because AddPart
  // and AddFitting are reached from there. Clearing it afterwards leaves no pointer into a model
  // that may not outlive the creator; Attribute does nothing while it is null.
  fAttributes = &model.GetPartAttributes();
  FurnitureGeometryCreator::CreateGeometry(model);
  fAttributes = nullptr;
}

void ShelfGeometryCreator::Attribute(KDObjectHandle object, int32_t key) {
  if (!fAttributes || !object) return;
  // The key is a part identifier when it comes from AddPart and a fitting kind when it comes from
  // AddFitting; both index the same attributes.
  AttributesApplier(*fAttributes->GetOrCreate(key), *fClassModel).ApplyAll(object);
}

void ShelfGeometryCreator::AddPart(FurniturePart& part) {
  const KDObjectHandle solid = part.BuildSolid();
  // A part that builds no solid needs no test here, since Attribute ignores a null handle.
  Attribute(solid, part.GetPartID());
}

void FittingPlacement::Place(const std::vector<KDObjectHandle>& members, FurniturePart& record) {
  // The host reads the members up to a null handle.
  std::vector<KDObjectHandle> list(members);
  list.push_back(nullptr);
  // The record learns the outcome either way: false when there is no host interface or the host
  // declines.
  record.SetFittingPlaced(gSDK && gSDK->PlaceFittingMembers(list.data(), record.GetPartID()));
}

// Members first (nested groups inside-out), then the group itself.
void ShelfGeometryCreator::AttributeTree(KDObjectHandle object, int32_t key) {
  if (!object) return;
  if (YDObject(object).GetType() == kGroupNode) {
    std::vector<KDObjectHandle> members;
    // The handles are collected before the recursion, so attributing a member cannot disturb the
    // walk along the sibling links.
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m; m = gSDK->GetNextObject(m)) members.push_back(m);
    for (KDObjectHandle m : members) AttributeTree(m, key);
  }
  // An object that reports type 0 at this point, after its members were handled, gets no
  // attributes.
  if (YDObject(object).GetType() != 0) Attribute(object, key);
}

void ShelfGeometryCreator::AddFitting(Fitting& any) {
  // The furniture's fittings are FurnitureFittings: their kind, record and
  // placement are read below.
  auto* furniture = dynamic_cast<FurnitureFitting*>(&any);
  if (!furniture) return;
  FurnitureFitting& fitting = *furniture;
  const KDObjectHandle definition = YDObject::GetNamedObject(fitting.GetSymbolName());
  const bool isDefinition = definition && YDObject(definition).GetType() == kSymbolDefinitionNode;
  bool copyContent = false;
  if (isDefinition) {
    TaggedValueRecord value;
    value.type = kTaggedBool;
    // The content is copied only if the call succeeds, the answer is still tagged as a bool and
    // its value is nonzero; otherwise the flag stays false.
    if (JD_GetObjectVariable(gHostCallBack, definition, kSymbolCopyVariable, &value))
      copyContent = value.type == kTaggedBool && value.value[0] != 0;
  }
  // A name that is not a symbol definition draws nothing. A definition without the copy flag is
  // placed as a symbol instance with the fitting's matrix, and gets neither attributes nor a
  // FittingPlacement. Only a flagged definition goes on to the copied group below.
  if (!isDefinition || !copyContent) {
    if (isDefinition) YDSymbolObj(definition, fitting.GetMatrix());
    return;
  }
  const KDObjectHandle group = GroupCopyOfSymbol(definition);
  if (!group) return;
  // Done before the member walk, so that walk sees the group as the hand-over left it.
  for (KDObjectHandle marker : CollectDrillingMarkers(group)) gSDK->HandOverDrillingMarker(marker);
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    // The matrix goes to each direct member, not to the group object.
    YDObject(m).TransformObject(fitting.GetMatrix());
    members.push_back(m);
  }
  // The data a fitting carries is the part it stands on (a handle's front).
  if (fitting.GetData() && !members.empty())
    FittingPlacement::Place(members, *static_cast<FurniturePart*>(const_cast<void*>(fitting.GetData())));
  // The fitting's placement over the group as a whole: its own transform,
  // with no lift.
  fitting.ApplyPlacement(0.0);
  AttributeTree(group, fitting.GetFittingKind());
}

// The object already exists in the host when it arrives; this only assigns its class. With an
// empty or invalid class name it keeps the class it was created with.
void ShelfGeometryCreator::AddObject(KDObjectHandle object) {
  const TXString name = ResolvedClassName(*fClassModel);
  if (name.IsEmpty() || !YDClass::IsValidClassName(name)) return;
  YDObject(object).SetObjectClass(YDClass(name));
}

std::vector<KDObjectHandle> CollectDrillingMarkers(KDObjectHandle container) {
  KDObjectHandles found;
  if (container) ObjectFinder(container).FindByUniversalName(TXString(kDrillingName), found);
  return found;
}

KDObjectHandle GroupCopyOfSymbol(KDObjectHandle definition) {
  // A definition without members yields null, and AddFitting then stops before it places or
  // attributes anything.
  if (!definition || !gSDK->GetFirstMemberObject(definition)) return nullptr;
  return CopyDefinitionContent(definition);
}

// ---------------------------------------------------------------------------
// The outline group.

void BuildOutlineGroup(IFurniturePluginObject& object, const FurnitureModel& model) {
  const KDObjectHandle handle = object.GetObjectHandle();
  if (!handle) return;
  const int32_t mode = model.GetDisplayMode();
  const YDPolygon2D outline = model.GetPlanOutline();
  const YDRectangle2D r = BoundsOf(outline);
  YDGroupObj group;
  if (mode != 2) {
    group.AddObject(YDPolygon2DObj(outline).GetHandle());
    if (model.GetShowPlanCross()) {
      group.AddObject(YDLine2DObj(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom()).GetHandle());
      group.AddObject(YDLine2DObj(r.GetLeft(), r.GetBottom(), r.GetRight(), r.GetTop()).GetHandle());
    }
  }
  // The group gets an extrusion in every mode. Outside mode 0 it is a block from 0 to the model's
  // height; in mode 0 it is flat, and the cross is added again as 3D polygons at height 0.
  if (mode != 0) {
    group.AddObject(YDExtrudeObj(outline, 0, model.GetHeight()).GetHandle());
  } else {
    group.AddObject(YDExtrudeObj(outline, 0, 0).GetHandle());
    if (model.GetShowPlanCross()) {
      YDPolygon3D a, b;
      // These diagonals use the model's width and depth, not the outline's bounds: for 1200 by 400
      // they run from (0, 0) to (1200, 400) and from (0, 400) to (1200, 0).
      a.AddVertex(YDPoint3D(0, 0, 0)), a.AddVertex(YDPoint3D(model.GetWidth(), model.GetDepth(), 0));
      b.AddVertex(YDPoint3D(0, model.GetDepth(), 0)), b.AddVertex(YDPoint3D(model.GetWidth(), 0, 0));
      group.AddObject(YDPolygon3DObj(a).GetHandle());
      group.AddObject(YDPolygon3DObj(b).GetHandle());
    }
  }
  gSDK->SetObjectOutlineGroup(handle, group.GetHandle());
}

// ---------------------------------------------------------------------------
// The recalculator.

FurnitureRecalculator::FurnitureRecalculator(IFurniturePluginObject& object)
    : fObject(object), fRegistry(fParts, fNameCreator), fModel(object, &fRegistry, &fClassModel) {}

bool FurnitureRecalculator::InContainer() const {
  const KDObjectHandle h = fObject.GetObjectHandle();
  return h && YDObject(h).GetParentObject() != nullptr;
}

void FurnitureRecalculator::PrepareObject() {
  fParts.LoadFromObject(fObject.GetObjectHandle());
  // Defaults go only to an object that has a parent and carries no furniture data yet; otherwise
  // each recalculation would overwrite the user's settings with those of the record format.
  if (!InContainer() || !fModel.LacksFurnitureData(fObject.GetObjectHandle())) return;
  // LoadDefaults belongs to FurniturePluginObject and not to the interface, so another
  // implementation goes without defaults.
  if (auto* placed = dynamic_cast<FurniturePluginObject*>(&fObject))
    placed->LoadDefaults(placed->GetUniversalName(), fModel);
}

void FurnitureRecalculator::ImportMissingSymbols(const TXStringArray& names, int16_t listID) {
  // The value 11013 selects the handle symbols; other values select the legs.
  YDSymbolsResourceList list = listID == 11013 ? YDSymbolsResourceList::Handles() : YDSymbolsResourceList::Legs();
  list.MoveSymbolsIntoFolder(names);
  // Only what the document lacks is imported. Importing every name once one
  // is missing brings each symbol the document already has in a second
  // time under a new name: a duplicate definition left in the drawing at
  // every regeneration.
  TXStringArray missing;
  // Empty names are skipped, and when nothing is missing the full list is never built.
  for (size_t i = 0; i < names.GetSize(); ++i)
    if (!names[i].IsEmpty() && YDObject::GetNamedObject(names[i]) == nullptr) missing.Append(names[i]);
  if (missing.IsEmpty()) return;
  list.BuildFull();
  list.ImportByNames(missing);
  list.ReleaseList();
}

int FurnitureRecalculator::Recalculate() {
  PrepareObject();
  {
    // A failed check returns before anything is drawn or stored, though PrepareObject may already
    // have applied the default class. The inner scope ends the validation object before the layout
    // is changed.
    FurnitureModelForValidation check(fModel);
    if (!check.AreSizesValid()) return -2;
  }
  // The symbols must be in the document before BuildGeometry, because AddFitting finds them by
  // name and draws nothing for a name it cannot resolve.
  ImportMissingSymbols(fModel.GetHandleSymbolNames(), 11013);
  ImportMissingSymbols(fModel.GetPlinthSymbolNames(), 11012);
  // The layout is fitted first, so the fronts are tested against the sizes that will be drawn.
  fModel.FitLayoutToSize();
  fModel.RemoveUnfittingFronts();
  FurnitureClassModel objectClass;
  // Read only now, because PrepareObject may have given the object the class of its record format.
  objectClass.LoadFromObject(fObject.GetObjectHandle());
  BuildGeometry(objectClass);
  BuildOutlineGroup(fObject, fModel);
  // Saved last, so the object keeps the fitted layout and the remaining fronts that were just
  // drawn.
  StoreModel();
  return 0;
}

void FurnitureRecalculator::StoreModel() {
  // An object without a parent is still drawn, but nothing is written back to it.
  if (!InContainer()) return;
  fModel.SaveToObject(fObject);
  fParts.SaveToObject(fObject.GetObjectHandle());
}

void ShelfRecalculator::BuildGeometry(const ClassModel& classModel) {
  // A new creator for each build, so no state such as the borrowed attributes carries over.
  ShelfGeometryCreator creator(classModel);
  creator.CreateGeometry(fModel);
}

}  // namespace Shelving
