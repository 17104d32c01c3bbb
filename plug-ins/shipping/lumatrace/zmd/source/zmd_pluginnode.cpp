// Plug-in nodes and the settings node data of documents.
#include <cstring>

#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/NodeGraph.h"
#include "tessera/PluginNode.h"
#include "tessera/Takes.h"

namespace Tessera {
namespace {

// Manages the data objects attached to plug-in nodes and the settings objects stored through them.
// A node holds an array of entries, each with either a live data object made from its id or the
// raw bytes of a kind nobody could create. Creation goes through one function that tries built-in
// classes, node graphs and then registered factories. Reading appends entries one chunk at a time,
// and writing repeats the raw ones with their level. The settings classes share a common container
// format and add their own fields through the extra hooks.
const char kSource[] = "source/zmd_pluginnode";

// Size of the fixed factory table. When it is full, a new id is not stored, while ids already in
// it can still get another factory.
constexpr int32_t kMaxFactories = 32;
struct FactoryRow {
  int32_t id;
  NodeDataFactory factory;
};
FactoryRow g_factories[kMaxFactories];
int32_t g_factoryCount = 0;

NodeDataFactory FindFactory(int32_t id) {
  for (int32_t i = 0; i < g_factoryCount; ++i)
    if (g_factories[i].id == id) return g_factories[i].factory;
  return nullptr;
}

}  // namespace

// Registering an id again replaces its factory, so each id occupies at most one row and the search
// order does not matter.
void RegisterNodeDataFactory(int32_t id, NodeDataFactory factory) {
  for (int32_t i = 0; i < g_factoryCount; ++i) {
    if (g_factories[i].id == id) {
      g_factories[i].factory = factory;
      return;
    }
  }
  if (g_factoryCount < kMaxFactories) g_factories[g_factoryCount++] = {id, factory};
}

// The known flag separates two kinds of null: false means no class exists for the id and the
// caller may keep raw bytes, true means a class exists but gave no object. The built-in cases and
// node graphs come before the table, so a factory registered for one of their ids is not reached.
NodeData* CreateNodeDataById(int32_t id, bool* known) {
  *known = true;
  switch (id) {
    case OMSettings::kId:
      return new OMSettings();
    case TLSettings::kId:
      return new TLSettings();
    // Take folders and override groups made here carry no data of their
    // own; as objects they get their classes from the object factory.
    case TakeIds::kFolder:
    case TakeIds::kGroup:
    case 465001514:
      return new NodeData();
    case TakeIds::kTake:
      return new BaseTakeData();
    case TakeIds::kOverride:
      return new BaseOverrideData();
    default:
      break;
  }
  if (NodeData* graph = CreateNodeGraphData(id)) return graph;
  // Data classes of other ids come from the parts that define them; until
  // one is registered its entries stay raw bytes.
  if (NodeDataFactory f = FindFactory(id)) return f(id);
  *known = false;
  return nullptr;
}

// ---------------------------------------------------------------------------
// PluginNode

PluginNode::PluginNode(int32_t subType) : BaseList2D(kTypePluginNode) {
  SetSubType(subType);
  // CopyTo clones children into the target's child list, so a new node gets its list here.
  SetChildList(new RootPluginNode(this));
}

PluginNode::~PluginNode() { ReleaseNodeData(); }

// Free runs before deletion, while both the data object and its owner still exist.
void PluginNode::DestroyData(NodeData*& data, BaseList2D* owner) {
  if (!data) return;
  data->Free(owner);
  DeleteObj(data);
}

void PluginNode::ReleaseNodeData() {
  if (!entries_) {
    entryCount_ = 0;
    return;
  }
  // First every data object is told to free itself, last entry first, and only then are the
  // objects deleted. During any Free call the data objects of the other entries therefore still
  // exist. Merging the two loops would break that.
  for (int32_t i = entryCount_ - 1; i >= 0; --i) {
    if (entries_[i].data) entries_[i].data->Free(this);
    if (entries_[i].raw) FreeMem(entries_[i].raw);
    entries_[i].rawSize = 0;
  }
  for (int32_t i = entryCount_ - 1; i >= 0; --i) DeleteObj(entries_[i].data);
  FreeMem(entries_);
  entries_ = nullptr;
  entryCount_ = 0;
}

// Expects one id for each entry already counted. If any object is missing or refuses Init, all
// entries are released with the array itself, so entries_ is null after a failure.
bool PluginNode::CreateNodeData(const int32_t* ids) {
  for (int32_t i = 0; i < entryCount_; ++i) {
    Entry& e = entries_[i];
    bool known = false;
    e.data = CreateNodeDataById(ids[i], &known);
    if (!e.data || !known) {
      ReleaseNodeData();
      return false;
    }
    e.data->SetNode(this);
    if (!e.data->Init(this)) {
      ReleaseNodeData();
      return false;
    }
  }
  return true;
}

bool PluginNode::IsInstanceOf(int32_t type) const {
  return type == kTypePluginNode || type == BaseList2D::GetType() || type == 110050 || type == 0;
}

// A node whose base type is the generic plug-in type reports its sub type instead. GetClone passes
// this value on as the sub type of the new node.
int32_t PluginNode::GetType() const {
  return BaseList2D::GetType() == kTypePluginNode ? GetSubType() : BaseList2D::GetType();
}

// Fills a slot that already exists. Id 0 succeeds with no data. For an unknown id it fails with
// known false and leaves the id in place, which Read needs to keep the raw bytes; when Init fails
// the data is destroyed but known stays true.
bool PluginNode::SetupEntry(int32_t index, int32_t id, bool* known) {
  *known = false;
  if (index < 0 || index >= entryCount_) return false;
  Entry& e = entries_[index];
  e.id = id;
  if (id == 0) return true;
  e.data = CreateNodeDataById(id, known);
  if (!e.data) return false;
  // The node is set before Init, so that Init can already reach it through the data object.
  e.data->SetNode(this);
  if (!e.data->Init(this)) {
    DestroyData(e.data, this);
    return false;
  }
  return true;
}

bool PluginNode::AddEntry(int32_t id, bool* known) {
  *known = false;
  auto* grown = static_cast<Entry*>(AllocMemClear(int64_t(entryCount_ + 1) * int64_t(sizeof(Entry))));
  if (!grown) return false;
  if (entries_) {
    // The byte copy hands the data and raw pointers over to the new block, so only the old array
    // is freed, not what its entries own.
    std::memcpy(grown, entries_, sizeof(Entry) * size_t(entryCount_));
    FreeMem(entries_);
  }
  entries_ = grown;
  ++entryCount_;
  if (SetupEntry(entryCount_ - 1, id, known)) return true;
  // The new slot is dropped from the count; it holds no data object at this point, and the next
  // growth copies only the counted entries.
  --entryCount_;
  return false;
}

// The base class gets the first chance, then the entries in order, and the first one that
// redirects wins.
bool PluginNode::RedirectParameter(const ParamPath& path, ParamPath* outPath, BaseList2D** outElement) {
  if (BaseList2D::RedirectParameter(path, outPath, outElement)) return true;
  for (int32_t i = 0; i < entryCount_; ++i)
    if (entries_[i].data && entries_[i].data->RedirectParameter(this, path, outPath, outElement)) return true;
  return false;
}

bool PluginNode::SetNodeDataTypes(int32_t id) {
  if (entries_) ReleaseNodeData();
  entries_ = static_cast<Entry*>(AllocMemClear(int64_t(sizeof(Entry))));
  if (!entries_) return false;
  entryCount_ = 1;
  entries_[0].id = id;
  // The result need not be tested here: a failure releases the array, and the null pointer makes
  // the return below false.
  CreateNodeData(&id);
  return entries_ != nullptr;
}

GeListNode* PluginNode::GetClone(int32_t flags, TransArray* trans) {
  auto* n = new PluginNode(GetType());
  if (!n) return nullptr;
  if (!CopyTo(n, flags, trans)) {
    DeleteObj(n);
    return nullptr;
  }
  return n;
}

bool PluginNode::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (!BaseList2D::CopyTo(dest, flags, trans)) return false;
  auto* d = dynamic_cast<PluginNode*>(dest);
  if (!d) return false;
  // Without this flag the target's own entries are replaced as a whole. With it they stay
  // untouched and only the base data and, depending on the other flag, the children are copied.
  if (!(flags & kCopyKeepEntries)) {
    d->ReleaseNodeData();
    if (entryCount_ > 0) {
      d->entries_ = static_cast<Entry*>(AllocMemClear(int64_t(entryCount_) * int64_t(sizeof(Entry))));
      if (!d->entries_) return false;
      d->entryCount_ = entryCount_;
      for (int32_t i = 0; i < entryCount_; ++i) {
        const Entry& s = entries_[i];
        Entry& t = d->entries_[i];
        t.id = s.id;
        if (s.data) {
          bool known = false;
          t.data = CreateNodeDataById(s.id, &known);
          if (!t.data) return false;
          t.data->SetNode(d);
          s.data->CopyTo(t.data, flags, trans);
        } else if (s.raw && s.rawSize > 0) {
          // The bytes are duplicated because each node frees its own raw blocks.
          t.raw = static_cast<uint8_t*>(AllocMem(s.rawSize));
          if (!t.raw) {
            t.rawSize = 0;
            return false;
          }
          std::memcpy(t.raw, s.raw, static_cast<size_t>(s.rawSize));
          t.rawSize = s.rawSize;
          t.rawLevel = s.rawLevel;
        }
      }
    }
  }
  if (!(flags & kCopyNoChildren)) {
    RootList2D* mine = GetChildList();
    RootList2D* theirs = d->GetChildList();
    // Clones are added at the end one after another, which keeps the order of the children. If the
    // target has no child list, the clone has no owner and is deleted at once.
    for (GeListNode* c = mine ? mine->GetFirst() : nullptr; c; c = c->GetNext()) {
      GeListNode* clone = c->GetClone(flags, trans);
      if (!clone) return false;
      if (theirs)
        theirs->InsertLast(clone);
      else
        DeleteObj(clone);
    }
  }
  return true;
}

