// Pop-up choices of plug-in object parameters through the defining
// plug-in's parameters provider; every interface obtained is released
// before the operation returns.
#include "kx/kxchoices.h"

#include "HostQuery.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ModuleLink.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

using Yardlow::Extension::IEventSink;
using Yardlow::Extension::IExtension;
using Yardlow::Extension::IParametricParamsProvider;

namespace {

// Fills the lists from the extension's provider; releases the extension.
bool LoadFrom(IExtension* extension, int32_t parameter, TXStringArray& keys, TXStringArray& texts) {
  // Ownership of the extension passes to this function, so callers must not touch the pointer
  // after the call.
  if (!extension) return false;
  bool loaded = false;
  // A negative parameter obtains no sink, which also keeps the size_t casts below from turning -1
  // into a huge index.
  IEventSink* sink = parameter >= 0 ? extension->GetEventSink(IID_IParametricParamsProvider) : nullptr;
  // The provider indexes its parameter table directly: a parameter beyond
  // it loads nothing.
  auto* provider = dynamic_cast<IParametricParamsProvider*>(sink);
  if (provider && size_t(parameter) < provider->GetParameterCount()) {
    provider->GetParameterChoices(size_t(parameter), keys, texts);
    loaded = true;
  }
  // The provider is the same object as the sink seen through another type, so this one release
  // covers both and has to come after the last provider call. The sink goes back before the
  // extension that supplied it.
  if (sink) sink->Release();
  extension->Release();
  return loaded;
}

bool IsNone(const YDIID& id) {
  static const YDIID none{};
  return id == none;
}

bool Pick(bool loaded, const TXStringArray& keys, const TXStringArray& texts, int32_t number, kx_choice_pair& out) {
  // Choice numbers start at 1, so number 3 reads index 2. Both lists are measured because nothing
  // here guarantees that the provider fills them to the same length. On failure out is left alone;
  // the callers have already reset it.
  if (!loaded || number < 1 || size_t(number) > keys.GetSize() || size_t(number) > texts.GetSize()) return false;
  out.key = keys.GetAt(size_t(number - 1));
  out.text = texts.GetAt(size_t(number - 1));
  return true;
}

int16_t NumberOf(bool loaded, const TXStringArray& keys, const TXString& key, int32_t defaultNumber) {
  // The first equal key wins and its index is turned into a number from 1: with keys A, B, C the
  // key B gives 2. A failed load and an unknown key both end in the default, so the caller cannot
  // tell them apart.
  if (loaded)
    for (size_t i = 0; i < keys.GetSize(); ++i)
      if (keys.GetAt(i).Equal(key)) return int16_t(i + 1);
  return int16_t(defaultNumber);
}

// One text of a choice: the output cleared, the pair loaded, its key or text.
template <class Load>
bool Field(Load load, bool key, TXString& out) {
  out.Clear();
  kx_choice_pair pair;
  if (!load(pair)) return false;
  out = key ? pair.key : pair.text;
  return true;
}

}  // namespace

bool kx_load_choices_by_name(const TXString& universalName, int32_t parameter, TXStringArray& keys,
                             TXStringArray& texts) {
  // Both lists are emptied before the first test, so an early failure cannot leave the choices of
  // an earlier call behind.
  keys.Clear();
  texts.Clear();
  if (universalName.IsEmpty()) return false;
  YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps);
  if (!props) return false;
  // The smart pointer releases props itself, but the extension comes back as a raw pointer and is
  // released inside LoadFrom, which also accepts null.
  return LoadFrom(props->GetObjectExtension(universalName), parameter, keys, texts);
}

bool kx_load_choices_by_class(const YDIID& classID, int32_t parameter, TXStringArray& keys, TXStringArray& texts) {
  keys.Clear();
  texts.Clear();
  if (IsNone(classID)) return false;
  void* raw = nullptr;
  // The query reports success as 0; the pointer is tested as well before it is used.
  if (JD_YDQueryInterface(classID, &raw) != 0 || !raw) return false;
  // A dynamic_cast cannot start from void*, so the pointer first becomes the base interface again.
  auto* unknown = static_cast<IYDUnknown*>(raw);
  auto* extension = dynamic_cast<IExtension*>(unknown);
  if (!extension) {
    // LoadFrom is not reached on this path, so the reference from the query has to be given back
    // here.
    unknown->Release();
    return false;
  }
  return LoadFrom(extension, parameter, keys, texts);
}

bool kx_load_choice_by_name(const TXString& universalName, int32_t parameter, int32_t number, kx_choice_pair& out) {
  out = kx_choice_pair();
  // Number 0 means no choice and ends here without loading anything; negative numbers go on and
  // are refused by Pick after the load.
  if (number == 0 || universalName.IsEmpty()) return false;
  TXStringArray keys, texts;
  const bool loaded = kx_load_choices_by_name(universalName, parameter, keys, texts);
  return Pick(loaded, keys, texts, number, out);
}

bool kx_load_choice_by_class(const YDIID& classID, int32_t parameter, int32_t number, kx_choice_pair& out) {
  out = kx_choice_pair();
  if (number == 0 || IsNone(classID)) return false;
  TXStringArray keys, texts;
  const bool loaded = kx_load_choices_by_class(classID, parameter, keys, texts);
  return Pick(loaded, keys, texts, number, out);
}

// The output must be a different string from universalName: Field clears it before the load reads
// the name, and an emptied name loads nothing.
bool kx_choice_key_by_name(const TXString& universalName, int32_t parameter, int32_t number, TXString& out) {
  return Field(
      [&](kx_choice_pair& p) { return kx_load_choice_by_name(universalName, parameter, number, p); }, true,
      out);
}
bool kx_choice_text_by_name(const TXString& universalName, int32_t parameter, int32_t number, TXString& out) {
  return Field(
      [&](kx_choice_pair& p) { return kx_load_choice_by_name(universalName, parameter, number, p); }, false,
      out);
}
bool kx_choice_key_by_class(YDIID classID, int32_t parameter, int32_t number, TXString& out) {
  return Field(
      [&](kx_choice_pair& p) { return kx_load_choice_by_class(classID, parameter, number, p); }, true, out);
}
bool kx_choice_text_by_class(YDIID classID, int32_t parameter, int32_t number, TXString& out) {
  return Field(
      [&](kx_choice_pair& p) { return kx_load_choice_by_class(classID, parameter, number, p); }, false, out);
}

// This is the reverse of kx_choice_key_by_name: the number returned counts from 1 and can be
// passed back there. An empty key gives the default without asking the host, and the default is
// narrowed to 16 bits.
int16_t kx_choice_number_by_name(const TXString& universalName, int32_t parameter, const TXString& key,
                                 int32_t defaultNumber) {
  if (key.IsEmpty()) return int16_t(defaultNumber);
  TXStringArray keys, texts;
  const bool loaded = kx_load_choices_by_name(universalName, parameter, keys, texts);
  return NumberOf(loaded, keys, key, defaultNumber);
}

int16_t kx_choice_number_by_class(const YDIID& classID, int32_t parameter, const TXString& key, int32_t defaultNumber) {
  if (key.IsEmpty()) return int16_t(defaultNumber);
  TXStringArray keys, texts;
  const bool loaded = kx_load_choices_by_class(classID, parameter, keys, texts);
  return NumberOf(loaded, keys, key, defaultNumber);
}
