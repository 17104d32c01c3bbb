// The workspace item classes: menu bar, menus, menu items and chunks, tools,
// tool sets and palettes. Each keeps no data of its own: every operation
// reads or writes its element of the host's document.
#pragma once

#include "Keys.h"
#include "WorkspaceBase.h"

// Operations several item kinds share, run inside the caller's frame.
namespace WSOps {
// Accepts a null node: status and result are then both kStatusFailed. With a node, status becomes
// kStatusOK even when reading the name fails, so a caller has to look at the result as well.
WSResult GetName(IXMLFileNode* node, int32_t& status, TXString& name);
WSResult SetResourceManagerID(IXMLFileNode* node, int16_t id);
// A failed read leaves id as the caller had it. The stored number is cut to 16 bits, so a text of
// 40000 comes back as -25536.
WSResult GetResourceManagerID(IXMLFileNode* node, int32_t& status, int16_t& id);
// Decodes the name escapes after reading, so the caller gets display text and not the raw text of
// the element.
WSResult GetDisplayName(IXMLFileNode* node, int32_t& status, TXString& name);
// Stores the form made by the host's identifier service, not the name as given. Text read straight
// from the element must therefore not be compared with a universal name.
WSResult SetUniversalName(IXMLFileNode* node, const TXString& name);
// Fills name in two steps, first with the stored form and then with the converted one, so after a
// failed conversion name can still hold the stored form.
WSResult GetUniversalName(IXMLFileNode* node, int32_t& status, TXString& name);
}  // namespace WSOps

// The naming operations of menu items, menu chunks and tools.
template <class I>
class TUniversalItem : public CWorkspaceBase<I> {
 public:
  using CWorkspaceBase<I>::CWorkspaceBase;
  WSResult GetName(TXString& name) override {
    return this->Frame([&]() -> WSResult { return WSOps::GetName(this->fNode, this->fStatus, name); });
  }
  WSResult SetUniversalName(const TXString& name) override {
    return this->ItemFrame([&]() { return WSOps::SetUniversalName(this->fNode, name); });
  }
  WSResult GetUniversalName(TXString& name) override {
    return this->ItemFrame([&]() { return WSOps::GetUniversalName(this->fNode, this->fStatus, name); });
  }
  WSResult SetResourceManagerID(int16_t id) override {
    return this->ItemFrame([&]() { return WSOps::SetResourceManagerID(this->fNode, id); });
  }
  WSResult GetResourceManagerID(int16_t& id) override {
    return this->ItemFrame([&]() { return WSOps::GetResourceManagerID(this->fNode, this->fStatus, id); });
  }
};

// The children of the menu bar's element are references: each one's element name is the name of a
// menu, and the definition with that name lies under the menus element of the same root. AddMenu
// writes just the reference, so a menu whose definition is absent can be added and counted, but
// GetMenu fails on it.
class CWorkspaceMenuBar final : public CWorkspaceBase<IWorkspaceMenuBar> {
 public:
  using CWorkspaceBase::CWorkspaceBase;
  WSResult AddMenu(IWorkspaceMenu* menu) override;
  WSResult GetMenuCount(int16_t& count) override;
  WSResult GetMenu(int16_t index, IWorkspaceMenu** inOutMenu) override;
};

// A menu holds references to its entries in a menu items child, in display order. The definitions
// lie in another element of the same key directly under the root, so the two must not be confused
// when walking the document.
class CWorkspaceMenu final : public CWorkspaceBase<IWorkspaceMenu> {
 public:
  using CWorkspaceBase::CWorkspaceBase;
  WSResult GetName(TXString& name) override;
  WSResult SetResourceManagerID(int16_t id) override;
  WSResult GetResourceManagerID(int16_t& id) override;
  WSResult SetDisplayName(const TXString& name) override;
  WSResult GetDisplayName(TXString& name) override;
  // The kind argument is ignored here and in InsertItem; the entry's own interface decides whether
  // it is taken as an item or a chunk.
  WSResult AddItem(IYDUnknown* entry, int32_t kind) override;
  WSResult InsertItem(IYDUnknown* entry, int32_t kind, int16_t index) override;
  WSResult GetItemCount(int16_t& count) override;
  // kind comes back as 0 for a menu item, 1 for a regular chunk, 2 for a dynamic chunk and 3 for a
  // chunk with any other type text. The caller needs it to know which interface the returned entry
  // has.
  WSResult GetItem(int16_t index, IYDUnknown** inOutEntry, int32_t& kind) override;

