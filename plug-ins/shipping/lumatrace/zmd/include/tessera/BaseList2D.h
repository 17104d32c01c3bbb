// Scene elements: the common base of documents, objects, tags, materials,
// shaders, tracks, keys and the rest, with their node data.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/GeListNode.h"
#include "tessera/Lists.h"
#include "tessera/ParamPath.h"

namespace Tessera {

class BaseList2D;
class BaseTag;
class CTrack;

// The per-type behaviour and extra data of an element.
class NodeData : public PrivateChunk {
 public:
  NodeData() = default;
  ~NodeData() override = default;

  BaseList2D* GetNode() const { return node_; }
  void SetNode(BaseList2D* node) { node_ = node; }
  // The first tag of a type on the node, and a new one made on it; only an
  // object carries tags, so on any other node (or none) both answer null.
  BaseTag* GetTag(int32_t type) const;
  BaseTag* MakeTag(int32_t type);

  virtual bool Init(BaseList2D* node) { return true; }
  virtual void Free(BaseList2D* node) {}
  virtual bool ReadData(HyperFile* hf, int32_t id, int32_t level) { return false; }
  // A query of the node data with three arguments the caller defines.
  virtual bool NodeCheck(int32_t kind, void* data, void* extra) { return false; }
  virtual int32_t GetObjectType() const { return 5154; }
  virtual bool Message(BaseList2D* node, int32_t type, void* data) { return false; }
  // Names the element and path that an access to `path` of `element` really
  // addresses; false when the access stays where it is.
  virtual bool RedirectParameter(BaseList2D* element, const ParamPath& path, ParamPath* outPath,
                                 BaseList2D** outElement) {
    return false;
  }

 private:
  BaseList2D* node_ = nullptr;
};

struct UniqueIDEntry : public LibraryObject {
  int32_t appId = 0;
  int64_t length = 0;
  uint8_t* data = nullptr;
  ~UniqueIDEntry() {
    if (data) FreeMem(data);
  }
};

class UniqueIDArray : public GeTempDynSortSearchArray<UniqueIDEntry, int32_t> {
 public:
  UniqueIDArray() : GeTempDynSortSearchArray<UniqueIDEntry, int32_t>(1, 0) {}
  ~UniqueIDArray() override { Clear(); }
  void Clear();
  void SortById();
  UniqueIDEntry* FindById(int32_t appId);
};

// Entries of an int32 id with a link, a data container and copy flags.
class LinkEntryList : public LibraryObject {
 public:
  struct Entry {
    int32_t id;
    BaseLink* link;
    BaseContainer data;
    int32_t flags;
  };

  LinkEntryList() = default;
  LinkEntryList(const LinkEntryList&) = delete;
  LinkEntryList& operator=(const LinkEntryList&) = delete;
  ~LinkEntryList() { Release(); }

  bool AppendEntry();
  void ClearEntries();
  void Release();
  bool CopyTo(LinkEntryList* dest, int32_t copyFlags, TransArray* trans);
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf);
  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  Entry* GetEntry(int32_t i) const { return (i >= 0 && i < count_) ? &entries_[i] : nullptr; }

 private:
  int32_t lock_ = 0;
  Entry* entries_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
};