// Each node data chunk starts with an id, an index and a name. The node's own data object goes
// first if there is one; otherwise each entry gets its own chunk with its position as index and an
// empty name. With neither, the node's raw block is written with index 0. Read uses the index to
// tell a first entry from a following one.
bool PluginNode::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf)) return false;
  if (NodeData* own = GetNodeData()) {
    // The comma expression ignores the result of the data's Write, so the chunk is still closed
    // after it.
    return hf->WriteChunkStart(kChunkNodeData, own->GetChunkLevel()) && hf->WriteInt32(GetSubType()) &&
           hf->WriteInt32(0) && hf->WriteString(GetName()) && (own->Write(hf), true) && hf->WriteChunkEnd();
  }
  if (entryCount_ > 0) {
    for (int32_t i = 0; i < entryCount_; ++i) {
      const Entry& e = entries_[i];
      if (e.data) {
        if (!hf->WriteChunkStart(kChunkNodeData, e.data->GetChunkLevel()) || !hf->WriteInt32(e.id) ||
            !hf->WriteInt32(i) || !hf->WriteString(String()))
          return false;
        e.data->Write(hf);
        if (!hf->WriteChunkEnd()) return false;
      } else if ((e.raw && e.rawSize >= 1) || (!e.raw && e.id != 0)) {
        // An empty chunk of an unknown kind is written back as it was read:
        // entries are read back by position, so leaving it out would move
        // every later entry down one place (a reader that finds an index it
        // does not expect also drops the entries before it).
        if (!hf->WriteChunkStart(kChunkNodeData, e.rawLevel) || !hf->WriteInt32(e.id) || !hf->WriteInt32(i) ||
            !hf->WriteString(String()) || !hf->WriteRawBytes(e.raw, e.rawSize, true) || !hf->WriteChunkEnd())
          return false;
      }
    }
    return true;
  }
  return hf->WriteChunkStart(kChunkNodeData, GetRawLevel()) && hf->WriteInt32(GetSubType()) &&
         hf->WriteInt32(0) && hf->WriteString(GetName()) && hf->WriteRawBytes(GetRawBlock(), GetRawSize(), true) &&
         hf->WriteChunkEnd();
}

