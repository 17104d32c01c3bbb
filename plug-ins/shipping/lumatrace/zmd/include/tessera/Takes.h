// Takes: alternative states of a scene kept as a tree under one main take.
// Each take records overrides (per element: which parameters it changes and
// the values or tracks it gives them), override groups, a camera and render
// settings; making a take current saves the old take's state and applies
// the new one's, the nearest take winning.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/LinkArray.h"
#include "tessera/Lists.h"
#include "tessera/OwnedBlock.h"
#include "tessera/TakeAccess.h"

namespace Tessera {

class BaseDocument;
class BaseObject;
class LinkListData;
class RootObject;

namespace TakeIds {
constexpr int32_t kHook = 431000055;
constexpr int32_t kTake = 431000054;
constexpr int32_t kOverride = 431000051;
constexpr int32_t kFolder = 431000073;
constexpr int32_t kGroup = 431000075;
constexpr int32_t kHolder = 431000076;
constexpr int32_t kChunkTakeList = 110063;
// Take container ids.
constexpr int32_t kNumber = 1000;
constexpr int32_t kCamera = 10002;
constexpr int32_t kRenderData = 10003;
constexpr int32_t kCameraChoice = 10004;
constexpr int32_t kRenderChoice = 10005;
constexpr int32_t kOverrides = 20000;
// Hook container ids.
constexpr int32_t kTakeCounter = 5000;
// Element bits of group members and their tags.
constexpr int32_t kBitGrouped = 88;
constexpr int32_t kBitEditorMode = 89;
constexpr int32_t kBitRenderMode = 90;
constexpr int32_t kBitGroupTag = 87;
}  // namespace TakeIds

// The object data of override folders.
class TakeFolderData : public NodeData {
 public:
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D*) override { return true; }
};

// The object data of override groups: the member list lives in the
// group's container (id 1000).
class OverrideGroupData : public NodeData {
 public:
  static OverrideGroupData* Alloc() { return new OverrideGroupData(); }
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  int32_t GetChunkLevel() const override { return 3; }
  bool Init(BaseList2D* node) override;
};

// The take system: the node data of the document's hook 431000055.
class TakeSystemHook : public NodeData {
 public:
  TakeSystemHook() = default;
  ~TakeSystemHook() override;
  TakeSystemHook(const TakeSystemHook&) = delete;
  TakeSystemHook& operator=(const TakeSystemHook&) = delete;

  bool Init(BaseList2D* node) override;
  void Free(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 3; }

  BaseList2D* GetMainTake() const;
  BaseList2D* GetCurrentTake() const;
  bool SetCurrentTake(BaseDocument* doc, BaseList2D* take);
  BaseList2D* AddTake(BaseDocument* doc, const String& name, BaseList2D* parent);
  void DeleteTake(BaseDocument* doc, BaseList2D* take);
  void MakeUniqueTakeName(BaseList2D* take);
  // Whether a take lies in this take tree.
  bool Owns(const BaseList2D* take) const;

  RootPluginNode* GetTakeList() const { return takes_; }
  BaseLink* GetCurrentLink() { return &current_; }
  LinkArray& GetCameraLinks() { return cameras_; }
  LinkArray& GetRenderLinks() { return renders_; }
  int32_t GetFlags() const { return flags_; }
  void SetFlags(int32_t f) { flags_ = f; }
  const String& GetBranchName() const { return branchName_; }

 private:
  RootPluginNode* takes_ = nullptr;
  String branchName_;
  BaseLink current_;
  int32_t firstValue_ = 0;
  bool firstFlag_ = false;
  int32_t secondValue_ = 3;
  bool secondFlag_ = false;
  LinkArray cameras_;
  LinkArray renders_;
  int32_t flags_ = 4095;
  int64_t extra_ = 0;
};

// The node data of a take.
class BaseTakeData : public NodeData {
 public:
  BaseTakeData();
  ~BaseTakeData() override;
  BaseTakeData(const BaseTakeData&) = delete;
  BaseTakeData& operator=(const BaseTakeData&) = delete;

  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  int32_t GetChunkLevel() const override { return 2; }

  bool IsMain() const { return main_; }
  void SetMain(bool m) { main_ = m; }
  RootPluginNode* GetFolderList() const { return folders_; }
  RootObject* GetGroupList() const { return groups_; }
  const String& GetFolderListName() const { return foldersName_; }
  const String& GetGroupListName() const { return groupsName_; }

