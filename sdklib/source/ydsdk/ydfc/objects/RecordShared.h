// What the record-format and record wrappers share: the IFC text forms of
// values and the choice list edit the host's record items do not offer.
#pragma once

#include "CFormatString.h"
#include "RecordHandlers.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace YDFC::YDObjects::detail {

// "true", then "yes", ignoring case, then a non-zero number.
inline bool BoolFromText(const TXString& text) {
  if (text.EqualNoCase(TXString("true")) || text.EqualNoCase(TXString("yes"))) return true;
  return text.atoi() != 0;
}
inline TXString TextOf(int32_t value) {
  TXString t;
  t << int(value);
  return t;
}
inline TXString TextOf(bool value) { return TXString(value ? "true" : "false"); }
inline TXString TextOf(double value) {
  CFormatString format(TXString("%f"));
  format << value;
  return format.Format();
}
inline TXString TextOf(const TXString& value) { return value; }

// Appends one choice (its text as key and display text) to the item's
// choices; answers whether the item changed.
inline bool AddChoice(TRecordItem& item, const TXString& choice, bool flag) {
  TXStringArray keysAndTexts;
  for (int32_t k = 0, n = item.GetChoiceCount(); k < n; ++k) {
    TXString key, text;
    item.GetChoice(k, key, text);
    keysAndTexts.Append(key);
    keysAndTexts.Append(text);
  }
  keysAndTexts.Append(choice);
  keysAndTexts.Append(choice);
  return item.SetChoices(keysAndTexts, flag);
}

}  // namespace YDFC::YDObjects::detail

#include "IIFCSupport.h"
#include "ObjectsHost.h"
#include "ydfc/objects/FieldNameCache.h"

namespace YDFC::YDObjects::detail {

inline int16_t FieldOf(int64_t index) { return int16_t(uint16_t(index + 1)); }

// Field values of a record format (its defaults) or of a record (its
// current values), with the IFC record kinds read and written as text
// through the IFC support service. Store is the host side:
//   int16_t Type(int16_t field); bool Get(int16_t field, TRecordItem&);
//   bool Put(int16_t field, TRecordItem&); bool PutText(TRecordItem&, const TXString&)
template <class Store>
class FieldValues {
 public:
  FieldValues(KDObjectHandle handle, int32_t kindCode) : fHandle(handle), fKindCode(kindCode) {}

  bool IsIFC() const { return fKindCode != 0; }

  // The cached index of a name; an absent name is cached as -1 too.
  int64_t CachedIndex(FieldNameCache& cache, const TXString& name) const {
    auto hit = cache.find(name);
    if (hit != cache.end()) return hit->second;
    Store store(fHandle);
    int16_t b = store.base().GetFieldIndex(name);
    int64_t answer = -1;
    if (IsIFC()) {
      int32_t mapped = -1;
      ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
      if (ifc) ifc->MapFieldIndex(fHandle, b, mapped, fKindCode);
      answer = mapped;
    } else if (b != 0) {
      answer = int64_t(b) - 1;
    }
    cache.emplace(name, answer);
    return answer;
  }

  // Runs read(item, type, ok) on field `index`; nothing for index -1.
  template <class Reader>
  void Read(int64_t index, Reader read) const {
    if (index == -1) return;
    Store store(fHandle);
    int16_t type = store.base().GetFieldType(FieldOf(index));
    TRecordItem item(type, false, false);
    bool ok = store.Get(FieldOf(index), item);
    read(item, type, ok);
  }
  // Reads the value, applies set(item, type), writes it back when accepted.
  template <class Setter>
  void Write(int64_t index, Setter set) const {
    if (index == -1) return;
    Store store(fHandle);
    int16_t type = store.base().GetFieldType(FieldOf(index));
    TRecordItem item(type, false, false);
    if (store.Get(FieldOf(index), item) && set(item, type)) store.Put(FieldOf(index), item);
  }
  void WriteText(int64_t index, const TXString& text) const {
    Write(index, [&](TRecordItem& item, int16_t) { return Store::PutText(item, text); });
  }

  bool IFCText(int64_t index, TXString& text) const {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    return ifc && ifc->GetFieldValueText(fHandle, int32_t(index), text, fKindCode) == 0;
  }
  // The raw field of an IFC view's field; -1 when the service refuses.
  int64_t IFCField(int64_t index) const {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    int32_t mapped = -1;
    if (!ifc || ifc->MapFieldIndex(fHandle, int32_t(index), mapped, fKindCode) != 0) return -1;
    return mapped;
  }
  template <class T>
  void WriteIFC(int64_t index, const T& value) const {
    int64_t field = IFCField(index);
    if (field != -1) WriteText(field, TextOf(value));
  }

