// A small value record with a kind: a value and a second value (32-bit,
// -9876 while unset), a kind (1, 2, 3 or 9; 9 by default), a count and two
// further members that are carried along but not interpreted.
#pragma once

#include <cstdint>

class ft12;
class ft12_io;
class TXString;
class kxerror;

class kx_kind_value {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  int32_t value = -9876;
  int16_t kind = 9;
  int32_t second = -9876;
  int32_t count = 1;
  int32_t extra32 = 0;
  int16_t extra16 = 0;

  int16_t get_kind() const { return kind; }
  // A kind outside 1, 2, 3 and 9 becomes 9.
  void set_kind(int16_t k) { kind = (k == 1 || k == 2 || k == 3 || k == 9) ? k : int16_t(9); }
  int32_t get_value() const { return value; }
  void set_value(int32_t v) { value = v; }
  int32_t get_second_value() const { return second; }
  void set_second_value(int32_t v) { second = v; }
};
