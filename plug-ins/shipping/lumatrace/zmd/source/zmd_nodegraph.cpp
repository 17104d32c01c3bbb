// Node graphs: ports and connections, real node data, the master and the
// expression tag that owns one.
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/BaseFile.h"
#include "tessera/HyperFile.h"
#include "tessera/Lists.h"
#include "tessera/Memory.h"
#include "tessera/NodeGraph.h"
#include "tessera/PluginNode.h"

namespace Tessera {
namespace {

// Ids in a node's data container: Init makes sure both sub-containers exist, and
// GetNodeValueContainer hands out the first.
constexpr int32_t kValueContainer = 1000;
constexpr int32_t kOperatorContainer = 1001;
// Port i of a list is stored at the list's first id plus i, so the third input is at 1000002 and
// the third output at 2000002.
constexpr int32_t kFirstInputId = 1000000;
constexpr int32_t kFirstOutputId = 2000000;
constexpr int32_t kInputCount = 200;
constexpr int32_t kOutputCount = 201;
constexpr int32_t kConnectionCount = 100;
// Each connection takes four consecutive ids from here on: source node, source port, target node,
// target port. Connection i = 2 therefore fills 208 to 211.
constexpr int32_t kFirstConnectionId = 200;
constexpr int32_t kCopyNothing = 0x200;
constexpr int32_t kKeptRuntimeFlags = 0x10;
constexpr int32_t kDefaultValueLevel = 6;

// A stored colour this close to the old default grey counts as not set.
constexpr float kOldDefaultGrey = 0.9019608f;
// Placeholder that ReadData puts in `colour` while `colourSet` is false. Write tests the flag, so
// this value does not reach the file as a colour.
const Vector kUnsetColour(97.0, 98.0, 100.0);

// Compares the bit patterns as integers, so for finite values of equal sign the result counts
// representable steps, and up to 7 steps pass. Around 0.9 a step is about 6e-8, giving a tolerance
// near 4e-7. The subtraction is done in 64 bits because patterns of opposite sign could overflow
// 32.
bool FloatNear(float a, float b) {
  int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  const int64_t d = int64_t(ia) - int64_t(ib);
  return (d < 0 ? -d : d) < 8;
}

bool IsOldDefaultGrey(const Vector& v) {
  return FloatNear(float(v.x), kOldDefaultGrey) && FloatNear(float(v.y), kOldDefaultGrey) &&
         FloatNear(float(v.z), kOldDefaultGrey);
}

PluginNode* AsGraphNode(GeListNode* n) { return dynamic_cast<PluginNode*>(n); }

// ReadPorts reads these ids back, so a change here needs the same change there. The port's
// connection is not part of it; the master writes the connections for the whole graph.
BaseContainer PortContainer(const GvRealPort& p) {
  BaseContainer c;
  c.SetInt32(100, p.mainId);
  c.SetInt32(101, p.subId);
  c.SetInt32(102, p.flags);
  c.SetInt32(103, p.ioMode);
  c.SetInt32(104, p.dataType);
  c.SetInt32(105, p.state);
  c.SetString(106, p.GetName());
  c.SetData(107, *p.GetDefaultValue());
  return c;
}

// Numbers a node before its children and its children before its next sibling. `next` is shared
// through the recursion, so no number is given twice. A node without real node data still uses one
// up: with numbers starting at n, a root with two children gets n, n + 1 and n + 2.
void NumberFrom(GeListNode* first, int32_t& next) {
  for (GeListNode* n = first; n; n = n->GetNext()) {
    if (GvRealNodeData* d = GetRealNodeData(static_cast<BaseList2D*>(AsGraphNode(n)))) d->number = next;
    ++next;
    NumberFrom(n->GetFirstChild(), next);
  }
}

// Visits the fed ports of every node, children before the node's own ports,
// inputs before outputs.
template <typename F>
void VisitConnected(GeListNode* first, F&& f) {
  // CountConnections and Write both rely on this walk, so the stored count agrees with the stored
  // entries. A connection is met once, at the port it feeds, because the feeding port holds only a
  // destination entry.
  for (GeListNode* n = first; n; n = n->GetNext()) {
    VisitConnected(n->GetFirstChild(), f);
    GvRealNodeData* d = GetRealNodeData(AsGraphNode(n));
    if (!d) continue;
    for (const GvPortArray* list : {&d->Inputs(), &d->Outputs()}) {
      for (int32_t i = 0; i < list->GetCount(); ++i) {
        const GvRealPort* p = list->Get(i);
        if (p && p->GetConnection().sourcePort && p->GetConnection().sourceNode) f(*p);
      }
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Ports

void GvDestArray::ReleaseEntries() {
  // Frees the destination records only. The nodes and ports they point to belong to others and are
  // not told.
  for (int32_t i = 0; i < GetCount(); ++i) {
    GvDestination* d = Get(i);
    HeapDelete(d);
  }
  Reset();
}

// Cuts both directions, so no feeding port keeps a destination entry for this port and no fed port
// keeps it as its source.
GvRealPort::~GvRealPort() { ReleaseConnections(true, true); }

// Resets this port's own records without informing the ports at the other end; ReleaseConnections
// is the call that does that.
void GvRealPort::Construct(int32_t mode) {
  ioMode = mode;
  state = 1;
  mainId = subId = flags = -1;
  connection_.Clear();
  destinations_.ReleaseEntries();
  name_ = String();
  defaultValue_.Free();
}

// Drops the default value, which belonged to the previous data type. Callers must therefore set
// the ids first and the default afterwards, as ReadPorts and CopyTo do.
bool GvRealPort::SetIds(int32_t main, int32_t sub, int32_t type) {
  mainId = main;
  subId = sub;
  dataType = type;
  defaultValue_.Free();
  return true;
}

void GvRealPort::CopyDefaultFrom(const GvRealPort& source, TransArray* trans) {
  GeData::CopyData(&defaultValue_, &source.defaultValue_, trans);
}

// A link is recorded twice: the target port holds the one connection that feeds it, and the source
// port holds a list of destinations. The two records must change together, which is why connecting
// and disconnecting go through these methods.
bool GvRealPort::Connect(GvRealPort* targetPort, BaseList2D* sourceNode, GvRealPort* sourcePort,
                         BaseList2D* targetNode) {
  if (!targetPort || !sourceNode || !sourcePort || !targetNode) return false;
  // A port has a single feeding connection, so a new one replaces the old. The old link is gone
  // even if the next step fails.
  targetPort->Disconnect();
  // Done before the target's record is filled in: if the entry cannot be added, the target stays
  // unconnected instead of naming a source that does not list it.
  if (!sourcePort->AddDestination(targetNode, targetPort)) return false;
  GvConnection& c = targetPort->connection_;
  c.sourceNode = sourceNode;
  c.sourceNodeData = GetRealNodeData(sourceNode);
  c.targetNode = targetNode;
  c.targetNodeData = GetRealNodeData(targetNode);
  c.sourcePort = sourcePort;
  c.targetPort = targetPort;
  return true;
}

void GvRealPort::Disconnect() {
  // Must come before Clear, since the connection holds the node and port pair by which the source
  // finds its entry.
  if (connection_.sourcePort) connection_.sourcePort->RemoveDestination(connection_.targetNode, connection_.targetPort);
  connection_.Clear();
}

// Writes the outputs even when it returns false, so they may come back null. On a port that is
// fed, the target is this port itself and the node given to Connect as its owner.
bool GvRealPort::GetTarget(BaseList2D** node, GvRealPort** port) const {
  if (node) *node = connection_.targetNode;
  if (port) *port = connection_.targetPort;
  return connection_.targetNode && connection_.targetPort;
}

// An existing pair counts as success and gets no second entry. RemoveDestination depends on this,
// as it stops at the first match.
bool GvRealPort::AddDestination(BaseList2D* node, GvRealPort* port) {
  if (HasDestination(node, port)) return true;
  auto* d = HeapNew<GvDestination>();
  if (!d) return false;
  d->node = node;
  d->port = port;
  if (!destinations_.Append(d)) {
    // The list did not take the entry, so it is still ours to free.
    HeapDelete(d);
    return false;
  }
  return true;
}

void GvRealPort::RemoveDestination(BaseList2D* node, GvRealPort* port) {
  for (int32_t i = 0; i < destinations_.GetCount(); ++i) {
    GvDestination* d = destinations_.Get(i);
    if (d && d->node == node && d->port == port) {
      destinations_.RemoveAt(i);
      HeapDelete(d);
      return;
    }
  }
}

bool GvRealPort::HasDestination(BaseList2D* node, GvRealPort* port) const {
  for (int32_t i = 0; i < destinations_.GetCount(); ++i) {
    const GvDestination* d = destinations_.Get(i);
    if (d && d->node == node && d->port == port) return true;
  }
  return false;
}

// The first flag cuts the link that feeds this port, the second the links this port feeds.
void GvRealPort::ReleaseConnections(bool disconnectSelf, bool clearTargets) {
  if (disconnectSelf) Disconnect();
  if (clearTargets) {
    // Clears the fed ports' records directly. Calling their Disconnect would come back through
    // RemoveDestination and shrink this list while it is being walked.
    for (int32_t i = 0; i < destinations_.GetCount(); ++i)
      if (GvDestination* d = destinations_.Get(i); d && d->port) d->port->connection_.Clear();
    destinations_.ReleaseEntries();
  }
}

// Each port's destructor reaches into the ports it is linked to, also those in this array. That
// works because a deleted port has already unhooked itself from the remaining ones. The array
// keeps the stale pointers until Reset.
void GvPortArray::DeleteAll() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    GvRealPort* p = Get(i);
    DeleteObj(p);
  }
  Reset();
}

// ---------------------------------------------------------------------------
// Real node data

GvRealNodeData* GetRealNodeData(const BaseList2D* node) {
  // Entry 0 of a graph node holds the ports and entry 1 the operator, in the order CreateGraphNode
  // adds them. A null node, or one of another class, gives null.
  const auto* n = dynamic_cast<const PluginNode*>(node);
  return n ? dynamic_cast<GvRealNodeData*>(n->GetEntryData(0)) : nullptr;
}

BaseContainer* GetNodeValueContainer(BaseList2D* node) {
  return node ? node->GetDataContainer()->GetContainerInstance(kValueContainer) : nullptr;
}

GvRealNodeData::~GvRealNodeData() {
  inputs_.DeleteAll();
  outputs_.DeleteAll();
}

// Adds only the sub-containers that are absent, so values already in the node are kept. The second
// lookup confirms that both were really stored.
bool GvRealNodeData::Init(BaseList2D* node) {
  if (!node) return false;
  BaseContainer* c = node->GetDataContainer();
  for (int32_t id : {kValueContainer, kOperatorContainer})
    if (!c->GetContainerInstance(id)) c->SetContainer(id, BaseContainer());
  return c->GetContainerInstance(kValueContainer) && c->GetContainerInstance(kOperatorContainer);
}

// A `subId` of -1 asks for a free id. Mode 1 goes to the inputs and any other mode to the outputs.
// The node data owns the returned port.
GvRealPort* GvRealNodeData::AddPort(int32_t ioMode, int32_t mainId, int32_t state, int32_t subId,
                                    int32_t dataType) {
  auto* p = new GvRealPort(ioMode);
  if (!p) return nullptr;
  if (subId == -1) subId = GetFreeSubId();
  p->SetIds(mainId, subId, dataType);
  p->state = state;
  if (!(ioMode == 1 ? inputs_ : outputs_).Append(p)) {
    DeleteObj(p);
    return nullptr;
  }
  return p;
}

// Returns one more than the highest id in use at or above the base, or the base itself if there is
// none. With ports at base and base + 4 the result is base + 5; gaps are not refilled. Both lists
// are searched because FindPort looks up an id without knowing the side.
int32_t GvRealNodeData::GetFreeSubId() const {
  int32_t id = GvIds::kFirstFreeSubId;
  for (const GvPortArray* list : {&inputs_, &outputs_})
    for (int32_t i = 0; i < list->GetCount(); ++i)
      if (const GvRealPort* p = list->Get(i); p && p->subId >= id) id = p->subId + 1;
  return id;
}

GvRealPort* GvRealNodeData::FindInput(int32_t subId) const {
  for (int32_t i = 0; i < inputs_.GetCount(); ++i)
    if (GvRealPort* p = inputs_.Get(i); p && p->subId == subId) return p;
  return nullptr;
}

GvRealPort* GvRealNodeData::FindOutput(int32_t subId) const {
  for (int32_t i = 0; i < outputs_.GetCount(); ++i)
    if (GvRealPort* p = outputs_.Get(i); p && p->subId == subId) return p;
  return nullptr;
}

// Inputs are searched first, so an input wins if an output has the same id.
GvRealPort* GvRealNodeData::FindPort(int32_t subId) const {
  GvRealPort* p = FindInput(subId);
  return p ? p : FindOutput(subId);
}

// Looks the port up by address and reports its position, with `list` set to 1 for inputs, 2 for
// outputs and 0 when not found. RebuildPort uses the position to find the matching port in a
// clone.
int32_t GvRealNodeData::FindPortIndex(const GvRealPort* port, int32_t* list) const {
  for (int32_t i = 0; i < inputs_.GetCount(); ++i)
    if (inputs_.Get(i) == port) {
      if (list) *list = 1;
      return i;
    }
  for (int32_t i = 0; i < outputs_.GetCount(); ++i)
    if (outputs_.Get(i) == port) {
      if (list) *list = 2;
      return i;
    }
  if (list) *list = 0;
  return -1;
}

bool GvRealNodeData::Write(HyperFile* hf) {
  BaseContainer c;
  c.SetInt32(100, value100);
  // Left out when unset; ReadData takes the absence of id 101 as "no colour".
  if (colourSet) c.SetVector(101, colour);
  c.SetInt32(kInputCount, inputs_.GetCount());
  for (int32_t i = 0; i < inputs_.GetCount(); ++i) c.SetContainer(kFirstInputId + i, PortContainer(*inputs_.Get(i)));
  c.SetInt32(kOutputCount, outputs_.GetCount());
  for (int32_t i = 0; i < outputs_.GetCount(); ++i)
    c.SetContainer(kFirstOutputId + i, PortContainer(*outputs_.Get(i)));
  c.SetInt32(102, value102);
  c.SetInt32(103, value103);
  if (!hf->WriteContainer(c)) {
    hf->SetError(kFileErrWrite);
    return false;
  }
  return true;
}

// Rebuilds one list of ports from the container that Write fills. `groupLow` and `groupHigh`
// bound, inclusively, the main ids whose stored data type a group keeps. A negative count makes no
// ports.
bool GvRealNodeData::ReadPorts(const BaseContainer& c, int32_t countId, int32_t firstId, int32_t groupLow,
                               int32_t groupHigh, int32_t level, int32_t fileVersion, HyperFile* hf) {
  // The count comes from the file and makes one port per step: a stored
  // port has a sub-container of its own, so a count beyond the container's
  // entries is damage and is held to them rather than making ports without
  // end.
  int32_t count = c.GetInt32(countId);
  if (count > c.GetEntryCount()) count = c.GetEntryCount();
  static const BaseContainer kNoPort;
  const bool group = GetType() == GvIds::kGroupData;
  const BaseList2D* owner = GetNode();
  const bool untyped = !group && owner && owner->GetType() == GvIds::kUntypedPortsOperator;
  for (int32_t i = 0; i < count; ++i) {
    const BaseContainer* pc = c.GetContainerInstance(firstId + i);
    // An absent entry is read as an empty container, so a port is still made for it.
    if (!pc) pc = &kNoPort;
    const int32_t mainId = pc->GetInt32(100);
    int32_t subId = pc->GetInt32(101);
    const int32_t flags = pc->GetInt32(102);
    const int32_t ioMode = pc->GetInt32(103);
    int32_t dataType = pc->GetInt32(104);
    const int32_t state = pc->GetInt32(105);
    // AddPort replaces only -1, so a stored 0 has to be replaced here.
    if (subId == 0 || subId == -1) subId = GetFreeSubId();
    if (group) {
      // For the inputs the range is 10000 to 49999: main id 10000 keeps its stored type, 9999 gets
      // the substitute type.
      if (mainId < groupLow || mainId > groupHigh) dataType = GvIds::kUnkeptDataType;
    } else if (untyped) {
      dataType = GvIds::kUnkeptDataType;
    }
    GvRealPort* p = AddPort(ioMode, mainId, state, subId, dataType);
    if (!p) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    if (fileVersion >= GvIds::kNameVersion) p->SetName(pc->GetString(106));
    p->flags = flags;
    // Has to follow AddPort, whose SetIds call frees the default value.
    if (level >= kDefaultValueLevel) p->SetDefaultValue(pc->GetData(107));
  }
  return true;
}

bool GvRealNodeData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (level < 2) legacyMarker = true;
  BaseContainer c;
  if (!hf->ReadContainer(&c, true)) {
    hf->SetError(kFileErrRead);
    return false;
  }
  value100 = c.GetInt32(100);
  value102 = c.GetInt32(102);
  value103 = c.GetInt32(103);
  // Tests for presence, since a stored colour of zero is a valid colour and must not be mistaken
  // for none.
  const bool hasColour = c.FindIndex(101) >= 0;
  if (hasColour) {
    colour = c.GetVector(101);
    colourSet = true;
  }
  // Both cases end as unset, so a file holding the old default grey is written back without a
  // colour entry.
  if (!hasColour || IsOldDefaultGrey(colour)) {
    colour = kUnsetColour;
    colourSet = false;
  }
  const int32_t version = hf->GetFileVersion();
  // Inputs come first, so free sub ids handed out for outputs already take the inputs into
  // account. A failure there skips the outputs.
  return ReadPorts(c, kInputCount, kFirstInputId, 10000, 49999, level, version, hf) &&
         ReadPorts(c, kOutputCount, kFirstOutputId, 50000, 89999, level, version, hf);
}

// Copies values and ports but no connections, which would still point into the source graph; the
// master rebuilds those once all nodes are cloned. Ports are appended, so positions match the
// source only if the destination starts without ports, and RebuildPort relies on matching
// positions.
bool GvRealNodeData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (flags & kCopyNothing) return true;
  auto* d = dynamic_cast<GvRealNodeData*>(dest);
  if (!d) return false;
  d->value102 = value102;
  d->value103 = value103;
  // The number is what identifies this node's counterpart in the clone when the master rebuilds
  // the connections.
  d->number = number;
  d->value100 = value100;
  d->colour = colour;
  d->kind = kind;
  d->colourSet = colourSet;
  // Only bit 0x10 carries over: 0x13 becomes 0x10 and 0x03 becomes 0.
  d->runtimeFlags = runtimeFlags & kKeptRuntimeFlags;
  for (int32_t mode : {1, 2}) {
    const GvPortArray& from = mode == 1 ? inputs_ : outputs_;
    GvPortArray& to = mode == 1 ? d->inputs_ : d->outputs_;
    for (int32_t i = 0; i < from.GetCount(); ++i) {
      const GvRealPort* s = from.Get(i);
      auto* p = new GvRealPort(mode);
      if (!p) return false;
      // Comes before CopyDefaultFrom, because SetIds would free the copied default.
      p->SetIds(s->mainId, s->subId == -1 ? d->GetFreeSubId() : s->subId, s->dataType);
      p->state = s->state;
      if (!to.Append(p)) {
        DeleteObj(p);
        return false;
      }
      p->SetName(s->GetName());
      p->flags = s->flags;
      p->CopyDefaultFrom(*s, trans);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Master

GvRealNodeMasterData::~GvRealNodeMasterData() { DeleteObj(nodes_); }

// Builds a node with exactly the two entries the graph code expects, ports data first and operator
// second. Failure of either deletes the node and returns null; otherwise the caller owns it until
// it is inserted somewhere.
PluginNode* GvRealNodeMasterData::CreateGraphNode(int32_t operatorId) {
  auto* node = new PluginNode(operatorId);
  if (!node) return nullptr;
  // Removes whatever data the constructor attached, so that the ports data lands at entry 0, where
  // GetRealNodeData looks.
  node->ReleaseNodeData();
  bool known = false;
  if (!node->AddEntry(operatorId == GvIds::kGroupOperator ? GvIds::kGroupData : GvIds::kNodeData, &known) ||
      !node->AddEntry(operatorId, &known) || !node->GetEntryData(1)) {
    DeleteObj(node);
    return nullptr;
  }
  return node;
}

// Gives a new master a node list with one group node as the graph's root. ReadData discards that
// root again before loading.
bool GvRealNodeMasterData::Init(BaseList2D* node) {
  if (!nodes_) {
    nodes_ = new RootPluginNode();
    if (!nodes_) return false;
  }
  nodes_->SetOwner(node);
  PluginNode* root = CreateGraphNode(GvIds::kGroupOperator);
  if (!root) {
    DeleteObj(nodes_);
    return false;
  }
  nodes_->InsertFirst(root);
  return true;
}

PluginNode* GvRealNodeMasterData::GetFirstNode() const { return nodes_ ? AsGraphNode(nodes_->GetFirst()) : nullptr; }

void GvRealNodeMasterData::NumberNodes() const {
  int32_t next = GvIds::kFirstNumber;
  if (nodes_) NumberFrom(nodes_->GetFirst(), next);
}

int32_t GvRealNodeMasterData::CountConnections() const {
  int32_t n = 0;
  if (nodes_) VisitConnected(nodes_->GetFirst(), [&](const GvRealPort&) { ++n; });
  return n;
}

// Writes the connections container first and the node list second; ReadData depends on that order.
bool GvRealNodeMasterData::Write(HyperFile* hf) {
  BaseContainer c;
  c.SetInt32(kConnectionCount, CountConnections());
  int32_t k = kFirstConnectionId;
  if (nodes_) {
    VisitConnected(nodes_->GetFirst(), [&](const GvRealPort& p) {
      const GvConnection& link = p.GetConnection();
      // `p` is the fed port, so its own sub id is the target half of the entry. The first
      // connection fills ids 200 to 203, the next 204 to 207.
      c.SetLink(k, link.sourceNode);
      c.SetInt32(k + 1, link.sourcePort->subId);
      c.SetLink(k + 2, link.targetNode);
      c.SetInt32(k + 3, p.subId);
      k += 4;
    });
  }
  if (!hf->WriteContainer(c)) return false;
  if (nodes_) return nodes_->WriteChunk(hf, GvIds::kNodeListChunk);
  // An empty list is still written, because the reader expects node chunks after the container.
  RootPluginNode empty;
  return empty.WriteChunk(hf, GvIds::kNodeListChunk);
}

// Below level 5 nothing is read and the nodes from Init stay in place.
bool GvRealNodeMasterData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (level < 5) return true;
  if (!nodes_) {
    nodes_ = new RootPluginNode(GetNode());
    if (!nodes_) {
      hf->SetError(kFileErrMemory);
      return false;
    }
  }
  // Drops the root made by Init, so the nodes from the file do not end up beside it.
  nodes_->FlushAll();
  BaseContainer c;
  if (!hf->ReadContainer(&c, true)) return false;
  if (!nodes_->ReadNodeChunks(hf, true)) return false;
  if (nodes_->IsEmpty()) return true;
  // Four entries per connection: a larger count names connections that are
  // not in the container.
  int32_t n = c.GetInt32(kConnectionCount);
  // The division also discards the entry that holds the count: two connections make 9 entries, and
  // 9 / 4 is 2.
  if (n > c.GetEntryCount() / 4) n = c.GetEntryCount() / 4;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = kFirstConnectionId + 4 * i;
    auto* source = dynamic_cast<BaseList2D*>(c.GetLinkTarget(k));
    auto* target = dynamic_cast<BaseList2D*>(c.GetLinkTarget(k + 2));
    // A connection whose node or port cannot be found is skipped and loading goes on; only a
    // failing Connect aborts it. The links are looked up after the nodes have been read, when
    // their targets exist.
    if (!source || !target) continue;
    GvRealNodeData* sd = GetRealNodeData(source);
    GvRealNodeData* td = GetRealNodeData(target);
    GvRealPort* sp = sd ? sd->FindPort(c.GetInt32(k + 1)) : nullptr;
    GvRealPort* tp = td ? td->FindPort(c.GetInt32(k + 3)) : nullptr;
    if (!sp || !tp) continue;
    if (!GvRealPort::Connect(tp, source, sp, target)) return false;
  }
  return true;
}

// Searches a node, then its children, then its next sibling. Numbers are meaningful only after
// NumberNodes has run on the graph, or on the one it was cloned from.
PluginNode* FindNodeByNumber(PluginNode* first, int32_t number) {
  for (GeListNode* n = first; n; n = n->GetNext()) {
    auto* node = AsGraphNode(n);
    if (GvRealNodeData* d = GetRealNodeData(node); d && d->number == number) return node;
    if (PluginNode* inChild = FindNodeByNumber(AsGraphNode(n->GetFirstChild()), number)) return inChild;
  }
  return nullptr;
}

namespace {

// Repeats the link that feeds `sourcePort` for its clone. If the feed is the third output of the
// node numbered 7, the clone is fed by the third output of the cloned node numbered 7.
bool RebuildPort(const GvRealPort* sourcePort, GvRealPort* clonedPort, PluginNode* clonedNode,
                 PluginNode* clonedFirst) {
  const GvConnection& link = sourcePort->GetConnection();
  if (!link.sourcePort || !link.sourceNode) return true;
  GvRealNodeData* feeding = GetRealNodeData(link.sourceNode);
  int32_t list = 0;
  const int32_t index = feeding ? feeding->FindPortIndex(link.sourcePort, &list) : -1;
  if (index < 0) return false;
  PluginNode* clonedSource = FindNodeByNumber(clonedFirst, feeding->number);
  // A feeding node without a counterpart in the clone is no error: the port stays unconnected and
  // the copy continues.
  if (!clonedSource) return true;
  GvRealNodeData* cd = GetRealNodeData(clonedSource);
  GvRealPort* port = cd ? (list == 1 ? cd->Inputs() : cd->Outputs()).Get(index) : nullptr;
  return port && GvRealPort::Connect(clonedPort, clonedSource, port, clonedNode);
}

// Walks both trees in step, pairing nodes by position. It fails if just one node of a pair has
// real node data or if a cloned port is absent.
bool RebuildConnections(GeListNode* source, GeListNode* cloned, PluginNode* clonedFirst) {
  for (; source && cloned; source = source->GetNext(), cloned = cloned->GetNext()) {
    GvRealNodeData* sd = GetRealNodeData(AsGraphNode(source));
    GvRealNodeData* cd = GetRealNodeData(AsGraphNode(cloned));
    if (sd && cd) {
      for (int32_t mode : {1, 2}) {
        const GvPortArray& from = mode == 1 ? sd->Inputs() : sd->Outputs();
        GvPortArray& to = mode == 1 ? cd->Inputs() : cd->Outputs();
        for (int32_t i = 0; i < from.GetCount(); ++i) {
          GvRealPort* target = to.Get(i);
          if (!target || !RebuildPort(from.Get(i), target, AsGraphNode(cloned), clonedFirst)) return false;
        }
      }
    } else if (sd || cd) {
      return false;
    }
    if (source->GetFirstChild() && cloned->GetFirstChild() &&
        !RebuildConnections(source->GetFirstChild(), cloned->GetFirstChild(), clonedFirst))
      return false;
  }
  return true;
}

}  // namespace

bool GvRealNodeMasterData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (flags & kCopyNothing) return true;
  auto* d = dynamic_cast<GvRealNodeMasterData*>(dest);
  if (!d || !nodes_ || nodes_->IsEmpty()) return false;
  // Must precede GetClone: the numbers travel with the node data, and RebuildConnections finds the
  // cloned nodes by them.
  NumberNodes();
  DeleteObj(d->nodes_);
  auto* clone = dynamic_cast<RootPluginNode*>(nodes_->GetClone(flags, trans));
  if (!clone) return false;
  clone->SetOwner(d->GetNode());
  // Assigned before the rebuild, so that GetFirstNode returns the cloned root and the destination
  // owns the clone even if rebuilding fails. Connections wait until the whole tree exists, because
  // a port can be fed by a node further on in it.
  d->nodes_ = clone;
  return RebuildConnections(nodes_->GetFirst(), clone->GetFirst(), d->GetFirstNode());
}

PluginNode* GetGraphRoot(const BaseList2D* element) {
  auto* master = element ? dynamic_cast<GvRealNodeMasterData*>(element->GetNodeData()) : nullptr;
  return master ? master->GetFirstNode() : nullptr;
}

// ---------------------------------------------------------------------------
// Per-thread slots

bool GvThreadSlots::Init(int32_t v, int32_t n) {
  Free();
  if (n >= 1 && n <= GetProcessorCount()) {
    slots = static_cast<void**>(AllocMemClear(int64_t(n) * int64_t(sizeof(void*))));
    if (slots) {
      value = v;
      count = n;
      return true;
    }
  }
  Free();
  return false;
}

// Frees the slot array only, not what the slots point to. Calling it again is harmless because the
// pointer is reset.
void GvThreadSlots::Free() {
  if (slots) FreeMem(slots);
  slots = nullptr;
  value = count = 0;
}

// ---------------------------------------------------------------------------
// Expression tag

void GvExpressionData::DeleteMaster() { DeleteObj(master_); }

GvRealNodeMasterData* GvExpressionData::GetMaster() const {
  return master_ ? dynamic_cast<GvRealNodeMasterData*>(master_->GetEntryData(0)) : nullptr;
}

// Replaces any existing master with a new one, discarding its graph. ReadData, Write and CopyTo
// return false until this has succeeded.
bool GvExpressionData::Init(BaseList2D*) {
  DeleteMaster();
  master_ = new PluginNode(GvIds::kMaster);
  if (!master_) return false;
  if (!master_->SetNodeDataTypes(GvIds::kMaster)) {
    DeleteMaster();
    return false;
  }
  return true;
}

bool GvExpressionData::ReadData(HyperFile* hf, int32_t, int32_t) {
  return master_ && master_->ReadNodeChunks(hf, true);
}

bool GvExpressionData::Write(HyperFile* hf) { return master_ && master_->WriteChunk(hf, GvIds::kExpressionTag); }

// Copies into the destination's existing master node, so Init must have succeeded on both sides.
bool GvExpressionData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<GvExpressionData*>(dest);
  return d && master_ && d->master_ && master_->CopyNodeTo(d->master_, flags, trans);
}

// Returns null for ids that have no class here. The two operator ids share one class, which is
// told its id.
NodeData* CreateNodeGraphData(int32_t id) {
  switch (id) {
    case GvIds::kNodeData: return new GvRealNodeData();
    case GvIds::kGroupData: return new GvRealGroupData();
    case GvIds::kMaster: return new GvRealNodeMasterData();
    case GvIds::kGroupOperator:
    case GvIds::kOperator: return new GvOperatorData(id);
    default: return nullptr;
  }
}

}  // namespace Tessera
