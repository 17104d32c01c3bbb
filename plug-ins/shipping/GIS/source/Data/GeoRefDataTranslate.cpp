// The georeferencing record's translator.
#include "Data/GeoRefDataTranslate.h"

#include "Data/GeoRefData.h"
#include "ydfc/tools/DataSerializer.h"

namespace Data {

using CGroup = YDFC::Tools::YDDataSerializer::CGroup;

// Appends to the caller's list, so tags already in it stay.
void CGeoRefDataTranslate::GetTranslatedTags(std::vector<int32_t>& tags) { tags.push_back(CGeoRefData::kRecordTag); }

int32_t CGeoRefDataTranslate::GetTranslationMode(int32_t) { return 0; }

void CGeoRefDataTranslate::TranslateTree(void*, YDFC::Tools::YDDataSerializer& tree) {
  CGroup* root = tree.GetRoot();
  // Converts the listed values of one group in place. A missing group or an absent value is
  // skipped, so an incomplete record still gets its other texts converted.
  auto mark = [](CGroup* group, std::initializer_list<std::pair<size_t, const char*>> values) {
    if (!group) return;
    for (const auto& [position, name] : values)
      if (group->HasValue(position, name)) group->ConvertValueToText(position, name);
  };
  // Positions are explicit because the texts need not be adjacent: here 0 and 4, with nothing
  // between them converted.
  mark(root->FindGroup(0x1100, "Ref"), {{0, "UseDoc"}, {4, "UseOrigin"}});
  mark(root->FindGroup(0x1200, "Options"), {{0, "TransferMode"}, {1, "TransfImage"}});
  mark(root->FindGroup(0x1300, "Projection"), {{0, "Name"}});
  if (CGroup* params = root->FindGroup(0x1301, "Params"))
    for (size_t i = 0; i < params->GetGroupCount(); ++i) {
      CGroup* param = params->GetGroupAt(i);
      // Either the ID or the name, in any letter case, is enough; other children stay unchanged.
      if (param->HasID(0x1302) || param->GetName().EqualNoCase(TXString("Param")))
        mark(param, {{0, "Name"}, {1, "Value"}});
    }
}

}  // namespace Data