class BaseList2D : public GeListNode {
 public:
  explicit BaseList2D(int32_t type = 0);
  ~BaseList2D() override;

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override { return type_; }
  int32_t GetClassType() const override { return 110050; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  bool Message(int32_t type, void* data, void* extra) override;
  bool IsElement() const override { return true; }
  // The element's own virtuals follow the list node's, in this order:
  // Remove, the node-data check, redirection, then the cache look-up.
  virtual void Remove() { GeListNode::Unlink(this); }
  // A check handed down the scene: objects pass it to their node data,
  // layers accept it and a document hands it to everything it holds.
  virtual bool NodeDataCheck(int32_t kind, void* data, void* extra) const { return false; }
  // Asks the node data where a parameter access really goes.
  virtual bool RedirectParameter(const ParamPath& path, ParamPath* outPath, BaseList2D** outElement);
  // The first element of an object's (deform) cache; link paths walk it.
  virtual BaseList2D* GetLinkCache(bool deform) const { return nullptr; }

  static void Free(BaseList2D*& element) { DeleteObj(element); }
  // A new shader of a type appended to the element's shaders and linked
  // under `id` through the element's parameters; null when either fails.
  static BaseList2D* CreateLinkedElement(BaseList2D* element, int32_t id, int32_t type);

  const String& GetName() const { return name_; }
  void SetName(const String& name) { name_ = name; }
  BaseContainer* GetDataContainer() { return &data_; }
  const BaseContainer* GetDataContainer() const { return &data_; }
  void GetDataContainer(BaseContainer* out) const { data_.CopyTo(out, 0, nullptr); }
  // The user-parameter container, which the take system also works on.
  BaseContainer* GetOverrideContainer() { return &userParams_; }
  BaseContainer* GetUserParameters() { return &userParams_; }
  void SetType(int32_t type) { type_ = type; }
  const uint8_t* GetGUID() const { return guid_; }
  void SetGUID(const uint8_t* bytes);
  BaseList2D* GetLayer() const;
  void SetLayer(BaseList2D* layer) { layer_.SetTarget(layer); }
  BaseLink* GetLayerLink() { return &layer_; }
  BaseList2D* GetLayerInfo() const { return nullptr; }

  void SetFlags(int32_t bits) { flags_ |= bits; }
  void ClearFlags(int32_t bits) { flags_ &= ~bits; }
  bool TestFlags(int32_t bits) const { return (flags_ & bits) != 0; }
  void ToggleFlags(int32_t bits) { flags_ ^= bits; }
  int32_t GetAllFlags() const { return flags_; }
  void SetAllFlags(int32_t bits) { flags_ = bits; }

  NodeData* GetNodeData() const { return nodeData_; }
  void SetNodeData(NodeData* data);

  BaseList2D* GetFirstShader() const;
  RootShader* GetShaderList() { return &shaders_; }
  RootShader* GetSecondShaderList() { return &shaders2_; }
  bool InsertShader(BaseList2D* shader, BaseList2D* predecessor);
  bool AppendShader(BaseList2D* shader);
  CTrack* GetFirstTrack() const;
  RootCTrack* GetTrackList() { return &tracks_; }
  bool AppendTrack(CTrack* track);
  bool InsertTrackSorted(CTrack* track);
  CTrack* FindTrack(const ParamPath& id) const;
  bool FindVectorComponentTracks(const ParamPath& path, CTrack** x, CTrack** y, CTrack** z) const;
  // Tags are carried by objects; other elements find none and make none.
  BaseTag* FindTag(int32_t type, int32_t nr = 0) const;
  BaseTag* CreateTag(int32_t type, BaseTag* pred = nullptr);
  BaseList2D* GetFirstPluginNode() const;
  RootPluginNode* GetPluginNodeList() { return &pluginNodes_; }

  bool SetParamState(const ParamPath& id, int32_t value);
  int32_t GetParamState(const ParamPath& id, int32_t def) const;
  ParamValueList* GetParamStates() const { return paramStates_; }
  ParamValueList** GetExtraParamList() { return &paramExtra_; }
  LinkEntryList* GetLinkEntries() const { return linkEntries_; }
  LinkEntryList* EnsureLinkEntries();

  bool AddUniqueID(int32_t appId, const void* data, int64_t length);
  bool FindUniqueID(int32_t appId, const uint8_t** data, int64_t* length) const;
  int32_t GetUniqueIDCount() const;
  bool GetUniqueIDIndex(int32_t index, int32_t* appId, const uint8_t** data, int64_t* length) const;

 protected:
  bool ReadElementChunk(HyperFile* hf, int32_t level);

 private:
  String name_;
  BaseLink layer_;
  // The element's one 16-byte identifier: made at construction, stored in
  // the element chunk, and the value of application id 200000219, which the
  // unique-id store answers from here rather than from a slot of its own.
  // Two rules meet here: the identifier value's own account makes
  // application id 200000219 a second identifier beside the construction
  // one, while the scene element's account (its unique ids) names
  // 200000219 the element's own identifier, read and written through it.
  // The scene element's account, which defines the element and its
  // unique-id store, holds.
  uint8_t guid_[16] = {};
  UniqueIDArray* uniqueIds_ = nullptr;
  BaseContainer userParams_;
  int32_t type_ = 0;
  RootShader shaders_;
  RootShader shaders2_;
  int32_t flags_ = 0;
  RootCTrack tracks_;
  RootPluginNode pluginNodes_;
  LinkEntryList* linkEntries_ = nullptr;
  ParamValueList* paramExtra_ = nullptr;
  ParamValueList* paramStates_ = nullptr;
  BaseContainer data_;
  NodeData* nodeData_ = nullptr;
};

// The base of the elements that have children of their own (objects,
// shaders, layers); the child list is the node's own.
class BaseList4D : public BaseList2D {
 public:
  explicit BaseList4D(int32_t type = 0) : BaseList2D(type) {}
  BaseList2D* GetFirstChildElement() const { return static_cast<BaseList2D*>(GetFirstChild()); }
  BaseList2D* GetLastChildElement() const {
    return GetChildList() ? static_cast<BaseList2D*>(GetChildList()->GetLast()) : nullptr;
  }
  BaseList2D* GetLastChild() const { return GetLastChildElement(); }
};

namespace ShaderIds {
constexpr int32_t kClassShader = 5707;
constexpr int32_t kTypeBitmapShader = 5833;
constexpr int32_t kChunkNodeData = 110064;
constexpr int32_t kChunkChildren = 110100;
constexpr int32_t kFileName = 1000;
}  // namespace ShaderIds

// A node of a shader tree: a shader kind (or a plug-in kind under the stored
// type 5707), its parameters and its child shaders.
class BaseShader : public BaseList4D {
 public:
  explicit BaseShader(int32_t type = ShaderIds::kTypeBitmapShader);
  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override;
  int32_t GetClassType() const override { return ShaderIds::kClassShader; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override { return BaseList2D::GetType(); }

  static void Free(BaseShader*& shader) { DeleteObj(shader); }
  BaseShader* GetNext() const { return static_cast<BaseShader*>(GeListNode::GetNext()); }
  BaseShader* GetPrevious() const { return static_cast<BaseShader*>(GeListNode::GetPrevious()); }
  BaseShader* GetDown() const { return static_cast<BaseShader*>(GetFirstChild()); }
  BaseShader* GetDownLast() const { return static_cast<BaseShader*>(GetLastChildElement()); }
  BaseShader* GetLastChild() const { return GetDownLast(); }
  int32_t GetPluginType() const { return GetSubType(); }

  // The file name of a bitmap shader (5833); other kinds have none.
  String GetFileName() const;
  void SetFileName(const String& name);
  bool HasFileName() const;

 private:
  bool EnsureChildList();
};

// A new shader of a type: plug-in kinds are stored as 5707 with the kind as
// sub-type; the application's shader node data is attached when it has one.
BaseShader* AllocShaderByType(int32_t type);

// Whether the parameters of two shader trees agree, following shader links.
bool CompareShaderContainers(const BaseList2D* a, const BaseList2D* b);

// The operations on an element's user-parameter container.
namespace UserParams {
constexpr int32_t kGroupId = 700;
bool Add(BaseContainer* params, ParamPath* outPath, const BaseContainer& description);
bool Set(BaseContainer* params, const ParamPath& path, const BaseContainer& description, BaseList2D* element);
BaseContainer* Get(BaseContainer* params, const ParamPath& path);
bool Remove(BaseContainer* params, const ParamPath& path);
bool CopyAll(const BaseContainer* source, BaseContainer* destination);
bool InitDescription(BaseContainer* description, int32_t valueType, const String& name);
void FillDefaults(BaseContainer* description);
BrowseContainer* BrowseStart(const BaseContainer* params);
bool BrowseNext(const BaseContainer* params, BrowseContainer* it, ParamPath* outPath, BaseContainer** outDescription);
void BrowseFree(BrowseContainer** it);
bool WriteAll(const BaseContainer* params, HyperFile* hf);
bool ReadAll(BaseContainer* params, HyperFile* hf);
}  // namespace UserParams

// A four-character unit code as the int32 the descriptions store.
constexpr int32_t FourCC(char a, char b, char c, char d) {
  return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
                 uint32_t(uint8_t(d)));
}

// A 16-byte element identifier value.
namespace ElementGuid {
void Clear(uint8_t id[16]);
bool IsSet(const uint8_t id[16]);
bool IsEqual(const uint8_t a[16], const uint8_t b[16]);
bool IsNotEqual(const uint8_t a[16], const uint8_t b[16]);
int32_t Compare(const uint8_t a[16], const uint8_t b[16]);
bool IsLess(const uint8_t a[16], const uint8_t b[16]);
bool IsGreater(const uint8_t a[16], const uint8_t b[16]);
void CopyFrom(uint8_t* dst, const uint8_t* src);
void GetMemory(const uint8_t id[16], const void** data, int32_t* size);
bool Write(const uint8_t id[16], HyperFile* hf);
bool Read(uint8_t id[16], HyperFile* hf);
}  // namespace ElementGuid

// A tag element: the generic tag and plug-in tags (type 5691) whose
// behaviour is node data chosen by the plug-in id kept as sub-type.
class BaseTag : public BaseList2D {
 public:
  BaseTag(int32_t type, int32_t subType);
  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override;
  int32_t GetClassType() const override { return 5694; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override { return BaseList2D::GetType(); }
  // Bit 2: an object may carry several tags of this kind.
  int32_t GetInfo() const override;
  virtual bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) { return true; }

  BaseList2D* GetOwningObject() const { return host_; }
  void SetOwningObject(BaseList2D* host) { host_ = host; }
  static void Free(BaseTag*& tag) { DeleteObj(tag); }

 private:
  BaseList2D* host_ = nullptr;
};

// A new tag for a type id; types without a class of their own are plain
// tags, unknown ids plug-in tags (type 5691 with the id as sub-type).
BaseTag* AllocTag(int32_t type);

// The node data an object of a type carries. Types that keep only their
// parameter container get a plain node data here; the others come from the
// application's factory. `handled` is false for types that carry none.
NodeData* AllocObjectNodeData(int32_t type, bool* handled, BaseList2D* object);

}  // namespace Tessera
