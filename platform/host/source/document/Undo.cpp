// Undo events. While an event is open every change of the document is logged
// as the step that reverts it: objects allocated and freed, linked and
// unlinked, the content of an object before its first change in the event,
// and the document state before its first change. Reverting replays the log
// backwards, so lists come back in their order and handles stay the same.
#include <algorithm>
#include <iterator>
#include <map>

#include "ydhost/Document.h"

namespace ydhost {

namespace {
// Adds an object to the objects an event touched; false when it was there.
// An object is mostly touched right after it was made, and the newest ids
// are the set's last: they are looked for from its end before a search.
bool AddTouched(std::set<ObjectId>& touched, ObjectId id) {
  auto it = touched.end();
  for (int step = 0; step < 4 && it != touched.begin(); ++step) {
    --it;
    if (*it == id) return false;
    if (*it < id) {
      touched.emplace_hint(std::next(it), id);
      return true;
    }
  }
  return touched.insert(id).second;
}
}  // namespace

void Document::Log(UndoStep step) { fOpen->steps.push_back(std::move(step)); }

Object& Document::Change(ObjectId id) {
  Object& object = *Find(id);
  Touch(id);
  NoteMaybeSelected(id);
  if (fWatch && !fReverting) fWatch->Note(id);
  if (fOpen && !fReverting && AddTouched(fOpen->touched, id)) {
    UndoStep step{UndoStep::Changed, id};
    step.before = std::make_unique<ObjectData>(static_cast<ObjectData&>(object));
    Log(std::move(step));
  }
  return object;
}

DocState& Document::ChangeState() {
  if (fOpen && !fReverting && !fOpen->stateTouched) {
    fOpen->stateTouched = true;
    UndoStep step{UndoStep::StateChanged, 0};
    step.state = std::make_unique<DocState>(fState);
    Log(std::move(step));
  }
  return fState;
}

namespace {
// Undo events opened while one is open nest in it: the open event takes
// their changes, and only the end that matches its own beginning closes
// it. The count of nested beginnings per document with an open event.
std::map<const Document*, int>& NestedBeginnings() {
  static std::map<const Document*, int> counts;
  return counts;
}
}  // namespace

void Document::BeginUndoEvent(int16_t mode) {
  if (fOpen) {
    ++NestedBeginnings()[this];
    return;
  }
  NestedBeginnings().erase(this);
  fOpen = std::make_unique<UndoEvent>();
  fOpen->mode = mode;
}

bool Document::EndUndoEvent() {
  if (!fOpen) return false;
  if (auto nested = NestedBeginnings().find(this); nested != NestedBeginnings().end() && nested->second > 0) {
    --nested->second;
    return true;
  }
  if (!fOpen->steps.empty()) {
    fHistory.push_back(std::move(fOpen));
    if (fHistory.size() > kUndoLimit) fHistory.erase(fHistory.begin());
  }
  fOpen.reset();
  return true;
}

// A nested event keeps the name of the event it is part of.
void Document::NameUndoEvent(const std::u16string& name) {
  if (!fOpen) return;
  if (auto nested = NestedBeginnings().find(this); nested != NestedBeginnings().end() && nested->second > 0) return;
  fOpen->name = name;
}

bool Document::ContinueLastEvent() {
  if (fOpen || fHistory.empty()) return false;
  NestedBeginnings().erase(this);
  fOpen = std::move(fHistory.back());
  fHistory.pop_back();
  return true;
}

void Document::UndoAndDiscardEvent() {
  if (!fOpen) return;
  NestedBeginnings().erase(this);
  std::unique_ptr<UndoEvent> event = std::move(fOpen);
  // The copies left out, each with what it holds now.
  std::set<ObjectId> keep;
  std::vector<ObjectId> tree;
  for (ObjectId id : event->unrecordedCopies)
    if (Find(id)) tree.push_back(id);
  for (size_t i = 0; i < tree.size(); ++i) {
    keep.insert(tree[i]);
    for (ListKind list : {ListKind::Members, ListKind::Aux})
      for (ObjectId child : ListOf(tree[i], list)) tree.push_back(child);
  }
  Revert(*event, keep.empty() ? nullptr : &keep);
}

void Document::NoteImported(ObjectId id) {
  if (fOpen && !fReverting && Find(id)) fOpen->imported.insert(id);
}

bool Document::InsideImported(ObjectId id) const {
  if (!fOpen || fOpen->imported.empty()) return false;
  for (const Object* at = Find(id); at; at = at->links.owner ? Find(at->links.owner) : nullptr)
    if (fOpen->imported.count(at->id)) return true;
  return false;
}

bool Document::RecordNew(ObjectId id) {
  if (fWatch && Find(id)) {
    fWatch->made.insert(id);
    fWatch->Note(id);
  }
  if (!fOpen || !Find(id)) return false;
  fOpen->unrecordedCopies.erase(id);
  if (AddTouched(fOpen->touched, id)) {
    // Made before the event opened: reverting the event deletes it. Its
    // members and auxiliary objects go with it.
    std::vector<ObjectId> tree{id};
    for (size_t i = 0; i < tree.size(); ++i)
      for (ListKind list : {ListKind::Members, ListKind::Aux})
        for (ObjectId child : ListOf(tree[i], list)) tree.push_back(child);
    Log(UndoStep{UndoStep::Allocated, id});
    // Reverting frees the whole tree; changes to its members need no
    // snapshots of their own.
    for (size_t i = 1; i < tree.size(); ++i) fOpen->touched.insert(tree[i]);
  }
  return true;
}

bool Document::RecordChange(ObjectId id) {
  if (fWatch && Find(id)) {
    fWatch->recorded.insert(id);
    fWatch->Note(id);
  }
  if (!fOpen || !Find(id)) return false;
  Change(id);
  return true;
}

bool Document::RecordDelete(ObjectId id) {
  if (!fOpen || !Find(id)) return false;
  fOpen->recordedForDelete.insert(id);
  return true;
}

bool Document::RecordedForDelete(ObjectId id) const { return fOpen && fOpen->recordedForDelete.count(id); }

void Document::Revert(UndoEvent& event, const std::set<ObjectId>* keep) {
  // The names of the objects the event touched are taken out before and put
  // back as the objects are after; every other name stays as it is, so a
  // revert costs what the event did, not what the document holds.
  std::vector<ObjectId> named;
  named.reserve(event.steps.size());
  for (const UndoStep& step : event.steps)
    if (step.id) named.push_back(step.id);
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  for (ObjectId id : named)
    if (const Object* object = Find(id); object && !object->name.empty()) {
      auto it = fNames.find(FoldCase(object->name));
      if (it != fNames.end() && it->second == id) fNames.erase(it);
    }
  fReverting = true;
  for (auto step = event.steps.rbegin(); step != event.steps.rend(); ++step) {
    if (keep && step->id && keep->count(step->id) && Find(step->id)) continue;
    switch (step->kind) {
      case UndoStep::Allocated: {
        // Everything still inside it was made in the event or recorded with
        // it; take the whole tree out.
        std::vector<ObjectId> tree{step->id};
        for (size_t i = 0; i < tree.size(); ++i)
          for (ListKind list : {ListKind::Members, ListKind::Aux})
            for (ObjectId child : ListOf(tree[i], list)) tree.push_back(child);
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
          UnlinkRaw(*it);
          Free(*it);
        }
        break;
      }
      case UndoStep::Freed: {
        auto object = std::make_unique<Object>();
        static_cast<ObjectData&>(*object) = *step->before;
        object->id = step->id;
        if (fSlots.size() <= step->id) fSlots.resize(step->id + 1);
        fSlots[step->id] = std::move(object);
        ++fLive;
        NoteMaybeSelected(step->id);
        break;
      }
      case UndoStep::Linked:
        UnlinkRaw(step->id);
        break;
      case UndoStep::Unlinked:
        LinkRaw(step->id, step->position.owner, step->position.list, step->position.prev);
        break;
      case UndoStep::Changed:
        if (Object* object = Find(step->id)) {
          static_cast<ObjectData&>(*object) = *step->before;
          Touch(step->id);
          NoteMaybeSelected(step->id);
        }
        break;
      case UndoStep::StateChanged:
        fState = *step->state;
        break;
    }
  }
  fReverting = false;
  for (ObjectId id : named)
    if (const Object* object = Find(id); object && !object->name.empty()) fNames[FoldCase(object->name)] = id;

}

bool Document::Undo() {
  // Whatever is open closes whole first.
  NestedBeginnings().erase(this);
  EndUndoEvent();
  if (fHistory.empty()) return false;
  std::unique_ptr<UndoEvent> event = std::move(fHistory.back());
  fHistory.pop_back();
  Revert(*event);
  return true;
}

}  // namespace ydhost
