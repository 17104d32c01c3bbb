// The attribute set that KX objects apply to what they make (text objects
// of composite texts among them): pen and fill colours, fill, line and
// class, each applied only when present, in this order, the class last.
#pragma once

#include "HostTypes.h"
#include "kx/kxattrrecords.h"
#include "kx/kxattrwalk.h"
#include "kx/kxklassenkram.h"

struct CallBackBlock;

// How a set is applied: the walk over the object's members and one switch
// the callers of text objects set.
struct attribute_apply_options {
  kx_walk_params walk;
  uint8_t text_objects = 0;
};

struct attribute_set {
  bool has_pen = false, has_fill = false, has_pattern = false, has_line = false, has_class = false;
  farbkram pen;
  farbkram fill;
  musterkram9_tag pattern;
  linienkram line;
  klassenkram14 klasse;

  attribute_set() { reset(); }
  void reset();
  // Nothing for a null object.
  void apply_to(CallBackBlock* cb, KDObjectHandle h, const attribute_apply_options* options = nullptr) const;
};
