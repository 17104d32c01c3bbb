// Scene hooks, the hook list and the settings hook's data.
#include <cstring>

#include "tessera/BaseDocument.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/PluginNode.h"
#include "tessera/SceneHook.h"
#include "tessera/Takes.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_basescenehook";
constexpr int32_t kTypeElement = 110050;

// Makes one settings node with its data and gives it to the list. Until InsertLast, node and data
// belong to this function, so a failing Init deletes both and the list stays as it was.
bool AppendSettingsNode(RootPluginNode* list, int32_t id) {
  auto* node = new PluginNode(id);
  if (!node) return false;
  bool known = false;
  NodeData* data = CreateNodeDataById(id, &known);
  if (!data || !data->Init(node)) {
    DeleteObj(data);
    DeleteObj(node);
    return false;
  }
  data->SetNode(node);
  node->SetNodeData(data);
  list->InsertLast(node);
  return true;
}

bool ReadListChunk(HyperFile* hf, RootList2D* list) {
  // Emptying first makes the chunk replace the nodes in the list, such as the defaults Init puts
  // there, rather than add to them.
  list->FlushAll();
  return list->ReadNodeChunks(hf, true);
}

}  // namespace

// ---------------------------------------------------------------------------
// Hook element

BaseSceneHook::BaseSceneHook(int32_t hookId) : BaseList2D(SceneHookIds::kClass), hookId_(hookId) {}

bool BaseSceneHook::IsInstanceOf(int32_t type) const {
  // Besides its own id a hook answers to the general element type, the hook class and 0, which
  // matches every hook.
  return type == GetType() || type == kTypeElement || type == SceneHookIds::kClass || type == 0;
}

bool BaseSceneHook::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf)) return false;
  if (NodeData* data = GetNodeData()) {
    // Both stored forms share this header and differ only in what follows, the data's own output
    // or the raw bytes, so Read can parse it before it knows which kind it will make. The zero
    // fills a slot that Read discards.
    if (!hf->WriteChunkStart(kChunkNodeData, data->GetChunkLevel()) || !hf->WriteInt32(hookId_) ||
        !hf->WriteInt32(0) || !hf->WriteString(GetName()) || !data->Write(hf))
      return false;
    return hf->WriteChunkEnd();
  }
  return hf->WriteChunkStart(kChunkNodeData, GetRawLevel()) && hf->WriteInt32(hookId_) && hf->WriteInt32(0) &&
         hf->WriteString(GetName()) && hf->WriteRawBytes(GetRawBlock(), GetRawSize(), true) && hf->WriteChunkEnd();
}

bool BaseSceneHook::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id != kChunkNodeData) return false;
  int32_t hook = 0, ignored = 0;
  String name;
  hf->ReadInt32(&hook);
  hf->ReadInt32(&ignored);
  hf->ReadString(&name);
  // One test covers the three reads above, and nothing in the hook has changed yet when it fails.
  if (hf->GetError()) return false;
  hookId_ = hook;
  if (!GetName().IsPopulated() && name.IsPopulated()) SetName(name);
  SetNodeData(nullptr);
  FreeRawBlock();
  bool known = false;
  NodeData* data = CreateSceneHookData(hook, &known);
  // A known id without data means that the object could not be made. An unknown id is no error:
  // its bytes are kept further down.
  if (known && !data) return false;
  if (data) {
    // Init may put defaults into the container, so the values present before it are saved and
    // restored whole. The flush is needed because a merge alone would keep each default whose id
    // is missing from the saved copy.
    BaseContainer saved(*GetDataContainer());
    data->SetNode(this);
    data->Init(this);
    GetDataContainer()->FlushAll();
    GetDataContainer()->MergeContainer(saved);
    SetNodeData(data);
    data->SetNode(this);
    if (!data->ReadData(hf, kChunkNodeData, level)) return false;
    hf->SkipChunk();
    return true;
  }
  // Unknown data from files this old is not kept. The hook gets an empty raw block, so a later
  // save writes the header with no bytes behind it.
  if (hf->IsVersionBefore11600()) {
    hf->SkipChunk();
    SetRawBlock(nullptr, 0, 0);
    return true;
  }
  void* bytes = nullptr;
  int64_t size = 0;
  if (!hf->ReadRestOfChunk(&bytes, &size, true)) return false;
  // The level is stored with the bytes so that Write can put them back under the level they came
  // with.
  SetRawBlock(static_cast<uint8_t*>(bytes), size, level);
  return true;
}

