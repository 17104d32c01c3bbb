// List nodes, root lists and the element lists of tracks, plug-in nodes,
// shaders and tags.
#include <cstring>

#include "tessera/Animation.h"
#include "tessera/BaseList2D.h"
#include "tessera/DebugStop.h"
#include "tessera/GeListNode.h"
#include "tessera/HyperFile.h"
#include "tessera/PluginNode.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_gelistnode";

constexpr int32_t kChunkNode = 110069;
constexpr int32_t kChunkList = 110100;

// Words 0 to 2 hold 32 bits each; every bit from 96 on lives in word 3.
int32_t BitWord(int32_t bit) { return bit < 96 ? bit / 32 : 3; }

}  // namespace

// ---------------------------------------------------------------------------
// GeListNode

GeListNode::GeListNode() { alias_.SetElement(this); }

GeListNode::~GeListNode() {
  FreeRawBlock();
  if (children_) DeleteObj(children_);
  Unlink(this);
}

void GeListNode::SetChildList(RootList2D* children) {
  if (children_ && children_ != children) DeleteObj(children_);
  children_ = children;
}

void GeListNode::SetRawBlock(uint8_t* bytes, int64_t size, int32_t level) {
  FreeRawBlock();
  raw_ = bytes;
  rawSize_ = bytes ? size : 0;
  rawLevel_ = level;
}

void GeListNode::FreeRawBlock() {
  if (raw_) FreeMem(raw_);
  rawSize_ = 0;
}

bool GeListNode::CopyRawBlockTo(GeListNode* dest) const {
  dest->FreeRawBlock();
  dest->rawLevel_ = rawLevel_;
  if (!raw_ || rawSize_ <= 0) return true;
  auto* copy = static_cast<uint8_t*>(AllocMem(rawSize_));
  if (!copy) return false;
  std::memcpy(copy, raw_, static_cast<size_t>(rawSize_));
  dest->raw_ = copy;
  dest->rawSize_ = rawSize_;
  return true;
}

GeListNode* GeListNode::GetNext() const { return static_cast<GeListNode*>(GeToolList2D::Next(this)); }
GeListNode* GeListNode::GetPrevious() const { return static_cast<GeListNode*>(GeToolList2D::Prev(this)); }
BaseList2D* GeListNode::GetParent() const { return list_ ? list_->GetOwner() : nullptr; }
GeListNode* GeListNode::GetFirstChild() const { return children_ ? children_->GetFirst() : nullptr; }

bool GeListNode::InsertBefore(GeListNode* node, GeListNode* reference) {
  if (!node || !reference || !reference->list_) return true;
  node->GeToolNode2D::InsertBefore(reference);
  node->list_ = reference->list_;
  node->document_ = reference->document_;
  return true;
}

bool GeListNode::InsertAfter(GeListNode* node, GeListNode* reference) {
  if (!node || !reference || !reference->list_) return true;
  node->GeToolNode2D::InsertAfter(reference);
  node->list_ = reference->list_;
  node->document_ = reference->document_;
  return true;
}

bool GeListNode::InsertAsFirstChild(GeListNode* node, GeListNode* parent) {
  if (!node || !parent || !parent->children_) return true;
  parent->children_->InsertFirst(node);
  node->document_ = parent->document_;
  return true;
}

bool GeListNode::InsertAsLastChild(GeListNode* node, GeListNode* parent) {
  if (!node || !parent || !parent->children_) return true;
  parent->children_->InsertLast(node);
  node->document_ = parent->document_;
  return true;
}

void GeListNode::Unlink(GeListNode* node) {
  if (!node) return;
  node->GeToolNode2D::Remove();
  node->list_ = nullptr;
  node->document_ = nullptr;
}

bool GeListNode::GetBit(int32_t bit) const {
  if (bit >= 0) return ((bits_[BitWord(bit)] >> (bit % 32)) & 1u) != 0;
  if (bit >= -4) return bits_[-bit - 1] != 0;
  DebugStop(__LINE__, kSource);
  return false;
}

bool GeListNode::ChangeBit(int32_t bit, int32_t mode) {
  mode &= ~0xF0;
  if (bit < 0) return false;
  uint32_t& word = bits_[BitWord(bit)];
  const uint32_t mask = 1u << (bit % 32);
  switch (mode) {
    case 1:
      if (word & mask) return false;
      word |= mask;
      return true;
    case 2:
      if (!(word & mask)) return false;
      word &= ~mask;
      return true;
    case 3:
      word ^= mask;
      return true;
    default:
      return false;
  }
}

