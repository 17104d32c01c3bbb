// The layer attribute: the document layer a KX object goes into, whether
// the choice is used, and the switches of the dialogs' layer pop-ups (the
// all-layers entry chosen and offered, the filter). A name from elsewhere
// is resolved against the document: a missing layer becomes the default
// layer name and, without such a layer, the current container.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;

class ebenenkram14 {
 public:
  static constexpr int32_t kAll = 1;
  static constexpr int32_t kOptionAll = 2;
  static constexpr int32_t kFiltered = 4;

  ebenenkram14() { init(); }
  void init();
  void init_default(CallBackBlock* cb);
  int32_t get_use() const { return m_use; }
  void set_use(int32_t use) { m_use = use; }
  int32_t flags() const { return m_flags; }
  bool is_all() const;
  void set_all(bool on);
  bool is_option_all() const;
  void set_option_all(bool on);
  bool is_filtered() const;
  void set_filtered(bool on);
  const TXString& get_name() const { return m_name; }
  void set_name(const TXString& name) { m_name = name; }
  void resolve(CallBackBlock* cb);

  // The "##Ebene##" section; reading starts from an empty attribute and
  // resolves it at the end.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  // The same; the extra argument is not used.
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error, int32_t unused);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);

 private:
  TXString m_name;
  int32_t m_use = 0;
  int32_t m_flags = 0;
};