bool PluginNode::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id != kChunkNodeData) return false;
  int32_t subType = 0, n = 0;
  String name;
  if (!hf->ReadInt32(&subType) || !hf->ReadInt32(&n) || !hf->ReadString(&name)) return false;
  SetSubType(subType);
  // Chunks written for entries carry an empty name, and a name the node already has must not be
  // replaced by it.
  if (GetName().GetLength() == 0) SetName(name);
  // Index 0 starts a new set of entries, and any other index must continue the present one. With
  // two entries, index 2 is appended; index 3 drops both, and the new entry then lands at position
  // 0.
  if (n == 0 || n != entryCount_) ReleaseNodeData();
  auto* grown = static_cast<Entry*>(AllocMemClear(int64_t(entryCount_ + 1) * int64_t(sizeof(Entry))));
  if (!grown) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  if (entries_) {
    std::memcpy(grown, entries_, sizeof(Entry) * size_t(entryCount_));
    FreeMem(entries_);
  }
  entries_ = grown;
  ++entryCount_;
  // Entries arrive in order; the new one is always the last, so an index
  // missing from the file cannot reach past the array.
  const int32_t index = entryCount_ - 1;
  bool known = false;
  if (n == 0) {
    // Init of the first entry may put defaults into the node's container, which can already hold
    // values. These are set aside, Init works on an empty container, and the saved values are
    // merged in afterwards. Merging before Init would change which side has the last word.
    BaseContainer saved(*GetDataContainer());
    GetDataContainer()->FlushAll();
    SetupEntry(index, subType, &known);
    GetDataContainer()->MergeContainer(saved);
  } else {
    SetupEntry(index, subType, &known);
  }
  Entry& e = entries_[index];
  // A known class that gave no usable object fails the read. An unknown id goes on to the raw
  // bytes below.
  if (known && !e.data) return false;
  if (e.data) {
    if (!e.data->ReadData(hf, kChunkNodeData, level)) return false;
    // Leaves the chunk even when the data object did not read all of it.
    hf->SkipChunk();
    return true;
  }
  // In files below this version the content of an unknown entry is skipped. The entry still exists
  // with its id and no bytes, so later indices still fit.
  if (hf->GetFileVersion() >= 11600) {
    void* bytes = nullptr;
    int64_t size = 0;
    if (!hf->ReadRestOfChunk(&bytes, &size, true)) return false;
    // The entry takes over the buffer and ReleaseNodeData frees it. The level is kept because
    // Write must put it in the chunk header again for the bytes to be read the same way.
    e.raw = static_cast<uint8_t*>(bytes);
    e.rawSize = size;
    e.rawLevel = level;
    return true;
  }
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// Settings

