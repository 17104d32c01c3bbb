// Text variables in text objects, replaced in place.
#include "kx/kxtextvariables.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlocale.h"
#include "kx/kxstrings.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace {

// Upper limit for the length of the whole text after a replacement, not for the replacement alone.
constexpr int64_t kMaxTextLength = 39999;
constexpr uint8_t kSuperscriptStyle = 0x20;

// A negative at means nothing was found. The length counts both '#' signs.
struct Placeholder {
  int32_t at = -1;
  int32_t length = 0;
};

// Every '#' alternately opens and closes a candidate.
Placeholder FindAlternating(const TXString& text, int16_t index, size_t replacementLength) {
  int64_t open = -1;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    if (text.GetAt(i) != u'#') continue;
    if (open < 0) {
      open = int64_t(i);
      continue;
    }
    // Both signs are counted, so "#12#" gives 4, and g > 2 below rejects a bare "##".
    const int32_t g = int32_t(i - size_t(open) + 1);
    const TXString candidate = text.Mid(size_t(open), size_t(g));
    // A match that would make the text too long is passed over and the search goes on. In a text
    // of 39990 characters, a placeholder of 4 may take 13 new ones but not 14.
    if (int16_t(kx_parse_hash_number(candidate)) == index && g > 2 &&
        int64_t(text.GetLength()) - g + int64_t(replacementLength) <= kMaxTextLength)
      return Placeholder{int32_t(open), g};
    // The closing sign is used up and does not open the next candidate. In "#b#5#" the pair around
    // b is consumed, so "#5#" is not found here, while FindDigits finds it.
    open = -1;
  }
  return Placeholder{};
}

// A '#' opens or closes; a digit keeps the state; anything else ends an
// open candidate.
Placeholder FindDigits(const TXString& text, int16_t nr, size_t replacementLength) {
  int64_t open = -1;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    if (c == u'#') {
      if (open < 0) {
        open = int64_t(i);
        continue;
      }
      const int32_t g = int32_t(i - size_t(open) + 1);
      const TXString candidate = text.Mid(size_t(open), size_t(g));
      // nr is one above the parsed value, whereas FindAlternating compares the parsed value
      // itself: a parse result of 4 matches index 4 there and nr 5 here.
      if (int16_t(kx_parse_hash_number(candidate) + 1) == nr && g > 2 &&
          int64_t(text.GetLength()) - g + int64_t(replacementLength) <= kMaxTextLength)
        return Placeholder{int32_t(open), g};
      open = -1;
    } else if (c < u'0' || c > u'9') {
      open = -1;
    }
  }
  return Placeholder{};
}

// Inserts r after the placeholder's first digit (so it takes that digit's
// style), lets style() mark its characters, then removes the placeholder.
template <class Style>
bool Replace(KDObjectHandle h, const Placeholder& p, const TXString& r, Style&& style) {
  // Nothing is inserted for an empty replacement, so style is not called.
  if (r.IsEmpty()) {
    gSDK->DeleteTextChars(h, p.at, p.length);
    return true;
  }
  YDFC::YDObjects::YDTextBlockObj block(h);
  // In "a#12#b" with "xy", at is 1 and the insertion at 3 gives "a#1xy2#b". Deleting 2 characters
  // at 5 gives "a#1xyb", and deleting 2 at 1 gives "axyb".
  if (!block.InsertText(r, p.at + 2)) return false;
  // Styling must happen before the deletion in front, which shifts the inserted characters by two.
  // The rear part goes first for the same reason.
  style(p.at + 2);
  gSDK->DeleteTextChars(h, p.at + 2 + int32_t(r.GetLength()), p.length - 2);
  gSDK->DeleteTextChars(h, p.at, 2);
  return true;
}

void SizeSuperscript(KDObjectHandle h, int32_t digit, int32_t start, int32_t count, double percent) {
  if (!(percent > 0) || count <= 0) return;
  double size = 0;
  // One character supplies the base size for the whole range, so the superscript gets a uniform
  // size.
  gSDK->GetTextSize(h, digit, size);
  const double factor = percent * 0.01 * 1.5;
  if (factor > 0 && size > 0) gSDK->SetTextSize(h, start, count, size * factor);
}

}  // namespace

