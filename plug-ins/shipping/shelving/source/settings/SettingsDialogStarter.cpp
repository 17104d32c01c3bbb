#include "SettingsDialogStarter.h"

#include "CabinetPluginObject.h"

#include <algorithm>
#include <cmath>

#include "DialogSupport.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IFurnitureCompanions.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TemporarySymbolScope.h"
#include "PartIDRegistry.h"
#include "SettingsDialog.h"
#include "StoredObjects.h"
#include "StringResLoader.h"
#include "SymbolAccess.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

namespace {

// The kinds in UsedResourceKind order.
IResourceList* ListOf(FurnitureDialogResources& r, int kind) {
  IResourceList* lists[7] = {&r.handles, &r.legs, &r.textures, &r.hatches, &r.tiles, &r.gradients, &r.images};
  return lists[kind];
}

// A fresh list of the kind over the document's own resources.
std::unique_ptr<RJResourceList> DocumentList(int kind) {
  std::unique_ptr<RJResourceList> list;
  switch (kind) {
    case kUsedHandles: list = std::make_unique<YDSymbolsResourceList>(YDSymbolsResourceList::Kind::Handles); break;
    case kUsedLegs: list = std::make_unique<YDSymbolsResourceList>(YDSymbolsResourceList::Kind::Legs); break;
    case kUsedTextures: list = std::make_unique<YDTextureResourceList>(); break;
    case kUsedHatches: list = std::make_unique<YDHatchResourceList>(); break;
    case kUsedTiles: list = std::make_unique<YDTileResourceList>(); break;
    case kUsedGradients: list = std::make_unique<YDGradientResourceList>(); break;
    default: list = std::make_unique<YDImageResourceList>(); break;
  }
  list->BuildFromDocument();
  return list;
}

}  // namespace

void CollectUsedResourceNames(UsedResourceNames& used, FurnitureModel& model,
                              const ConstructionGroupAttributes& a) {
  used.kinds[kUsedHandles] = model.GetHandleSymbolNames();
  used.kinds[kUsedLegs] = model.GetPlinthSymbolNames();
  a.CollectTextureNames(used.kinds[kUsedTextures]);
  a.CollectHatchNames(used.kinds[kUsedHatches]);
  a.CollectTileNames(used.kinds[kUsedTiles]);
  a.CollectGradientNames(used.kinds[kUsedGradients]);
  a.CollectImageNames(used.kinds[kUsedImages]);
}

namespace {
// The undo event of a settings dialog run that the host has not opened one for.
constexpr int16_t kSettingsUndoMode = 21;
constexpr int16_t kHandleFolders = 11013;
constexpr int16_t kLegFolders = 11012;
constexpr int16_t kPlaceholderNames = 11027;
TXString ListText(int16_t list, int16_t index) { return StringResLoader::GetLoader(uint16_t(list))->LoadString(index); }
// The first symbol folder of the names; another object of one of those
// names does not count.
KDObjectHandle FindSymbolFolder(const TXString (&names)[3]) {
  const YDSymbolFolder folders;
  for (const TXString& name : names) {
    KDObjectHandle found = gSDK->GetNamedObject(name);
    if (folders.IsSymbolFolder(found)) return found;
  }
  return nullptr;
}
}  // namespace

KDObjectHandle TemporarySymbolFolders::CreateFolder(const TXString& name) {
  const bool rootMissing = !gSDK->GetNamedObject(ModuleSymbolFolderName());
  KDObjectHandle folder = CreateModuleSymbolFolder(name);
  if (!folder) return nullptr;
  fFolders.push_back(folder);
  if (rootMissing && gSDK->GetNamedObject(ModuleSymbolFolderName())) fRootMade = true;
  return folder;
}

void TemporarySymbolFolders::EnsureFolder(const TXString& name, const TXString& alternative1,
                                          const TXString& alternative2) {
  if (!FindSymbolFolder({name, alternative1, alternative2})) CreateFolder(name);
}

void TemporarySymbolFolders::CreatePlaceholderSymbol(const TXString& name, const TXString& folderName,
                                                     const TXString& alternative1, const TXString& alternative2) {
  if (name.IsEmpty() || gSDK->GetNamedObject(name)) return;
  KDObjectHandle symbol = gSDK->CreateSymbolDefinition(name);
  if (!symbol) return;
  gSDK->RecordNewObjectForUndo(symbol);
  fSymbols.push_back(symbol);
  // Only a symbol folder of one of the three names takes the placeholder,
  // else a new folder of the first name: the object that bears the first
  // name may be a symbol or another object that is no folder, and a symbol
  // definition put inside it would corrupt the document.
  KDObjectHandle folder = FindSymbolFolder({folderName, alternative1, alternative2});
  if (!folder) folder = CreateFolder(folderName);
  if (folder) gSDK->AddObjectToContainer(symbol, folder);
}

