// The engine of the two record-format commands: the document's record
// formats that may be reshaped, the fields of one of them, and the merge of
// one format into another or the split of chosen fields into a new format,
// records of every object and text links inside symbol definitions
// following. Changes are recorded in the undo event the command opened.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace YDFC::YDObjects {
class YDRecordFormatObj;
}

namespace RecordFormatModify {

struct SFieldInfo {
  TXString name;
  int32_t type = 0;
  TXString typeName;
  TXString valueText;
  double realValue = 0;
  // The field's two style bytes (number style, accuracy), kept whole so a
  // moved field keeps how its numbers show.
  uint8_t firstFlag = 0;
  uint8_t secondFlag = 0;
  TXString formerName;
  TXStringArray choices;  // pop-up fields: key, text, key, text, ...
};

struct SModifyContext {
  TXString sourceName;
  TXString targetName;
  std::vector<std::pair<TXString, TXString>> namePairs;
  std::map<int16_t, int16_t> movedPositions;
  std::map<int16_t, int16_t> remainingPositions;
  std::set<KDObjectHandle> symbolDefinitions;
  std::vector<KDObjectHandle> linkHolders;
};

class CRecordFormatList : public std::vector<KDObjectHandle> {
 public:
  virtual ~CRecordFormatList() = default;
  virtual void CollectFormats(bool visibleOnly, bool excludeParametric);
  virtual void SplitFormat(const TXString& source, const TXString& newName);
  virtual void MergeFormats(const TXString& source, const TXString& target, bool recordUndo);

  int FindFormat(const TXString& name) const;
  bool SelectFormat(const TXString& name);
  bool LoadFields(int position);
  void CopyFieldsTo(std::vector<SFieldInfo>& out) const { out = fFields; }
  void SetFields(const std::vector<SFieldInfo>& fields) { fFields = fields; }
  const std::vector<SFieldInfo>& Fields() const { return fFields; }

  // Creates a field like the held one; the new field's index, -1 when the
  // type is not created.
  static int64_t AddFieldLike(YDFC::YDObjects::YDRecordFormatObj& format, const SFieldInfo& field);

 private:
  void CollectFormatsInList(KDObjectHandle first, bool visibleOnly, bool excludeParametric);
  void MoveFieldsInto(SModifyContext& context);
  void MapRemainingFields(SModifyContext& context);
  void RelinkFieldTexts(SModifyContext& context);

  std::vector<SFieldInfo> fFields;
};

// The name of a field type as the dialogs show it.
TXString FieldTypeName(int32_t type);

}  // namespace RecordFormatModify
