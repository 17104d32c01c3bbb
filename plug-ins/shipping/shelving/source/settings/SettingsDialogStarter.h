// The road from a furniture object's settings event to its dialog and back:
// a starter per furniture kind wraps a placed object or the kind's defaults,
// the run loads the working model, lets the kind's components build and run
// the dialog, writes the model back after OK and removes from the document
// what was imported while the dialog was open and the result does not use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FurnitureModel.h"
#include "HostQuery.h"
#include "IFurnitureCompanions.h"
#include "FurniturePluginObject.h"
#include "ObjectTransform.h"
#include "ResourceLists.h"
#include "TXStringArray.h"

namespace Shelving {

class FurnitureSettingsDialogComponents;

// The names of the resources a confirmed model uses, by kind: handle
// symbols, leg symbols, textures, hatches, tiles, gradients, images.
struct UsedResourceNames {
  TXStringArray kinds[7];
};
enum UsedResourceKind { kUsedHandles = 0, kUsedLegs, kUsedTextures, kUsedHatches, kUsedTiles, kUsedGradients, kUsedImages };

// From the model's handle and leg symbols and from its attribute map.
void CollectUsedResourceNames(UsedResourceNames& used, FurnitureModel& model,
                              const ConstructionGroupAttributes& attributes);

// The symbol folders and placeholder symbols that exist only while a
// settings dialog runs: what it made goes again afterwards (a folder only
// when it holds nothing of weight).
class TemporarySymbolFolders {
 public:
  TemporarySymbolFolders() = default;
  ~TemporarySymbolFolders();
  TemporarySymbolFolders(const TemporarySymbolFolders&) = delete;
  TemporarySymbolFolders& operator=(const TemporarySymbolFolders&) = delete;
  // Unless a symbol folder of one of the names exists, a folder of the first
  // name inside the module's root folder (made first when missing).
  void EnsureFolder(const TXString& name, const TXString& alternative1, const TXString& alternative2);
  // Unless an object of the name exists, an empty symbol definition of it,
  // recorded for undo, in the first symbol folder of the three names (a new
  // folder of the first name when there is none).
  void CreatePlaceholderSymbol(const TXString& name, const TXString& folder, const TXString& alternative1,
                               const TXString& alternative2);
  const std::vector<KDObjectHandle>& CreatedSymbols() const { return fSymbols; }
  const std::vector<KDObjectHandle>& CreatedFolders() const { return fFolders; }

 private:
  KDObjectHandle CreateFolder(const TXString& name);
  std::vector<KDObjectHandle> fSymbols;
  std::vector<KDObjectHandle> fFolders;
  bool fRootMade = false;
};

// The lists the panes offer, and what of each kind the document held before
// the dialog: only imports made while it was open are ever deleted.
class FurnitureDialogResources {
 public:
  FurnitureDialogResources();
  ~FurnitureDialogResources();
  FurnitureDialogResources(const FurnitureDialogResources&) = delete;
  FurnitureDialogResources& operator=(const FurnitureDialogResources&) = delete;

  // Deletes (with undo) each resource of the document that was not there
  // before and whose name the used names lack.
  void DiscardUnusedImports(const UsedResourceNames& used);
  const TemporarySymbolFolders& Placeholders() const { return fPlaceholders; }

  YDSymbolsResourceList handles = YDSymbolsResourceList::Handles();
  YDSymbolsResourceList legs = YDSymbolsResourceList::Legs();
  YDTextureResourceList textures;
  YDHatchResourceList hatches;
  YDTileResourceList tiles;
  YDGradientResourceList gradients;
  YDImageResourceList images;

 private:
  // The document's own resources of each kind (as UsedResourceKind) when the
  // dialog opened, kept until the resources go.
  YDSymbolsResourceList fHandleSnapshot = YDSymbolsResourceList::Handles();
  YDSymbolsResourceList fLegSnapshot = YDSymbolsResourceList::Legs();
  YDTextureResourceList fTextureSnapshot;
  YDHatchResourceList fHatchSnapshot;
  YDTileResourceList fTileSnapshot;
  YDGradientResourceList fGradientSnapshot;
  YDImageResourceList fImageSnapshot;
  RJResourceList& SnapshotOf(int kind);
  bool SnapshotHolds(int kind, KDObjectHandle object);
  // The snapshots, then the full lists (document, "-", library).
  void BuildLists();
  // The custom-part service, its suspend flag set from before the
  // placeholders are made until the resources go (null when missing).
  YCOMPtr<Yardlow::Furniture::ICustomParts> fCustomParts = SuspendCustomParts();
  TemporarySymbolFolders fPlaceholders;

