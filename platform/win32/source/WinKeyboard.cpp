#include <unicode/uchar.h>

#include "Win32Keyboard.h"

namespace {
struct KeyChar {
  uint8_t vk;
  char16_t ch;
};
// The keys of the US layout that give a character without shift, besides
// the letters and digits.
constexpr KeyChar kUSKeys[] = {
    {0x08, u'\b'}, {0x09, u'\t'}, {0x0D, u'\r'}, {0x1B, 0x1B},  {0x20, u' '},  {0x60, u'0'}, {0x61, u'1'},
    {0x62, u'2'},  {0x63, u'3'},  {0x64, u'4'},  {0x65, u'5'},  {0x66, u'6'},  {0x67, u'7'}, {0x68, u'8'},
    {0x69, u'9'},  {0x6A, u'*'},  {0x6B, u'+'},  {0x6D, u'-'},  {0x6E, u'.'},  {0x6F, u'/'}, {0xBA, u';'},
    {0xBB, u'='},  {0xBC, u','},  {0xBD, u'-'},  {0xBE, u'.'},  {0xBF, u'/'},  {0xC0, u'`'}, {0xDB, u'['},
    {0xDC, u'\\'}, {0xDD, u']'},  {0xDE, u'\''},
};
}  // namespace

uint32_t MapVirtualKeyW(uint32_t code, uint32_t mapType) {
  if (mapType != MAPVK_VK_TO_CHAR) return 0;
  if ((code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A)) return code;
  for (const KeyChar& k : kUSKeys)
    if (k.vk == code) return k.ch;
  return 0;
}

char16_t* CharUpperW(char16_t* text) {
  if (!text) return text;
  for (char16_t* p = text; *p; ++p) {
    UChar32 up = u_toupper(*p);
    if (up <= 0xFFFF) *p = char16_t(up);
  }
  return text;
}
