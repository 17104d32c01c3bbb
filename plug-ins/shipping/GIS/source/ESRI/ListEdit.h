// The records behind the server-list editor
// (CDlgGenericListEdit<T>): the editor's own copy of the records, the
// selection and the text index, and the edits its buttons and row drags
// make. A typed text is taken as it is: the prompt refuses only an empty
// one. What an address may lead to is the HTTP client's concern, which opens
// http and https addresses only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "TXString.h"

namespace ESRI {

template <typename T>
class CListEditRecords {
 public:
  using TItemToText = std::function<TXString(const T&)>;
  using TTextToItem = std::function<void(T&, const TXString&)>;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  CListEditRecords(const std::vector<T>& records, size_t selected, TItemToText toText, TTextToItem toItem)
      : fRecords(records), fSelected(selected), fToText(std::move(toText)), fToItem(std::move(toItem)) {
    RebuildTextIndex();
  }

  const std::vector<T>& Records() const { return fRecords; }
  size_t Selected() const { return fSelected; }
  // The row the user selected (kNone for none).
  void Select(size_t index) { fSelected = index; }
  // The first record's index for a text (ignoring case), kNone when none.
  size_t IndexOf(const TXString& text) const {
    for (const auto& entry : fIndex)
      if (entry.first.EqualNoCase(text)) return entry.second;
    return kNone;
  }

  bool Add(const TXString& text) {
    T record{};
    fToItem(record, text);
    fRecords.push_back(record);
    fSelected = fRecords.size() - 1;
    RebuildTextIndex();
    return true;
  }
  bool Edit(const TXString& text) {
    if (fSelected >= fRecords.size()) return false;
    fToItem(fRecords[fSelected], text);
    RebuildTextIndex();
    return true;
  }
  bool Delete() {
    if (fSelected >= fRecords.size()) return false;
    fRecords.erase(fRecords.begin() + static_cast<std::ptrdiff_t>(fSelected));
    if (fSelected >= fRecords.size()) fSelected = fRecords.empty() ? kNone : fRecords.size() - 1;
    RebuildTextIndex();
    return true;
  }
  // A row dragged from one place to another; the selection follows it.
  bool Move(size_t from, size_t to) {
    if (from >= fRecords.size() || to >= fRecords.size()) return false;
    T record = fRecords[from];
    fRecords.erase(fRecords.begin() + static_cast<std::ptrdiff_t>(from));
    fRecords.insert(fRecords.begin() + static_cast<std::ptrdiff_t>(to), record);
    fSelected = to;
    RebuildTextIndex();
    return true;
  }
  // The records brought into the order of the texts the list's rows show
  // after the host moved them (one or several rows at once). Records with
  // equal texts are taken in their old order, so none is lost or doubled;
  // texts that are not a rearrangement of the records' texts change nothing.
  bool ReorderFromRows(const std::vector<TXString>& rows) {
    if (rows.size() != fRecords.size()) return false;
    std::vector<TXString> texts;
    for (const T& record : fRecords) texts.push_back(fToText(record));
    std::vector<bool> taken(fRecords.size(), false);
    std::vector<size_t> order;
    for (const TXString& text : rows) {
      size_t from = 0;
      while (from < texts.size() && (taken[from] || !texts[from].EqualNoCase(text))) ++from;
      if (from == texts.size()) return false;
      taken[from] = true;
      order.push_back(from);
    }
    std::vector<T> reordered;
    reordered.reserve(fRecords.size());
    for (size_t from : order) reordered.push_back(fRecords[from]);
    fRecords.swap(reordered);
    RebuildTextIndex();
    return true;
  }

 private:
  void RebuildTextIndex() {
    fIndex.clear();
    for (size_t i = 0; i < fRecords.size(); ++i) {
      const TXString text = fToText(fRecords[i]);
      bool seen = false;
      for (const auto& entry : fIndex) seen = seen || entry.first.EqualNoCase(text);
      if (!seen) fIndex.emplace_back(text, i);  // when two texts are equal the first index stays
    }
  }

  std::vector<T> fRecords;
  size_t fSelected;
  TItemToText fToText;
  TTextToItem fToItem;
  std::vector<std::pair<TXString, size_t>> fIndex;
};

}  // namespace ESRI
