// The top and bottom bound of an object as levels of a story: each part a
// level name and an offset, the layer whose story supplies the levels, and
// which of the host's two level kinds each part offers. Offsets are lengths
// in document units; -9876 is undefined. The dialog group keeps the level
// pull-downs, offset fields and the read-only elevation and height fields
// of one bound.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "kx/kxerror.h"

class kx_lm_dlg;

// kind: 0 the layer's elevation, 1 the layer's top, 2 a level of the
// layer's story (the level names it); the flag is the host's.
struct kx_level_reference {
  TXString level;
  double offset = 0;
  int16_t kind = 2;
  uint8_t flag = 0;
};

struct kx_story_bound_record {
  kx_level_reference top, bottom;
  TXString layer;
  // Which level kinds each part offers.
  uint8_t top_kind1 = 1, top_kind0 = 0, bottom_kind1 = 0, bottom_kind0 = 1;

  void reset() { *this = kx_story_bound_record(); }
};

struct kx_story_bound_group {
  int32_t key = -1;
  kx_story_bound_record bound;
  int32_t top_popup = -1, bottom_popup = -1;
  int32_t top_offset = -1, bottom_offset = -1;
  int32_t top_elevation = -1, bottom_elevation = -1, height = -1;
  // 1: filling a level pull-down rebuilds its entries; 0: only reselects.
  uint8_t refill = 1;
  uint8_t enabled = 1;
  // The level names each pull-down lists, in entry order ("-" for the
  // separator between the two kinds).
  std::vector<TXString> top_names, bottom_names;

  void reset();
};

// The operations on one part (top or bottom) of a bound.
namespace kx_story_bound_ops {

// The level names the part offers: the kind-1 levels, then, when both kinds
// are offered and the first list is not empty, "-" and the kind-0 levels
// not already listed.
std::vector<TXString> level_names(const kx_story_bound_record& bound, bool top);
// Lists the part's levels in its pull-down (rebuilt when the group's
// refill is 1) and selects the part's level, or entry 0 when it is not
// listed.
void fill_level_popup(kx_lm_dlg* dialog, kx_story_bound_group& group, bool top);
// Reads the part's pull-down and offset field into the bound: the host
// reads the chosen entry's text as a binding. A selection on the separator
// (or none) keeps the level the bound had. A story level chosen while the
// bound's layer has no story is error 35 (naming the layer).
void read_part(kx_lm_dlg* dialog, kx_story_bound_group& group, bool top, kxerror* error = nullptr);
// The part's elevation: the level's elevation in the layer's story plus
// the offset; -9876 when the layer, story or level is missing or the
// offset is undefined.
double elevation(const kx_story_bound_record& bound, bool top);

}  // namespace kx_story_bound_ops
