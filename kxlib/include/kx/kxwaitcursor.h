// The KX wait cursor (the host's cursor kind 120), shown from start to end;
// a holder still showing it at its end of life ends it.
#pragma once

#include <cstdint>

inline constexpr int16_t kKXWaitCursorKind = 120;

class kx_wait_cursor {
 public:
  kx_wait_cursor() = default;
  kx_wait_cursor(const kx_wait_cursor&) = delete;
  kx_wait_cursor& operator=(const kx_wait_cursor&) = delete;
  ~kx_wait_cursor() { end(); }

  void start();
  void end();
  bool is_shown() const { return m_shown; }

 private:
  bool m_shown = false;
};