bool GeListNode::WriteNodeChunk(HyperFile* hf) {
  if (!hf->WriteChunkStart(kChunkNode, 2) || !hf->WriteInt32(4)) return false;
  for (uint32_t w : bits_)
    if (!hf->WriteInt32(static_cast<int32_t>(w))) return false;
  const bool withAlias = !IsElement() && alias_.HasLinks();
  if (!hf->WriteUChar(withAlias ? 1 : 0)) return false;
  if (withAlias) alias_.Write(hf);
  return hf->WriteChunkEnd();
}

bool GeListNode::Write(HyperFile* hf) { return WriteNodeChunk(hf); }

bool GeListNode::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (id != kChunkNode) return false;
  int32_t count = 0;
  if (hf->ReadInt32(&count)) {
    for (int32_t i = 0; i < count && hf->GetError() == 0; ++i) {
      int32_t w = 0;
      if (!hf->ReadInt32(&w)) break;
      if (i < 4) bits_[i] = static_cast<uint32_t>(w);
    }
  }
  if (level >= 2 && hf->GetError() == 0) {
    uint8_t flag = 0;
    if (hf->ReadUChar(&flag) && flag != 0) alias_.Read(hf);
  }
  hf->SkipChunk();
  return true;
}

bool GeListNode::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<GeListNode*>(dest);
  if (!d) return false;
  std::memcpy(d->bits_, bits_, sizeof bits_);
  if (!(flags & kCopyNoAliasRegistration)) alias_.RegisterCopy(&d->alias_, &trans);
  return true;
}

// ---------------------------------------------------------------------------
// RootList2D

RootList2D::~RootList2D() {
  FlushAll();
  owner_ = nullptr;
}

// Every insertion answers false for a null node: a member that could not be
// made (a failed allocation handed straight on) is not reported as inserted.
bool RootList2D::InsertFirst(GeListNode* node) {
  if (!node) return false;
  members_.InsertFirst(node);
  node->list_ = this;
  return true;
}

bool RootList2D::InsertLast(GeListNode* node) {
  if (!node) return false;
  members_.InsertLast(node);
  node->list_ = this;
  return true;
}

// A reference that sits in another list goes the way of a missing one: the
// node is put at the front of this list. Linked next to the reference it
// would sit in the other list's chain while its list pointer named this one:
// this list would not hold it, and the other would delete it on a flush
// while the node reported this list (and its owner) as its own.
bool RootList2D::InsertBefore(GeListNode* node, GeListNode* reference) {
  if (!node) return false;
  if (!reference || reference == GetFirst() || reference->list_ != this) return InsertFirst(node);
  node->GeToolNode2D::InsertBefore(reference);
  node->list_ = this;
  return true;
}

// The same for a reference from another list.
bool RootList2D::InsertAfter(GeListNode* node, GeListNode* reference) {
  if (!node) return false;
  if (!reference || reference->list_ != this) return InsertFirst(node);
  node->GeToolNode2D::InsertAfter(reference);
  node->list_ = this;
  return true;
}

void RootList2D::RemoveMember(GeListNode* node) {
  if (!node) return;
  GeListNode::Unlink(node);
}

void RootList2D::FlushAll() { members_.FlushAll(); }

bool RootList2D::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (id != kChunkList) return false;
  FlushAll();
  ReadChunks(hf, true);
  return true;
}

bool RootList2D::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (flags & kCopyNoLists) return true;
  auto* d = dynamic_cast<RootList2D*>(dest);
  if (!d) return false;
  d->FlushAll();
  for (GeListNode* m = GetFirst(); m; m = m->GetNext()) {
    GeListNode* clone = m->GetClone(flags & ~kCopyNoChildren, trans);
    if (!clone) {
      d->FlushAll();
      return false;
    }
    d->InsertLast(clone);
  }
  return GeListNode::CopyTo(dest, flags, trans);
}

