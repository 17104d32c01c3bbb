// The KX library's small utilities.
#include "kx/kxutilities.h"

#include <malloc.h>

#include <cstdlib>

#include "Win32Time.h"
#include "kx/kxstrings.h"

size_t kx_memory_block_size(const void* block) { return block ? malloc_usable_size(const_cast<void*>(block)) : 0; }

int kx_compare_strings(const TXString& a, const TXString& b) {
  const int c = a.Compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

double kx_string_to_real(const TXString& text) {
  TXString copy = text;
  kx_comma_to_point(copy);
  return copy.atof();
}

void kx_replace_caret_placeholders(TXString& text, const TXString& value) {
  TXString out;
  const size_t n = text.GetLength();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == u'^' && i + 1 < n && text[i + 1] >= u'0' && text[i + 1] <= u'3') {
      out += value;
      ++i;
      continue;
    }
    out += char16_t(text[i]);
  }
  text = out;
}

void kx_random_seed() {
  // The system's millisecond tick count, cut to the generator's seed width.
  std::srand(static_cast<unsigned>(GetTickCount64()));
}

int kx_random() { return std::rand(); }