bool BaseSettings::Init(BaseList2D*) {
  countValue = -1;
  flagA = false;
  name.Free();
  lowerName.Free();
  modeValue = 1;
  flagB = false;
  flagC = true;
  flagD = false;
  flagE = false;
  extra.FlushAll();
  ready = true;
  // Subclass defaults come last, and their result becomes the result of Init; on false the node
  // discards the data object.
  return InitExtra();
}

void BaseSettings::CopySettings(const BaseSettings* s, BaseSettings* d) {
  if (!s || !d || s == d) return;
  d->countValue = s->countValue;
  d->flagA = s->flagA;
  d->name = s->name;
  // The lower-case name is derived from the name, so it is rebuilt after every change of name
  // instead of being copied or stored in the file.
  d->RebuildLowerName();
  d->modeValue = s->modeValue;
  d->flagB = s->flagB;
  d->flagC = s->flagC;
  d->flagD = s->flagD;
  d->flagE = s->flagE;
  d->extra = s->extra;
  d->ready = s->ready;
  // The subclass fields follow through a virtual hook that tests the target's class. Copying
  // between different settings classes therefore transfers just the common fields.
  s->CopyExtra(d);
}

bool BaseSettings::CopyTo(PrivateChunk* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<BaseSettings*>(dest);
  if (!d) return false;
  CopySettings(this, d);
  return true;
}

