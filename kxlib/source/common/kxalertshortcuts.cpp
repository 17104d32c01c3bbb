// The one-line alerts over the message display of the string files.
#include "kx/kxalertshortcuts.h"

#include "kx/kxerror.h"
#include "kx/kxstringfiles.h"

namespace {

TXString Decimal(int32_t value) { return TXString::FromInt64(value); }

// Holds the single real parameter and passes the number of decimals along with it, so the rounding
// for display is left to the parameter block.
kxerror_params RealBlock(double value, uint32_t decimals) {
  kxerror_params block;
  block.add_double(value, decimals);
  return block;
}

// Each number is the pooled text of its decimal form; the undefined marker
// is a pooled empty text, so both slots always name a text.
kxerror_params IntsBlock(int32_t first, int32_t second) {
  kxerror_params block;
  // The order of the loop is the order of the parameters. For 5 and the undefined marker the block
  // holds "5" and an empty text; leaving the second out would give the message one parameter too
  // few.
  for (const int32_t value : {first, second})
    block.add_string(value == kx_missing_value ? TXString() : Decimal(value));
  return block;
}

kxerror_params TextBlock(const TXString& text) {
  kxerror_params block;
  block.add_string(text);
  return block;
}

}  // namespace

// The first six functions differ in how the string is addressed and in the last argument: false
// for a plain alert, true for an error alert. The null stands for a message without parameters.
void kx_show_alert_nr(CallBackBlock* cb, int16_t code, int16_t index) {
  kx_show_error_message_ids(cb, code, index, nullptr, false);
}
void kx_show_error_alert_nr(CallBackBlock* cb, int16_t code, int16_t index) {
  kx_show_error_message_ids(cb, code, index, nullptr, true);
}
void kx_show_alert_idx(CallBackBlock* cb, const TXString& file, int16_t index) {
  kx_show_error_message_nr(cb, file, index, nullptr, false);
}
void kx_show_error_alert_idx(CallBackBlock* cb, const TXString& file, int16_t index) {
  kx_show_error_message_nr(cb, file, index, nullptr, true);
}
void kx_show_alert(CallBackBlock* cb, const TXString& file, const TXString& key) {
  kx_show_error_message(cb, file, key, nullptr, false);
}
void kx_show_error_alert(CallBackBlock* cb, const TXString& file, const TXString& key) {
  kx_show_error_message(cb, file, key, nullptr, true);
}

void kx_show_alert_nr_real(CallBackBlock* cb, int16_t code, int16_t index, double value, uint32_t decimals) {
  // Code and index become decimal texts and serve as file and key, so 200 and 3 are looked up as
  // "200" and "3". That lets the numbered forms share the one function that builds the block.
  kx_show_alert_real(cb, Decimal(code), Decimal(index), value, decimals);
}
void kx_show_alert_idx_real(CallBackBlock* cb, const TXString& file, int16_t index, double value,
                            uint32_t decimals) {
  kx_show_alert_real(cb, file, Decimal(index), value, decimals);
}
void kx_show_alert_real(CallBackBlock* cb, const TXString& file, const TXString& key, double value,
                        uint32_t decimals) {
  // The block is a local whose address is handed over, so it has to outlive the display call below
  // and is gone once this function returns.
  const kxerror_params block = RealBlock(value, decimals);
  kx_show_error_message(cb, file, key, &block, false);
}

void kx_show_alert_two_ints(CallBackBlock* cb, const TXString& file, const TXString& key, int32_t first,
                            int32_t second) {
  const kxerror_params block = IntsBlock(first, second);
  kx_show_error_message(cb, file, key, &block, false);
}
void kx_show_alert_idx_two_ints(CallBackBlock* cb, const TXString& file, int16_t index, int32_t first,
                                int32_t second) {
  kx_show_alert_two_ints(cb, file, Decimal(index), first, second);
}
void kx_show_alert_nr_two_ints(CallBackBlock* cb, int16_t code, int16_t index, int32_t first, int32_t second) {
  // Converts just the code; the next function converts the index, and the last one in the chain
  // builds the block.
  kx_show_alert_idx_two_ints(cb, Decimal(code), index, first, second);
}

void kx_show_alert_text(CallBackBlock* cb, const TXString& file, const TXString& key, const TXString& text) {
  const kxerror_params block = TextBlock(text);
  kx_show_error_message(cb, file, key, &block, false);
}
void kx_show_alert_idx_text(CallBackBlock* cb, const TXString& file, int16_t index, const TXString& text) {
  kx_show_alert_text(cb, file, Decimal(index), text);
}
void kx_show_alert_nr_text(CallBackBlock* cb, int16_t code, int16_t index, const TXString& text) {
  kx_show_alert_text(cb, Decimal(code), Decimal(index), text);
}

// For callers with their own parameter block. The pointer is passed on unchanged and the block
// remains the caller's.
void kx_show_alert_block(CallBackBlock* cb, const TXString& file, const TXString& key,
                         const kxerror_params* block) {
  kx_show_error_message(cb, file, key, block, false);
}
void kx_show_alert_idx_block(CallBackBlock* cb, const TXString& file, int16_t index, const kxerror_params* block) {
  // Unlike the forms that build a block, this one and the next keep the index as a number and call
  // the numbered display functions directly.
  kx_show_error_message_nr(cb, file, index, block, false);
}
void kx_show_alert_nr_block(CallBackBlock* cb, int16_t code, int16_t index, const kxerror_params* block) {
  kx_show_error_message_ids(cb, code, index, block, false);
}
