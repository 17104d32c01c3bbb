// The value layer's font-size prompt, generic core call and text wrapping.
#include <cstring>
#include <vector>

#include "kx/kxcorebridge.h"
#include "kx/kxerror.h"
#include "kx/kxtextutils.h"

// Asks for a font size, leaving the missing value when the dialog fails, forwards core selectors 2
// to 7 and turns any other into 1, and wraps text in place by overwriting blanks, so its length
// never changes.
void kx_ask_font_size(CallBackBlock* cb, int32_t startSize, int16_t& size) {
  size = int16_t(kx_missing_value);
  if (!kx_fontsize_dialog(cb, int16_t(startSize), size, -1, TXString())) size = int16_t(kx_missing_value);
}

bool kx_call_generic_core(CallBackBlock* cb, int32_t selector) {
  return kx_generic_1_0(cb, (selector >= 2 && selector <= 7) ? selector : 1);
}

void kx_wrap_text(char* text, int16_t width) {
  if (!text) return;
  const size_t n = std::strlen(text);
  if (width >= 0 && size_t(width) >= n) return;
  if (n <= 10) return;
  std::vector<size_t> blanks;
  for (size_t i = 0; i < n; ++i)
    if (text[i] == ' ') blanks.push_back(i);
  if (blanks.size() > 40) return;
  std::vector<size_t> breaks;
  size_t lineStart = 0;
  for (size_t k = 0; k < blanks.size(); ++k) {
    if (int64_t(blanks[k]) - int64_t(lineStart) > int64_t(width)) {
      // The break goes to the blank before the one that overshoots. With width 10, "one two three
      // four" has blanks at 3, 7 and 13: 13 exceeds 10, so 7 becomes the newline. A first blank
      // beyond the width has no predecessor and is used itself.
      const size_t at = k == 0 ? blanks[k] : blanks[k - 1];
      breaks.push_back(at);
      lineStart = at;
    }
  }
  for (size_t at : breaks) text[at] = '\n';
}