 private:
  // Does the work of both AddItem and InsertItem; index counts only when insert is true.
  WSResult AddReference(IYDUnknown* entry, bool insert, int16_t index);
};

// A menu item has either a shortcut or a submenu. Both setters keep this rule by clearing the two
// children before they write their own, so setting a submenu drops the shortcut and the reverse.
class CWorkspaceMenuItem final : public TUniversalItem<IWorkspaceMenuItem> {
 public:
  using TUniversalItem::TUniversalItem;
  WSResult SetShortcut(char key, uint32_t modifiers) override;
  WSResult RemoveShortcut() override;
  WSResult GetShortcut(char& key, int32_t& modifiers) override;
  WSResult SetSubmenu(IWorkspaceMenu* menu) override;
  WSResult GetSubmenu(IWorkspaceMenu** inOutMenu) override;
  // Called by SetShortcut and SetSubmenu from within their own frames, so frames nest here and the
  // inner call also writes fStatus.
  WSResult RemoveShortcutAndSubmenu();
};

// The chunk type child is what tells a chunk from a menu item: CWorkspaceMenu::GetItem hands out
// an element without that child as a menu item. The entries are equally named children of the menu
// items list and are reached by position.
class CWorkspaceMenuChunk final : public TUniversalItem<IWorkspaceMenuChunk> {
 public:
  using TUniversalItem::TUniversalItem;
  // Yields 1, 2 or 3, the same numbers SetChunkType takes. Any other stored text is an error and
  // leaves type unchanged.
  WSResult GetChunkType(int32_t& type) override;
  WSResult AddChunkItem(const TXString& text, bool hasShortcut, char key, uint32_t modifiers) override;
  WSResult RemoveAllChunkItems() override;
  WSResult GetChunkItemCount(int16_t& count) override;
  WSResult GetChunkItem(int16_t index, TXString& text, bool& hasShortcut, char& key, int32_t& modifiers) override;
  // Both pointers are required; if either is null the call fails and the item keeps its shortcut.
  WSResult SetChunkItemShortcut(int16_t index, const char* key, const uint32_t* modifiers) override;
  WSResult RemoveChunkItemShortcut(int16_t index) override;
  WSResult SetChunkType(int32_t type);

 private:
  // Walks to the index-th chunk item inside a frame; 0 with `item` set.
  template <class Work>
  WSResult AtChunkItem(int16_t index, Work&& work);
};

class CWorkspaceTool final : public TUniversalItem<IWorkspaceTool> {
 public:
  using TUniversalItem::TUniversalItem;
  WSResult SetShortcut(char key, uint32_t modifiers) override;
  WSResult RemoveShortcut() override;
  WSResult GetShortcut(char& key, int32_t& modifiers) override;
};

class CWorkspaceToolSet final : public CWorkspaceBase<IWorkspaceToolSet> {
 public:
  using CWorkspaceBase::CWorkspaceBase;
  WSResult GetName(TXString& name) override;
  WSResult SetDisplayName(const TXString& name) override;
  WSResult GetDisplayName(TXString& name) override;
  WSResult SetIcon(const void* data, size_t size, const void* retinaData, size_t retinaSize) override;
  WSResult GetIcon(void*& data, size_t& size, void*& retinaData, size_t& retinaSize) override;
  WSResult AddTool(IWorkspaceTool* tool) override;
  WSResult AddSubTool(IWorkspaceTool* parent, IWorkspaceTool* tool) override;
  WSResult GetToolCount(int16_t& count) override;
  WSResult GetTool(int16_t index, IWorkspaceTool** inOutTool, bool& hasSubTools) override;
  WSResult GetSubToolCount(IWorkspaceTool* parent, int16_t& count) override;
  WSResult GetSubTool(IWorkspaceTool* parent, int16_t index, IWorkspaceTool** inOutTool) override;

 private:
  WSResult IconHalf(const TXString& dataKey, const TXString& sizeKey, const void* data, size_t size);
  WSResult ReadIconHalf(const TXString& dataKey, const TXString& sizeKey, void*& data, size_t& size);
  WSResult ToolByEntry(IXMLFileNode* entry, IWorkspaceTool** inOutTool);
};

