// The text-style attribute: one of the document's text-style resources
// (type 109) for a KX text object, or the style of its class. The resource
// name is the stable identity; the index is found again for the current
// document. Read from and applied to texts (type 10) only, and stored as the
// settings-text section ">>TextStyleResource>>".
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;

inline constexpr const char* kKXTextStyleStart = ">>TextStyleResource>>";
inline constexpr const char* kKXTextStyleEnd = "<<TextStyleResource<<";

class kx_text_style {
 public:
  static constexpr int32_t kByClass = 1;
  static constexpr int16_t kTextStyleType = 109;

  kx_text_style() { init(); }
  void init();
  bool is_by_class() const;
  void set_by_class(bool on);
  void get_name(TXString& out) const { out = m_name; }
  void set_name(const TXString& name) { m_name = name; }
  void clear_name() { m_name.Clear(); }
  void set_index(int32_t index);
  int32_t index() const { return m_index; }
  int16_t version() const { return m_version; }
  int32_t flags() const { return m_flags; }
  bool equals(const kx_text_style* other) const;
  void dump(TXString& out) const { out.Clear(); }
  void get_defaults(CallBackBlock* cb);
  void set_defaults(CallBackBlock* cb);

  void read(CallBackBlock* cb, KDObjectHandle h) { read_at(cb, h, 0); }
  void read_at(CallBackBlock* cb, KDObjectHandle h, int16_t position);
  void apply(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_range(CallBackBlock* cb, KDObjectHandle h, int16_t first, int16_t last) const;
  void apply_tree(CallBackBlock* cb, KDObjectHandle h) const;

  void resolve_index(CallBackBlock* cb);
  void resolve_with_import(CallBackBlock* cb);

  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);

 private:
  int16_t m_version;
  int32_t m_flags;
  int32_t m_index;
  TXString m_name;
};