TemporarySymbolFolders::~TemporarySymbolFolders() {
  if (!gSDK) return;
  for (KDObjectHandle symbol : fSymbols) {
    gSDK->RecordObjectBeforeDelete(symbol);
    gSDK->DeleteObject(symbol, true);
  }
  // Only a folder that holds nothing of weight goes: a handle or leg symbol
  // brought in while the dialog was open may sit in it, and the confirmed
  // furniture names it.
  auto removable = [](KDObjectHandle folder) { return FolderHoldsNothing(folder); };
  for (auto it = fFolders.rbegin(); it != fFolders.rend(); ++it)
    if (removable(*it)) gSDK->DeleteObject(*it, true);
  if (fRootMade)
    if (KDObjectHandle root = gSDK->GetNamedObject(ModuleSymbolFolderName()))
      if (removable(root)) gSDK->DeleteObject(root, true);
}

void FurnitureDialogResources::PreparePlaceholderSymbols() {
  if (!gSDK) return;
  const TXString legs[3] = {ListText(kLegFolders, 1), ListText(kLegFolders, 2), ListText(kLegFolders, 3)};
  const TXString handles[3] = {ListText(kHandleFolders, 1), ListText(kHandleFolders, 2), ListText(kHandleFolders, 3)};
  fPlaceholders.EnsureFolder(legs[0], legs[1], legs[2]);
  fPlaceholders.EnsureFolder(handles[0], handles[1], handles[2]);
  for (int16_t index : {int16_t(1), int16_t(2)})
    fPlaceholders.CreatePlaceholderSymbol(ListText(kPlaceholderNames, index), handles[0], handles[1], handles[2]);
}

YCOMPtr<Yardlow::Furniture::ICustomParts> FurnitureDialogResources::SuspendCustomParts() {
  auto service = QueryHostInterface<Yardlow::Furniture::ICustomParts>(IID_ICustomParts);
  if (service) service->SetSuspended(true);
  return service;
}

FurnitureDialogResources::FurnitureDialogResources() {
  PreparePlaceholderSymbols();
  BuildLists();
}

RJResourceList& FurnitureDialogResources::SnapshotOf(int kind) {
  RJResourceList* snapshots[7] = {&fHandleSnapshot, &fLegSnapshot,      &fTextureSnapshot, &fHatchSnapshot,
                                  &fTileSnapshot,   &fGradientSnapshot, &fImageSnapshot};
  return *snapshots[kind];
}

bool FurnitureDialogResources::SnapshotHolds(int kind, KDObjectHandle object) {
  RJResourceList& snapshot = SnapshotOf(kind);
  for (int32_t i = 0, n = snapshot.EntryCount(); i < n; ++i)
    if (gSDK->GetResourceListItem(snapshot.GetListId(), i + 1) == object) return true;
  return false;
}

void FurnitureDialogResources::BuildLists() {
  fHandleSnapshot.BuildFromDocument();
  fLegSnapshot.BuildFromDocument();
  handles.BuildFull();
  legs.BuildFull();
  // A document without any leg symbol gets the library's first, so that
  // the plinth pane has a leg to show; it stays only if the result uses it.
  if (fLegSnapshot.EntryCount() == 0) {
    legs.ImportFirstLibraryEntry();
    legs.ReleaseList();
    legs.BuildFull();
  }
  for (int kind = kUsedTextures; kind <= kUsedImages; ++kind) {
    SnapshotOf(kind).BuildFromDocument();
    ListOf(*this, kind)->BuildFull();
  }
}

FurnitureDialogResources::~FurnitureDialogResources() {
  if (fCustomParts) fCustomParts->SetSuspended(false);
  for (int kind = 0; kind < 7; ++kind) {
    SnapshotOf(kind).ReleaseList();
    ListOf(*this, kind)->ReleaseList();
  }
}

void FurnitureDialogResources::DiscardUnusedImports(const UsedResourceNames& used) {
  for (int kind = 0; kind < 7; ++kind) {
    std::unique_ptr<RJResourceList> now = DocumentList(kind);
    // The count is read again after every entry: the list is the host's.
    for (int32_t i = 0; i < now->EntryCount(); ++i) {
      KDObjectHandle h = gSDK->GetResourceListItem(now->GetListId(), i + 1);
      if (!h || SnapshotHolds(kind, h)) continue;
      TXString name;
      gSDK->GetObjectName(h, name);
      // The used names are compared exactly: TXString's == ignores case.
      bool inUse = false;
      for (size_t n = 0; n < used.kinds[kind].GetSize() && !inUse; ++n) inUse = used.kinds[kind][n].Equal(name);
      if (!inUse) gSDK->DeleteObject(h, true);
    }
    now->ReleaseList();
  }
}

