// Applying a texture attribute to some parts of an object only: the parts
// not chosen keep what the object carries now.
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxtexture14.h"

namespace {

// Reduces a by-class code to the two values kept here: -1 for a negative number, 0 for the rest,
// so -3 gives -1 and 2 gives 0.
int16_t Sign(int32_t v) { return v < 0 ? -1 : 0; }

bool EmptyGroup(KDObjectHandle h) {
  if (gSDK->GetObjectType(h) != 11) return false;
  KDObjectHandle first = gSDK->GetFirstMemberObject(h);
  return !first || gSDK->GetObjectType(first) == 0;
}

}  // namespace

// The sentinel kFromName in mat[0] asks for a lookup by name, where cs2 wins over cs_prim. No
// name, no host or a failed lookup all give 0.
int32_t texturekram14::primary_index_to_apply() const {
  if (mat[0] != kFromName) return mat[0];
  int32_t index = 0;
  const TXString& name = cs2.IsEmpty() ? cs_prim : cs2;
  if (name.IsEmpty() || !gSDK || !gSDK->GetIndexByName(name, index)) return 0;
  return index;
}

void texturekram14::transfer_parts(CallBackBlock* cb, KDObjectHandle h, const texturekram14* source, bool prim,
                                   bool sec, bool tert) const {
  if (!verwenden || !source || !h || !gSDK || EmptyGroup(h)) return;
  if ((!prim && !sec && !tert) || source->anzahl < 1) return;
  // The attribute itself stays as it is: the parts are put together in a
  // copy that is applied.
  texturekram14 w = *this;
  texturekram14 from = *source;
  // Slots are copied further down as bare numbers, without the name behind them, so both primaries
  // are turned into indices before any slot moves. The caller's source stays untouched, as from is
  // a copy.
  w.mat[0] = w.primary_index_to_apply();
  from.mat[0] = from.primary_index_to_apply();
  source = &from;
  int16_t* codes[3] = {&w.use_class_prim_code, &w.use_class_sec_code, &w.use_class_tert_code};
  const int16_t sourceCodes[3] = {source->use_class_prim_code, source->use_class_sec_code,
                                  source->use_class_tert_code};
  const int16_t saved[3] = {use_class_prim_code, use_class_sec_code, use_class_tert_code};
  const bool selected[3] = {prim, sec, tert};
  const int16_t own = Sign(use_class_code);
  const bool wall = source->last_is_wall(), is83 = source->last_is_83();
  if ((is83 || wall) && source->anzahl > 1)
    for (int p = 0; p < 3; ++p) *codes[p] = Sign(sourceCodes[p]);
  auto allCodes = [&] {
    for (int16_t* c : codes) *c = own;
  };
  auto fromSource = [&](int p) { w.mat[p] = source->mat[p]; };
  const int16_t mode = modus;
  // The 83 test comes before the wall test, so a source that meets both follows these cases.
  if (is83) {
    switch (mode) {
      case 7:
        if (!sec) w.mat[1] = w.mat[0];
        if (!tert) w.mat[2] = w.mat[0];
        allCodes();
        break;
      case 4:
        fromSource(1), fromSource(2);
        *codes[0] = own;
        break;
      case 5:
        if (source->anzahl < 2) return;
        if (!sec) w.mat[1] = w.mat[0];
        fromSource(0), fromSource(2);
        *codes[1] = own;
        break;
      default:
        return;
    }
  } else if (wall) {
    switch (mode) {
      case 4:
      case 5:
      case 6:
        // A wall gets nothing in modes 4 to 6: the copy is dropped before the apply call.
        return;
      case 7:
        if (!sec) w.mat[1] = w.mat[0];
        if (!tert) w.mat[2] = w.mat[0];
        allCodes();
        break;
      default:
        if (source->anzahl == 1) {
          fromSource(0), fromSource(1), fromSource(2);
          allCodes();
        } else if (mode == 1) {
          fromSource(1), fromSource(2);
          *codes[0] = own;
        } else if (mode == 3) {
          // The own primary must move to slot 1 before fromSource(0) overwrites slot 0. With own
          // primary 12, object textures 5, 6, 7 and only sec chosen, the result is 5, 12, 7.
          w.mat[1] = w.mat[0];
          fromSource(0), fromSource(2);
          *codes[1] = own;
        } else if (mode == 2) {
          w.mat[2] = w.mat[0];
          fromSource(0), fromSource(1);
          *codes[2] = own;
        }
        break;
    }
  } else {
    if (mode != 6 && mode != 7) return;
    if (!sec) w.mat[1] = w.mat[0];
    if (!tert) w.mat[2] = w.mat[0];
    allCodes();
  }
  // A part not chosen keeps the object's texture; a chosen one its own
  // by-class state.
  for (int p = 0; p < 3; ++p)
    if (!selected[p]) {
      fromSource(p);
      *codes[p] = Sign(sourceCodes[p]);
    } else {
      *codes[p] = Sign(saved[p]);
    }
  w.anzahl = source->anzahl;
  // Only this call acts on the object; each return above it leaves h unchanged.
  w.apply_default_params(cb, h);
}