bool BaseSettings::Write(HyperFile* hf) {
  BaseContainer c;
  c.SetString(10001, name);
  c.SetInt32(10002, modeValue);
  c.SetBool(10003, flagB);
  c.SetBool(10012, flagD);
  c.SetBool(10021, flagE);
  c.SetInt32(10014, countValue);
  c.SetContainer(10022, extra);
  c.SetBool(10025, flagA);
  c.SetBool(10027, flagC);
  // Subclasses write into the same container, so their ids must stay apart from the ones used
  // above.
  WriteExtra(&c, hf->GetDocument());
  GeData value;
  value.InitContainer(c);
  if (!value.Write(hf)) return false;
  return hf->WriteChunkStart(10063, 0) && hf->WriteChunkEnd();
}

// Each getter is given the current value as fallback, so an id missing from the container leaves
// its field as it was. A negative level reads nothing and counts as success.
bool BaseSettings::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (level < 0) return true;
  GeData value;
  if (!value.Read(hf) || value.GetType() != kDataContainer) return false;
  const BaseContainer* c = value.GetContainer();
  name = c->GetString(10001, name);
  modeValue = c->GetInt32(10002, modeValue);
  flagB = c->GetBool(10003, flagB);
  flagD = c->GetBool(10012, flagD);
  flagE = c->GetBool(10021, flagE);
  countValue = c->GetInt32(10014, countValue);
  // Replaced only if the sub-container is present; otherwise the current one stays.
  if (BaseContainer* sub = c->GetContainerInstance(10022)) extra = *sub;
  flagA = c->GetBool(10025, flagA);
  flagC = c->GetBool(10027, flagC);
  RebuildLowerName();
  ready = true;
  // The node chunks after the container are read into a temporary list that disappears on return.
  // This moves the stream past them without attaching anything to a node.
  RootList2D scratch;
  if (!scratch.ReadNodeChunks(hf, true)) return false;
  // The container pointer belongs to the local value read above, so the subclass must copy what it
  // needs during this call.
  ReadExtra(c, hf->GetDocument());
  return true;
}

bool OMSettings::InitExtra() {
  b30000 = true;
  b30001 = b30002 = b30003 = false;
  return true;
}

void OMSettings::CopyExtra(BaseSettings* dest) const {
  if (auto* d = dynamic_cast<OMSettings*>(dest)) {
    d->b30000 = b30000;
    d->b30001 = b30001;
    d->b30002 = b30002;
    d->b30003 = b30003;
  }
}

bool OMSettings::ReadExtra(const BaseContainer* c, BaseDocument*) {
  if (!c) return false;
  b30002 = c->GetBool(30002, b30002);
  b30000 = c->GetBool(30000, b30000);
  b30001 = c->GetBool(30001, b30001);
  b30003 = c->GetBool(30003, b30003);
  return true;
}

bool OMSettings::WriteExtra(BaseContainer* c, BaseDocument*) const {
  if (!c) return false;
  c->SetBool(30002, b30002);
  c->SetBool(30000, b30000);
  c->SetBool(30001, b30001);
  c->SetBool(30003, b30003);
  return true;
}

bool TLSettings::InitExtra() {
  s20001.Free();
  t20002 = BaseTime(-2, 30);
  t20003 = BaseTime(92, 30);
  i20006 = 556;
  i20007 = 172630090;
  t20008 = BaseTime(2, 30);
  f20009 = 1.0;
  f20010 = 0.0;
  i20015 = 0;
  f20016 = 0.1;
  i20017 = 0;
  i20018 = 2202;
  i20019 = 4692;
  i20021 = 2;
  f20022 = 30.0;
  i20023 = 0;
  wasRead = false;
  // The link is allocated once and reused when Init runs again. Without a link, Init fails.
  if (!link) link = BaseLink::Alloc();
  return link != nullptr;
}

