/*
 * Tells the host which record tags the module owns, how each is translated and which item counts
 * are valid, and converts their texts. For each direction one method gives the buffer size in
 * bytes, terminator included, and its partner fills a buffer of a given size.
 */
#include "threadle/data/ThreadleTranslate.h"

#include "TXString.h"

namespace Threadle::Data {

namespace {
constexpr int32_t kScriptTag = 0x54505343;  // 'TPSC'
constexpr int32_t kInputsTag = 0x5450494E;  // 'TPIN'
constexpr int32_t kOutputsTag = 0x54504F54;  // 'TPOT'
constexpr int16_t kItemsPerInput = 5;
constexpr int16_t kItemsPerOutput = 6;
}  // namespace

void CThreadleTranslate::GetTranslatedTags(std::vector<int32_t>& tags) {
  tags.push_back(kScriptTag);
  tags.push_back(kInputsTag);
  tags.push_back(kOutputsTag);
}

int32_t CThreadleTranslate::GetTranslationMode(int32_t tag) {
  return tag == kInputsTag || tag == kOutputsTag ? 3 : 2;
}

size_t CThreadleTranslate::GetUTF16TextSize(const char* text) {
  const TXString t(text ? text : "", kTXEncodingMac);
  // Two bytes for each UTF-16 unit and two for the terminator: "abc" needs 8.
  return 2 * t.GetLength() + 2;
}

void CThreadleTranslate::ToUTF16Text(const char* text, char16_t* buffer, size_t byteSize) {
  const size_t units = byteSize / 2;
  if (!buffer || units == 0) return;
  const TXString t(text ? text : "", kTXEncodingMac);
  size_t i = 0;
  // One unit is held back for the terminator, so a short buffer cuts the text but still ends in
  // zero: 6 bytes take two characters.
  for (; i + 1 < units && i < t.GetLength(); ++i) buffer[i] = t.GetAt(i);
  buffer[i] = 0;
}

size_t CThreadleTranslate::GetOneByteTextSize(const char16_t* text) {
  return TXString(text ? text : u"").GetEncodingLength(kTXEncodingMac) + 1;
}

void CThreadleTranslate::ToOneByteText(const char16_t* text, char* buffer, size_t byteSize) {
  if (!buffer || byteSize == 0) return;
  TXString(text ? text : u"").CopyInto(buffer, byteSize, kTXEncodingMac);
}

// Containers hold whole ports only: 10 items are two inputs, 12 are two outputs. Zero items and
// other tags are refused.
bool CThreadleTranslate::IsValidItemCount(int32_t tag, int16_t count) {
  if (tag == kInputsTag) return count != 0 && count % kItemsPerInput == 0;
  if (tag == kOutputsTag) return count != 0 && count % kItemsPerOutput == 0;
  return false;
}

}  // namespace Threadle::Data
