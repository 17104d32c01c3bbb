// Node graphs: ports and the connections between them, the real node data
// of graph nodes (ordinary and group), the graph's master (the tree of graph
// nodes with its connections) and the expression tag that owns a master.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/GeData.h"
#include "tessera/String.h"
#include "tessera/Tools.h"

namespace Tessera {

class PluginNode;
class RootPluginNode;

namespace GvIds {
constexpr int32_t kNodeData = 1001101;
constexpr int32_t kGroupData = 1001102;
constexpr int32_t kMaster = 1001103;
constexpr int32_t kGroupOperator = 1001144;
constexpr int32_t kOperator = 1022471;
constexpr int32_t kPlainKind = 1001142;
// Ports of nodes of this operator do not keep their stored data type.
constexpr int32_t kUntypedPortsOperator = 1001143;
constexpr int32_t kUnkeptDataType = 400006000;
constexpr int32_t kExpressionTag = 1001149;
constexpr int32_t kNodeListChunk = 110063;
constexpr int32_t kFirstNumber = 1000;
constexpr int32_t kFirstFreeSubId = 1000;
constexpr int32_t kNameVersion = 7960;
}  // namespace GvIds

class GvRealPort;
class GvRealNodeData;

struct GvDestination {
  BaseList2D* node = nullptr;
  GvRealPort* port = nullptr;
};

// The incoming connection of an input port; none of the pointers is owned.
struct GvConnection {
  BaseList2D* sourceNode = nullptr;
  GvRealNodeData* sourceNodeData = nullptr;
  BaseList2D* targetNode = nullptr;
  GvRealNodeData* targetNodeData = nullptr;
  GvRealPort* sourcePort = nullptr;
  GvRealPort* targetPort = nullptr;
  void Clear() { *this = GvConnection(); }
};

// The ports a port feeds; the array owns the entries, not what they name.
class GvDestArray : public GeTempDynArray<GvDestination> {
 public:
  GvDestArray() : GeTempDynArray<GvDestination>(1, 0) {}
  ~GvDestArray() override { ReleaseEntries(); }
  void ReleaseEntries();
};

class GvRealPort : public LibraryObject {
 public:
  explicit GvRealPort(int32_t ioMode) { Construct(ioMode); }
  GvRealPort(const GvRealPort&) = delete;
  GvRealPort& operator=(const GvRealPort&) = delete;
  virtual ~GvRealPort();

  void Construct(int32_t ioMode);
  bool SetIds(int32_t mainId, int32_t subId, int32_t dataType);
  const GeData* GetDefaultValue() const { return &defaultValue_; }
  void SetDefaultValue(const GeData& value) { defaultValue_.Assign(value); }
  String GetName() const { return name_; }
  void SetName(const String& text) { name_ = text; }
  void CopyDefaultFrom(const GvRealPort& source, TransArray* trans);

  // Feeds targetPort (on targetNode) from sourcePort (on sourceNode); an
  // input already fed is first detached from its previous source.
  static bool Connect(GvRealPort* targetPort, BaseList2D* sourceNode, GvRealPort* sourcePort,
                      BaseList2D* targetNode);
  void Disconnect();
  bool GetTarget(BaseList2D** node, GvRealPort** port) const;
  bool AddDestination(BaseList2D* node, GvRealPort* port);
  void RemoveDestination(BaseList2D* node, GvRealPort* port);
  bool HasDestination(BaseList2D* node, GvRealPort* port) const;
  void ReleaseConnections(bool disconnectSelf, bool clearTargets);

  const GvConnection& GetConnection() const { return connection_; }
  const GvDestArray& GetDestinations() const { return destinations_; }

  int32_t dataType = 0;
  int32_t ioMode = 0;
  int32_t state = 1;
  int32_t mainId = -1;
  int32_t subId = -1;
  int32_t flags = -1;

 private:
  GvConnection connection_;
  GvDestArray destinations_;
  String name_;
  GeData defaultValue_;
};

// A node's input or output ports; the node data destroys them.
class GvPortArray : public GeTempDynArray<GvRealPort> {
 public:
  GvPortArray() : GeTempDynArray<GvRealPort>(1, 0) {}
  void DeleteAll();
};

class GvRealNodeData : public NodeData {
 public:
  ~GvRealNodeData() override;
  bool IsInstanceOf(int32_t type) const override { return type == GvIds::kNodeData || type == 0; }
  int32_t GetType() const override { return GvIds::kNodeData; }
  bool IsNodeType(int32_t, int32_t type) const { return type == GvIds::kNodeData || type == 0; }
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 5; }