void TLSettings::FreeExtra() { BaseLink::Free(link); }

void TLSettings::CopyExtra(BaseSettings* dest) const {
  auto* d = dynamic_cast<TLSettings*>(dest);
  if (!d) return;
  d->s20001 = s20001;
  d->t20002 = t20002;
  d->t20003 = t20003;
  d->t20008 = t20008;
  d->i20006 = i20006;
  d->i20007 = i20007;
  d->i20015 = i20015;
  d->i20017 = i20017;
  d->i20018 = i20018;
  d->i20019 = i20019;
  d->i20021 = i20021;
  d->i20023 = i20023;
  d->f20009 = f20009;
  d->f20010 = f20010;
  d->f20016 = f20016;
  d->f20022 = f20022;
  d->wasRead = wasRead;
  // Only the target is passed on, since each settings object owns and frees its own link.
  if (link && d->link) d->link->SetTarget(link->GetTarget());
}

bool TLSettings::ReadExtra(const BaseContainer* c, BaseDocument* doc) {
  if (!c || !doc) return false;
  s20001 = c->GetString(20001, s20001);
  // No fallback is passed to GetTime, so the stored type is tested first; an entry that is missing
  // or not a time leaves the current value alone.
  if (c->GetData(20002).GetType() == kDataTime) t20002 = c->GetTime(20002);
  if (c->GetData(20003).GetType() == kDataTime) t20003 = c->GetTime(20003);
  i20006 = c->GetInt32(20006, i20006);
  i20007 = c->GetInt32(20007, i20007);
  if (c->GetData(20008).GetType() == kDataTime) t20008 = c->GetTime(20008);
  f20009 = c->GetFloat(20009, f20009);
  f20010 = c->GetFloat(20010, f20010);
  // Only 1 and 2 are kept, anything else becomes 0, so a stored 3 reads as 0. Unlike the other
  // fields, a missing entry also gives 0 and not the current value. WriteExtra applies the same
  // limit.
  int32_t mode = c->GetInt32(20015, 0);
  i20015 = (mode == 1 || mode == 2) ? mode : 0;
  f20016 = c->GetFloat(20016, f20016);
  i20017 = c->GetInt32(20017, i20017);
  i20018 = c->GetInt32(20018, i20018);
  i20019 = c->GetInt32(20019, i20019);
  if (link) link->SetTarget(c->GetLinkTarget(20020));
  i20021 = c->GetInt32(20021, i20021);
  f20022 = c->GetFloat(20022, f20022);
  i20023 = c->GetInt32(20023, i20023);
  // Marks values that came from a file; InitExtra clears the mark and CopyExtra carries it along.
  wasRead = true;
  return true;
}

// Without a document none of these ids are written, and the common part of the container is stored
// alone.
bool TLSettings::WriteExtra(BaseContainer* c, BaseDocument* doc) const {
  if (!c || !doc) return false;
  c->SetString(20001, s20001);
  c->SetTime(20002, t20002);
  c->SetTime(20003, t20003);
  c->SetInt32(20006, i20006);
  c->SetInt32(20007, i20007);
  c->SetTime(20008, t20008);
  c->SetFloat(20009, f20009);
  c->SetFloat(20010, f20010);
  c->SetInt32(20015, (i20015 == 1 || i20015 == 2) ? i20015 : 0);
  c->SetFloat(20016, f20016);
  c->SetInt32(20017, i20017);
  c->SetInt32(20018, i20018);
  c->SetInt32(20019, i20019);
  c->SetLink(20020, link ? link->GetTarget() : nullptr);
  c->SetInt32(20021, i20021);
  c->SetFloat(20022, f20022);
  c->SetInt32(20023, i20023);
  return true;
}

}  // namespace Tessera
