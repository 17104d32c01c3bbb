#include "kx/kxfilllist.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcompare.h"
#include "kx/kxhoststate.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpsarray.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr OSType kImportTag = ('K' << 24) | ('X' << 16) | ('i' << 8) | 'r';
constexpr const char* kTexts = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";

bool Allowed(const musterkram14* pattern, int32_t kind) {
  if (!pattern) return true;
  switch (kind) {
    case kAkHatch:
      return (pattern->flags & musterkram14::kHatchAllowed) != 0;
    case kAkImage:
      return (pattern->flags & musterkram14::kImageAllowed) != 0;
    case kAkGradient:
      return (pattern->flags & musterkram14::kGradientAllowed) != 0;
    case kAkTile:
      return (pattern->flags & musterkram14::kTileForbidden) == 0;
    default:
      return false;
  }
}

int32_t KindOrder(int32_t kind) {
  switch (kind) {
    case kAkHatch:
      return 0;
    case kAkGradient:
      return 1;
    case kAkImage:
      return 2;
    case kAkTile:
      return 3;
    default:
      return -1;
  }
}

bool ByClass(const musterkram14* pattern) { return pattern && (pattern->flags & musterkram14::kClassPossible); }

}  // namespace

void kx_mark_imported_resource(CallBackBlock* cb, KDObjectHandle h, bool on) {
  if (!h) return;
  KDObjectHandle block = JD_FindTaggedAuxData(cb, h, kImportTag);
  if (on && !block) JD_NewTaggedAuxData(cb, h, kImportTag, 4);
  if (!on && block) JD_DeleteObject(cb, block, false);
}

bool kx_is_imported_resource(CallBackBlock* cb, KDObjectHandle h) {
  return h && JD_FindTaggedAuxData(cb, h, kImportTag) != nullptr;
}

// The lists stay at -9876 until they are built, where a new array would
// start at list 0: its destruction frees every list but -9876, so an array
// that was never built would free list 0, a list it never made (another
// owner's, or none). Every other own field starts at zero, the ranges too.
//
// The fill list's account has construction and init pass their three values
// on to the clearing of the entries; the list template's account of that
// clearing takes no values and destroys every entry whatever the caller
// holds. The template's form holds, so the three values are taken and
// change nothing.
ak_fill_array::ak_fill_array(int32_t, int32_t, int32_t) { reinit(); }

ak_fill_array::~ak_fill_array() {
  for (int slot : {kImageList, kHatchList, kGradientList, kSymbolList, kTileList})
    if (lists[slot] != -9876) {
      JD_DeleteResourceList(gHostCallBack, lists[slot]);
      lists[slot] = -9876;
    }
  imported.reset();
}

void ak_fill_array::init(int32_t, int32_t, int32_t) {
  reinit();
  // Only forgetting the names list would leak it: the array owns it and
  // nothing else holds it, and reset makes a fresh one at once. So the old
  // list is freed; what the caller sees afterwards (an empty list) is the
  // same.
  imported.reset();
  symbol_mode = false;
  reset();
}

void ak_fill_array::reset() {
  if (imported)
    imported->clear();
  else
    imported = std::make_unique<kx_ps_array>();
  for (int i = 0; i < 4; ++i) {
    counts[i] = 0;
    first[i] = -1;
  }
  for (TXString& t : menu_texts) t.Clear();
  for (int i = 0; i < 5; ++i) {
    lists[i] = -9876;
    list_counts[i] = 0;
  }
}

void ak_fill_array::load_texts(CallBackBlock* cb) {
  static const int16_t kIndexes[10] = {4, 1, 18, 19, 20, 21, 22, 23, 32, 33};
  for (int i = 0; i < 10; ++i) kx_get_string_nr(cb, menu_texts[i], TXString(kTexts), kIndexes[i]);
}

