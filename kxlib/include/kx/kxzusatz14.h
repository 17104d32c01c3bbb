// A further object attribute of the host carried like the other '14'
// attributes: a switch, a by-class switch and a data block that only the
// host interprets (the host reads and writes the whole 48-byte record in
// place). Also the small routines the attribute classes share.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

class zusatzkram14 {
 public:
  zusatzkram14();
  void init();
  bool is_on() const { return aktiv != 0; }
  bool set_on(uint8_t flag);
  bool is_by_class() const { return nach_klasse != 0; }
  bool set_by_class(uint8_t flag);
  bool equals(const zusatzkram14* other) const;
  void describe(char* out) const {
    if (out) out[0] = 0;
  }
  bool read_from_document(CallBackBlock* cb);
  void write_to_document(CallBackBlock* cb) const;
  void read_from_object(CallBackBlock* cb, KDObjectHandle h);
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, const void* walk) const;
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h, const void* walk) const;

  // The host's data: bytes 0 to 41 (bytes 0, 2, 8 to 34 and 40 in use).
  uint8_t daten[42];
  int16_t nach_klasse;
  int16_t aktiv;
  uint8_t padding[2];
};
static_assert(sizeof(zusatzkram14) == 48);

bool kx_bool_to_flag16(uint8_t flag, int16_t& out);
bool kx_flag16_to_bool(int16_t value, uint8_t& out);
bool kx_test_flags_into(int32_t word, int32_t mask, uint8_t& out);
bool kx_is_vtab_or_quote(char16_t c);
// Copies source with its 0 when it is shorter than n - 1, else empties target.
void kx_copy_if_shorter(char* target, const char* source, int32_t n);
void kx_assign_text(TXString& target, const TXString& source);
void kx_append_char_if(uint8_t flag, char16_t c, TXString& text);
// A run of indices: every member counted, the first kept.
void kx_count_index(int32_t index, int32_t& first, int32_t& count);
void kx_last_index(int32_t first, int32_t count, int32_t& last);
void kx_clear_three_flags(uint8_t* flags);
// 90-byte name fields: at most 89 bytes copied and byte 89 set to 0.
void kx_copy_name_field(const char* source, char* field);
void kx_text_to_name_field(const TXString& text, char* field);
void kx_name_field_to_text(const char* source, TXString& out);
// The two bytes of the 16-bit values at 0, 2, 10, 12, 22, 68 and 70 of a
// 76-byte record exchanged.
void kx_swap_record76(uint8_t* record);