bool BaseSceneHook::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseSceneHook*>(dest);
  if (!d) return false;
  if (NodeData* own = GetNodeData()) {
    // The destination must carry the same hook id, or a later Write would store the copied data
    // under another hook's id. A mismatch is reported and then corrected.
    if (d->hookId_ != hookId_) {
      DebugStop(187, kSource);
      d->hookId_ = hookId_;
    }
    d->SetNodeData(nullptr);
    bool known = false;
    if (NodeData* copy = CreateSceneHookData(GetType(), &known)) {
      copy->SetNode(d);
      d->SetNodeData(copy);
      // Init has to run before the contents are copied: it builds the lists, and
      // BaseSceneHookData::CopyTo fails when the destination has no first list.
      if (!copy->Init(d)) {
        d->SetNodeData(nullptr);
        return false;
      }
      own->CopyTo(copy, flags, trans);
    }
  } else {
    if (d->BaseList2D::GetType() != BaseList2D::GetType()) {
      DebugStop(215, kSource);
      d->SetType(BaseList2D::GetType());
    }
    if (d->hookId_ != hookId_) {
      DebugStop(220, kSource);
      d->hookId_ = hookId_;
    }
    if (!CopyRawBlockTo(d)) return false;
  }
  return BaseList2D::CopyTo(dest, flags, trans);
}

GeListNode* BaseSceneHook::GetClone(int32_t flags, TransArray* trans) {
  // A hook without an id of its own answers the class type; the copy then
  // reports the differing id and gives the clone this hook's.
  return CopyIntoFresh(this, new BaseSceneHook(GetType()), flags, trans);
}

// ---------------------------------------------------------------------------
// Hook list

bool RootSceneHook::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != SceneHookIds::kClass) return false;
  // The element starts with id 0 and takes its real id from the node data chunk when
  // BaseSceneHook::Read reaches it.
  return ReadMember(hf, new BaseSceneHook(0), false);
}

GeListNode* RootSceneHook::GetClone(int32_t flags, TransArray* trans) {
  return CloneListHead<RootSceneHook>(this, flags, trans);
}