int ak_fill_array::compare(const ak_fill* a, const ak_fill* b) {
  if (a->kind != b->kind) {
    if (a->kind < 0) return 1;
    if (b->kind < 0) return -1;
    // Each fill kind comes before every later one and before any other kind.
    for (int32_t k : {kAkHatch, kAkGradient, kAkImage, kAkTile}) {
      if (a->kind == k) return -1;
      if (b->kind == k) return 1;
    }
  }
  if (int c = kx_compare_strings(a->name, b->name, true)) return c;
  return kx_compare_strings(a->text, b->text, true);
}

void ak_fill_array::build(CallBackBlock* cb, const musterkram14* pattern) {
  clear_all();  // the look-up index goes with the entries, even when none come back
  reset();
  load_texts(cb);
  build_lists(cb, pattern);
  if (!m_error.failed()) sort();
  if (symbol_mode) return;
  for (int i = 0; i < size(); ++i) {
    const int32_t slot = KindOrder(item_at(i)->kind);
    if (slot < 0) continue;
    if (first[slot] < 0) first[slot] = i;
    ++counts[slot];
  }
  for (int s = 0; s < 4; ++s)
    if (counts[s] > 0) last[s] = first[s] + counts[s] - 1;
}

int32_t ak_fill_array::build_list(int32_t slot, int16_t type, int32_t folder) {
  int32_t count = 0;
  lists[slot] = gSDK ? gSDK->BuildResourceList(type, folder, TXString(), count) : -9876;
  list_counts[slot] = count;
  return count;
}

void ak_fill_array::build_lists(CallBackBlock* cb, const musterkram14* pattern) {
  if (symbol_mode) {
    build_list(kSymbolList, 97, 100);
    add_from_list(cb, lists[kSymbolList], list_counts[kSymbolList], kAkSymbol);
    return;
  }
  if (Allowed(pattern, kAkHatch)) {
    build_list(kHatchList, 66, 105);
    add_from_list(cb, lists[kHatchList], list_counts[kHatchList], kAkHatch);
  }
  if (Allowed(pattern, kAkImage)) {
    build_list(kImageList, 119, 106);
    add_from_list(cb, lists[kImageList], list_counts[kImageList], kAkImage);
  }
  if (Allowed(pattern, kAkGradient)) {
    build_list(kGradientList, 120, 103);
    add_from_list(cb, lists[kGradientList], list_counts[kGradientList], kAkGradient);
  }
  if (!Allowed(pattern, kAkTile)) return;
  build_list(kTileList, 108, 163);
  add_from_list(cb, lists[kTileList], list_counts[kTileList], kAkTile);
}

void ak_fill_array::add_from_list(CallBackBlock* cb, int32_t list, int32_t count, int32_t kind) {
  if (list == -9876 || count < 1 || !gSDK) return;
  for (int32_t i = 1; i <= count; ++i) {
    ak_fill e;
    e.position = i;
    if (KDObjectHandle h = JD_GetResourceFromList(cb, list, i)) {
      e.status = 1;
      gSDK->GetObjectName(h, e.name);
      e.text = e.name;
      gSDK->GetIndexByName(e.name, e.index);
    } else {
      gSDK->GetResourceListItemName(list, i, e.name);
      gSDK->GetResourceListItemText(list, i, e.text);
      e.status = 0;
      // A library fill whose name another object of the document holds.
      if (gSDK->GetNamedObject(e.name)) continue;
    }
    e.kind = kind;
    if (m_error.failed() || !set_item(size(), &e)) return;
  }
}

void ak_fill_array::add_from_object_tree(CallBackBlock* cb, KDObjectHandle h, const musterkram14* pattern) {
  if (!h || !gSDK) return;
  int32_t kind = 0;
  switch (gSDK->GetObjectType(h)) {
    case 66:
      kind = kAkHatch;
      break;
    case 119:
      kind = kAkImage;
      break;
    case 120:
      kind = kAkGradient;
      break;
    case 108:
      kind = kAkTile;
      break;
    case 97:
      kind = kAkSymbol;
      break;
    default:
      break;
  }
  if (kind && (kind == kAkSymbol || Allowed(pattern, kind))) {
    ak_fill e;
    gSDK->GetObjectName(h, e.name);
    if (!e.name.IsEmpty() && gSDK->GetIndexByName(e.name, e.index)) {
      e.kind = kind;
      e.status = 255;
      set_item(size(), &e);
    }
  }
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m))
    add_from_object_tree(cb, m, pattern);
}

