// Override groups: scene objects in a take's group list whose members get
// the group's tags and modes while the take is in effect; a holder object
// under the group remembers what was changed so that it can be undone.
#include <cstdint>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/LinkList.h"
#include "tessera/Memory.h"
#include "tessera/ShellSort.h"
#include "tessera/Takes.h"

namespace Tessera {
namespace {

constexpr int32_t kMembers = 1000;
// This id and kRecordCount have the same value but belong to different containers: this one is the
// member link in the holder's own container, the other the count inside a sub-container for one
// tag type.
constexpr int32_t kHolderMember = 10000;
constexpr int32_t kRecordCount = 10000;
constexpr int32_t kFirstRecord = 20000;
// Record i keeps the member's tag at 20000 + i and its backup at 21000 + i, so record 3 uses ids
// 20003 and 21003.
constexpr int32_t kBackupOffset = 1000;
// As a group's mode this means that members keep their own mode, so applying and restoring leave
// that mode alone.
constexpr int32_t kKeepMode = 2;
constexpr int32_t kRestoredTagTypes[] = {5616, 5637, 5613};

LinkListData* Members(const BaseList2D* group) {
  return group ? static_cast<LinkListData*>(group->GetDataContainer()->GetCustomData(kMembers, LinkListData::kTypeId))
               : nullptr;
}

bool HasTakeSystem(BaseDocument* doc) { return doc && doc->GetTakeData() && GetTakeSystem(doc); }

// Whether the group's take is the current take or one of its ancestors.
bool GroupInEffect(const BaseList2D* group) {
  BaseList2D* take = GetTakeOfGroup(group);
  BaseDocument* doc = take ? take->GetDocument() : nullptr;
  // The group's own document is consulted only when its take is absent or has none.
  if (!doc && group) doc = group->GetDocument();
  TakeAccess* access = doc ? doc->GetTakeData() : nullptr;
  BaseList2D* current = access ? access->GetCurrentTake() : nullptr;
  return current && IsSelfOrAncestor(current, take);
}

BaseTag* LinkedTag(const BaseContainer* c, int32_t id) { return dynamic_cast<BaseTag*>(c->GetLinkTarget(id)); }

// The records of a holder's sub-container that can name a tag, ascending:
// the indexes i below the stored count whose id 20000 + i is an entry of the
// container. The count comes from the file, so the walk follows the entries
// the container holds, not the number it claims. -1 when memory is short.
int32_t HeldRecords(const BaseContainer* sub, int32_t** records) {
  *records = nullptr;
  const int64_t claimed = sub->GetInt32(kRecordCount, 0);
  int32_t entries = 0, id = 0;
  // This first pass only counts, because the number of entries bounds the array however large the
  // claimed count is.
  for (BrowseContainer it(sub); it.Next(&id, nullptr);) ++entries;
  if (claimed <= 0 || entries == 0) return 0;
  auto* held = static_cast<int32_t*>(AllocMem(int64_t(entries) * int64_t(sizeof(int32_t))));
  if (!held) return -1;
  int32_t n = 0;
  for (BrowseContainer it(sub); it.Next(&id, nullptr);)
    if (id >= kFirstRecord && int64_t(id) - kFirstRecord < claimed) held[n++] = id - kFirstRecord;
  // The loop below compares each index only with the last one kept, so duplicates must be
  // neighbours.
  ShellSort(held, n, [](int32_t a, int32_t b) { return a < b; });
  // A container may hold an id twice; its record is walked once.
  int32_t unique = 0;
  for (int32_t i = 0; i < n; ++i)
    if (unique == 0 || held[unique - 1] != held[i]) held[unique++] = held[i];
  *records = held;
  // The caller frees the array, which may exist even when 0 is returned. After an early return or
  // a shortage of memory the pointer is null.
  return unique;
}

// Undoes AddMemberHolder for one holder, which must still be below its group because the group's
// modes are read here. If the linked member is gone, there is nothing to restore and that is
// success.
bool RestoreMember(BaseObject* holder, BaseDocument* doc) {
  auto* member = dynamic_cast<BaseObject*>(holder->GetDataContainer()->GetLinkTarget(kHolderMember));
  if (!member) return true;
  if (!HasTakeSystem(doc)) return false;
  auto* group = dynamic_cast<BaseObject*>(holder->GetParent());
  if (!group) return false;
  // The 2 reverses the 1 that AddMemberHolder passes for the same bit.
  member->ChangeBit(TakeIds::kBitGrouped, 2);
  // A group in keep mode imposes no mode of its own, so the member's present mode is left as it
  // is.
  if (group->GetEditorMode() != kKeepMode) {
    member->SetEditorMode(holder->GetEditorMode());
    member->ChangeBit(TakeIds::kBitEditorMode, 2);
  }
  if (group->GetRenderMode() != kKeepMode) {
    member->SetRenderMode(holder->GetRenderMode());
    member->ChangeBit(TakeIds::kBitRenderMode, 2);
  }
  for (int32_t type : kRestoredTagTypes) {
    BaseContainer* sub = holder->GetDataContainer()->GetContainerInstance(type);
    if (!sub) continue;
    int32_t* records = nullptr;
    const int32_t n = HeldRecords(sub, &records);
    if (n < 0) return false;
    for (int32_t r = 0; r < n; ++r) {
      const int32_t i = records[r];
      BaseTag* tag = LinkedTag(sub, kFirstRecord + i);
      if (!tag) continue;
      const int64_t backup = int64_t(kFirstRecord) + kBackupOffset + i;
      // A backup shows that the member had this tag before the group took effect, so the tag stays
      // and only loses its mark. Without one, the tag was made for the group and is removed. The
      // sum is formed in 64 bits because a high record index could carry it past INT32_MAX.
      if (backup <= INT32_MAX && LinkedTag(sub, int32_t(backup))) {
        tag->ChangeBit(TakeIds::kBitGroupTag, 2);
      } else {
        GeListNode::Unlink(tag);
        DeleteObj(tag);
      }
    }
    if (records) FreeMem(records);
  }
  return true;
}

// Shared by the editor and render modes, which differ only in accessors and bit. Members follow
// only while the group's take is in effect. If a member had mode 0, setting 1 gives it 1, and
// setting the keep mode brings back the 0 saved in its holder.
template <typename Setter, typename Getter>
void SetGroupMode(BaseObject* group, int32_t mode, int32_t bit, Setter set, Getter get) {
  if (!group || !GroupInEffect(group)) return;
  for (GeListNode* c = group->GetFirstChild(); c; c = c->GetNext()) {
    auto* holder = dynamic_cast<BaseObject*>(c);
    if (!holder || !holder->IsInstanceOf(TakeIds::kHolder)) continue;
    auto* member = dynamic_cast<BaseObject*>(holder->GetDataContainer()->GetLinkTarget(kHolderMember));
    if (!member) continue;
    if (mode == kKeepMode) {
      set(member, get(holder));
      member->ChangeBit(bit, 2);
    } else {
      set(member, mode);
      member->ChangeBit(bit, 1);
    }
  }
}

}  // namespace

// A group lies directly in its take's group list, so the take is the owner of that list; a group
// outside any list has no take.
BaseList2D* GetTakeOfGroup(const BaseList2D* group) {
  return group && group->GetList() ? group->GetList()->GetOwner() : nullptr;
}

BaseTag* FirstTagOfType(const BaseObject* element, int32_t type) { return element ? element->FindTag(type) : nullptr; }

OverrideGroupData* GetOverrideGroupData(const BaseList2D* group) {
  return group ? dynamic_cast<OverrideGroupData*>(group->GetNodeData()) : nullptr;
}

bool GroupContains(const OverrideGroupData* data, BaseDocument*, const BaseList2D* element,
                   const LinkListData* members) {
  // A caller that already has the member list can pass it; otherwise it is fetched from the
  // group's node. Without either, the answer is false.
  if (!members) members = Members(data ? data->GetNode() : nullptr);
  return members && element && members->FindIndex(element) >= 0;
}

bool GroupContains(const BaseList2D* group, TakeAccess* access, const BaseList2D* element) {
  return GroupContains(GetOverrideGroupData(group), access ? access->GetDocument() : nullptr, element);
}

bool SetHolderMember(BaseObject* holder, BaseObject* member) {
  if (!holder || !member) return false;
  holder->GetDataContainer()->SetLink(kHolderMember, member);
  return true;
}

// Adds one record and raises the count. HeldRecords accepts only indexes below the count, so
// callers must hand out ids from 20000 on without gaps.
void RecordTag(BaseContainer* sub, BaseTag* memberTag, BaseTag* backup, int32_t id) {
  sub->SetInt32(kRecordCount, sub->GetInt32(kRecordCount, 0) + 1);
  sub->SetLink(id, memberTag);
  if (backup)
    sub->SetLink(id + kBackupOffset, backup);
  else
    sub->RemoveData(id + kBackupOffset);
}

// Puts the group's modes and tags on one member and keeps in the holder what is needed to undo it.
// Without a holder, a new one is made and linked to the member. With reuse, the modes are left
// alone and fresh backup tags are made. A failure midway leaves the earlier changes in place.
bool AddMemberHolder(BaseDocument* doc, BaseObject* group, BaseObject* member, BaseObject* holder,
                     const GeListNodeArray& tags, int32_t editorMode, int32_t renderMode, bool reuse) {
  if (!HasTakeSystem(doc) || !group || !member) return false;
  // Noted now because holder is filled in below and no longer tells whether the caller supplied
  // it.
  const bool given = holder != nullptr;
  if (!holder) {
    holder = AllocListElementByType(TakeIds::kHolder);
    if (!holder || !group->GetChildList()) {
      DeleteObj(holder);
      return false;
    }
    group->GetChildList()->InsertLast(holder);
    holder->SetDocument(doc);
  }
  member->ChangeBit(TakeIds::kBitGrouped, 1);
  if (!reuse) {
    // The member's mode is saved before it is overwritten; in the other order the holder would
    // keep the group's mode and the original would be lost.
    holder->SetEditorMode(member->GetEditorMode());
    if (editorMode != kKeepMode || given) {
      member->SetEditorMode(editorMode);
      member->ChangeBit(TakeIds::kBitEditorMode, 1);
    }
    holder->SetRenderMode(member->GetRenderMode());
    if (renderMode != kKeepMode || given) {
      member->SetRenderMode(renderMode);
      member->ChangeBit(TakeIds::kBitRenderMode, 1);
    }
  }
  if (!given && !SetHolderMember(holder, member)) return false;
  for (int32_t i = tags.GetCount() - 1; i >= 0; --i) {
    auto* groupTag = dynamic_cast<BaseTag*>(tags.Get(i));
    if (!groupTag) continue;
    const int32_t type = groupTag->GetType();
    BaseContainer sub;
    // This info bit selects the tag kinds of which an object may carry several, so all the
    // member's tags of the type are recorded. For the other kinds only the first one matters.
    if (groupTag->GetInfo() & 2) {
      int32_t n = 0;
      for (GeListNode* t = member->GetFirstTag(); t; t = t->GetNext()) {
        auto* tag = static_cast<BaseTag*>(t);
        if (tag->GetType() != type) continue;
        ++n;
        BaseTag* backup = nullptr;
        if (!given || reuse) {
          backup = holder->CreateTag(type);
          if (!backup) return false;
        }
        // The counter has already been raised, so the first tag is stored at 20000 and the third
        // at 20002, with its backup, if any, at 21002.
        RecordTag(&sub, tag, backup, kFirstRecord - 1 + n);
        tag->ChangeBit(TakeIds::kBitGroupTag, 1);
      }
      if (n == 0) {
        BaseTag* made = member->CreateTag(type);
        if (!made) return false;
        // The member had no such tag, so the new one is recorded without a backup, which tells
        // RestoreMember to delete it.
        RecordTag(&sub, made, nullptr, kFirstRecord);
        made->ChangeBit(TakeIds::kBitGroupTag, 1);
      }
    } else {
      BaseTag* tag = FirstTagOfType(member, type);
      BaseTag* backup = nullptr;
      if (tag) {
        // A holder given again keeps the backup it made the first time. A
        // new tag on the member, as the general rule would make, replaces
        // the member's own tag of this one-per-object kind: that tag and
        // its settings would be lost.
        backup = (!given || reuse) ? holder->CreateTag(type) : FirstTagOfType(holder, type);
        if (!backup) return false;
      } else {
        tag = member->CreateTag(type);
        if (!tag) return false;
      }
      RecordTag(&sub, tag, backup, kFirstRecord);
      tag->ChangeBit(TakeIds::kBitGroupTag, 1);
    }
    // Records are filed under the tag type, the key by which RestoreMember looks them up.
    holder->GetDataContainer()->SetContainer(type, sub);
  }
  return true;
}

// Each call makes a new holder per member and saves the member's present modes in it, so
// RestoreGroup should run before the group is applied again. Linked elements that are not objects
// are skipped, and the first failure stops the loop with earlier members already changed.
bool ApplyGroup(BaseObject* group, BaseDocument* doc) {
  if (!doc || !group) return false;
  GeListNodeArray tags;
  for (GeListNode* t = group->GetFirstTag(); t; t = t->GetNext())
    if (!tags.Append(t)) return false;
  bool ok = true;
  LinkListData* members = Members(group);
  for (int32_t m = 0; ok && members && m < members->GetCount(); ++m) {
    auto* member = dynamic_cast<BaseObject*>(members->GetElement(m));
    if (!member) continue;
    ok = AddMemberHolder(doc, group, member, nullptr, tags, group->GetEditorMode(), group->GetRenderMode(), false);
  }
  return ok;
}

bool RestoreGroup(BaseObject* group, BaseDocument* doc) {
  if (!doc || !doc->GetTakeData() || !group) return false;
  // Going from last to first undoes the newest holder first. If two holders of one member saved
  // the modes 0 and then 1, the member gets 1 and finally its original 0.
  for (GeListNode* c = group->GetChildList() ? group->GetChildList()->GetLast() : nullptr; c;) {
    // The neighbour is fetched first because the holder may be deleted before the loop moves on.
    GeListNode* prev = c->GetPrevious();
    auto* holder = dynamic_cast<BaseObject*>(c);
    if (holder && holder->IsInstanceOf(TakeIds::kHolder)) {
      // A holder is deleted only after its member has been restored. On failure it and those
      // before it in the list stay, so their saved state is not lost.
      if (!holder->GetDataContainer()->GetLinkTarget(kHolderMember) || !RestoreMember(holder, doc)) return false;
      GeListNode::Unlink(holder);
      DeleteObj(holder);
    }
    c = prev;
  }
  return true;
}

// Changes the members only; the group's own mode is not set here.
void SetGroupEditorMode(BaseObject* group, int32_t mode) {
  SetGroupMode(
      group, mode, TakeIds::kBitEditorMode, [](BaseObject* o, int32_t m) { o->SetEditorMode(m); },
      [](BaseObject* o) { return o->GetEditorMode(); });
}

void SetGroupRenderMode(BaseObject* group, int32_t mode) {
  SetGroupMode(
      group, mode, TakeIds::kBitRenderMode, [](BaseObject* o, int32_t m) { o->SetRenderMode(m); },
      [](BaseObject* o) { return o->GetRenderMode(); });
}

}  // namespace Tessera