// The flag separates two kinds of null. True with null means that the id has a data class but no
// object could be made; false means that the id is unknown. BaseSceneHook::Read fails on the first
// and keeps raw bytes, or drops them for old files, on the second.
NodeData* CreateSceneHookData(int32_t hookId, bool* known) {
  *known = false;
  if (hookId == SceneHookIds::kSettingsHook) {
    *known = true;
    return BaseSceneHookData::Create();
  }
  if (hookId == SceneHookIds::kTakeHook) {
    *known = true;
    return new TakeSystemHook();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Settings hook data

BaseSceneHookData::~BaseSceneHookData() {
  for (RootPluginNode*& l : lists_) DeleteObj(l);
}

bool BaseSceneHookData::HasLists(bool all) const {
  for (int32_t n = 1; n <= kLists; ++n) {
    // List numbers start at 1, so list n sits in lists_[n - 1]. Lists 6 and 7 are checked only on
    // request: Write does not touch them, while ReadData flushes every list and so asks for all.
    const bool needed = all || n <= 5 || n >= 8;
    if (needed && !lists_[n - 1]) return false;
  }
  return true;
}

bool BaseSceneHookData::Init(BaseList2D*) {
  static constexpr int32_t kOrder[] = {8, 9, 10, 11, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t n : kOrder) {
    // Lists that exist are kept, but the settings nodes below are added on each call, so Init
    // belongs on fresh data: a second run would leave eight of each kind instead of four.
    if (lists_[n - 1]) continue;
    lists_[n - 1] = new RootPluginNode();
    if (!lists_[n - 1]) return false;
  }
  for (int i = 0; i < 4; ++i)
    if (!AppendSettingsNode(lists_[9], OMSettings::kId)) return false;
  for (int i = 0; i < 4; ++i)
    if (!AppendSettingsNode(lists_[10], TLSettings::kId)) return false;
  return true;
}

bool BaseSceneHookData::Write(HyperFile* hf) {
  if (!HasLists(false)) return false;
  for (int32_t n : {8, 9, 10, 11})
    if (!lists_[n - 1]->WriteChunk(hf, SceneHookIds::kChunkList)) return false;
  // ReadData expects a list in this place and drops it. Without the empty one it would take list 1
  // for the dropped list and lose it.
  RootPluginNode empty;
  if (!empty.WriteChunk(hf, SceneHookIds::kChunkList)) return false;
  return lists_[0]->WriteChunk(hf, SceneHookIds::kChunkList) && lists_[1]->WriteChunk(hf, SceneHookIds::kChunkList);
}

bool BaseSceneHookData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (!HasLists(true)) return false;
  // Flushing comes before the level test, so lists that an older chunk does not contain end up
  // empty instead of keeping their former nodes.
  for (RootPluginNode* l : lists_) l->FlushAll();
  if (level < 0) return true;
  for (int32_t n : {8, 9, 10, 11})
    if (!ReadListChunk(hf, lists_[n - 1])) return false;
  RootPluginNode dropped;
  if (!ReadListChunk(hf, &dropped)) return false;
  // The sequence must match Write. Level 0 ends with the dropped list, level 1 adds list 1 and
  // level 2 adds list 2.
  if (level >= 1 && !ReadListChunk(hf, lists_[0])) return false;
  if (level >= 2 && !ReadListChunk(hf, lists_[1])) return false;
  return true;
}

bool BaseSceneHookData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseSceneHookData*>(dest);
  // Only the first list is copied and both sides need it, so the destination must have been
  // through Init.
  if (!d || !lists_[0] || !d->lists_[0]) return false;
  return lists_[0]->CopyNodeTo(d->lists_[0], flags, trans);
}

// ---------------------------------------------------------------------------
// The settings hook's timed nodes

namespace {

RootPluginNode* HookNodeList(const BaseDocument* doc) {
  if (!doc) return nullptr;
  BaseSceneHook* hook = doc->FindSceneHook(SceneHookIds::kSettingsHook);
  // The document, the settings hook or data of this class may be missing; each case gives null,
  // which the callers treat as having no list.
  auto* data = hook ? dynamic_cast<BaseSceneHookData*>(hook->GetNodeData()) : nullptr;
  return data ? data->GetList(1) : nullptr;
}

}  // namespace

BaseList2D* BaseDocument::GetFirstHookNode(const BaseDocument* doc) {
  RootPluginNode* list = HookNodeList(doc);
  return list ? static_cast<BaseList2D*>(list->GetFirst()) : nullptr;
}

BaseList2D* BaseDocument::AddHookNode(BaseDocument* doc, BaseList2D* reference, const BaseTime& time,
                                      const String& name) {
  RootPluginNode* list = HookNodeList(doc);
  if (!list) return nullptr;
  // The reference only sets the position, so one of another type is ignored and the new node goes
  // to the end of the list.
  if (reference && reference->GetType() != SceneHookIds::kKeyPresetNode) reference = nullptr;
  auto* node = new PluginNode(SceneHookIds::kKeyPresetNode);
  if (!node) return nullptr;
  bool known = false;
  NodeData* data = CreateNodeDataById(SceneHookIds::kKeyPresetNode, &known);
  // Only a known id without data is an error. An unknown one leaves a node with no data, which
  // still carries the times and the name.
  if (!data && known) {
    DeleteObj(node);
    return nullptr;
  }
  if (data) {
    data->SetNode(node);
    node->SetNodeData(data);
  }
  node->GetDataContainer()->SetTime(1000, time);
  node->GetDataContainer()->SetTime(1008, BaseTime::FromSeconds(0));
  node->SetName(name);
  // Inserting after a node of another document, or one outside any list, would put the new node
  // where a walk through this document's list does not find it.
  if (reference && reference->GetDocument() == doc && reference->GetList())
    GeListNode::InsertAfter(node, reference);
  else
    list->InsertLast(node);
  node->SetDocument(doc);
  return node;
}

}  // namespace Tessera