  // Live overrides of the take's list, appended in list order.
  bool GetOverrides(BaseList2D** out, int32_t capacity, int32_t* count) const;
  int32_t GetOverrideCount() const;
  BaseList2D* GetOverrideAt(int32_t i) const;
  BaseObject* GetFirstOverrideGroup() const;
  BaseObject* AddOverrideGroup();
  BaseList2D* GetCamera() const;
  BaseList2D* GetRenderData() const;
  BaseList2D* GetEffectiveCamera(BaseList2D** definingTake) const;
  BaseList2D* GetEffectiveRenderData(BaseList2D** definingTake) const;
  void SetCamera(TakeAccess* access, BaseList2D* camera);
  void SetRenderData(TakeAccess* access, BaseList2D* renderData);
  BaseList2D* CreateFolder(int32_t kind);
  BaseList2D* FindFolder(int32_t kind) const;
  BaseList2D* GetOrCreateFolder(int32_t kind);
  void Reset();
  bool Save(BaseDocument* doc);
  bool Apply(BaseDocument* doc);

 private:
  bool main_ = false;
  RootPluginNode* folders_ = nullptr;
  String foldersName_;
  RootObject* groups_ = nullptr;
  String groupsName_;
};

struct OverrideParamEntry {
  ParamPath path;
  int32_t value = 0;
  ParamPath second;
  void TakeFrom(OverrideParamEntry& o) {
    path = o.path;
    value = o.value;
    second = o.second;
  }
};

struct OverrideParamGroup {
  ParamPath key;
  OwnedBlock<OverrideParamEntry, BlockGrowth::kRecord> entries;
  void TakeFrom(OverrideParamGroup& o) {
    key = o.key;
    entries.Swap(o.entries);
  }
  OverrideParamEntry* Find(const ParamPath& path) const;
};

using OverrideGroups = OwnedBlock<OverrideParamGroup, BlockGrowth::kRecord>;

// An array of parameter paths, as the overridden parameters are listed.
struct OverridePath {
  ParamPath path;
  void TakeFrom(OverridePath& o) { path = o.path; }
};
using OverridePathArray = OwnedBlock<OverridePath, BlockGrowth::kRecord>;

// The key of a path: vector parameters (data type 23) share the group of
// their first level.
ParamPath OverrideKey(const ParamPath& path);
OverrideParamGroup* FindGroup(const OverrideGroups& groups, const ParamPath& key);
OverrideParamGroup* FindOrAddGroup(OverrideGroups& groups, const ParamPath& key, bool* added);
bool CopyGroups(const OverrideGroups& from, OverrideGroups& to);

// The node data of an override element.
class BaseOverrideData : public NodeData {
 public:
  BaseOverrideData() = default;
  ~BaseOverrideData() override;
  BaseOverrideData(const BaseOverrideData&) = delete;
  BaseOverrideData& operator=(const BaseOverrideData&) = delete;

  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  void Free(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 3; }
  // An active override passes parameter accesses on to the element it
  // overrides.
  // The element-wide table of node-data slots gives this class a `Message`
  // of its own; the account of override data gives it no `Message` and a
  // `RedirectParameter` slot instead. The override data's own account
  // defines the class, so its slots hold.
  bool RedirectParameter(BaseList2D* element, const ParamPath& path, ParamPath* outPath,
                         BaseList2D** outElement) override;

  OverrideGroups& GetGroups() { return groups_; }
  BaseLink* GetTakeLink() { return &take_; }
  BaseLink* GetGroupLink() { return &group_; }
  BaseLink* GetSourceLink() { return &source_; }
  LinkArray& GetDerivedLinks() { return derived_; }
  void SetAttached(BaseList2D* object);

 private:
  OverrideGroups groups_;
  BaseLink take_;
  BaseLink group_;
  BaseLink source_;
  LinkArray derived_;
  BaseList2D* attached_ = nullptr;
};

// The elements already handled during one save or apply, with the
// parameters handled for each; kept sorted by element address.
class OverrideMap {
 public:
  struct Entry {
    BaseList2D* element = nullptr;
    OverrideGroups groups;
    void TakeFrom(Entry& o) {
      element = o.element;
      groups.Swap(o.groups);
    }
  };
  Entry* Append(BaseList2D* element);
  Entry* Find(const BaseList2D* element) const;
  Entry* FindOrAdd(BaseList2D* element);
  void Sort();
  int32_t GetCount() const { return entries_.GetCount(); }

 private:
  OwnedBlock<Entry, BlockGrowth::kRecord> entries_;
};

