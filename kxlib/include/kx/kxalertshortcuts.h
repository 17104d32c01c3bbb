// One-line alerts from the KX string files: a message entry shown with no
// parameter, one real, two integers, one text or a given parameter block.
// The file is a numeric list code (the _nr forms) or a file text; the key an
// index or a key text. The error forms use the host's error alert. Nothing is
// reported back: a missing entry shows the loader's not-found text.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;
struct kxerror_params;

// The railing's, grade's and plant's account has kx_show_alert_nr answer
// the host's result; the two texts differ, and the alert short-cuts define
// it as answering nothing, which holds.
void kx_show_alert_nr(CallBackBlock* cb, int16_t code, int16_t index);
void kx_show_error_alert_nr(CallBackBlock* cb, int16_t code, int16_t index);
void kx_show_alert_idx(CallBackBlock* cb, const TXString& file, int16_t index);
void kx_show_error_alert_idx(CallBackBlock* cb, const TXString& file, int16_t index);
void kx_show_alert(CallBackBlock* cb, const TXString& file, const TXString& key);
void kx_show_error_alert(CallBackBlock* cb, const TXString& file, const TXString& key);

// The real with that many decimals, in the user's decimal separator.
void kx_show_alert_nr_real(CallBackBlock* cb, int16_t code, int16_t index, double value, uint32_t decimals);
void kx_show_alert_idx_real(CallBackBlock* cb, const TXString& file, int16_t index, double value,
                            uint32_t decimals);
void kx_show_alert_real(CallBackBlock* cb, const TXString& file, const TXString& key, double value,
                        uint32_t decimals);

// Parameters 0 and 1; the undefined marker -9876 gives an empty text.
void kx_show_alert_two_ints(CallBackBlock* cb, const TXString& file, const TXString& key, int32_t first,
                            int32_t second);
void kx_show_alert_idx_two_ints(CallBackBlock* cb, const TXString& file, int16_t index, int32_t first,
                                int32_t second);
void kx_show_alert_nr_two_ints(CallBackBlock* cb, int16_t code, int16_t index, int32_t first, int32_t second);

// Parameter 0.
void kx_show_alert_text(CallBackBlock* cb, const TXString& file, const TXString& key, const TXString& text);
void kx_show_alert_idx_text(CallBackBlock* cb, const TXString& file, int16_t index, const TXString& text);
void kx_show_alert_nr_text(CallBackBlock* cb, int16_t code, int16_t index, const TXString& text);

// The block as given (it may be null).
void kx_show_alert_block(CallBackBlock* cb, const TXString& file, const TXString& key,
                         const kxerror_params* block);
void kx_show_alert_idx_block(CallBackBlock* cb, const TXString& file, int16_t index, const kxerror_params* block);
void kx_show_alert_nr_block(CallBackBlock* cb, int16_t code, int16_t index, const kxerror_params* block);