void kx_textvariable_text(int16_t index, TXString& out) {
  out.Clear();
  if (index < 0) return;
  // The visible number is one above the index: index 0 gives "#1#". Widening first keeps 32767 + 1
  // from overflowing.
  out = TXString("#") + TXString::FromInt64(int64_t(index) + 1) + TXString("#");
}

void kx_textvariable_ersetzen(KDObjectHandle h, int16_t index, const TXString& replacement, TXString& out) {
  out.Clear();
  if (!h || index < 0 || !gSDK) return;
  // The text is read anew on each pass because positions shift. The limit ends the loop when the
  // replacement itself contains the placeholder, which would otherwise be found again forever.
  for (int pass = 0; pass < 101; ++pass) {
    TXString text;
    kx_get_text_block_text(h, text);
    const Placeholder p = FindAlternating(text, index, replacement.GetLength());
    if (p.at < 0) break;
    if (!Replace(h, p, replacement, [](int32_t) {})) break;
  }
  kx_get_text_block_text(h, out);
}

void kx_textvariable_se_string_ersetzen(KDObjectHandle h, int16_t index, const se_string* value, double percent,
                                        const TXString& prefix, const TXString& suffix, TXString& out) {
  out.Clear();
  if (!h || index < 0 || !value || !gSDK) return;
  const TXString r = prefix + value->m_text + value->m_hochgestellt + suffix;
  // The superscript's place within r, later added to the position where r was inserted.
  const int32_t offset = int32_t(prefix.GetLength() + value->m_text.GetLength());
  const int32_t count = int32_t(value->m_hochgestellt.GetLength());
  for (int pass = 0; pass < 51; ++pass) {
    TXString text;
    kx_get_text_block_text(h, text);
    const Placeholder p = FindAlternating(text, index, r.GetLength());
    if (p.at < 0) break;
    const bool done = Replace(h, p, r, [&](int32_t start) {
      if (count <= 0) return;
      gSDK->SetTextStyle(h, start + offset, count, kSuperscriptStyle);
      SizeSuperscript(h, start, start + offset, count, percent);
    });
    if (!done) break;
  }
  // The text is read back even after a failed replacement, so out shows what the object really
  // holds.
  kx_get_text_block_text(h, out);
}

void se_complex_string::replace_text_variable(kxerror& out, int16_t nr, KDObjectHandle h, double percent) const {
  out.clear();
  const TXString routine("se_complex_string::replace_text_variable");
  if (!h) {
    out.set_kx_error_6_7(routine, TXString("h"));
    return;
  }
  // The error carries the parameter name, the lower and upper bound and the rejected value, in
  // this order.
  if (nr < 0) {
    out.set(kKXErrors, 71);
    out.add_param("nr_textvariable");
    out.add_param(int32_t(0));
    out.add_param(int32_t(99999));
    out.add_param(int32_t(nr));
    return;
  }
  if (!gSDK) return;
  TXString r;
  // Joined once before the loop; character j of r corresponds to flag_at(j), which the styling
  // below relies on.
  joined_text(r);
  for (int pass = 0; pass < 51; ++pass) {
    TXString text;
    kx_get_text_block_text(h, text);
    const Placeholder p = FindDigits(text, nr, r.GetLength());
    if (p.at < 0) break;
    const bool done = Replace(h, p, r, [&](int32_t start) {
      double size = 0;
      // The size is read once, before any character is changed, so that flagged characters are not
      // scaled from an already scaled one.
      gSDK->GetTextSize(h, start, size);
      const double factor = percent * 0.01 * 1.5;
      if (percent > 0 && factor > 0 && size > 0) size *= factor;
      for (int32_t j = 0; j < int32_t(r.GetLength()); ++j) {
        if (!flag_at(j)) continue;
        gSDK->SetTextStyle(h, start + j, 1, kSuperscriptStyle);
        // Without a positive percentage the characters get the superscript style but keep their
        // size.
        if (percent > 0) gSDK->SetTextSize(h, start + j, 1, size);
      }
    });
    if (!done) break;
  }
}
