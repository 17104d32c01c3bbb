// Finding the object really meant at a point: an object inserted in a wall
// near the point, a group's member, an object inside a symbol's definition
// or inside a parametric object. The request says which containers are
// opened; the answer is the object and its edge hit record.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "kx/kxhittests.h"

struct treffer_anfrage {
  bool walls = false;
  bool symbols = true;
  bool parametric = false;
  bool groups = false;
  int16_t reserved = 8;
  int16_t pixel_limit = 100;  // screen pixels at which an inserted object is still accepted
  bool resolve_insert = false;
  kanten_treffer hit;

  bool ist_standard() const { return !walls && symbols && !parametric && !groups; }
};

void objekt_an_punkt_suchen(KDObjectHandle h, KDObjectHandle& found, const WorldPt& x, treffer_anfrage& request);
void objekt_treffer_holen(KDObjectHandle h, KDObjectHandle& found, const WorldPt& x, kanten_treffer& hit);
// Starting from the host's pick at the point.
KDObjectHandle objekt_an_punkt_waehlen(const WorldPt& x, treffer_anfrage* request);
KDObjectHandle objekt_an_punkt_waehlen_standard(const WorldPt& x);
// The nearest enclosing container of that host type; null when none.
KDObjectHandle eltern_vom_typ(KDObjectHandle h, int16_t type);
bool ist_container_typ(int16_t type);
