// What a multi-object edit keeps per parameter, compared and applied through
// the parametric object wrapper.
#include "ydfc/tools/SelectionSupport.h"

#include "CFormatString.h"
#include "ydfc/objects/YDParametricObj.h"

namespace YDFC::Tools {
using YDObjects::YDParametricObj;

// Flag and bit-group reads and writes share one shape: a bit group when the
// entry has bits and a mask is given, the plain flag otherwise.
bool YDSelectionSupport::GetFlag(const TXString& name, bool& out, uint32_t mask, bool Entry::*flag,
                                 uint32_t Entry::*bits) const {
  out = true;
  const Entry* e = FindEntry(name);
  if (!e) return false;
  out = e->hasBits && mask != 0 ? (mask & e->*bits) != 0 : e->*flag;
  return true;
}

bool YDSelectionSupport::SetFlag(const TXString& name, bool value, uint32_t mask, bool Entry::*flag,
                                 uint32_t Entry::*bits) {
  Entry* e = Find(name);
  if (!e) return true;
  e->*flag = value;
  if (e->hasBits && mask != 0) e->*bits = value ? (e->*bits | mask) : (e->*bits & ~mask);
  return true;
}

YDSelectionSupport::Entry* YDSelectionSupport::Find(const TXString& name) {
  if (name.IsEmpty()) return nullptr;
  auto it = fEntries.find(name);
  return it == fEntries.end() ? nullptr : &it->second;
}

const YDSelectionSupport::Entry* YDSelectionSupport::FindEntry(const TXString& name) const {
  return const_cast<YDSelectionSupport*>(this)->Find(name);
}

YDSelectionSupport::Entry& YDSelectionSupport::Insert(const TXString& name) {
  Entry& e = fEntries[name];
  e.name = name;
  return e;
}

bool YDSelectionSupport::HasEntry(const TXString& name) const { return FindEntry(name) != nullptr; }

bool YDSelectionSupport::InitFromObject(KDObjectHandle h) {
  fEntries.clear();
  if (!YDParametricObj::IsParametricObject(h)) return false;
  fFirstObject = h;
  YDParametricObj obj(h);
  for (size_t i = 0, n = obj.GetParamCount(); i < n; ++i) {
    TXString name = obj.GetParamName(int64_t(i));
    Entry& e = Insert(name);
    e.value = obj.GetParamString(name);
  }
  return true;
}

bool YDSelectionSupport::CompareObject(KDObjectHandle h) {
  if (!YDParametricObj::IsParametricObject(h) || h == fFirstObject || fEntries.empty()) return false;
  YDParametricObj obj(h);
  for (size_t i = 0, n = obj.GetParamCount(); i < n; ++i) {
    TXString name = obj.GetParamName(int64_t(i));
    Entry* e = Find(name);
    if (!e) continue;
    if (obj.GetParamString(name) != e->value) e->same = false;
    if (e->hasBits && !e->masks.empty()) {
      uint32_t v = uint32_t(obj.GetParamLong(name));
      for (uint32_t m : e->masks) {
        if ((v & m) == (e->referenceBits & m))
          e->agreementBits |= m;
        else
          e->agreementBits &= ~m;
      }
    }
  }
  return true;
}

bool YDSelectionSupport::RefreshFromObject(KDObjectHandle h) {
  if (!YDParametricObj::IsParametricObject(h) || fEntries.empty()) return false;
  YDParametricObj obj(h);
  for (size_t i = 0, n = obj.GetParamCount(); i < n; ++i) {
    TXString name = obj.GetParamName(int64_t(i));
    Entry* e = Find(name);
    if (!e) continue;
    e->value = obj.GetParamString(name);
    if (e->hasBits) e->referenceBits = uint32_t(obj.GetParamLong(name));
  }
  return true;
}

bool YDSelectionSupport::ApplyToObject(KDObjectHandle h) {
  if (!YDParametricObj::IsParametricObject(h) || h == fFirstObject || fEntries.empty()) return false;
  YDParametricObj obj(h);
  bool wroteText = false;
  for (auto& [key, e] : fEntries) {
    if (obj.GetParamIndexUncached(e.name) == -1) continue;
    if (e.hasBits && !e.masks.empty()) {
      uint32_t v = uint32_t(obj.GetParamLong(e.name));
      for (uint32_t m : e.masks) {
        if ((m & e.changedBits) == 0) continue;
        v &= ~m;
        if (m & e.referenceBits) v |= m;
      }
      obj.SetParamLong(e.name, int32_t(v));
    } else if (e.changed) {
      obj.SetParamString(e.name, e.value);
      wroteText = true;
    }
  }
  return wroteText;
}

bool YDSelectionSupport::SetBitMasks(KDObjectHandle h, const TXString& name, const std::vector<uint32_t>& masks) {
  Entry* e = Find(name);
  if (!e) return false;
  e->hasBits = true;
  e->referenceBits = uint32_t(YDParametricObj(h).GetParamLong(name));
  e->masks = masks;
  return true;
}

void YDSelectionSupport::SetSame(const TXString& name, bool same) {
  if (Entry* e = Find(name)) {
    e->same = same;
    return;
  }
  Insert(name).same = same;
}

void YDSelectionSupport::AddValue(const TXString& name, const TXString& text) {
  if (Entry* e = Find(name)) {
    if (text != e->value) e->same = false;
    return;
  }
  Insert(name).value = text;
}

void YDSelectionSupport::AddValue(const TXString& name, int32_t value) {
  AddValue(name, (CFormatString(TXString("%d")) << value).Format());
}

void YDSelectionSupport::AddValue(const TXString& name, uint32_t value) {
  AddValue(name, (CFormatString(TXString("%d")) << value).Format());
}

void YDSelectionSupport::AddValue(const TXString& name, double value) {
  AddValue(name, (CFormatString(TXString("%.5f")) << value).Format());
}

bool YDSelectionSupport::AddEntry(const TXString& name, const TXString& text, bool same, bool changed) {
  if (Find(name)) return false;
  Entry& e = Insert(name);
  e.value = text;
  e.same = same;
  e.changed = changed;
  return true;
}

bool YDSelectionSupport::GetValue(const TXString& name, TXString& out) const {
  out = TXString();
  const Entry* e = FindEntry(name);
  if (!e) return false;
  out = e->value;
  return true;
}

bool YDSelectionSupport::SetValue(const TXString& name, const TXString& text) {
  if (Entry* e = Find(name)) e->value = text;
  return true;
}

bool YDSelectionSupport::GetSame(const TXString& name, bool& out, uint32_t mask) const {
  return GetFlag(name, out, mask, &Entry::same, &Entry::agreementBits);
}

bool YDSelectionSupport::SetSameBits(const TXString& name, bool value, uint32_t mask) {
  return SetFlag(name, value, mask, &Entry::same, &Entry::agreementBits);
}

bool YDSelectionSupport::IsChanged(const TXString& name) const {
  const Entry* e = FindEntry(name);
  return e && e->changed;
}

bool YDSelectionSupport::GetChanged(const TXString& name, bool& out, uint32_t mask) const {
  return GetFlag(name, out, mask, &Entry::changed, &Entry::changedBits);
}

bool YDSelectionSupport::SetChanged(const TXString& name, bool value, uint32_t mask) {
  return SetFlag(name, value, mask, &Entry::changed, &Entry::changedBits);
}

}  // namespace YDFC::Tools
