// The cursor image a KX tool asks the host for: the image is handed over
// once per change (and again on an idle tick when timed), and the data bar
// texts of the library's string file 14528.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

class kx_cursor {
 public:
  kx_cursor() = default;
  ~kx_cursor() { m_pending = 1; }

  void reset();
  void set_image(const TXString& spec);
  // The same, applying twice (the second does nothing).
  void set_image_twice(const TXString& spec);
  void use_cross();
  void use_crosshair_snap();
  void use_arrow();
  void use_bulls_eye();
  void use_pan();
  // Hands the image over when it changed; clears the change either way.
  void apply();
  void force();
  bool has_image(const TXString& spec) const;
  void set_interval(int32_t milliseconds) { m_interval = milliseconds; }
  void on_idle();

  bool pending() const { return m_pending != 0; }
  const TXString& image() const { return m_image; }

 private:
  uint8_t m_pending = 1;
  TXString m_image;
  uint8_t m_timed = 0;
  int32_t m_interval = 0;
  int32_t m_last_tick = 0;
  int32_t m_reserved = -1;
};

// out emptied; for an index above 0 text index of the data bar strings.
void kx_data_bar_text(CallBackBlock* cb, int16_t index, TXString& out);