  template <class T>
  T Typed(int64_t index) const {
    T v{};
    Read(index, [&](TRecordItem& item, int16_t, bool ok) {
      if (ok && !item.GetValue(v)) v = T{};
    });
    return v;
  }
  int32_t Long(int64_t index) const {
    TXString text;
    if (IsIFC()) return IFCText(index, text) ? text.atoi() : 0;
    return Typed<int32_t>(index);
  }
  bool Bool(int64_t index) const {
    TXString text;
    if (IsIFC()) return IFCText(index, text) && BoolFromText(text);
    return Typed<bool>(index);
  }
  double Real(int64_t index) const {
    TXString text;
    if (IsIFC()) return IFCText(index, text) ? text.atof() : 0.0;
    return Typed<double>(index);
  }
  TXString TextValue(int64_t index) const {
    TXString text;
    if (IsIFC()) return IFCText(index, text) ? text : TXString();
    Read(index, [&](TRecordItem& item, int16_t, bool ok) {
      if (!ok || !item.GetTextValue(text)) text.Clear();
    });
    return text;
  }
  // Raw text of a text field, formatted text of any other (empty when the
  // formatting fails).
  TXString String(int64_t index) const {
    TXString text;
    if (IsIFC()) return IFCText(index, text) ? text : TXString();
    Read(index, [&](TRecordItem& item, int16_t type, bool ok) {
      bool got = type == kFieldText ? ok && item.GetTextValue(text) : item.GetFormattedValue(text);
      if (!got) text.Clear();
    });
    return text;
  }

  template <class T>
  void SetTyped(int64_t index, T value) const {
    if (IsIFC()) return WriteIFC(index, value);
    Write(index, [&](TRecordItem& item, int16_t) { return item.SetValue(value); });
  }
  void SetTextValue(int64_t index, const TXString& value) const {
    if (IsIFC()) return WriteIFC(index, value);
    Write(index, [&](TRecordItem& item, int16_t) { return item.SetTextValue(value); });
  }
  // Text into a text field unparsed, parsed into any other.
  void SetString(int64_t index, const TXString& value) const {
    if (IsIFC()) index = IFCField(index);
    Write(index, [&](TRecordItem& item, int16_t type) {
      return type == kFieldText ? item.SetTextValue(value.GetData(), value.GetLength()) : item.SetFormattedValue(value);
    });
  }

  size_t ChoiceCount(int64_t index) const {
    size_t count = 0;
    if (IsIFC()) return 0;
    Read(index, [&](TRecordItem& item, int16_t, bool ok) {
      if (ok) count = size_t(std::max(0, item.GetChoiceCount()));
    });
    return count;
  }
  void Choice(int64_t index, size_t i, TXString& key, TXString& text) const {
    if (IsIFC()) return;
    Read(index, [&](TRecordItem& item, int16_t, bool ok) {
      if (ok) item.GetChoice(int32_t(i), key, text);
    });
  }
  void ClearChoices(int64_t index) const {
    if (!IsIFC()) Write(index, [](TRecordItem& item, int16_t) { return item.ClearChoices(); });
  }
  void AddChoiceTo(int64_t index, const TXString& choice, bool flag) const {
    if (!IsIFC()) Write(index, [&](TRecordItem& item, int16_t) { return AddChoice(item, choice, flag); });
  }
  void SetChoicesOf(int64_t index, const TXStringArray& keysAndTexts, bool flag) const {
    if (!IsIFC()) Write(index, [&](TRecordItem& item, int16_t) { return item.SetChoices(keysAndTexts, flag); });
  }

  // Number style (the pair's first) and accuracy (its second).
  uint8_t StylePart(int64_t index, bool accuracy) const {
    if (IsIFC()) return 0;
    uint8_t s = 0, a = 0;
    Store(fHandle).base().GetFieldFlagPair(FieldOf(index), s, a);
    return accuracy ? a : s;
  }
  void SetStylePart(int64_t index, bool accuracy, uint8_t value) const {
    if (IsIFC() || index == -1) return;
    uint8_t s = 0, a = 0;
    Store store(fHandle);
    store.base().GetFieldFlagPair(FieldOf(index), s, a);
    (accuracy ? a : s) = value;
    store.base().SetFieldFlagPair(FieldOf(index), s, a);
  }

 private:
  KDObjectHandle fHandle;
  int32_t fKindCode;
};

// The defaults of a record format.
struct FormatStore {
  TFormatHandler handler;
  explicit FormatStore(KDObjectHandle h) : handler(h) {}
  TFormatBase& base() { return handler; }
  bool Get(int16_t field, TRecordItem& item) { return handler.GetFieldDefault(field, item); }
  bool Put(int16_t field, TRecordItem& item) { return handler.SetFieldDefault(field, item); }
  static bool PutText(TRecordItem& item, const TXString& text) { return item.SetTextValue(text); }
};
// The current values of a record.
struct RecordStore {
  TRecordHandler handler;
  explicit RecordStore(KDObjectHandle h) : handler(h) {}
  TFormatBase& base() { return handler; }
  bool Get(int16_t field, TRecordItem& item) { return handler.GetFieldValue(field, item, false); }
  bool Put(int16_t field, TRecordItem& item) { return handler.SetFieldValue(field, item, false); }
  static bool PutText(TRecordItem& item, const TXString& text) {
    return item.SetTextValue(text.GetData(), text.GetLength());
  }
};

}  // namespace YDFC::YDObjects::detail