std::vector<int32_t> ConstructionGroupIds(const FurnitureModel& model) {
  std::vector<int32_t> ids;
  for (const ConstructionGroup& g : model.GetPartGroups()) ids.push_back(g.Value());
  return ids;
}

DialogResourceLists MakeDialogResourceLists(FurnitureDialogResources& resources,
                                            YDCustomDefaultsResourceList& customDocument,
                                            YDCustomDefaultsResourceList& customLibrary,
                                            YDCustomDefaultsResourceList& customBrowse) {
  DialogResourceLists lists;
  lists.legs = &resources.legs;
  lists.handles = &resources.handles;
  lists.textures = &resources.textures;
  lists.hatches = &resources.hatches;
  lists.tiles = &resources.tiles;
  lists.gradients = &resources.gradients;
  lists.images = &resources.images;
  lists.customDocument = &customDocument;
  lists.customLibrary = &customLibrary;
  lists.customBrowse = &customBrowse;
  return lists;
}

void ReportUsageEvent(const TXString& eventName) {
  auto service = QueryHostInterface<Yardlow::Furniture::IUsageEvents>(IID_IUsageEvents);
  if (!service) return;
  std::string text = eventName.GetStdString();
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  service->ReportEvent(TXString(text.c_str()));
}

void ImportMissingSymbols(DialogResourceLists& lists, FurnitureModel& model,
                          const ConstructionGroupAttributes& attributes) {
  UsedResourceNames wanted;
  CollectUsedResourceNames(wanted, model, attributes);
  for (int kind : {int(kUsedHandles), int(kUsedLegs)}) {
    const TXStringArray& names = wanted.kinds[kind];
    for (size_t i = 0; i < names.GetSize(); ++i)
      if (!gSDK->GetNamedObject(names[i])) {
        (kind == kUsedHandles ? lists.handles : lists.legs)->ImportByNames(names);
        break;
      }
  }
}

bool RunFurnitureSettingsDialog(FurnitureDialogResources& resources, IFurniturePluginBase& base,
                                   const RJTransformMatrix& transform, FurnitureSettingsDialogComponents& components,
                                   bool defaults) {
  ReportUsageEvent(TXString("cabinetSettingsDialog"));
  const KDObjectHandle handle = base.GetObjectHandle();
  ConstructionParts parts;
  parts.LoadFromObject(handle);
  YDPartNameCreator names;
  PartIDRegistry registry(parts, names);
  // Two rules differ on how the class model is asked for: the run's account
  // hands the plug-in base the construction parts and the name creator,
  // while the account of the plug-in base, which defines the operation,
  // gives it no arguments (a new, empty class model of the object's kind).
  // The plug-in base's account holds; the class model reads itself from the
  // object below.
  std::unique_ptr<ClassModel> classModel = base.CreateClassModel();
  classModel->LoadFromObject(handle);
  std::unique_ptr<FurnitureModel> model;
  if (auto* object = dynamic_cast<IFurniturePluginObject*>(&base)) {
    model = std::make_unique<FurnitureModel>(*object, &registry, classModel.get());
  } else {
    model = std::make_unique<FurnitureModel>(&registry, classModel.get());
    model->ReadFromObject(base, NoKeepFlags());
  }
  // A mirrored placement is edited unmirrored and written back mirrored.
  const bool mirrored = transform.IsMirrored();
  if (mirrored) model->MirrorLeftRight();
  // Every part of the model has its id in the registry before a pane asks.
  model->RegisterPartIDs();
  // The run's own records, which every pane borrows: the shared and the
  // hover pick, the construction groups the attributes pane edits, the
  // lists, and the material pane's copy of the groups' materials.
  SectionSelectionModel selection;
  SectionSelectionModel hover;
  ConstructionGroupSelection groups(&model->GetPartAttributes());
  groups.SetIds(ConstructionGroupIds(*model));
  YDCustomDefaultsResourceList customDocument, customLibrary, customBrowse;
  DialogResourceLists lists = MakeDialogResourceLists(resources, customDocument, customLibrary, customBrowse);
  MaterialManagerModel materials;
  materials.LoadFromFurnitureModel(*model, parts);
  components.Build(*model, materials, lists, selection, hover, groups, *classModel, defaults);
  // The handle and leg symbols the model names come in before the dialog
  // shows them.
  ImportMissingSymbols(lists, *model, model->GetPartAttributes());
  // The panes move the object's fittings as the sizes change, while the
  // dialog runs. A dialog that is not confirmed must leave the object as it
  // was; without an undo event of its own the fittings a cancelled dialog
  // moved would stay moved, the object's boards would not. Inside an undo
  // event the host has opened, the event stays the host's.
  const bool ownUndo = !gSDK->IsUndoEventOpen();
  if (ownUndo) gSDK->BeginUndoEvent(kSettingsUndoMode);
  const int32_t result = components.RunDialog();
  if (ownUndo) {
    if (result == 1)
      gSDK->EndUndoEvent();
    else
      gSDK->UndoAndDiscardEvent();
  }
  UsedResourceNames used;
  if (result == 1) {
    if (mirrored) model->MirrorLeftRight();
    model->SaveToObject(base);
    classModel->SaveToObject(handle);
    parts.SaveToObject(handle);
    CollectUsedResourceNames(used, *model, model->GetPartAttributes());
  }
  resources.DiscardUnusedImports(used);
  // The class model goes first; then, in reverse order of their making, the
  // material pane's materials, the lists, the construction groups, the
  // picks, the model, the registry, the name creator and the parts.
  classModel.reset();
  return result == 1;
}

