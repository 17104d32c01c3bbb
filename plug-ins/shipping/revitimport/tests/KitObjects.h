// The tests look at a read model's objects by their ids, as the import
// opens them: through the id and a counted pointer of the object's class
// (an object of another class raises the kit's class error). The pointer
// given back stays good while the database that holds the object lives.
#pragma once

#include "OdBim.h"

template <class T, class Database>
T* OpenAs(const Database& db, OdBmObjectId id) {
  return OdSmartPtr<T>(id.openObject(&*db)).get();
}
