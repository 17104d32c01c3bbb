// Scene elements: their chunks, copying, parameters, unique ids, tracks,
// link entries and element identifiers.
#include <cstring>

#include "tessera/Animation.h"
#include "tessera/BaseList2D.h"
#include "tessera/BaseTime.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/PluginNode.h"
#include "tessera/Threads.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_baselist2d";

constexpr int32_t kChunkElement = 110050;
constexpr int32_t kChunkUniqueIds = 110068;
constexpr int32_t kChunkShaders = 110131;
constexpr int32_t kChunkTracks = 110417;
constexpr int32_t kChunkPluginNodes = 431000052;
constexpr int32_t kChunkShaders2 = 431000139;
constexpr int32_t kChunkList = 110100;
// The element's identifier is at once its unique-id entry of this
// application id and the identifier its element chunk stores from level 6
// on: one identity, so that a key made from it survives a save and a load.
constexpr int32_t kGuidAppId = 200000219;

int32_t CompareEntrySlots(const void* a, const void* b) {
  int32_t x = (*static_cast<UniqueIDEntry* const*>(a))->appId;
  int32_t y = (*static_cast<UniqueIDEntry* const*>(b))->appId;
  return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t CompareKeyToSlot(const void* key, const void* b) {
  int32_t x = *static_cast<const int32_t*>(key);
  int32_t y = (*static_cast<UniqueIDEntry* const*>(b))->appId;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Tracks are ordered by their parameter ids, level by level; on objects the
// position and rotation ids 904 and 905 change places.
int32_t CompareTrackIds(const ParamPath& a, const ParamPath& b, bool object) {
  int32_t n = a.GetCount() > b.GetCount() ? a.GetCount() : b.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    int32_t x = a.GetLevel(i).id, y = b.GetLevel(i).id;
    if (object && i == 0) {
      if (x == 904) x = 905; else if (x == 905) x = 904;
      if (y == 904) y = 905; else if (y == 905) y = 904;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Every level of `wanted` is held by `track` at the same place (ids only).
bool HoldsLevels(const ParamPath& track, const ParamPath& wanted) {
  int32_t depth = wanted.GetDepth();
  if (depth == 0) return false;
  for (int32_t i = 0; i < depth; ++i)
    if (track.GetLevel(i).id != wanted.GetLevel(i).id) return false;
  return true;
}

bool SkipLegacyChunk(HyperFile* hf) {
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  if (!hf->ReadChunkStart(&tag)) return false;
  if (tag != kTagChunkStart) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  return hf->ReadChunkIds(&id, &level) && hf->SkipChunk();
}

}  // namespace

// ---------------------------------------------------------------------------
// Element identifiers

namespace ElementGuid {

void Clear(uint8_t id[16]) { std::memset(id, 0, 16); }

bool IsSet(const uint8_t id[16]) {
  for (int i = 0; i < 16; ++i)
    if (id[i]) return true;
  return false;
}

bool IsEqual(const uint8_t a[16], const uint8_t b[16]) {
  uint64_t x[2], y[2];
  std::memcpy(x, a, 16);
  std::memcpy(y, b, 16);
  return x[0] == y[0] && x[1] == y[1];
}

bool IsNotEqual(const uint8_t a[16], const uint8_t b[16]) { return !IsEqual(a, b); }

int32_t Compare(const uint8_t a[16], const uint8_t b[16]) { return std::memcmp(a, b, 16); }

bool IsLess(const uint8_t a[16], const uint8_t b[16]) { return Compare(a, b) < 0; }

bool IsGreater(const uint8_t a[16], const uint8_t b[16]) { return Compare(a, b) > 0; }

void CopyFrom(uint8_t* dst, const uint8_t* src) {
  if (dst && src) std::memcpy(dst, src, 16);
}

void GetMemory(const uint8_t id[16], const void** data, int32_t* size) {
  *data = id;
  *size = 16;
}

bool Write(const uint8_t id[16], HyperFile* hf) { return hf->WriteUChar(1) && hf->WriteMemory(id, 16); }

bool Read(uint8_t id[16], HyperFile* hf) {
  uint8_t marker = 0;
  if (!hf->ReadUChar(&marker)) return false;
  void* data = nullptr;
  int64_t n = 0;
  if (!hf->ReadMemory(&data, &n)) return false;
  if (n > 0) std::memcpy(id, data, static_cast<size_t>(n < 16 ? n : 16));
  if (data) FreeMem(data);
  return true;
}

}  // namespace ElementGuid

// ---------------------------------------------------------------------------
// Unique ids

void UniqueIDArray::Clear() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    UniqueIDEntry* e = Get(i);
    delete e;
  }
  FreeArray();
  SetSorted(false);
}

void UniqueIDArray::SortById() {
  if (IsSorted()) return;
  Sort(CompareEntrySlots);
  SetSorted(true);
}

UniqueIDEntry* UniqueIDArray::FindById(int32_t appId) {
  SortById();
  void** slot = Search(&appId, CompareKeyToSlot);
  return slot ? static_cast<UniqueIDEntry*>(*slot) : nullptr;
}

// ---------------------------------------------------------------------------
// Link entries

bool LinkEntryList::AppendEntry() {
  if (count_ >= capacity_) {
    int32_t cap = capacity_ == 0 ? 8 : capacity_ * 2;
    auto* n = static_cast<Entry*>(AllocMemClear(int64_t(cap) * int64_t(sizeof(Entry))));
    if (!n) return false;
    // Entries move byte-wise: their containers hold only pointers.
    if (entries_) {
      std::memcpy(static_cast<void*>(n), entries_, sizeof(Entry) * size_t(count_));
      FreeMem(entries_);
    }
    entries_ = n;
    capacity_ = cap;
  }
  Entry* e = &entries_[count_++];
  e->id = -1;
  e->link = nullptr;
  new (&e->data) BaseContainer();
  e->flags = 0;
  return true;
}

void LinkEntryList::ClearEntries() {
  for (int32_t i = 0; i < count_; ++i) {
    BaseLink::Free(entries_[i].link);
    entries_[i].data.~BaseContainer();
  }
  count_ = 0;
}

void LinkEntryList::Release() {
  ClearEntries();
  if (entries_) FreeMem(entries_);
  capacity_ = 0;
}

bool LinkEntryList::CopyTo(LinkEntryList* dest, int32_t copyFlags, TransArray* trans) {
  if (!dest || dest == this) return false;
  SpinLock::Lock(&lock_);
  SpinLock::Lock(&dest->lock_);
  dest->Release();
  const int32_t required = (copyFlags & 0x2000) ? 0x800 : ((copyFlags & 0x1000) ? 0x400 : 0x1000);
  bool ok = true;
  for (int32_t i = 0; i < count_ && ok; ++i) {
    const Entry& e = entries_[i];
    if (!(e.flags & (0x400 | 0x800 | 0x1000)) || !(e.flags & required)) continue;
    if (!dest->AppendEntry()) {
      ok = false;
      break;
    }
    Entry& d = dest->entries_[dest->count_ - 1];
    d.link = BaseLink::Alloc();
    if (!d.link) {
      ok = false;
      break;
    }
    d.flags = e.flags;
    d.id = e.id;
    e.data.CopyTo(&d.data, 0, trans);
    if (e.link) e.link->CopyTo(d.link, &trans);
  }
  SpinLock::Unlock(&dest->lock_);
  SpinLock::Unlock(&lock_);
  return ok;
}

bool LinkEntryList::Write(HyperFile* hf) const {
  if (!hf->WriteInt32(count_)) return false;
  for (int32_t i = 0; i < count_; ++i) {
    const Entry& e = entries_[i];
    hf->WriteInt32(e.flags);
    hf->WriteInt32(e.id);
    hf->WriteContainer(e.data);
    if (e.link) {
      e.link->Write(hf);
    } else {
      BaseLink empty;
      empty.Write(hf);
    }
  }
  return hf->GetError() == 0;
}

bool LinkEntryList::Read(HyperFile* hf) {
  int32_t n = 0;
  if (!hf->ReadInt32(&n)) return false;
  for (int32_t i = 0; i < n && hf->GetError() == 0; ++i) {
    if (!AppendEntry()) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    Entry& e = entries_[count_ - 1];
    e.link = BaseLink::Alloc();
    if (!e.link) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    hf->ReadInt32(&e.flags);
    hf->ReadInt32(&e.id);
    hf->ReadContainer(&e.data, true);
    e.link->Read(hf);
  }
  return hf->GetError() == 0;
}

// ---------------------------------------------------------------------------
// BaseList2D

BaseList2D::BaseList2D(int32_t type)
    : type_(type), shaders_(this), shaders2_(this), tracks_(this), pluginNodes_(this) {
  NewUniqueId(guid_);
}

BaseList2D::~BaseList2D() {
  if (uniqueIds_) DeleteObj(uniqueIds_);
  if (nodeData_) {
    nodeData_->Free(this);
    DeleteObj(nodeData_);
  }
  if (linkEntries_) DeleteObj(linkEntries_);
  ParamValueList::Release(&paramExtra_);
  ParamValueList::Release(&paramStates_);
  data_.FlushAll();
  shaders_.FlushAll();
  shaders2_.FlushAll();
  tracks_.FlushAll();
  pluginNodes_.FlushAll();
}

bool BaseList2D::IsInstanceOf(int32_t type) const { return type == type_ || type == 110050 || type == 0; }

void BaseList2D::SetGUID(const uint8_t* bytes) {
  if (bytes) std::memcpy(guid_, bytes, 16);
}

BaseList2D* BaseList2D::GetLayer() const {
  GeListNode* t = layer_.GetTarget();
  return (t && t->IsElement()) ? static_cast<BaseList2D*>(t) : nullptr;
}

void BaseList2D::SetNodeData(NodeData* data) {
  if (nodeData_ && nodeData_ != data) {
    nodeData_->Free(this);
    DeleteObj(nodeData_);
  }
  nodeData_ = data;
}

LinkEntryList* BaseList2D::EnsureLinkEntries() {
  if (!linkEntries_) linkEntries_ = new LinkEntryList();
  return linkEntries_;
}

bool BaseList2D::Write(HyperFile* hf) {
  if (!tracks_.IsEmpty()) {
    if (!hf->WriteChunkStart(kChunkTracks, 0) || !tracks_.Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  if (!pluginNodes_.IsEmpty()) {
    if (hf->WriteChunkStart(kChunkPluginNodes, 0)) {
      pluginNodes_.Write(hf);
      hf->WriteChunkEnd();
    }
  }
  if (!shaders_.IsEmpty()) {
    if (!hf->WriteChunkStart(kChunkShaders, 0) || !shaders_.Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  if (!shaders2_.IsEmpty()) {
    if (hf->WriteChunkStart(kChunkShaders2, 0)) {
      shaders2_.Write(hf);
      hf->WriteChunkEnd();
    }
  }
  if (!hf->WriteChunkStart(kChunkElement, 8)) return false;
  hf->WriteInt32(flags_);
  hf->WriteInt32(0);
  hf->WriteContainer(data_);
  const bool aliasData = GetAliasRecord().HasLinks();
  hf->WriteUChar(aliasData ? 1 : 0);
  if (aliasData) GetAliasRecord().Write(hf);
  hf->WriteString(name_);
  UserParams::WriteAll(&userParams_, hf);
  hf->WriteInt32(1);
  hf->WriteInt32(0);
  layer_.Write(hf);
  ElementGuid::Write(guid_, hf);
  const bool entries = linkEntries_ && linkEntries_->GetCount() > 0;
  hf->WriteBool(entries);
  if (entries) linkEntries_->Write(hf);
  ParamValueList::Write(paramStates_, hf, true);
  if (!hf->WriteChunkEnd()) return false;
  if (uniqueIds_) {
    hf->WriteChunkStart(kChunkUniqueIds, 1);
    hf->WriteInt32(uniqueIds_->GetCount());
    for (int32_t i = 0; i < uniqueIds_->GetCount(); ++i) {
      UniqueIDEntry* e = uniqueIds_->Get(i);
      hf->WriteInt32(e->appId);
      hf->WriteMemory(e->data, e->length);
    }
    if (!hf->WriteChunkEnd()) return false;
  }
  if (!WriteNodeChunk(hf)) return false;
  if (IsInstanceOf(kTypePluginNode)) {
    RootList2D* children = GetChildList();
    if (!hf->WriteChunkStart(kChunkList, 0)) return false;
    for (GeListNode* m = children ? children->GetFirst() : nullptr; m; m = m->GetNext()) {
      if (!hf->WriteChunkStart(m->GetRealType(), 0) || !m->Write(hf) || !hf->WriteChunkEnd()) return false;
    }
    if (!hf->WriteChunkEnd()) return false;
  }
  return hf->GetError() == 0;
}

bool BaseList2D::ReadElementChunk(HyperFile* hf, int32_t level) {
  int32_t dropped = 0;
  hf->ReadInt32(&flags_);
  hf->ReadInt32(&dropped);
  if (hf->IsVersionBefore7500()) {
    hf->SkipChunk();
    return true;
  }
  hf->ReadContainer(&data_, true);
  uint8_t aliasFlag = 0;
  if (hf->ReadUChar(&aliasFlag) && aliasFlag) GetAliasRecord().Read(hf);
  hf->ReadString(&name_);
  if (level >= 1) UserParams::ReadAll(&userParams_, hf);
  if (level >= 2) {
    int32_t version = 0;
    if (hf->ReadInt32(&version) && version == 1) {
      int32_t count = 0;
      if (hf->ReadInt32(&count))
        for (int32_t i = 0; i < count && hf->GetError() == 0; ++i)
          if (!SkipLegacyChunk(hf)) break;
    }
  }
  if (hf->IsVersionBefore11600()) {
    if (level >= 3) hf->ReadInt32(&dropped);
    if (level >= 4) {
      int32_t count = 0;
      if (hf->ReadInt32(&count))
        for (int32_t i = 0; i < count && hf->GetError() == 0; ++i) hf->ReadInt32(&dropped);
    }
  }
  if (level >= 5) layer_.Read(hf);
  if (level >= 6) ElementGuid::Read(guid_, hf);
  if (level >= 7) {
    bool entries = false;
    if (hf->ReadBool(&entries) && entries) {
      if (LinkEntryList* l = EnsureLinkEntries())
        l->Read(hf);
      else
        hf->SetError(kFileErrMemory);
    }
  }
  if (level >= 8) ParamValueList::Read(&paramStates_, hf, true);
  hf->SkipChunk();
  return true;
}

bool BaseList2D::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (GeListNode::Read(hf, id, level)) return true;
  switch (id) {
    case kChunkElement:
      return ReadElementChunk(hf, level);
    case kChunkUniqueIds: {
      int32_t count = 0;
      if (!hf->ReadInt32(&count)) return false;
      if (count < 1) {
        hf->SkipChunk();
        return true;
      }
      if (!uniqueIds_) uniqueIds_ = new UniqueIDArray();
      if (!uniqueIds_) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      uniqueIds_->Clear();
      for (int32_t i = 0; i < count; ++i) {
        auto* e = new UniqueIDEntry();
        if (!e) return false;
        void* data = nullptr;
        int64_t n = 0;
        if (!hf->ReadInt32(&e->appId) || !hf->ReadMemory(&data, &n) || !uniqueIds_->Append(e)) {
          delete e;
          return false;
        }
        e->data = static_cast<uint8_t*>(data);
        e->length = n;
      }
      hf->SkipChunk();
      return true;
    }
    case kChunkList: {
      if (!IsInstanceOf(kTypePluginNode)) return false;
      RootPluginNode temp(IsInstanceOf(502) ? this : nullptr);
      if (!temp.ReadChunks(hf, true)) return true;
      RootList2D* children = GetChildList();
      while (GeListNode* m = temp.GetFirst()) {
        GeListNode::Unlink(m);
        if (children)
          children->InsertLast(m);
        else
          DeleteObj(m);
      }
      return true;
    }
    case kChunkShaders:
      shaders_.ReadChunks(hf, true);
      return true;
    case kChunkTracks:
      tracks_.ReadChunks(hf, true);
      return true;
    case kChunkPluginNodes:
      pluginNodes_.ReadChunks(hf, true);
      return true;
    case kChunkShaders2:
      shaders2_.ReadChunks(hf, true);
      return true;
    default:
      return false;
  }
}

bool BaseList2D::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseList2D*>(dest);
  if (!d) return false;
  if (!(flags & kCopyKeepFlags)) d->flags_ = flags_;
  data_.CopyTo(&d->data_, flags, trans);
  if (flags & kCopyKeepGuid) {
    std::memcpy(d->guid_, guid_, 16);
    if (uniqueIds_) {
      if (!d->uniqueIds_) d->uniqueIds_ = new UniqueIDArray();
      if (!d->uniqueIds_) return false;
      d->uniqueIds_->Clear();
      for (int32_t i = 0; i < uniqueIds_->GetCount(); ++i) {
        const UniqueIDEntry* s = uniqueIds_->Get(i);
        auto* e = new UniqueIDEntry();
        if (!e) return false;
        e->appId = s->appId;
        if (s->length > 0 && s->data) {
          e->data = static_cast<uint8_t*>(AllocMem(s->length));
          if (!e->data) {
            delete e;
            return false;
          }
          std::memcpy(e->data, s->data, static_cast<size_t>(s->length));
          e->length = s->length;
        }
        if (!d->uniqueIds_->Append(e)) {
          delete e;
          return false;
        }
      }
    } else if (d->uniqueIds_) {
      DeleteObj(d->uniqueIds_);
    }
  } else {
    NewUniqueId(d->guid_);
  }
  layer_.CopyTo(&d->layer_, &trans);
  d->name_ = name_;
  GeListNode::CopyTo(dest, flags, trans);
  userParams_.CopyTo(&d->userParams_, flags, trans);
  ParamValueList::CopyBetween(paramExtra_, &d->paramExtra_, trans);
  ParamValueList::CopyBetween(paramStates_, &d->paramStates_, trans);
  if (!(flags & kCopyNoLists) && !shaders_.CopyTo(&d->shaders_, flags, trans)) return false;
  if (!(flags & kCopyNoTracks)) {
    if (!tracks_.CopyTo(&d->tracks_, flags, trans)) return false;
    for (GeListNode* t = d->tracks_.GetFirst(); t; t = t->GetNext()) static_cast<CTrack*>(t)->SetOwner(d);
  }
  if (!(flags & (kCopyNoLists | kCopyNoPluginLists))) {
    if (!pluginNodes_.CopyTo(&d->pluginNodes_, flags, trans)) return false;
    if (!shaders2_.CopyTo(&d->shaders2_, flags, trans)) return false;
  }
  if (linkEntries_ && linkEntries_->GetCount() > 0) {
    LinkEntryList* l = d->EnsureLinkEntries();
    if (!l || !linkEntries_->CopyTo(l, flags, trans)) return false;
  }
  return true;
}

bool BaseList2D::GetParameter(const ParamPath& id, GeData* out) {
  const int32_t first = id.GetLevel(0).id;
  if (first == 898) {
    out->SetLinkValue(layer_);
    return true;
  }
  if (first == 900) {
    out->SetString(name_);
    return true;
  }
  if (nodeData_ && nodeData_->GetParameter(id, out)) return true;
  return data_.GetParameterAt(id, out);
}

bool BaseList2D::SetParameter(const ParamPath& id, const GeData& value) {
  if (nodeData_ && nodeData_->SetParameter(id, value)) return true;
  return data_.SetParameterAt(id, value);
}

bool BaseList2D::RedirectParameter(const ParamPath& path, ParamPath* outPath, BaseList2D** outElement) {
  return nodeData_ && nodeData_->RedirectParameter(this, path, outPath, outElement);
}

bool BaseList2D::Message(int32_t type, void* data, void*) {
  return nodeData_ ? nodeData_->Message(this, type, data) : false;
}

BaseList2D* BaseList2D::GetFirstShader() const { return static_cast<BaseList2D*>(shaders_.GetFirst()); }

bool BaseList2D::InsertShader(BaseList2D* shader, BaseList2D* predecessor) {
  if (!shader) return false;
  return predecessor ? shaders_.InsertAfter(shader, predecessor) : shaders_.InsertFirst(shader);
}

bool BaseList2D::AppendShader(BaseList2D* shader) { return shader && shaders_.InsertLast(shader); }

CTrack* BaseList2D::GetFirstTrack() const { return static_cast<CTrack*>(tracks_.GetFirst()); }

bool BaseList2D::AppendTrack(CTrack* track) {
  if (!track) return false;
  tracks_.InsertLast(track);
  track->SetOwner(this);
  return true;
}

bool BaseList2D::InsertTrackSorted(CTrack* track) {
  if (!track) return false;
  const bool object = IsInstanceOf(5155);
  if (track->GetParamId().GetLevel(0).id == 904 && object && data_.GetBool(929)) track->SetCombinedFlag(1);
  GeListNode* before = nullptr;
  for (GeListNode* t = tracks_.GetFirst(); t; t = t->GetNext()) {
    if (CompareTrackIds(track->GetParamId(), static_cast<CTrack*>(t)->GetParamId(), object) < 0) {
      before = t;
      break;
    }
  }
  if (before)
    tracks_.InsertBefore(track, before);
  else
    tracks_.InsertLast(track);
  track->SetOwner(this);
  return true;
}

CTrack* BaseList2D::FindTrack(const ParamPath& id) const {
  if (id.GetLevel(0).id == 0) return nullptr;
  for (GeListNode* t = tracks_.GetFirst(); t; t = t->GetNext()) {
    auto* track = static_cast<CTrack*>(t);
    if (HoldsLevels(track->GetParamId(), id)) return track;
  }
  return nullptr;
}

bool BaseList2D::FindVectorComponentTracks(const ParamPath& path, CTrack** x, CTrack** y, CTrack** z) const {
  if (path.GetLevel(0).dataType != kDataVector) return false;
  CTrack** outs[3] = {x, y, z};
  for (int32_t c = 0; c < 3; ++c) {
    ParamLevel comp;
    comp.id = 1000 + c;
    comp.dataType = kDataFloat;
    ParamPath wanted(path.GetLevel(0), comp);
    CTrack* found = nullptr;
    for (GeListNode* t = tracks_.GetFirst(); t && !found; t = t->GetNext()) {
      auto* track = static_cast<CTrack*>(t);
      if (HoldsLevels(track->GetParamId(), wanted)) found = track;
    }
    if (outs[c]) *outs[c] = found;
  }
  return true;
}

BaseList2D* BaseList2D::GetFirstPluginNode() const { return static_cast<BaseList2D*>(pluginNodes_.GetFirst()); }

bool BaseList2D::SetParamState(const ParamPath& id, int32_t value) {
  if (GetParamState(id, 0) == value) return true;
  if (value == 0) {
    if (paramStates_) paramStates_->Remove(id);
    return true;
  }
  if (!paramStates_) paramStates_ = new ParamValueList();
  if (!paramStates_) return false;
  return paramStates_->SetValue(id, GeData(value));
}

int32_t BaseList2D::GetParamState(const ParamPath& id, int32_t def) const {
  if (!paramStates_) return def;
  ParamValueList::Entry* e = paramStates_->FindEntry(id, false);
  return e ? e->value.GetIntValue() : def;
}

bool BaseList2D::AddUniqueID(int32_t appId, const void* data, int64_t length) {
  if (appId == kGuidAppId) {
    if (length != 16 || !data) return false;
    std::memcpy(guid_, data, 16);
    return true;
  }
  if (length < 0) return false;
  if (!uniqueIds_) uniqueIds_ = new UniqueIDArray();
  if (!uniqueIds_) return false;
  UniqueIDEntry* e = uniqueIds_->FindById(appId);
  bool added = false;
  if (!e) {
    e = new UniqueIDEntry();
    if (!e) return false;
    e->appId = appId;
    if (!uniqueIds_->Append(e)) {
      delete e;
      return false;
    }
    uniqueIds_->SetSorted(false);
    added = true;
  } else if (e->length != length && e->data) {
    // The new block first: a failed allocation leaves the entry as it was.
    auto* fresh = static_cast<uint8_t*>(AllocMemClear(length > 0 ? length : 1));
    if (!fresh) return false;
    FreeMem(e->data);
    e->data = fresh;
  }
  if (!e->data) {
    e->data = static_cast<uint8_t*>(AllocMemClear(length > 0 ? length : 1));
    if (!e->data) {
      if (added) {
        uniqueIds_->RemoveElement(e);
        delete e;
      }
      return false;
    }
  }
  e->length = length;
  if (data && length > 0) std::memcpy(e->data, data, static_cast<size_t>(length));
  return true;
}

bool BaseList2D::FindUniqueID(int32_t appId, const uint8_t** data, int64_t* length) const {
  if (appId == kGuidAppId) {
    *data = guid_;
    *length = 16;
    return true;
  }
  if (!uniqueIds_) return false;
  UniqueIDEntry* e = uniqueIds_->FindById(appId);
  if (!e) return false;
  *data = e->data;
  *length = e->length;
  return true;
}

int32_t BaseList2D::GetUniqueIDCount() const { return (uniqueIds_ ? uniqueIds_->GetCount() : 0) + 1; }

bool BaseList2D::GetUniqueIDIndex(int32_t index, int32_t* appId, const uint8_t** data, int64_t* length) const {
  if (index == 0) {
    *appId = kGuidAppId;
    *data = guid_;
    *length = 16;
    return true;
  }
  if (!uniqueIds_ || index < 0 || index > uniqueIds_->GetCount()) return false;
  const UniqueIDEntry* e = uniqueIds_->Get(index - 1);
  *appId = e->appId;
  *data = e->data;
  *length = e->length;
  return true;
}


// ---------------------------------------------------------------------------
// User parameters

namespace UserParams {
namespace {

bool IsGroupLevel(const ParamLevel& l) {
  ParamLevel group;
  group.id = kGroupId;
  group.dataType = 5;
  return ParamLevel::IsEqual(l, group);
}

}  // namespace

bool Add(BaseContainer* params, ParamPath* outPath, const BaseContainer& description) {
  int32_t n = 1;
  for (bool again = true; again;) {
    again = false;
    BrowseContainer it(params);
    int32_t id;
    while (it.Next(&id, nullptr)) {
      if (id == n) {
        ++n;
        again = true;
        break;
      }
    }
  }
  GeData value;
  value.InitContainer(description);
  if (value.GetType() != kDataContainer || !params->SetData(n, value)) {
    outPath->Free();
    outPath->PushLevel(ParamLevel());
    return false;
  }
  ParamLevel group{kGroupId, 5, 0};
  ParamLevel entry{n, description.GetId(), 0};
  *outPath = ParamPath(group, entry);
  return true;
}

bool Set(BaseContainer* params, const ParamPath& path, const BaseContainer& description, BaseList2D* element) {
  if (!IsGroupLevel(path.GetLevel(0))) return false;
  params->SetContainer(path.GetLevel(1).id, description);
  if (element) {
    String name = description.GetString(1);
    for (CTrack* t = element->GetFirstTrack(); t; t = static_cast<CTrack*>(t->GetNext())) {
      bool holds = true;
      for (int32_t i = 0; i < path.GetDepth(); ++i)
        if (t->GetParamId().GetLevel(i).id != path.GetLevel(i).id) holds = false;
      if (holds) t->SetName(name);
    }
  }
  return true;
}

BaseContainer* Get(BaseContainer* params, const ParamPath& path) {
  if (!IsGroupLevel(path.GetLevel(0))) return nullptr;
  return params->GetContainerInstance(path.GetLevel(1).id);
}

bool Remove(BaseContainer* params, const ParamPath& path) {
  if (!IsGroupLevel(path.GetLevel(0))) return false;
  return params->RemoveData(path.GetLevel(1).id);
}

bool CopyAll(const BaseContainer* source, BaseContainer* destination) {
  if (!destination) return false;
  if (source)
    source->CopyTo(destination, 0, nullptr);
  else
    destination->FlushAll();
  return true;
}

bool InitDescription(BaseContainer* description, int32_t valueType, const String& name) {
  description->FlushAll();
  description->SetId(valueType);
  FillDefaults(description);
  description->SetString(1, name);
  description->SetString(2, name);
  return true;
}

void FillDefaults(BaseContainer* d) {
  const int32_t t = d->GetId();
  d->SetString(1, String());
  d->SetString(2, String());
  d->SetInt32(3, 3);
  d->SetInt32(10, 0);
  auto limits = [&](const GeData& mn, const GeData& mx, const GeData& step, int32_t unit, int32_t ui) {
    d->SetData(5, mn);
    d->SetData(6, mx);
    d->SetBool(7, false);
    d->SetBool(8, false);
    d->SetData(9, step);
    d->SetInt32(10, 1);
    if (unit) d->SetInt32(12, unit);
    d->SetInt32(21, ui);
  };
  switch (t) {
    case 3:
      limits(GeData(Vector(0, 0, 0)), GeData(Vector(1, 1, 1)), GeData(Vector(0.01, 0.01, 0.01)),
             FourCC('f', 'r', 'e', 'a'), 1000492);
      break;
    case 8:
    case 11:
    case 13:
      d->SetInt32(21, t);
      break;
    case 15:
      limits(GeData(int32_t(-2147483647 - 1)), GeData(int32_t(2147483647)), GeData(int32_t(1)),
             FourCC('f', 'l', 'n', 'g'), 15);
      break;
    case 19:
      limits(GeData(-1e20), GeData(1e20), GeData(1.0), FourCC('f', 'r', 'e', 'a'), 19);
      break;
    case 23:
      limits(GeData(Vector(-1e20, -1e20, -1e20)), GeData(Vector(1e20, 1e20, 1e20)), GeData(Vector(1, 1, 1)),
             FourCC('f', 'r', 'e', 'a'), 23);
      break;
    case 25:
      d->SetInt32(10, 1);
      d->SetInt32(21, 0);
      d->SetMatrix(16, Matrix());
      break;
    case 130:
      d->SetInt32(10, 1);
      d->SetInt32(21, 130);
      break;
    case 131:
      d->SetInt32(10, 1);
      d->SetInt32(21, 1000478);
      break;
    case 133: {
      d->SetInt32(10, 1);
      d->SetInt32(21, 1009415);
      BaseContainer accept;
      accept.SetString(110050, String());
      d->SetContainer(17, accept);
      d->SetInt32(30, 1);
      break;
    }
    case 400006001:
      limits(GeData(int32_t(0)), GeData(int32_t(1)), GeData(int32_t(1)), 0, 400006001);
      break;
    default:
      break;
  }
}

BrowseContainer* BrowseStart(const BaseContainer* params) { return new BrowseContainer(params); }

bool BrowseNext(const BaseContainer*, BrowseContainer* it, ParamPath* outPath, BaseContainer** outDescription) {
  if (!it) return false;
  int32_t id = 0;
  GeData* value = nullptr;
  if (!it->Next(&id, &value)) return false;
  int32_t t = 0;
  if (outDescription) {
    *outDescription = value->GetType() == kDataContainer ? value->GetContainer() : nullptr;
    t = *outDescription ? (*outDescription)->GetId() : 0;
  }
  if (outPath) *outPath = ParamPath(ParamLevel{kGroupId, 5, 0}, ParamLevel{id, t, 0});
  return true;
}

void BrowseFree(BrowseContainer** it) {
  if (it && *it) DeleteObj(*it);
}

bool WriteAll(const BaseContainer* params, HyperFile* hf) {
  if (!params || !params->First()) return hf->WriteInt32(0);
  return hf->WriteInt32(1) && hf->WriteContainer(*params);
}

bool ReadAll(BaseContainer* params, HyperFile* hf) {
  int32_t n = 0;
  if (hf->ReadInt32(&n) && n > 0) hf->ReadContainer(params, false);
  return true;
}

}  // namespace UserParams
}  // namespace Tessera