int32_t ak_fill_array::menu_to_fill_index(int32_t position, const musterkram14* pattern) const {
  if (!pattern) return 0;
  const bool byClass = ByClass(pattern);
  if (position <= (byClass ? 2 : 1)) return -9876;
  int32_t at = byClass ? 2 : 1;
  const int32_t headings[3] = {first[kHatchSlot], first[kImageSlot], first[kGradientSlot]};
  for (int32_t i = 0; i <= size() + 10; ++i) {
    for (int32_t h : headings)
      if (h == i) ++at;
    if (at == position) return i;
    ++at;
  }
  return -9876;
}

// A kind without entries has no range. Its first index is -1 while reset
// leaves its last index as an earlier build (or construction) set it, so the
// bare test first <= index <= last would reach from -1 to that stale end:
// after a build with tiles only, a tile (or no fill, -1) would answer a
// position of the hatches a build before had, where a tile always answers
// -9875 beside hatches. Only a kind that has entries is tested.
int32_t ak_fill_array::fill_to_menu_index(int32_t index, const musterkram14* pattern) const {
  if (!pattern) return 0;
  const int32_t extra = ByClass(pattern) ? 1 : 0;
  for (int slot : {kHatchSlot, kGradientSlot, kImageSlot})
    if (first[slot] >= 0 && index >= first[slot] && index <= last[slot]) return index + 1 + extra;
  return -9875 + extra;
}

void ak_fill_array::add_name(const TXString& name) {
  if (!imported || name.IsEmpty()) return;
  for (int i = 0; i < imported->size(); ++i) {
    TXString n;
    if (imported->get_name(i, n).Equal(name)) return;
  }
  imported->set_name(imported->size(), name);
  imported->sort();
}

void ak_fill_array::make_available(CallBackBlock* cb, const ak_fill& entry) {
  if (entry.status != 0 || !gSDK) return;
  int32_t index = 0;
  if (gSDK->GetIndexByName(entry.name, index)) return;
  int32_t slot = -1;
  switch (entry.kind) {
    case kAkHatch:
      slot = kHatchList;
      break;
    case kAkImage:
      slot = kImageList;
      break;
    case kAkGradient:
      slot = kGradientList;
      break;
    case kAkTile:
      slot = kTileList;
      break;
    case kAkSymbol:
      slot = kSymbolList;
      break;
    default:
      return;
  }
  if (lists[slot] == -9876) return;
  KDObjectHandle h = kx_import_resource_from_list(lists[slot], entry.position, 0, TXString());
  if (!h) return;
  gSDK->RecordNewObjectForUndo(h);
  remember_imported(cb, h);
}

void ak_fill_array::remember_imported(CallBackBlock* cb, KDObjectHandle h) {
  if (!h || !imported || !gSDK) return;
  kx_mark_imported_resource(cb, h, true);
  TXString name;
  gSDK->GetObjectName(h, name);
  add_name(name);
}

void ak_fill_array::delete_imported(CallBackBlock* cb) {
  if (!imported || !gSDK) return;
  for (int i = 0; i < imported->size(); ++i) {
    TXString name;
    imported->get_name(i, name);
    KDObjectHandle h = gSDK->GetNamedObject(name);
    // Only what this list brought in: a resource of that name the document
    // had or got otherwise stays.
    if (!h || !kx_is_imported_resource(cb, h)) continue;
    gSDK->RecordObjectBeforeDelete(h);
    gSDK->DeleteObject(h, true);
  }
}
