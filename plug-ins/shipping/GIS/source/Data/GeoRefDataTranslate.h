// The translator through which the host converts the texts of stored
// georeferencing records ('GRef'): the flags, the transfer mode, the
// projection name and the parameters are re-stored as texts; the three
// numbers stay numbers.
#pragma once

#include "IYDUnknown.h"
#include "ydfc/tools/DataSerializerTranslate.h"

namespace Data {

// A plain count without an owner: the host gives its reference back when
// the document's records are translated and deletes the object through the
// module entry then.
// The operations keep the names every translator of the shared interface
// has (the tags, the mode, the tree's translation); this record's own
// description calls them the record tags, the translation kind and the
// marking of the text values. The interface's description holds for the
// interface: the tree's translation gets the host's unused first argument
// rather than the tag.
class CGeoRefDataTranslate : public YCOMImpl<YDFC::Tools::IDataSerializerTranslate> {
 public:
  explicit CGeoRefDataTranslate(CallBackBlock*) : YCOMImpl(nullptr) {}
  void GetTranslatedTags(std::vector<int32_t>& tags) override;
  // The records hold a serializer tree (mode 0): the host parses each one,
  // hands the tree to TranslateTree and stores it as it is afterwards.
  int32_t GetTranslationMode(int32_t tag) override;
  // Raw records are not translated.
  void TranslateData(int32_t, YDFC::Tools::YDDataSerializerSimple&) override {}
  void TranslateTree(void*, YDFC::Tools::YDDataSerializer& tree) override;
};

}  // namespace Data
