// Every user-visible text of the module comes from its numbered string lists
// (folder "shelving", lists 11000 to 11101), read by list id and 1-based
// index through a loader. Shared loaders come from a module-wide factory that
// the module entry releases at the end of every call it receives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TXString.h"

namespace Shelving {

class IStringResLoader {
 public:
  virtual ~IStringResLoader() = default;
  virtual TXString LoadString(int16_t index) const = 0;
  virtual bool HasListId(uint16_t) const { return false; }
};

class StringResLoader : public IStringResLoader {
 public:
  explicit StringResLoader(uint16_t listId, uint16_t overrideListId = 0)
      : fListId(listId), fOverrideListId(overrideListId) {}
  // The override list first, then the loader's own; empty when neither has
  // the index.
  TXString LoadString(int16_t index) const override;
  bool HasListId(uint16_t listId) const override { return listId == fListId; }
  uint16_t ListId() const { return fListId; }
  uint16_t OverrideListId() const { return fOverrideListId; }
  // The shared loader of a list; the caller does not own it, and it lives
  // until the factory is released.
  static IStringResLoader* GetLoader(uint16_t listId, uint16_t overrideListId = 0);

 private:
  uint16_t fListId;
  uint16_t fOverrideListId;
};

class StringResLoaderFactory {
 public:
  static StringResLoaderFactory& Instance();
  static void Release();
  IStringResLoader* Find(uint16_t listId) const;
  IStringResLoader* Add(std::unique_ptr<IStringResLoader> loader);
  size_t Count() const { return fLoaders.size(); }

 private:
  std::vector<std::unique_ptr<IStringResLoader>> fLoaders;
};

// The text at a 1-based index of a list, through the list's shared loader
// (empty when the list lacks it).
inline TXString LoadListText(uint16_t listId, int16_t index) {
  return StringResLoader::GetLoader(listId)->LoadString(index);
}

#define SHELVING_LOADER(name, id) \
  class name : public StringResLoader { \
   public: \
    name() : StringResLoader(id) {} \
  };
SHELVING_LOADER(PluginObjectParameterStringResLoader, 11001)
SHELVING_LOADER(UndoStringResLoader, 11003)
SHELVING_LOADER(ContextualHelpStringResLoader, 11004)
// The settings dialog's own texts; views also size a column of labels to
// the longest of them.
class FurnitureSettingsDialogStringResLoader : public StringResLoader {
 public:
  FurnitureSettingsDialogStringResLoader() : StringResLoader(11005) {}
  // Raises the running maximum to the text's length in characters; never
  // lowers it.
  void MaxTextLength(int16_t& maximum, int16_t index) const {
    // A text longer than a 16-bit count can hold counts as the longest one
    // that fits, so the stored maximum never wraps negative.
    const size_t length = LoadString(index).GetLength();
    const int32_t count = int32_t(length > 32767 ? 32767 : length);
    if (count > maximum) maximum = int16_t(count);
  }
};
// A text of the settings dialog's own list, read through a loader of that
// list made for the one read.
inline TXString DialogText(int16_t index) { return FurnitureSettingsDialogStringResLoader().LoadString(index); }
SHELVING_LOADER(AlertDialogStringResLoader, 11038)
SHELVING_LOADER(EnterUniqueNameStringResLoader, 11051)
SHELVING_LOADER(AboutVavediDavadavStringResLoader, 11070)
SHELVING_LOADER(FrontGapDialogStringResLoader, 11071)
SHELVING_LOADER(FrontGapDialogHelpTextStringResLoader, 11072)
SHELVING_LOADER(ViewDependentDimensionsDialogStringResLoader, 11100)
SHELVING_LOADER(ViewDependentDimensionsDialogHelpTextStringResLoader, 11101)
#undef SHELVING_LOADER

// The custom-defaults dialog's loader: its own list 11037 behind the
// override list its creator gives.
class SaveCustomDefaultsStringResLoader : public StringResLoader {
 public:
  explicit SaveCustomDefaultsStringResLoader(uint16_t overrideListId = 0) : StringResLoader(11037, overrideListId) {}
};

}  // namespace Shelving
