// Keyed element links and joint link items.
#include "tessera/JointLinks.h"

#include "tessera/BaseList2D.h"
#include "tessera/HyperFile.h"
#include "tessera/Tools.h"

namespace Tessera {

// The same 16 identifier bytes give the same key, so an element can be matched by number without
// following its link.
uint64_t ElementIdentifierKey(const uint8_t id[16]) {
  Crc64 crc;
  crc.Update(id, 16);
  return crc.GetCrc();
}

// A null element is valid: the link is emptied, the key stays 0 and the call succeeds.
bool KeyedElementLink::Set(BaseList2D* element) {
  key = 0;
  extra = 0;
  if (!link) link = BaseLink::Alloc();
  if (!link) return false;
  link->SetTarget(element);
  if (element) key = ElementIdentifierKey(element->GetGUID());
  return true;
}

// Keeps the old key and returns false when the link no longer leads to an element.
bool KeyedElementLink::RefreshKey() {
  auto* element = link ? dynamic_cast<BaseList2D*>(link->GetTarget()) : nullptr;
  if (!element) return false;
  key = ElementIdentifierKey(element->GetGUID());
  return true;
}

// Leaves the item without a link, so Write fails until a copy or Read has made one.
void JointLinkItem::Init() {
  BaseLink::Free(link);
  id = -1;
  value64 = 0;
  value32 = 0;
  value = 0;
}

// The linked-id record: the link copied (with alias translation) or a
// fresh one made, the id and both values taken over.
bool JointLinkItem::CopyLinkedId(const JointLinkItem& s, TransArray* trans) {
  if (!link) link = BaseLink::Alloc();
  if (!link) return false;
  if (s.link)
    s.link->CopyTo(link, &trans);
  else
    link->Clear();
  id = s.id;
  value64 = s.value64;
  value32 = s.value32;
  return true;
}

// The source must be a different item, because Init wipes this one before anything is copied.
bool JointLinkItem::InitCopy(const JointLinkItem& s) {
  Init();
  if (!CopyLinkedId(s, nullptr)) return false;
  value = s.value;
  return true;
}

bool JointLinkItem::CopyFrom(const JointLinkItem& s, TransArray* trans) {
  if (&s == this) return true;
  if (!CopyLinkedId(s, trans)) return false;
  value = s.value;
  return true;
}

// The stream holds id, link and value; value64 and value32 are not stored.
bool JointLinkItem::Write(HyperFile* hf) const {
  if (!link) return false;
  return hf->WriteUInt32(uint32_t(id)) && link->Write(hf) && hf->WriteInt32(value);
}

bool JointLinkItem::Read(HyperFile* hf) {
  if (!link) link = BaseLink::Alloc();
  if (!link) return false;
  uint32_t stored = 0;
  if (!hf->ReadUInt32(&stored) || !link->Read(hf) || !hf->ReadInt32(&value)) return false;
  // Set after all reads have succeeded, so a failed read keeps the old id.
  id = int32_t(stored);
  return true;
}

}  // namespace Tessera
