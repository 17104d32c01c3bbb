// Host routines on text objects: characters with a style per character,
// justification, alignment, orientation and the text block settings.
#include <algorithm>
#include <cmath>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"

namespace ydhost {
namespace {
using namespace routines;

Object* TextObject(KDObjectHandle h) { return ObjOf(h, {kTextNode}); }
// Setters edit a text through here, so Change comes before the write. Getters read t->text
// directly and must test it for null first.
TextData& ChangeText(Object* t) { return Own(Change(t).text); }
// Runs are indexed by character, so valid indexes go from 0 to the number of characters less one.
// A null object is accepted, which lets callers pass the result of TextObject without testing it;
// null comes back for anything out of range.
const TextRun* RunAt(const Object* t, int32_t index) {
  if (!t || !t->text || index < 0 || size_t(index) >= t->text->runs.size()) return nullptr;
  return &t->text->runs[size_t(index)];
}

// The text's value is the flip: true makes a mirrored text; value is the
// text's angle in degrees.
KDObjectHandle CreateText(const TXString& text, const WorldPt& location, bool flag, double* value) {
  Object& t = Doc().NewObject(kTextNode);
  TextData& d = Own(t.text);
  d.chars = Text(text);
  d.defaults.size = Doc().State().newTextSize;
  // One run per character, even where neighbours look alike. Each edit of chars must make the same
  // edit to runs, because the code below uses a character position as a run index without looking
  // further.
  d.runs.assign(d.chars.size(), d.defaults);
  // A null angle pointer means an unturned text. The angle is stored as given, while
  // SetTextOrientation first reduces it to less than a full turn.
  d.angle = value ? *value : 0;
  d.flip = flag ? 2 : 0;
  t.location = WorldPt3{location.x, location.y, 0};
  return H(&t);
}
// The length counts UTF-16 units, so a character outside the basic plane counts as two. An object
// that is not a text, or has no text data, gives 0, and the range checks of the editing routines
// rest on that.
int32_t GetTextLength(KDObjectHandle text) {
  Object* t = TextObject(text);
  return t && t->text ? int32_t(t->text->chars.size()) : 0;
}
// New characters take the style of the character before them.
bool InsertTextCharacters(KDObjectHandle text, int32_t position, const TXString& chars, int32_t) {
  Object* t = TextObject(text);
  // A position equal to the length is allowed and appends.
  if (!t || position < 0 || position > GetTextLength(text)) return false;
  TextData& d = ChangeText(t);
  std::u16string add = Text(chars);
  // The style is copied before the insertion moves the runs. At position 0 there is no character
  // before, so the first one lends its style, and an empty text falls back on its defaults.
  // Inserting two characters at position 2 of "abc" copies the style of "b" and leaves five runs.
  TextRun style = position > 0 ? d.runs[size_t(position - 1)] : (d.runs.empty() ? d.defaults : d.runs[0]);
  d.chars.insert(size_t(position), add);
  d.runs.insert(d.runs.begin() + position, add.size(), style);
  return true;
}
void DeleteTextCharacters(KDObjectHandle text, int32_t start, int32_t count) {
  Object* t = TextObject(text);
  int32_t length = GetTextLength(text);
  if (!t || start < 0 || start >= length || count <= 0) return;
  // The count is cut to what is left, so both erasures stay inside their containers: with 5
  // characters, start 3 and count 10 removes 2.
  count = std::min(count, length - start);
  TextData& d = ChangeText(t);
  d.chars.erase(size_t(start), size_t(count));
  d.runs.erase(d.runs.begin() + start, d.runs.begin() + start + count);
}
// Characters laid out along the baseline, each 0.6 of its size wide.
int32_t GetCharNumFromPoint(KDObjectHandle text, const WorldPt& pt) {
  Object* t = TextObject(text);
  if (!t || !t->text || t->text->chars.empty()) return 0;
  double a = t->text->angle * geom::kDegToRad;
  // The point is projected on the baseline, so its distance above or below the text plays no part.
  // The measure starts at the text's location whatever the justification is.
  double along = (pt.x - t->location.x) * std::cos(a) + (pt.y - t->location.y) * std::sin(a);
  double x = 0;
  for (size_t i = 0; i < t->text->runs.size(); ++i) {
    x += 0.6 * t->text->runs[i].size;
    // With all sizes 10 each character is 6 wide, so a point 7 along gives index 1. A point before
    // the start gives 0, and one past the end gives the last character.
    if (along < x) return int32_t(i);
  }
  return int32_t(t->text->runs.size() - 1);
}
template <class T, T TextRun::*Field>
void GetRunValue(KDObjectHandle text, int32_t index, T* out) {
  // An index outside the text writes nothing, so the caller's variable keeps the value it had.
  if (const TextRun* r = RunAt(TextObject(text), index)) Put(out, r->*Field);
}
template <class T, T TextRun::*Field>
void SetRunValue(KDObjectHandle text, int32_t start, int32_t count, T value) {
  Object* t = TextObject(text);
  int32_t length = GetTextLength(text);
  if (!t || start < 0 || start >= length || count <= 0) return;
  TextData& d = ChangeText(t);
  // The range is cut at the end of the text: with 5 characters, start 3 and count 4 sets
  // characters 3 and 4. The defaults stay as they are, so a text that is emptied and filled again
  // does not take this value.
  for (int32_t i = start; i < std::min(length, start + count); ++i) d.runs[size_t(i)].*Field = value;
}
void SetTextSize(KDObjectHandle text, int32_t start, int32_t count, double* size) {
  // The size comes by pointer, so it needs this step before the shared setter. Null, zero,
  // negative and NaN sizes change nothing.
  if (size && *size > 0) SetRunValue<double, &TextRun::size>(text, start, count, *size);
}
void GetTextJustification(KDObjectHandle text, int16_t* j) {
  Object* t = TextObject(text);
  if (t && t->text) Put(j, t->text->justification);
}
void SetTextJustification(KDObjectHandle text, int16_t j) {
  if (Object* t = TextObject(text)) ChangeText(t).justification = j;
}
void SetTextVerticalAlignment(KDObjectHandle text, int16_t a) {
  if (Object* t = TextObject(text)) ChangeText(t).verticalAlignment = a;
}
void GetTextOrientation(KDObjectHandle text, double* angle, int16_t* flip) {
  Object* t = TextObject(text);
  if (!t || !t->text) return;
  Put(angle, t->text->angle);
  Put(flip, t->text->flip);
}
void SetTextOrientation(KDObjectHandle text, double angle, int16_t flip) {
  if (Object* t = TextObject(text)) {
    TextData& d = ChangeText(t);
    // fmod keeps the sign, so -450 becomes -90 and 720 becomes 0; a stored angle can be negative.
    d.angle = std::fmod(angle, 360.0);
    d.flip = flip;
  }
}
// The text block settings the text wrapper reads and writes.
void Get491(KDObjectHandle text, int16_t* value) {
  Object* t = TextObject(text);
  // The text-block wrapper reads back the vertical alignment it sets.
  if (t && t->text) Put(value, t->text->verticalAlignment);
}
void Get507(KDObjectHandle text, int16_t* value, void*) {
  Object* t = TextObject(text);
  if (t && t->text) Put(value, t->text->value507);
}
// The width of the text's box: the width set for it, else the width its
// lines take.
bool GetTextReal(KDObjectHandle text, void* value) {
  Object* t = TextObject(text);
  if (!t || !t->text || !value) return false;
  *static_cast<double*>(value) = t->text->value541 > 0 ? t->text->value541 : geom::TextBox(*t).width;
  return true;
}
void SetTextReal(KDObjectHandle text, double* value) {
  // Storing zero or a negative width returns the box to the width its lines take, since
  // GetTextReal uses the set width only when it is above zero.
  if (Object* t = TextObject(text); t && value) ChangeText(t).value541 = *value;
}
bool GetTextFlag(KDObjectHandle text, bool* value) {
  Object* t = TextObject(text);
  if (!t || !t->text) return false;
  Put(value, t->text->value543);
  return true;
}
void SetTextFlag(KDObjectHandle text, bool value) {
  if (Object* t = TextObject(text)) ChangeText(t).value543 = value;
}
void SetTextNumbered(KDObjectHandle text, int16_t index, double* value) {
  if (Object* t = TextObject(text); t && value) ChangeText(t).reals258[index] = *value;
}

void InstallText(Host& host) {
  // A spacing that is not a finite positive number changes nothing.
  host.SDK().On<YDFC::SDKOps::SetTextLineSpacing>([](KDObjectHandle text, int32_t start, int32_t count, float spacing) {
    if (std::isfinite(spacing) && spacing > 0) SetRunValue<float, &TextRun::lineSpacing>(text, start, count, spacing);
  });
  YD_ROUTINE_SET(host, CreateText, CreateText);
  YD_ROUTINE_SET(host, GetTextLength, GetTextLength);
  YD_ROUTINE_SET(host, InsertTextCharacters, InsertTextCharacters);
  YD_ROUTINE_SET(host, DeleteTextCharacters, DeleteTextCharacters);
  YD_ROUTINE_SET(host, GetCharNumFromPoint, GetCharNumFromPoint);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  YD_ROUTINE_SET(host, GetTextColor, (GetRunValue<int16_t, &TextRun::color>));
  YD_ROUTINE_SET(host, GetTextFont, (GetRunValue<int16_t, &TextRun::font>));
  YD_ROUTINE_SET(host, GetTextSize, (GetRunValue<double, &TextRun::size>));
  YD_ROUTINE_SET(host, GetTextStyle, (GetRunValue<uint8_t, &TextRun::style>));
  YD_ROUTINE_SET(host, SetTextColor, (SetRunValue<int16_t, &TextRun::color>));
  YD_ROUTINE_SET(host, SetTextFont, (SetRunValue<int16_t, &TextRun::font>));
  YD_ROUTINE_SET(host, SetTextStyle, (SetRunValue<uint8_t, &TextRun::style>));
  YD_ROUTINE_SET(host, SetTextSize, SetTextSize);
  YD_ROUTINE_SET(host, GetTextJustification, GetTextJustification);
  YD_ROUTINE_SET(host, SetTextJustification, SetTextJustification);
  YD_ROUTINE_SET(host, SetTextVerticalAlignment, SetTextVerticalAlignment);
  YD_ROUTINE_SET(host, GetTextOrientation, GetTextOrientation);
  YD_ROUTINE_SET(host, SetTextOrientation, SetTextOrientation);
  YD_ROUTINE_SET(host, Routine491, Get491);
  YD_ROUTINE_SET(host, Routine507, Get507);
  // This slot gives the box width as a double through its untyped pointer, not characters;
  // Routine541 sets the same value.
  YD_ROUTINE_SET(host, GetTextString, GetTextReal);
  YD_ROUTINE_SET(host, Routine541, SetTextReal);
  YD_ROUTINE_SET(host, Routine544, GetTextFlag);
  YD_ROUTINE_SET(host, Routine543, SetTextFlag);
  YD_ROUTINE_SET(host, Routine258, SetTextNumbered);
}

HostPart partText("document texts", &InstallText);

}  // namespace

// A text object shows its characters' colours: a pen colour given to the
// text object is given to all its characters, as the host's attribute
// setters do.
void ColourTextWithPen(Object* o, int16_t pen) {
  if (!o || o->type != kTextNode || !o->text) return;
  TextData& d = ChangeText(o);
  for (TextRun& run : d.runs) run.color = pen;
  // The defaults take the pen too, so characters put into the text after it has been emptied still
  // show this colour.
  d.defaults.color = pen;
}

}  // namespace ydhost