bool FurnitureSettingsDialogStarter::RunForPluginBase(IFurniturePluginBase& base) {
  RJObjectWithMatrix placed(base.GetObjectHandle());
  const RJTransformMatrix transform = placed.IsValid() ? placed.GetMatrix() : RJTransformMatrix();
  FurnitureDialogResources resources;
  const bool defaults = base.IsParametricFormat();
  std::unique_ptr<FurnitureSettingsDialogComponents> components = CreateComponents();
  const bool confirmed = RunFurnitureSettingsDialog(resources, base, transform, *components, defaults);
  components.reset();
  return confirmed;
}

bool FurnitureSettingsDialogStarter::RunOnObject(KDObjectHandle object) {
  std::unique_ptr<IFurniturePluginBase> plugin = CreatePluginObject(object);
  if (!plugin || !object) return false;
  // The host's custom-part data learns of the object's custom parts before
  // the edit.
  PublishDependentParts(object);
  if (auto integration = QueryHostInterface<Yardlow::Furniture::IFurnitureIntegration>(IID_IFurnitureIntegration))
    integration->BeginEdit(object);
  const bool confirmed = RunForPluginBase(*plugin);
  plugin.reset();
  // The run writes the confirmed model into the object's parameters, but
  // nothing then asks the host to regenerate it, so the placed object would
  // keep its old boards and sizes on screen until some other change reset
  // it. The confirmed object is reset here, which rebuilds it from what was
  // written.
  if (confirmed) YDFC::YDObjects::YDObject(object).ResetObject();
  return confirmed;
}

int32_t FurnitureSettingsDialogStarter::RunForDefaults() {
  std::unique_ptr<IFurniturePluginBase> node = CreateDefaultsNode();
  if (!node) return -5;
  return RunForPluginBase(*node) ? -4 : -5;
}

namespace {
template <class Kind>
std::unique_ptr<IFurniturePluginBase> KindDefaultsNode() {
  return std::make_unique<ShelfBaseFormatNode>(TXString(Kind::Name()));
}
template <class Kind>
std::unique_ptr<IFurniturePluginBase> KindPluginObject(KDObjectHandle object) {
  return std::make_unique<ShelfPluginObject<Kind>>(object);
}
}  // namespace

std::unique_ptr<IFurniturePluginBase> ShelfSettingsDialogStarter::CreateDefaultsNode() {
  return KindDefaultsNode<ShelfUniversalName>();
}

std::unique_ptr<IFurniturePluginBase> ShelfSettingsDialogStarter::CreatePluginObject(KDObjectHandle object) {
  return KindPluginObject<ShelfUniversalName>(object);
}

std::unique_ptr<FurnitureSettingsDialogComponents> ShelfSettingsDialogStarter::CreateComponents() {
  return std::make_unique<ShelfSettingsDialogComponents>();
}

std::unique_ptr<IFurniturePluginBase> CupboardSettingsDialogStarter::CreateDefaultsNode() {
  return KindDefaultsNode<CupboardUniversalName>();
}

std::unique_ptr<IFurniturePluginBase> CupboardSettingsDialogStarter::CreatePluginObject(KDObjectHandle object) {
  return KindPluginObject<CupboardUniversalName>(object);
}

std::unique_ptr<FurnitureSettingsDialogComponents> CupboardSettingsDialogStarter::CreateComponents() {
  return CreateCupboardComponents();
}

std::unique_ptr<IFurniturePluginBase> WardrobeSettingsDialogStarter::CreateDefaultsNode() {
  return KindDefaultsNode<WardrobeUniversalName>();
}

std::unique_ptr<IFurniturePluginBase> WardrobeSettingsDialogStarter::CreatePluginObject(KDObjectHandle object) {
  return KindPluginObject<WardrobeUniversalName>(object);
}

std::unique_ptr<FurnitureSettingsDialogComponents> WardrobeSettingsDialogStarter::CreateComponents() {
  return CreateWardrobeComponents();
}

}  // namespace Shelving
