// Copies of the pieces of symbols, symbol definitions and plug-in objects
// into new, independent groups, and the removal of locked members from a
// group. Each copy is a new deselected group of duplicates (the source is
// left untouched), placed by the caller; null when nothing was copied.
#pragma once

#include "YDTypes.h"

struct CallBackBlock;

KDObjectHandle kx_symbol_definition_to_group(CallBackBlock* cb, KDObjectHandle definition, bool skipLocked);
// A parametric object (with the flag) at the object's top-left corner, or a
// symbol's definition at the symbol's insertion point (its turn is not
// applied).
KDObjectHandle kx_object_contents_to_group(CallBackBlock* cb, KDObjectHandle object, bool parametric);
// The railing's, grade's and plant's account gives kx_symbol_to_group a
// third, plug-in switch; the two texts differ, and the copy routines define
// it without one (a symbol, not a plug-in object), which holds. The replace
// command's account has the copies take the instance's whole transform; the
// copy routines move the group by the instance's offset only (a turned
// symbol gives an unturned group), and that holds too.
KDObjectHandle kx_symbol_to_group(CallBackBlock* cb, KDObjectHandle object);
KDObjectHandle kx_parametric_to_group(CallBackBlock* cb, KDObjectHandle object, bool computedBounds);
void kx_delete_locked_members(KDObjectHandle group);