// Take tree walks and element helpers.
TakeSystemHook* GetTakeSystem(const BaseDocument* doc);
BaseList2D* NewTakeElement();
void DestroyElement(BaseList2D** element);
BaseList2D* NextInTree(const BaseList2D* element);
bool IsSelfOrAncestor(const BaseList2D* element, const BaseList2D* candidate);
void UnlinkAndDestroy(BaseList2D* element);
BaseTakeData* GetTakeData(const BaseList2D* take);
BaseOverrideData* GetOverrideData(const BaseList2D* override);
OverrideGroupData* GetOverrideGroupData(const BaseList2D* group);
// A new override element (plug-in node 431000051 with its data), or null.
BaseList2D* NewOverrideElement();
const char* FolderName(int32_t kind);
int32_t FolderElementType(int32_t kind);

// Element-level override operations (neutral answers without data).
namespace Override {
bool IsOverridden(const BaseList2D* ov, const ParamPath& path);
BaseList2D* GetOverriddenElement(const BaseList2D* ov);
BaseList2D* GetTake(const BaseList2D* ov);
bool SetTake(BaseList2D* ov, BaseList2D* take);
BaseList2D* GetGroup(const BaseList2D* ov);
void SetGroup(BaseList2D* ov, BaseList2D* group);
// True, with the group in `outGroup`, when the override belongs to a group.
bool GetGroupIfSet(const BaseList2D* ov, TakeAccess* access, BaseList2D** outGroup);
BaseList2D* GetSource(const BaseList2D* ov);
void SetSource(BaseList2D* ov, BaseList2D* source);
void AddDerived(BaseList2D* ov, BaseList2D* derived);
bool HasDerived(const BaseList2D* ov);
int32_t GetGroupCount(const BaseList2D* ov);
// Appends every overridden parameter path to `out`, group by group.
bool GetAllParams(const BaseList2D* ov, OverridePathArray* out);
bool HasTrack(const BaseList2D* ov, const ParamPath& path);
bool RemoveTrack(BaseList2D* ov, const ParamPath& path);
GeData GetValue(BaseList2D* ov, const ParamPath& path);
bool IsActiveIn(const BaseList2D* ov, BaseDocument* doc, const BaseList2D* take, const ParamPath& path);
// Where a parameter access on the override element goes while the
// override is in effect: the overridden element.
bool RedirectParameter(const BaseList2D* ov, BaseDocument* doc, const ParamPath& path, ParamPath* outPath,
                       BaseList2D** outElement);
bool SaveFromScene(BaseList2D* ov, BaseDocument* doc, OverrideMap::Entry* entry);
bool SaveAll(BaseList2D* ov, BaseDocument* doc, OverrideGroups* out);
bool ApplyToScene(BaseList2D* ov, BaseDocument* doc, OverrideMap::Entry* entry, BaseList2D* target);
bool ApplyAll(BaseList2D* ov, BaseDocument* doc, OverrideGroups* out, BaseList2D* target);
void UpdateSceneIfActive(BaseList2D* ov, TakeAccess* access, const ParamPath& path);
bool StoreParameter(BaseList2D* ov, OverrideRequest& request);
bool RemoveParameter(BaseList2D* ov, BaseDocument* doc, const ParamPath& path);
bool SyncUserParameters(BaseList2D* ov);
}  // namespace Override

BaseList2D* FindTakeOverride(BaseList2D* take, TakeAccess* access, BaseList2D* element);
BaseList2D* OverrideElementParameter(BaseList2D* take, TakeAccess* access, BaseList2D* element,
                                     const ParamPath& path, const GeData& value, const GeData& previous,
                                     bool moveTrack);
void RemoveElementOverride(BaseList2D* take, TakeAccess* access, BaseList2D* element, const ParamPath& path);
bool TransferTrack(BaseList2D* source, BaseList2D* destination, const ParamPath& path, bool move);

// Override groups.
// Whether the element is in the member list (the group's own, id 1000, when
// none is given).
bool GroupContains(const OverrideGroupData* data, BaseDocument* doc, const BaseList2D* element,
                   const LinkListData* members = nullptr);
bool GroupContains(const BaseList2D* group, TakeAccess* access, const BaseList2D* element);
bool ApplyGroup(BaseObject* group, BaseDocument* doc);
bool RestoreGroup(BaseObject* group, BaseDocument* doc);
bool AddMemberHolder(BaseDocument* doc, BaseObject* group, BaseObject* member, BaseObject* holder,
                     const GeListNodeArray& tags, int32_t editorMode, int32_t renderMode, bool reuse);
bool SetHolderMember(BaseObject* holder, BaseObject* member);
void RecordTag(BaseContainer* sub, BaseTag* memberTag, BaseTag* backup, int32_t id);
void SetGroupEditorMode(BaseObject* group, int32_t mode);
void SetGroupRenderMode(BaseObject* group, int32_t mode);
BaseList2D* GetTakeOfGroup(const BaseList2D* group);
BaseTag* FirstTagOfType(const BaseObject* element, int32_t type);

}  // namespace Tessera
