// The KX side of calls into the KX core library: the argument table that the
// host hands to a named routine of another plug-in library, and the message
// shown when the library cannot be reached.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

// One argument: a type code, a 32-byte value and a text.
struct kx_lib_arg {
  int16_t m_type;
  uint8_t m_reserved[6];
  uint8_t m_value[32];
  TXString m_text;

  void reset();
  void set_int(int16_t type, int32_t value);
  void set_flag();
  void set_record(void* record);
  int32_t get_int() const;
  bool get_flag() const;
};

// Eleven arguments and the function result.
struct kx_lib_arg_table {
  kx_lib_arg m_args[12];
  void reset();
};

enum : int16_t {
  kKXArgResult = 0,
  kKXArgUnused = 1,
  kKXArgInt = 3,
  kKXArgIntInOut = 4,
  kKXArgFlag = 17,
  kKXArgText = 18,
  kKXArgTextInOut = 19,
  kKXArgHandle = 25,
  kKXArgHandleInOut = 26,
  kKXArgRecord = 36,
};

// Runs the named routine; false when the host has no such routine.
bool kx_call_core_library(const TXString& routine, kx_lib_arg_table& table);
// Error textNumber of string file 14500 with the routine and the name of the
// host's plug-in folder, shown to the user.
void kx_show_missing_library_message(CallBackBlock* cb, const TXString& routine, int32_t textNumber);
