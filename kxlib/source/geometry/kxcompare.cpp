// Comparators of KX lists.
#include "kx/kxcompare.h"

#include "ydfc/tools/TextUtilities.h"

int kx_compare_strings(const TXString& a, const TXString& b, bool ascending) {
  int r = int16_t(YDFC::Tools::CompareTextLogical(a, b, true));
  if (r == 0) return 0;
  return ascending ? r : -r;
}

char16_t kx_yes_no_letter(bool value) { return value ? u'J' : u'N'; }
