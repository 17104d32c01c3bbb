// The field default values of a tag layout as the settings dialog lists
// them: for every text of the layout its incrementing values (their next
// values) and its defined fields (their default values), edited row by row
// and written back to the texts' links on commit.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::Data {

class CTagFieldDefaults {
 public:
  enum EntryKind : int32_t { ePlainText = 0, eIncrementingValue = 3, eDefinedField = 5 };
  struct Entry {
    KDObjectHandle textItem = nullptr;
    TXString label;
    TXString value;
    int32_t kind = ePlainText;
    int32_t sequenceKind = 0;
    int32_t dataType = 0;
    uint8_t fieldStyle = 0;
    uint8_t fieldAccuracy = 0;
    std::vector<TXString> choices;
  };

  CTagFieldDefaults() = default;
  explicit CTagFieldDefaults(KDObjectHandle layout) : fLayout(layout) {}
  virtual ~CTagFieldDefaults() = default;

  void AddTextItem(KDObjectHandle textBlock);
  bool GetRow(size_t row, TXString& label, TXString& value) const;
  bool SetRowValue(size_t row, const TXString& text);
  bool GetRowChoices(size_t row, std::vector<TXString>& choices, int32_t& position) const;
  int32_t GetRowEditKind(size_t row) const;
  size_t RowCount() const { return fRows.size(); }
  void Commit();

  static bool IsValidSequenceValue(const Entry& entry, const TXString& text);

  const std::vector<Entry>& GetEntries() const { return fEntries; }

 private:
  const Entry* RowEntry(size_t row) const { return row < fRows.size() ? &fEntries[fRows[row]] : nullptr; }

  std::vector<Entry> fEntries;
  KDObjectHandle fLayout = nullptr;
  std::vector<size_t> fRows;
};

}  // namespace Datamark::Data