// The palette operations of every palette kind.
template <class I>
class TWorkspacePalette : public CWorkspaceBase<I> {
 public:
  using CWorkspaceBase<I>::CWorkspaceBase;
  WSResult GetName(TXString& name) override {
    return this->Frame([&]() -> WSResult { return WSOps::GetName(this->fNode, this->fStatus, name); });
  }
  // Numbers are kept in the document as decimal text, so each numeric setter formats and each
  // getter parses.
  WSResult SetHomeCorner(int32_t corner) override { return SetOne(WSKeys::kHomeCorner, WS::Decimal(corner)); }
  WSResult GetHomeCorner(int32_t& corner) override {
    return this->ItemFrame([&]() -> WSResult {
      // Cleared before the read, so a caller that ignores the result sees 0 when the corner is
      // missing.
      corner = 0;
      TXString text;
      if (WSResult r = WS::GetValue(this->fNode, WSKeys::kHomeCorner, text, this->fStatus)) return r;
      corner = WS::AtoI(text);
      return 0;
    });
  }
  WSResult SetPosition(int16_t x, int16_t y) override {
    return SetTwo(WSKeys::kXcoord, WS::Decimal(x), WSKeys::kYcoord, WS::Decimal(y));
  }
  // Nothing is preset: if x cannot be read both arguments keep their old values, and if only y
  // fails x has already changed.
  WSResult GetPosition(int16_t& x, int16_t& y) override { return GetTwo(WSKeys::kXcoord, x, WSKeys::kYcoord, y); }
  WSResult SetWindowShadeState(bool shaded) override { return SetOne(WSKeys::kWindowShadeState, WS::BoolText(shaded)); }
  WSResult GetWindowShadeState(bool& shaded) override { return GetBool(WSKeys::kWindowShadeState, shaded); }
  WSResult SetVisibilityState(bool visible) override { return SetOne(WSKeys::kVisibilityState, WS::BoolText(visible)); }
  WSResult GetVisibilityState(bool& visible) override { return GetBool(WSKeys::kVisibilityState, visible); }

 protected:
  // The common path of the single-value setters here and in the derived palettes. The caller
  // passes finished text, so the choice between WS::Decimal and WS::BoolText is made in the
  // setter.
  WSResult SetOne(const TXString& key, const TXString& text) {
    return this->ItemFrame([&]() -> WSResult { return WS::SetValue(this->fNode, key, text); });
  }
  // Writes in argument order and stops at the first failure. When the second write fails the first
  // stays in the document, so a position can end up with a new x and the old y.
  WSResult SetTwo(const TXString& k1, const TXString& t1, const TXString& k2, const TXString& t2) {
    return this->ItemFrame([&]() -> WSResult {
      if (WSResult r = WS::SetValue(this->fNode, k1, t1)) return r;
      return WS::SetValue(this->fNode, k2, t2);
    });
  }
  // A 16-bit value: the low 16 bits of the text's atoi.
  template <class T>
  WSResult GetNumber(const TXString& key, T& value, bool preset) {
    return this->ItemFrame([&]() -> WSResult {
      // With preset a failed read leaves 0 in value, as GetActivePanel asks for; without it the
      // caller's value survives, as GetSeparatorOneOffset asks for.
      if (preset) value = 0;
      return ReadNumber(key, value);
    });
  }
  // Opens no frame of its own, so it has to be called from inside one. That lets GetTwo read two
  // values within a single frame.
  template <class T>
  WSResult ReadNumber(const TXString& key, T& value) {
    TXString text;
    if (WSResult r = WS::GetValue(this->fNode, key, text, this->fStatus)) return r;
    // The cast drops the higher bits instead of failing: for int16_t a text of 70000 gives 70000 -
    // 65536 = 4464.
    value = T(WS::AtoI(text));
    return 0;
  }
  // Both values share one type T, and the second key is not read once the first has failed.
  template <class T>
  WSResult GetTwo(const TXString& k1, T& v1, const TXString& k2, T& v2) {
    return this->ItemFrame([&]() -> WSResult {
      if (WSResult r = ReadNumber(k1, v1)) return r;
      return ReadNumber(k2, v2);
    });
  }
  // Unlike GetTwo this clears the result first, so a missing state reads as false while the error
  // still goes back to the caller.
  WSResult GetBool(const TXString& key, bool& value) {
    return this->ItemFrame([&]() -> WSResult {
      value = false;
      TXString text;
      if (WSResult r = WS::GetValue(this->fNode, key, text, this->fStatus)) return r;
      value = WS::IsTrue(text);
      return 0;
    });
  }
};

