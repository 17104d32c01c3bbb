/*
 * Lays out the texture pull-down and translates between item index, meaning and texture name.
 * BuildItems, ItemCount, GetItemAction, GetTextureNameAt and GetItemIndex share one layout and
 * must be changed together. The names are fetched on each call, so an index fits the built items
 * only while the document's textures and the mixed state stay the same.
 */
#include "TexturePopup.h"

#include <memory>

#include "DocumentTextures.h"
#include "MaterialDetailsComponents.h"
#include "StringResLoader.h"

namespace Shelving {
namespace {
constexpr uint16_t kLabels = 11062;
TXString Label(int16_t item) { return StringResLoader(kLabels).LoadString(item); }
}  // namespace

RJTXStringArray MaterialDetailsTexturePopup::GetTextureNames() const {
  std::unique_ptr<ITextures> source = std::make_unique<YDTextures>();
  RJTXStringArray names;
  for (const TXString& name : source->GetTextureNames()) names.Append(name);
  return names;
}

int32_t MaterialDetailsTexturePopup::ItemCount(const TXStringArray& names) const {
  int32_t n = int32_t(names.GetSize());
  // None, default, separator and other make 4; any textures add themselves and a second separator.
  // With a mixed entry and two textures that is 1 + 5 + 2 = 8.
  return Mixed() + (n > 0 ? 5 + n : 4);
}

RJTXStringArray MaterialDetailsTexturePopup::BuildItems() const {
  RJTXStringArray names = GetTextureNames();
  RJTXStringArray items;
  if (HasMixedEntry()) items.Append(Label(31));
  items.Append(Label(22));
  items.Append(Label(39));
  items.Append(TXString("-"));
  if (names.GetSize() > 0) {
    for (size_t i = 0; i < names.GetSize(); ++i) items.Append(names[i]);
    items.Append(TXString("-"));
  }
  items.Append(Label(23));
  return items;
}

// Expects an index from 0 to the last item. In the list of 8, 0 is mixed, 1 none, 2 default, 3 and
// 6 separators, 4 and 5 textures and 7 other.
TexturePopupAction MaterialDetailsTexturePopup::GetItemAction(int32_t index) const {
  const int32_t m = Mixed();
  const int32_t r = index - m;
  const int32_t c = ItemCount(GetTextureNames());
  if (r == 0) return TexturePopupAction::SelectNone;
  if (r == 1) return TexturePopupAction::SelectDefault;
  if (index == c - 1) return TexturePopupAction::ChooseOther;
  if (index == c - 2 || r == 2) return TexturePopupAction::Separator;
  if (m == 1 && index == 0) return TexturePopupAction::KeepMixed;
  return TexturePopupAction::SelectTexture;
}

TXString MaterialDetailsTexturePopup::GetTextureNameAt(int32_t index) const {
  const int32_t k = index - 3 - Mixed();
  if (k < 0) return TXString();
  TXStringArray names = GetTextureNames();
  // The closing separator and the other entry lie past the names and give an empty text.
  return size_t(k) < names.GetSize() ? names[size_t(k)] : TXString();
}

// Falls back to the none item for a named texture the document lacks, and for kind -1 when there
// is no mixed entry.
int32_t MaterialDetailsTexturePopup::GetItemIndex(const TXString& textureName, int32_t textureKind) const {
  const int32_t m = Mixed();
  if (m == 1 && textureKind == -1) return 0;
  if (textureKind == 1) return m + 1;
  if (textureKind == 2) {
    TXStringArray names = GetTextureNames();
    for (size_t j = 0; j < names.GetSize(); ++j)
      if (names[j].Equal(textureName)) return int32_t(j) + 3 + m;
  }
  return m;
}

bool MaterialDetailsTexturePopupPresenter::HasMixedEntry() const {
  return componentPresenter && componentPresenter->IsCurrentTextureMixed();
}

}  // namespace Shelving