  // The leg and handle symbol folders, then the pseudo-handles the front
  // pane offers ("no handle", "different handles": list 11027's names).
  void PreparePlaceholderSymbols();

  static YCOMPtr<Yardlow::Furniture::ICustomParts> SuspendCustomParts();
};

// What the components' build step is handed of the run's lists: borrowed
// pointers to the full lists of one FurnitureDialogResources (not its
// snapshots) and to the three custom-defaults lists the run owns, made
// empty.
struct DialogResourceLists {
  YDSymbolsResourceList* legs = nullptr;
  YDSymbolsResourceList* handles = nullptr;
  YDTextureResourceList* textures = nullptr;
  YDHatchResourceList* hatches = nullptr;
  YDTileResourceList* tiles = nullptr;
  YDGradientResourceList* gradients = nullptr;
  YDImageResourceList* images = nullptr;
  YDCustomDefaultsResourceList* customDocument = nullptr;
  YDCustomDefaultsResourceList* customLibrary = nullptr;
  YDCustomDefaultsResourceList* customBrowse = nullptr;
};
DialogResourceLists MakeDialogResourceLists(FurnitureDialogResources& resources,
                                            YDCustomDefaultsResourceList& customDocument,
                                            YDCustomDefaultsResourceList& customLibrary,
                                            YDCustomDefaultsResourceList& customBrowse);

// The ids of the model's construction groups, which the run's
// construction-group record starts with.
std::vector<int32_t> ConstructionGroupIds(const FurnitureModel& model);

// The usage event, without blanks, to the host's usage-event service when
// there is one.
void ReportUsageEvent(const TXString& eventName);

// The model's handle and leg symbols that the document lacks: at the first
// name of a kind that names no object, the kind's whole name list is
// imported through the kind's list.
void ImportMissingSymbols(DialogResourceLists& lists, FurnitureModel& model,
                          const ConstructionGroupAttributes& attributes);

// Builds the working model of the furniture, has the components build and
// run the dialog on it and, after OK, writes it back into the furniture
// object (sizes, sub-models, attributes, class model, construction parts).
// Whether the user confirmed with OK.
bool RunFurnitureSettingsDialog(FurnitureDialogResources& resources, IFurniturePluginBase& base,
                                   const RJTransformMatrix& transform, FurnitureSettingsDialogComponents& components,
                                   bool defaults);

class FurnitureSettingsDialogStarter {
 public:
  virtual ~FurnitureSettingsDialogStarter() = default;
  virtual std::unique_ptr<IFurniturePluginBase> CreateDefaultsNode() = 0;
  virtual std::unique_ptr<IFurniturePluginBase> CreatePluginObject(KDObjectHandle object) = 0;
  virtual std::unique_ptr<FurnitureSettingsDialogComponents> CreateComponents() = 0;

  // The placed object's edit; the dialog's outcome is not the caller's.
  void RunForObject(KDObjectHandle object) { RunOnObject(object); }
  // As RunForObject, answering whether the user confirmed.
  bool RunOnObject(KDObjectHandle object);
  // The kind's defaults: -4 after OK, -5 after Cancel.
  int32_t RunForDefaults();
  // Whether the user confirmed with OK.
  bool RunForPluginBase(IFurniturePluginBase& base);
};

class ShelfSettingsDialogStarter : public FurnitureSettingsDialogStarter {
 public:
  std::unique_ptr<IFurniturePluginBase> CreateDefaultsNode() override;
  std::unique_ptr<IFurniturePluginBase> CreatePluginObject(KDObjectHandle object) override;
  std::unique_ptr<FurnitureSettingsDialogComponents> CreateComponents() override;
};

// The cupboard and the wardrobe run as the shelf does, on their own record
// formats and with their own components; the module registers neither.
class CupboardSettingsDialogStarter : public FurnitureSettingsDialogStarter {
 public:
  std::unique_ptr<IFurniturePluginBase> CreateDefaultsNode() override;
  std::unique_ptr<IFurniturePluginBase> CreatePluginObject(KDObjectHandle object) override;
  std::unique_ptr<FurnitureSettingsDialogComponents> CreateComponents() override;
};

class WardrobeSettingsDialogStarter : public FurnitureSettingsDialogStarter {
 public:
  std::unique_ptr<IFurniturePluginBase> CreateDefaultsNode() override;
  std::unique_ptr<IFurniturePluginBase> CreatePluginObject(KDObjectHandle object) override;
  std::unique_ptr<FurnitureSettingsDialogComponents> CreateComponents() override;
};

}  // namespace Shelving
