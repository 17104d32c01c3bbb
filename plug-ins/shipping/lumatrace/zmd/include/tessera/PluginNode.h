// Plug-in nodes: generic elements carrying node data made by plug-in id, and
// the settings node data that documents keep in them.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"

namespace Tessera {

constexpr int32_t kTypePluginNode = 110062;
constexpr int32_t kChunkNodeData = 110064;

// The node-data factory of plug-in nodes: settings, node graphs, takes and
// overrides, and ids registered by the parts that define them.
NodeData* CreateNodeDataById(int32_t id, bool* known);

// Node data of an id not built in (node-graph, takes, overrides) comes from
// a factory registered by the part that defines it.
using NodeDataFactory = NodeData* (*)(int32_t id);
void RegisterNodeDataFactory(int32_t id, NodeDataFactory factory);

class PluginNode : public BaseList2D {
 public:
  struct Entry {
    int32_t id;
    NodeData* data;
    uint8_t* raw;
    int64_t rawSize;
    int32_t rawLevel;
  };

  explicit PluginNode(int32_t subType = 0);
  ~PluginNode() override;

  bool IsInstanceOf(int32_t type) const override;
  int32_t GetType() const override;
  int32_t GetClassType() const override { return kTypePluginNode; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override { return kTypePluginNode; }
  // The node's own data, else its entries' data, decides.
  bool RedirectParameter(const ParamPath& path, ParamPath* outPath, BaseList2D** outElement) override;
  virtual int64_t GetStorageSize() const { return sizeof(PluginNode); }

  // Frees every entry's data and raw bytes, then deletes the data, last
  // entry first, and frees the list.
  void ReleaseNodeData();
  // Makes and initialises the data of every entry from ids[i]; a failure
  // releases the whole list and answers false.
  bool CreateNodeData(const int32_t* ids);
  bool SetupEntry(int32_t index, int32_t id, bool* known);
  // Appends one entry and has it make and initialise its data.
  bool AddEntry(int32_t id, bool* known);
  // Replaces the node-data list by one entry of the given id; answers
  // whether the node has a list afterwards.
  bool SetNodeDataTypes(int32_t id);
  NodeData* GetEntryData(int32_t i) const { return (i >= 0 && i < entryCount_) ? entries_[i].data : nullptr; }
  int32_t GetEntryCount() const { return entryCount_; }
  const Entry* GetEntry(int32_t i) const { return (i >= 0 && i < entryCount_) ? &entries_[i] : nullptr; }

 private:
  static void DestroyData(NodeData*& data, BaseList2D* owner);

  Entry* entries_ = nullptr;
  int32_t entryCount_ = 0;
};

// Settings kept by documents as node data of plug-in nodes.
class BaseSettings : public NodeData {
 public:
  bool Write(HyperFile* hf) override;
  bool Init(BaseList2D* node) override;
  void Free(BaseList2D* node) override { FreeExtra(); }
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;

  virtual bool InitExtra() = 0;
  virtual void FreeExtra() = 0;
  virtual void CopyExtra(BaseSettings* dest) const = 0;
  virtual bool ReadExtra(const BaseContainer* c, BaseDocument* doc) = 0;
  virtual bool WriteExtra(BaseContainer* c, BaseDocument* doc) const = 0;

  static void CopySettings(const BaseSettings* source, BaseSettings* destination);

  int32_t countValue = -1;
  bool flagA = false;
  String name;
  String lowerName;
  int32_t modeValue = 1;
  bool flagB = false;
  bool flagC = true;
  bool flagD = false;
  bool flagE = false;
  BaseContainer extra;
  bool ready = true;

 private:
  void RebuildLowerName() { lowerName = name.ToLower(); }
};

class OMSettings : public BaseSettings {
 public:
  static constexpr int32_t kId = 100004805;
  bool InitExtra() override;
  void FreeExtra() override {}
  void CopyExtra(BaseSettings* dest) const override;
  bool ReadExtra(const BaseContainer* c, BaseDocument* doc) override;
  bool WriteExtra(BaseContainer* c, BaseDocument* doc) const override;

  bool b30000 = true, b30001 = false, b30002 = false, b30003 = false;
};

class TLSettings : public BaseSettings {
 public:
  static constexpr int32_t kId = 465001515;
  bool InitExtra() override;
  void FreeExtra() override;
  void CopyExtra(BaseSettings* dest) const override;
  bool ReadExtra(const BaseContainer* c, BaseDocument* doc) override;
  bool WriteExtra(BaseContainer* c, BaseDocument* doc) const override;

  String s20001;
  BaseTime t20002, t20003, t20008;
  int32_t i20006 = 0, i20007 = 0, i20015 = 0, i20017 = 0, i20018 = 0, i20019 = 0, i20021 = 0, i20023 = 0;
  double f20009 = 0, f20010 = 0, f20016 = 0, f20022 = 0;
  BaseLink* link = nullptr;
  bool wasRead = false;
};

}  // namespace Tessera
