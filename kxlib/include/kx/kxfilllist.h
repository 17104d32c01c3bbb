// The named fills a KX attribute dialog offers in its fill pop-up (hatches,
// images, gradients and tiles, or symbols): built from the host's resource
// lists of the document and its libraries, sorted by kind and name, with the
// index range of each kind so that pop-up positions and entries map onto
// each other. Library fills are imported only when chosen; the imports are
// remembered and marked, so that only those are deleted again.
#pragma once

#include <cstdint>
#include <memory>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxarray.h"

class musterkram14;
class kx_ps_array;

inline constexpr int32_t kAkHatch = 1, kAkImage = 2, kAkGradient = 3, kAkTile = 5, kAkSymbol = 5842;

struct ak_fill {
  TXString text;
  TXString name;
  int32_t kind = -9876;
  int32_t index = 0;
  int32_t position = -1;
  int32_t status = 0;  // 0 library only, 1 in the document, 255 from an object

  void reset() { *this = ak_fill(); }
  const TXString& get_name() const { return name; }
  void set_name(const TXString& n) { name = n; }
  const TXString& get_text() const { return text; }
  void set_text(const TXString& t) { text = t; }
};

// Marks a resource as imported by a KX list (a tagged block "KXir").
void kx_mark_imported_resource(CallBackBlock* cb, KDObjectHandle h, bool on);
bool kx_is_imported_resource(CallBackBlock* cb, KDObjectHandle h);

class ak_fill_array : public kxarray<ak_fill> {
 public:
  void spare1() override {}
  // Kinds in the order of the counts and ranges.
  enum { kHatchSlot, kGradientSlot, kImageSlot, kTileSlot };
  // Lists in their order.
  enum { kHatchList, kImageList, kGradientList, kTileList, kSymbolList };

  // The three values go with the clearing of the entries (see the source).
  ak_fill_array(int32_t a, int32_t b, int32_t c);
  ~ak_fill_array() override;
  int compare(const ak_fill* a, const ak_fill* b) override;
  virtual void init(int32_t a, int32_t b, int32_t c);
  void reset();
  void load_texts(CallBackBlock* cb);
  void build(CallBackBlock* cb, const musterkram14* pattern);
  void build_lists(CallBackBlock* cb, const musterkram14* pattern);
  void add_from_list(CallBackBlock* cb, int32_t list, int32_t count, int32_t kind);
  void add_from_object_tree(CallBackBlock* cb, KDObjectHandle h, const musterkram14* pattern);
  int32_t menu_to_fill_index(int32_t position, const musterkram14* pattern) const;
  int32_t fill_to_menu_index(int32_t index, const musterkram14* pattern) const;
  void make_available(CallBackBlock* cb, const ak_fill& entry);
  void remember_imported(CallBackBlock* cb, KDObjectHandle h);
  void delete_imported(CallBackBlock* cb);

  int32_t counts[4] = {0, 0, 0, 0};
  int32_t first[4] = {0, 0, 0, 0};
  int32_t last[4] = {0, 0, 0, 0};
  TXString menu_texts[10];
  int32_t lists[5] = {-9876, -9876, -9876, -9876, -9876};
  int32_t list_counts[5] = {0, 0, 0, 0, 0};
  std::unique_ptr<kx_ps_array> imported;
  bool symbol_mode = false;

 private:
  void add_name(const TXString& name);
  int32_t build_list(int32_t slot, int16_t type, int32_t folder);
};
