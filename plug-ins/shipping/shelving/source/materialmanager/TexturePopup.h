// The model of a material slot's texture pull-down: the item texts (the
// mixed entry when the slot's texture is mixed, none, default, a separator,
// the document's textures and a separator, other texture...), what an item
// means, and the item to select for a slot's texture kind and name.
#pragma once

#include "TXString.h"
#include "TXStringArray.h"
#include "TextUtils.h"

namespace Shelving {

enum class TexturePopupAction { SelectNone, SelectDefault, SelectTexture, ChooseOther, Separator, KeepMixed };

class MaterialDetailsTexturePopup {
 public:
  virtual ~MaterialDetailsTexturePopup() = default;
  virtual bool HasMixedEntry() const = 0;
  // The document's texture names (fetched afresh on every call).
  virtual RJTXStringArray GetTextureNames() const;

  RJTXStringArray BuildItems() const;
  TexturePopupAction GetItemAction(int32_t index) const;
  TXString GetTextureNameAt(int32_t index) const;
  int32_t GetItemIndex(const TXString& textureName, int32_t textureKind) const;
  static int32_t GetKindForTextureName(const TXString& textureName) { return textureName.IsEmpty() ? 0 : 2; }

  bool IsNoneItem(int32_t index) const { return GetItemAction(index) == TexturePopupAction::SelectNone; }
  bool IsDefaultItem(int32_t index) const { return GetItemAction(index) == TexturePopupAction::SelectDefault; }
  bool IsSeparatorItem(int32_t index) const { return GetItemAction(index) == TexturePopupAction::Separator; }
  bool IsMixedItem(int32_t index) const { return HasMixedEntry() && index == 0; }
  bool IsOtherItem(int32_t index) const { return index == GetLastIndex(); }
  int32_t GetLastIndex() const { return ItemCount(GetTextureNames()) - 1; }

 private:
  int32_t Mixed() const { return HasMixedEntry() ? 1 : 0; }
  int32_t ItemCount(const TXStringArray& names) const;
};


class MaterialDetailsWithTexturePopupComponentPresenter;

// Asks the component presenter it serves whether the slot's texture is
// mixed; without one the list has no mixed entry.
class MaterialDetailsTexturePopupPresenter : public MaterialDetailsTexturePopup {
 public:
  void SetComponentPresenter(MaterialDetailsWithTexturePopupComponentPresenter* presenter) {
    componentPresenter = presenter;
  }
  bool HasMixedEntry() const override;

 private:
  MaterialDetailsWithTexturePopupComponentPresenter* componentPresenter = nullptr;
};

}  // namespace Shelving
