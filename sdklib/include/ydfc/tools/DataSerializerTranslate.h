// A translator of a module's tagged document data: the host asks it which
// record tags it handles and, for records in translation mode 1, hands it the
// loaded data of each record so that it converts its stored texts.
#pragma once

#include <cstdint>
#include <vector>

#include "IYDSingletonUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::Tools {

class YDDataSerializer;
class YDDataSerializerSimple;

// A (source, result) pair of data the host hands to a translator.
struct DataPair {
  const void* source = nullptr;
  const void* result = nullptr;
};

class YD_EXPORT_TYPE IDataSerializerTranslate : public IYDSingletonUnknown {
 public:
  virtual void GetTranslatedTags(std::vector<int32_t>& tags) = 0;
  // 1: the host translates the tag's records through TranslateData.
  virtual int32_t GetTranslationMode(int32_t tag) = 0;
  // The record's loaded data; a translator of other modes leaves it alone.
  virtual void TranslateData(int32_t, YDDataSerializerSimple&) {}
  // 0: the host parses each record of the tag as a data-serializer tree,
  // hands it here (the first argument is the host's and unused) and stores
  // the tree as it is afterwards.
  virtual void TranslateTree(void*, YDDataSerializer&) {}
  // Data the host hands through unchanged: the result takes the source.
  virtual bool PassDataThrough(DataPair& pair) {
    pair.result = pair.source;
    return false;
  }
  virtual bool PassTreeThrough(DataPair& pair) {
    pair.result = pair.source;
    return false;
  }
  // Texts of the records between the one-byte encoding and UTF-16: sizes in
  // bytes with the terminator, copies into a buffer of the host's byte size
  // (terminated and cut to fit).
  virtual size_t GetUTF16TextSize(const char*) { return 0; }
  virtual void ToUTF16Text(const char*, char16_t*, size_t) {}
  virtual size_t GetOneByteTextSize(const char16_t*) { return 0; }
  virtual void ToOneByteText(const char16_t*, char*, size_t) {}
  // Whether a record of the tag may hold that many items.
  virtual bool IsValidItemCount(int32_t, int16_t) { return false; }
  virtual bool NeedsTranslation(KDObjectHandle) { return false; }
  virtual void ReleaseOwner() = 0;
};

}  // namespace YDFC::Tools