  GvRealPort* AddPort(int32_t ioMode, int32_t mainId, int32_t state, int32_t subId, int32_t dataType);
  int32_t GetFreeSubId() const;
  GvRealPort* FindInput(int32_t subId) const;
  GvRealPort* FindOutput(int32_t subId) const;
  GvRealPort* FindPort(int32_t subId) const;
  // The port's index and list (1 inputs, 2 outputs); -1 when not this node's.
  int32_t FindPortIndex(const GvRealPort* port, int32_t* list) const;

  GvPortArray& Inputs() { return inputs_; }
  GvPortArray& Outputs() { return outputs_; }
  const GvPortArray& Inputs() const { return inputs_; }
  const GvPortArray& Outputs() const { return outputs_; }

  int32_t number = -1;
  int32_t kind = GvIds::kPlainKind;
  int32_t runtimeFlags = 0;
  int32_t value100 = 0;
  Vector colour;
  bool colourSet = false;
  int32_t value102 = 2147483647;
  int32_t value103 = 2147483647;
  bool legacyMarker = false;

 private:
  bool ReadPorts(const BaseContainer& c, int32_t countId, int32_t firstId, int32_t groupLow, int32_t groupHigh,
                 int32_t level, int32_t fileVersion, HyperFile* hf);
  GvPortArray inputs_;
  GvPortArray outputs_;
};

class GvRealGroupData : public GvRealNodeData {
 public:
  int32_t GetType() const override { return GvIds::kGroupData; }
};

// The data of an operator: the library keeps only its id.
class GvOperatorData : public NodeData {
 public:
  explicit GvOperatorData(int32_t id = -1) : operatorId(id) {}
  bool ReadData(HyperFile*, int32_t, int32_t) override { return true; }
  int32_t operatorId;
};

// The owner of one node graph: the tree of graph nodes and its connections.
class GvRealNodeMasterData : public NodeData {
 public:
  ~GvRealNodeMasterData() override;
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 5; }

  // A new graph node with its real node data and operator data, not yet in
  // the graph; null for an operator the data factory does not know.
  static PluginNode* CreateGraphNode(int32_t operatorId);
  PluginNode* GetFirstNode() const;
  RootPluginNode* GetNodeList() const { return nodes_; }
  // Numbers every node from 1000 in depth-first pre-order.
  void NumberNodes() const;
  int32_t CountConnections() const;

 private:
  RootPluginNode* nodes_ = nullptr;
};

// The real node data of a graph node (its data entry 0), or null.
GvRealNodeData* GetRealNodeData(const BaseList2D* node);
// The node values (sub-container 1000) of a graph node, or null.
BaseContainer* GetNodeValueContainer(BaseList2D* node);
// The first top-level node of the graph an element's node data owns.
PluginNode* GetGraphRoot(const BaseList2D* element);
// Depth-first from `first` (a node, its children, then the next node).
PluginNode* FindNodeByNumber(PluginNode* first, int32_t number);

// A block of per-thread slots: at least one, at most one per processor.
struct GvThreadSlots {
  int32_t value = 0;
  int32_t count = 0;
  void** slots = nullptr;
  bool Init(int32_t value, int32_t count);
  void Free();
};

// The node-graph expression tag: it owns a node master (a plug-in node whose
// node data is the graph's master) and stores it as a nested chunk.
class GvExpressionData : public NodeData {
 public:
  ~GvExpressionData() override { DeleteMaster(); }
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  void Free(BaseList2D*) override { DeleteMaster(); }
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  PluginNode* GetMasterNode() const { return master_; }
  GvRealNodeMasterData* GetMaster() const;

 private:
  void DeleteMaster();
  PluginNode* master_ = nullptr;
};

// The node-data factory rows of the node-graph ids (1001101 to 1001103 and
// the two operators); null for any other id.
NodeData* CreateNodeGraphData(int32_t id);

}  // namespace Tessera
