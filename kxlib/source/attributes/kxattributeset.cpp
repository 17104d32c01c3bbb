// The attribute set applied part by part.
#include "kx/kxattributeset.h"

void attribute_set::reset() {
  has_pen = has_fill = has_pattern = has_line = has_class = false;
  pen.init_pen();
  fill.init_fill();
  pattern.init();
  line.init();
  klasse.init();
}

// A null handle leaves without touching anything; the class goes on last, after the part values.
void attribute_set::apply_to(CallBackBlock* cb, KDObjectHandle h, const attribute_apply_options* options) const {
  if (!h) return;
  attribute_apply_options local;
  // Null options fall back to the walk of a default-constructed attribute_apply_options. The class
  // call below takes no walk.
  kx_walk_params walk = options ? options->walk : local.walk;
  if (has_pen) kx_apply_colour(cb, pen, h, &walk);
  if (has_fill) kx_apply_colour(cb, fill, h, &walk);
  if (has_pattern) kx_apply_pattern(cb, pattern, h, &walk);
  if (has_line) kx_apply_line(cb, line, h, &walk);
  if (has_class) klasse.apply_to_object(cb, h, nullptr);
}
