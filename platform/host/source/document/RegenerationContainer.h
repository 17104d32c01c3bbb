// While a plug-in object regenerates, the objects its code makes without
// naming a container go into it as they are made, so the code sees them
// where they end up (their parent is the object, not the active layer).
// Known only to the document and the extension core.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost::regeneration {

// The object of the document whose regeneration runs now; 0 when none.
ObjectId RunningIn(const Document& doc);

// Marks the object's regeneration for its scope, restoring the outer one.
// It keeps the objects the document put into the object for want of a
// container and that nothing has moved since: they go to the end of the
// object's members in the order they were made once the code is done, as
// if they had been moved in from the layer then.
class Scope {
 public:
  Scope(const Document& doc, ObjectId object);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  bool PutInByDefault(ObjectId id) const { return fDefaulted.count(id) != 0; }
  // The objects the code put right after another, in the order it did so:
  // they keep that place when the objects made by default go to the end.
  const std::vector<std::pair<ObjectId, ObjectId>>& PlacedAfter() const { return fPlacedAfter; }

 private:
  friend void NoteDefaulted(const Document& doc, ObjectId id);
  friend void NoteMoved(const Document& doc, ObjectId id);
  friend void NoteBeside(const Document& doc, ObjectId id, ObjectId beside);
  friend void NotePlacedAfter(const Document& doc, ObjectId id, ObjectId after);
  friend ObjectId RunningIn(const Document& doc);
  const Document* fDoc;
  ObjectId fObject;
  Scope* fOuter;
  std::set<ObjectId> fDefaulted;
  std::vector<std::pair<ObjectId, ObjectId>> fPlacedAfter;
};

// The document's side: an object put into the running one by default, an
// object unlinked from wherever it was, an object placed beside another (it
// goes where its neighbour goes: a piece split off an object the code made
// follows that object).
void NoteDefaulted(const Document& doc, ObjectId id);
void NoteMoved(const Document& doc, ObjectId id);
void NoteBeside(const Document& doc, ObjectId id, ObjectId beside);
// The code asked for the object to stand right after another.
void NotePlacedAfter(const Document& doc, ObjectId id, ObjectId after);

}  // namespace ydhost::regeneration
