// The kit's own look-up of a database's objects by id, without a counted
// pointer: the database owns them while the kit's code uses them.
#pragma once

#include "OdBim.h"

struct OdBmKitAccess {
  static OdBmObject* getObject(const OdBmDatabase& db, OdBmObjectId id) { return db.getObject(id); }
  template <class T>
  static T* get(const OdBmDatabase& db, OdBmObjectId id) {
    return db.template get<T>(id);
  }
};