bool RootList2D::WriteMembers(HyperFile* hf, bool always, int32_t memberId) {
  if (IsEmpty() && !always) return true;
  if (!hf->WriteChunkStart(kChunkList, 0)) return false;
  for (GeListNode* m = GetFirst(); m; m = m->GetNext()) {
    if (!hf->WriteChunkStart(memberId ? memberId : m->GetRealType(), 0) || !m->Write(hf) || !hf->WriteChunkEnd())
      return false;
  }
  return hf->WriteChunkEnd();
}

bool RootList2D::ReadMember(HyperFile* hf, BaseList2D* member, bool setDocument) {
  if (!member) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  if (!member->ReadChunks(hf, true)) {
    hf->SetError(kFileErrRead);
    DeleteObj(member);
    return false;
  }
  if (!InsertLast(member)) {
    hf->SetError(kFileErrMemory);
    DeleteObj(member);
    return false;
  }
  if (setDocument) member->SetDocument(hf->GetDocument());
  return true;
}

// ---------------------------------------------------------------------------
// Track, plug-in node, shader and tag lists

bool RootCTrack::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != kTypeTrack && id != kTypePluginTrack) return false;
  auto* track = new CTrack();
  if (!track) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  track->SetType(id);
  if (!ReadMember(hf, track, false)) return false;
  track->SetOwner(GetOwner());
  return true;
}

bool RootCTrack::Write(HyperFile* hf) {
  if (!RootList2D::Write(hf) || !hf->WriteChunkStart(kChunkList, 0)) return false;
  for (GeListNode* m = GetFirst(); m; m = m->GetNext()) {
    if (!hf->WriteChunkStart(m->GetClassType(), 0) || !m->Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  return hf->WriteChunkEnd();
}

bool RootPluginNode::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != kTypePluginNode) return false;
  auto* node = new PluginNode();
  if (!node) return false;
  // The header of the node's chunk has been read: its content follows. A
  // read that began with a chunk header of its own would take the node's
  // first inner chunk for it and lose that chunk.
  if (!node->ReadChunks(hf, true)) {
    DeleteObj(node);
    return false;
  }
  if (!InsertLast(node)) {
    hf->SetError(kFileErrMemory);
    DeleteObj(node);
    return false;
  }
  node->SetDocument(hf->GetDocument());
  return true;
}

bool RootPluginNode::Write(HyperFile* hf) {
  if (!RootList2D::Write(hf) || !hf->WriteChunkStart(kChunkList, 0)) return false;
  for (GeListNode* m = GetFirst(); m; m = m->GetNext()) {
    if (!hf->WriteChunkStart(kTypePluginNode, 0) || !m->Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  return hf->WriteChunkEnd();
}

GeListNode* RootPluginNode::GetClone(int32_t flags, TransArray* trans) {
  auto* head = new RootPluginNode();
  if (!head) return nullptr;
  if (!RootList2D::CopyTo(head, flags, trans)) {
    DeleteObj(head);
    return nullptr;
  }
  return head;
}

bool RootShader::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != 5707) return false;
  return ReadMember(hf, new BaseShader(5707), false);
}

bool RootShader::Write(HyperFile* hf) {
  if (!RootList2D::Write(hf)) return false;
  return WriteMembers(hf, true, 5707);
}

bool RootTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id == kChunkNode) {
    hf->SkipChunk();
    return true;
  }
  BaseTag* tag = AllocTag(id);
  if (!tag) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  tag->SetOwningObject(GetOwner());
  if (!tag->ReadChunks(hf, true)) {
    hf->SetError(kFileErrRead);
    DeleteObj(tag);
    return false;
  }
  if (!InsertLast(tag)) {
    hf->SetError(kFileErrMemory);
    DeleteObj(tag);
    return false;
  }
  return true;
}

bool RootTag::Write(HyperFile* hf) {
  // Each tag is written under its real type: plug-in tags as 5691, whose
  // plug-in id travels in the tag's own chunk, so that reading makes the
  // same kind of tag again. Under the common tag type (5694) every tag
  // would come back as a plain tag and lose its points, polygons,
  // selections and the rest.
  return WriteMembers(hf, false);
}

void FreeElement(BaseList2D*& element) { DeleteObj(element); }

BaseList2D* NextElement(const BaseList2D* element) {
  return element ? static_cast<BaseList2D*>(element->GetNext()) : nullptr;
}

BaseList2D* PreviousElement(const BaseList2D* element) {
  return element ? static_cast<BaseList2D*>(element->GetPrevious()) : nullptr;
}

}  // namespace Tessera