// Adds the size to the shared palette operations. The pair follows the rules of SetTwo and GetTwo:
// width goes first, and a failure at height leaves the width already written or read.
template <class I>
class TWorkspaceSizeablePalette : public TWorkspacePalette<I> {
 public:
  using TWorkspacePalette<I>::TWorkspacePalette;
  WSResult SetSize(int16_t width, int16_t height) override {
    return this->SetTwo(WSKeys::kWidth, WS::Decimal(width), WSKeys::kHeight, WS::Decimal(height));
  }
  WSResult GetSize(int16_t& width, int16_t& height) override {
    return this->GetTwo(WSKeys::kWidth, width, WSKeys::kHeight, height);
  }
};

// The palette kind without a size; it takes everything from the template and exists as a concrete
// class for its interface.
class CWorkspacePalette final : public TWorkspacePalette<IWorkspacePalette> {
 public:
  using TWorkspacePalette::TWorkspacePalette;
};
class CWorkspaceSizeablePalette final : public TWorkspaceSizeablePalette<IWorkspaceSizeablePalette> {
 public:
  using TWorkspaceSizeablePalette::TWorkspaceSizeablePalette;
};

class CWorkspaceAttributePalette final : public TWorkspaceSizeablePalette<IWorkspaceAttributesPalette> {
 public:
  using TWorkspaceSizeablePalette::TWorkspaceSizeablePalette;
  // The base is a finished instantiation here, not one that depends on a template parameter, so
  // SetOne and GetBool need no this-> in front.
  WSResult SetZoomState(bool zoomed) override { return SetOne(WSKeys::kZoomState, WS::BoolText(zoomed)); }
  WSResult GetZoomState(bool& zoomed) override { return GetBool(WSKeys::kZoomState, zoomed); }
};

class CWorkspaceObjectInfoPalette final : public TWorkspaceSizeablePalette<IWorkspaceObjectInfoPalette> {
 public:
  using TWorkspaceSizeablePalette::TWorkspaceSizeablePalette;
  WSResult SetSeparatorOneOffset(int16_t offset) override {
    return SetOne(WSKeys::kSeparatorOneOffset, WS::Decimal(offset));
  }
  // The offset has no default: when it cannot be read, the caller's value stays, so a caller can
  // put its own default in before the call.
  WSResult GetSeparatorOneOffset(int16_t& offset) override {
    return GetNumber(WSKeys::kSeparatorOneOffset, offset, false);
  }
  WSResult SetActivePanel(int16_t panel) override { return SetOne(WSKeys::kActivePanel, WS::Decimal(panel)); }
  WSResult GetActivePanel(int16_t& panel) override { return GetNumber(WSKeys::kActivePanel, panel, true); }
};

template <class I>
class TActivePanelPalette : public TWorkspaceSizeablePalette<I> {
 public:
  using TWorkspaceSizeablePalette<I>::TWorkspaceSizeablePalette;
  WSResult SetActivePanel(int16_t panel) override { return this->SetOne(WSKeys::kActivePanel, WS::Decimal(panel)); }
  WSResult GetActivePanel(int16_t& panel) override { return this->GetNumber(WSKeys::kActivePanel, panel, true); }
};
class CWorkspaceNavigationPalette final : public TActivePanelPalette<IWorkspaceNavigationPalette> {
 public:
  using TActivePanelPalette::TActivePanelPalette;
};
class CWorkspaceVisualizationPalette final : public TActivePanelPalette<IWorkspaceVisualizationPalette> {
 public:
  using TActivePanelPalette::TActivePanelPalette;
};

// Its own operations keep working without a reference and leave the
// current call-back alone.
class CWorkspaceResourceManagerPalette final : public TWorkspaceSizeablePalette<IWorkspaceResourceManagerPalette> {
 public:
  using TWorkspaceSizeablePalette::TWorkspaceSizeablePalette;
  // The operations of this class name their keys by literal text. Setter and getter must spell a
  // key alike, since a mismatch would still compile and the value written would not be found.
  WSResult SetResourceViewMode(uint8_t mode) override { return Put("resourceViewMode", WS::Decimal(mode)); }
  WSResult GetResourceViewMode(uint8_t& mode) override { return GetUnsigned("resourceViewMode", mode); }
  WSResult SetContentViewVisible(bool visible) override { return Put("contentViewVisible", WS::BoolText(visible)); }
  WSResult GetContentViewVisible(bool& visible) override { return GetVisible("contentViewVisible", visible); }
  WSResult SetContentViewWidth(uint16_t width) override { return Put("contentViewWidth", WS::Decimal(width)); }
  WSResult GetContentViewWidth(uint16_t& width) override { return GetUnsigned("contentViewWidth", width); }
  WSResult SetDetailViewVisible(bool visible) override { return Put("detailViewVisible", WS::BoolText(visible)); }
  WSResult GetDetailViewVisible(bool& visible) override { return GetVisible("detailViewVisible", visible); }
  WSResult SetDetailViewWidth(uint16_t width) override { return Put("detailViewWidth", WS::Decimal(width)); }
  WSResult GetDetailViewWidth(uint16_t& width) override { return GetUnsigned("detailViewWidth", width); }
  WSResult SetPreviewViewHeight(uint16_t height) override { return Put("previewViewHeight", WS::Decimal(height)); }
  WSResult GetPreviewViewHeight(uint16_t& height) override { return GetUnsigned("previewViewHeight", height); }

