/*
 * Reads texts from numbered lists and shares one loader per list id through a single module-wide
 * factory. GetLoader finds or adds the loader there, and Release destroys the factory with its
 * loaders, so a pointer from GetLoader must not be kept beyond it; the next request builds a new
 * factory.
 */
#include "StringResLoader.h"

#include <new>

#include "TXResourceString.h"

namespace Shelving {
namespace {
// Host mode value of the indexed resource texts.
constexpr int kResourceMode = 2;
std::unique_ptr<StringResLoaderFactory>& Shared() {
  static std::unique_ptr<StringResLoaderFactory> factory;
  return factory;
}
TXString ListText(uint16_t listId, int16_t index) {
  TXIndexedResourceString text(int16_t(listId), index, kResourceMode);
  return text.GetText();
}
}  // namespace

TXString StringResLoader::LoadString(int16_t index) const {
  TXString result;
  // Id 0 means no override; an empty override text falls back too.
  if (fOverrideListId != 0) result = ListText(fOverrideListId, index);
  if (result.IsEmpty()) result = ListText(fListId, index);
  return result;
}

// A factory or a loader that cannot be had answers null.
IStringResLoader* StringResLoader::GetLoader(uint16_t listId, uint16_t overrideListId) {
  if (!Shared()) Shared().reset(new (std::nothrow) StringResLoaderFactory);
  if (!Shared()) return nullptr;
  StringResLoaderFactory& factory = *Shared();
  // The search goes by list id alone: the first request fixes the override list until release.
  if (IStringResLoader* found = factory.Find(listId)) return found;
  std::unique_ptr<IStringResLoader> loader(new (std::nothrow) StringResLoader(listId, overrideListId));
  if (!loader) return nullptr;
  try {
    return factory.Add(std::move(loader));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

StringResLoaderFactory& StringResLoaderFactory::Instance() {
  if (!Shared()) Shared() = std::make_unique<StringResLoaderFactory>();
  return *Shared();
}

void StringResLoaderFactory::Release() { Shared().reset(); }

IStringResLoader* StringResLoaderFactory::Find(uint16_t listId) const {
  for (const auto& loader : fLoaders)
    if (loader->HasListId(listId)) return loader.get();
  return nullptr;
}

IStringResLoader* StringResLoaderFactory::Add(std::unique_ptr<IStringResLoader> loader) {
  fLoaders.push_back(std::move(loader));
  // The loader itself stays put when the vector grows, so earlier pointers remain valid.
  return fLoaders.back().get();
}

}  // namespace Shelving