 private:
  WSResult Put(const char* literal, const TXString& text);
  WSResult Read(const char* literal, TXString& text);
  // No preset here: a failed read leaves value alone. The number is cut to the width of T, so for
  // the 8-bit view mode a text of 300 gives 44, while a 16-bit width of 40000 stays 40000 because
  // the type is unsigned.
  template <class T>
  WSResult GetUnsigned(const char* literal, T& value) {
    TXString text;
    if (WSResult r = Read(literal, text)) return r;
    value = T(WS::AtoI(text));
    return 0;
  }
  WSResult GetVisible(const char* literal, bool& visible) {
    TXString text;
    if (WSResult r = Read(literal, text)) return r;
    // Compares with the one text kTrue, so any other text means false. GetBool in the base asks
    // WS::IsTrue instead, and it also clears its result before the read, which this getter does
    // not.
    visible = text == WSKeys::kTrue;
    return 0;
  }
};

class CWorkspaceToolPalette final : public TWorkspaceSizeablePalette<IWorkspaceToolPalette> {
 public:
  using TWorkspaceSizeablePalette::TWorkspaceSizeablePalette;
  // Binding marks the element as a tool palette.
  void SetNode(IXMLFileNode* node) override;
  WSResult SetDisplayName(const TXString& name) override { return SetOne(WSKeys::kDisplayName, name); }
  WSResult GetDisplayName(TXString& name) override;
  WSResult AddToolSet(IWorkspaceToolSet* toolSet) override;
  WSResult GetToolSetCount(int16_t& count) override;
  WSResult GetToolSet(int16_t index, IWorkspaceToolSet** inOutToolSet) override;
  WSResult SetToolSetViewStyle(int16_t style) override { return SetOne(WSKeys::kToolSetViewStyle, WS::Decimal(style)); }
  // The last argument is the value reported when the element has no such child. The four style
  // getters use 0, so a caller cannot tell a missing style from a stored 0.
  WSResult GetToolSetViewStyle(int16_t& style) override { return Lenient(WSKeys::kToolSetViewStyle, style, 0); }
  WSResult SetToolSetSortStyle(int16_t style) override { return SetOne(WSKeys::kToolSetSortStyle, WS::Decimal(style)); }
  WSResult GetToolSetSortStyle(int16_t& style) override { return Lenient(WSKeys::kToolSetSortStyle, style, 0); }
  WSResult SetToolViewStyle(int16_t style) override { return SetOne(WSKeys::kToolViewStyle, WS::Decimal(style)); }
  WSResult GetToolViewStyle(int16_t& style) override { return Lenient(WSKeys::kToolViewStyle, style, 0); }
  WSResult SetToolSortStyle(int16_t style) override { return SetOne(WSKeys::kToolSortStyle, WS::Decimal(style)); }
  WSResult GetToolSortStyle(int16_t& style) override { return Lenient(WSKeys::kToolSortStyle, style, 0); }
  WSResult SetToolSetGroupPosition(bool flag) override {
    return SetOne(WSKeys::kToolSetGroupPosition, WS::BoolText(flag));
  }
  WSResult GetToolSetGroupPosition(bool& flag) override;
  WSResult SetActiveToolSet(int16_t index) override { return SetOne(WSKeys::kActiveToolSet, WS::Decimal(index)); }
  // Presets -1 rather than 0, so that a palette with no recorded active tool set differs from one
  // whose stored index is 0.
  WSResult GetActiveToolSet(int16_t& index) override { return Lenient(WSKeys::kActiveToolSet, index, -1); }
  WSResult SetTearOffToolPaletteStatus(bool tornOff) override;
  WSResult GetTearOffToolPaletteStatus(bool& tornOff) override;

 private:
  // A getter that takes a missing child (last error 6) as success with the
  // preset value.
  template <class Convert>
  WSResult LenientRead(const TXString& key, Convert&& convert);
  WSResult Lenient(const TXString& key, int16_t& value, int16_t preset);
};
