// Menu bar, menus, menu items and menu chunks.
#include "IIdentifierService.h"
#include "Items.h"

using namespace WSKeys;

namespace WSOps {
WSResult GetName(IXMLFileNode* node, int32_t& status, TXString& name) {
  // Set before the null test so that the early return already carries the failed status.
  status = kStatusFailed;
  if (!node) return kStatusFailed;
  WSResult r = node->GetNodeName(name);
  status = kStatusOK;
  return r;
}
WSResult SetResourceManagerID(IXMLFileNode* node, int16_t id) {
  return WS::SetValue(node, kResourceManagerID, WS::Decimal(id));
}
WSResult GetResourceManagerID(IXMLFileNode* node, int32_t& status, int16_t& id) {
  TXString text;
  if (WSResult r = WS::GetValue(node, kResourceManagerID, text, status)) return r;
  // Reached only after a successful read; on failure the caller's id is untouched.
  id = int16_t(WS::AtoI(text));
  return 0;
}
WSResult GetDisplayName(IXMLFileNode* node, int32_t& status, TXString& name) {
  NodePtr child;
  if (WSResult r = WS::FindChild(node, kDisplayName, child, status)) return r;
  if (WSResult r = child->GetNodeValue(name)) return r;
  WS::DecodeNameEscapes(name);
  return 0;
}
// The host's identifier service makes the stored form of a universal name.
WSResult WithIdentifierService(TXString& text, bool toStored) {
  void* raw = nullptr;
  if (WSResult r = WS::QueryItem(IID_IIdentifierService, &raw)) return r;
  // The query can report success and still give no object, so the pointer is tested separately
  // before use.
  if (!raw) return kStatusFailed;
  // The raw pointer is taken as an IYDUnknown first and then cast down to the service, since a
  // void pointer has to go back to the type it was made from before a cast within the class
  // hierarchy.
  auto* service = static_cast<Yardlow::Workspaces::IIdentifierService*>(static_cast<IYDUnknown*>(raw));
  WSResult r = toStored ? service->ToStoredName(text) : service->FromStoredName(text);
  // Releases the reference from the query before returning, whether the conversion worked or not.
  service->Release();
  return r;
}
WSResult SetUniversalName(IXMLFileNode* node, const TXString& name) {
  NodePtr child;
  if (WSResult r = WS::FindOrCreateChildNode(node, kUniversalName, child)) return r;
  // The service converts the text in place, so it works on a copy and the caller's const name
  // stays as it was.
  TXString stored = name;
  if (WSResult r = WithIdentifierService(stored, true)) return r;
  return child->SetNodeValue(stored);
}
WSResult GetUniversalName(IXMLFileNode* node, int32_t& status, TXString& name) {
  NodePtr child;
  if (WSResult r = WS::FindChild(node, kUniversalName, child, status)) return r;
  if (WSResult r = child->GetNodeValue(name)) return r;
  return WithIdentifierService(name, false);
}
}  // namespace WSOps

// ---- menu bar

WSResult CWorkspaceMenuBar::AddMenu(IWorkspaceMenu* menu) {
  return Frame([&]() -> WSResult {
    if (!fNode) return kStatusFailed;
    if (!menu) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    // The new child carries nothing but the menu's name as its element name; that name is all
    // GetMenu needs to find the definition.
    TXString id;
    if (WSResult r = menu->GetName(id)) return r;
    NodePtr made;
    if (WSResult r = fNode->CreateChildNode(id, &made)) return r;
    fStatus = kStatusOK;
    return 0;
  });
}

WSResult CWorkspaceMenuBar::GetMenuCount(int16_t& count) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    // The menu bar passes its own element as the list too, because its references are direct
    // children. Menus and chunks pass their menu items child there.
    return WS::CountChildren(fNode, fNode, count);
  });
}

WSResult CWorkspaceMenuBar::GetMenu(int16_t index, IWorkspaceMenu** inOutMenu) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!inOutMenu) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    WS::ReleaseOut(inOutMenu);
    NodePtr reference;
    if (WSResult r = WS::WalkTo(fNode, fNode, index, reference, fStatus)) return r;
    // The walk can succeed without finding a reference. The result is then 0 and no menu is bound,
    // so the caller has to look at the status that WalkTo left.
    if (!reference) return 0;
    TXString id;
    NodePtr root, menus, definition;
    if (WSResult r = reference->GetNodeName(id)) return r;
    // The menu bar sits directly under the root, so one step up is enough. Menus and menu items
    // lie one level deeper, inside a collection element, and use WS::Grandparent for the same
    // purpose.
    if (WSResult r = fNode->GetParentNode(&root)) return r;
    if (WSResult r = root->FindChildNode(kMenus, &menus)) return r;
    if (WSResult r = menus->FindChildNode(id, &definition)) return r;
    bool bound = false;
    if (WSResult r = BindNewItem<CWorkspaceMenu>(IID_IWorkspaceMenu, inOutMenu, definition.Get(), &bound)) return r;
    // The status turns OK only if the new object was really bound to the definition; a result of 0
    // alone does not say so.
    if (bound) fStatus = kStatusOK;
    return 0;
  });
}

// ---- menu

WSResult CWorkspaceMenu::GetName(TXString& name) {
  return Frame([&]() -> WSResult { return WSOps::GetName(fNode, fStatus, name); });
}
WSResult CWorkspaceMenu::SetResourceManagerID(int16_t id) {
  return ItemFrame([&]() { return WSOps::SetResourceManagerID(fNode, id); });
}
WSResult CWorkspaceMenu::GetResourceManagerID(int16_t& id) {
  return ItemFrame([&]() { return WSOps::GetResourceManagerID(fNode, fStatus, id); });
}
WSResult CWorkspaceMenu::SetDisplayName(const TXString& name) {
  return ItemFrame([&]() { return WS::SetValue(fNode, kDisplayName, name); });
}
WSResult CWorkspaceMenu::GetDisplayName(TXString& name) {
  return ItemFrame([&]() { return WSOps::GetDisplayName(fNode, fStatus, name); });
}

WSResult CWorkspaceMenu::AddReference(IYDUnknown* entry, bool insert, int16_t index) {
  return Frame([&]() -> WSResult {
    if (!fNode) return kStatusFailed;
    if (!entry) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    // Both entry interfaces have GetName in slot 3.
    TXString id;
    // Each later step runs only while r is 0, so every failure falls through to the one place that
    // sets the status. An entry that is neither an item nor a chunk fails here, before the
    // document is touched.
    WSResult r = 0;
    if (auto* item = dynamic_cast<IWorkspaceMenuItem*>(entry))
      r = item->GetName(id);
    else if (auto* chunk = dynamic_cast<IWorkspaceMenuChunk*>(entry))
      r = chunk->GetName(id);
    else
      r = kStatusFailed;
    NodePtr list, made;
    if (r == 0) r = WS::FindOrCreateChildNode(fNode, kMenuItems, list);
    if (r == 0) r = insert ? list->InsertChildNode(id, index, &made) : list->CreateChildNode(id, &made);
    // Any failure of the chain gets this status, not just a null entry, so the result is what
    // tells the causes apart.
    fStatus = r ? kStatusNullArgument : kStatusOK;
    return r;
  });
}
WSResult CWorkspaceMenu::AddItem(IYDUnknown* entry, int32_t) { return AddReference(entry, false, 0); }
WSResult CWorkspaceMenu::InsertItem(IYDUnknown* entry, int32_t, int16_t index) {
  return AddReference(entry, true, index);
}

WSResult CWorkspaceMenu::GetItemCount(int16_t& count) {
  return Frame([&]() -> WSResult {
    if (!fNode) return kStatusFailed;
    NodePtr list;
    // The result is not checked: a menu that never had an entry has no such child, and
    // CountChildren then gets a null list together with the menu's element.
    fNode->FindChildNode(kMenuItems, &list);
    return WS::CountChildren(fNode, list.Get(), count);
  });
}

WSResult CWorkspaceMenu::GetItem(int16_t index, IYDUnknown** inOutEntry, int32_t& kind) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!inOutEntry) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    WS::ReleaseOut(inOutEntry);
    NodePtr list, reference;
    fNode->FindChildNode(kMenuItems, &list);
    if (WSResult r = WS::WalkTo(fNode, list.Get(), index, reference, fStatus)) return r;
    if (!reference) return 0;
    TXString id;
    NodePtr root, items, definition;
    WSResult r = reference->GetNodeName(id);
    if (r == 0) r = WS::Grandparent(fNode, root);
    // This is the root's collection of definitions, not the menu's own child of the same key. The
    // path is root, menu items, then the element named by the reference.
    if (r == 0) r = root->FindChildNode(kMenuItems, &items);
    if (r == 0) r = items->FindChildNode(id, &definition);
    // Set ahead of the error test, so a reference whose definition is not found also reports 0. If
    // the walk finds no reference at all, kind keeps the caller's value.
    kind = 0;
    if (r) return r;
    NodePtr chunkType;
    if (definition->FindChildNode(kChunkType, &chunkType) == 0) {
      TXString text;
      // The third case takes every text that is not one of the first two, so an unknown type is
      // handled as a variable chunk and not refused.
      if (chunkType->GetNodeValue(text) == 0)
        kind = text.Compare(kRegularMenuChunk) == 0 ? 1 : text.Compare(kDynamicMenuChunk) == 0 ? 2 : 3;
    } else if (WS::LastErrorIsMissing(definition.Get(), true)) {
      // Provisional: a successful bind below replaces this with kStatusOK, since a missing chunk
      // type is the normal state of a menu item.
      fStatus = kStatusMissing;
    }
    bool bound = false;
    if (kind == 0) {
      // Bound through a pointer of the exact interface and then assigned, which converts it to
      // IYDUnknown correctly; casting the address of the caller's slot would skip that conversion.
      IWorkspaceMenuItem* item = nullptr;
      r = BindNewItem<CWorkspaceMenuItem>(IID_IWorkspaceMenuItem, &item, definition.Get(), &bound);
      *inOutEntry = item;
    } else {
      IWorkspaceMenuChunk* chunk = nullptr;
      r = BindNewItem<CWorkspaceMenuChunk>(IID_IWorkspaceMenuChunk, &chunk, definition.Get(), &bound);
      *inOutEntry = chunk;
    }
    if (r) return r;
    if (bound) fStatus = kStatusOK;
    return 0;
  });
}

// ---- menu item


WSResult CWorkspaceMenuItem::RemoveShortcutAndSubmenu() {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    fStatus = kStatusOK;
    WSResult r = 0;
    NodePtr child;
    // A child that is not there is no error: r stays 0, so an item with neither a shortcut nor a
    // submenu passes.
    if (fNode->FindChildNode(kShortcut, &child) == 0) r = child->DeleteNode();
    if (fNode->FindChildNode(kSubmenu, &child) == 0) r = child->DeleteNode();
    return r;
  });
}

WSResult CWorkspaceMenuItem::SetShortcut(char key, uint32_t modifiers) {
  // Where plain char is signed, a byte such as 0xE9 would be -23 and fail the comparison with 0x80
  // below.
  unsigned char byte = static_cast<unsigned char>(key);
  // Printable ASCII and everything from 0x80 up is accepted; control characters 0x00 to 0x1F and
  // 0x7F are not.
  bool accepted = (byte >= 0x20 && byte <= 0x7E) || byte >= 0x80;
  return Frame([&]() -> WSResult {
    // A refused key ends the call with result 0 before anything is removed, so the item keeps its
    // present shortcut or submenu.
    if (!accepted) return 0;
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    // Has to come before the shortcut child is created, or it would delete the new one.
    if (WSResult r = RemoveShortcutAndSubmenu()) return r;
    NodePtr shortcut;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kShortcut, shortcut)) return r;
    if (WSResult r = shortcut->SetNodeAttributeValue(kKey, WS::KeyChar(key))) return r;
    WSResult r = shortcut->SetNodeAttributeValue(kModifiers, WS::Decimal(modifiers));
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceMenuItem::RemoveShortcut() {
  return ItemFrame([&]() -> WSResult {
    NodePtr shortcut;
    // Creating the child first makes the call work alike for an item with no shortcut: an empty
    // element is made and deleted again at once.
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kShortcut, shortcut)) return r;
    shortcut->DeleteNode();
    return 0;
  });
}

WSResult CWorkspaceMenuItem::GetShortcut(char& key, int32_t& modifiers) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    NodePtr shortcut;
    if (WSResult r = WS::FindChild(fNode, kShortcut, shortcut, fStatus)) return r;
    TXString text;
    // A missing key attribute is tolerated and leaves key unchanged; the result of the call
    // depends on the modifiers alone.
    if (shortcut->GetNodeAttributeValue(kKey, text) == 0) key = WS::KeyOf(text);
    TXString mods;
    WSResult r = shortcut->GetNodeAttributeValue(kModifiers, mods);
    if (r == 0) modifiers = WS::AtoI(mods);
    return r;
  });
}

WSResult CWorkspaceMenuItem::SetSubmenu(IWorkspaceMenu* menu) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!menu) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    if (WSResult r = RemoveShortcutAndSubmenu()) return r;
    NodePtr submenu;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kSubmenu, submenu)) return r;
    TXString id;
    if (WSResult r = menu->GetName(id)) return r;
    // The submenu is linked by name, held here as the element's value, whereas a menu bar
    // reference holds the name as its element name. GetSubmenu looks this value up among the
    // root's menus.
    WSResult r = submenu->SetNodeValue(id);
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceMenuItem::GetSubmenu(IWorkspaceMenu** inOutMenu) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!inOutMenu) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    WS::ReleaseOut(inOutMenu);
    TXString id;
    if (WSResult r = WS::GetValue(fNode, kSubmenu, id, fStatus)) return r;
    NodePtr root, menus, definition;
    WSResult r = WS::Grandparent(fNode, root);
    if (r == 0) r = root->FindChildNode(kMenus, &menus);
    if (r == 0) r = menus->FindChildNode(id, &definition);
    if (r) return r;
    bool bound = false;
    if (WSResult q = BindNewItem<CWorkspaceMenu>(IID_IWorkspaceMenu, inOutMenu, definition.Get(), &bound)) return q;
    if (bound) fStatus = kStatusOK;
    return 0;
  });
}

// ---- menu chunk


WSResult CWorkspaceMenuChunk::GetChunkType(int32_t& type) {
  return ItemFrame([&]() -> WSResult {
    TXString text;
    if (WSResult r = WS::GetValue(fNode, kChunkType, text, fStatus)) return r;
    // The order fixes the numbers, since type is the position plus one: dynamic is at position 1
    // and gives 2. SetChunkType and CWorkspaceMenu::GetItem use the same numbering and must change
    // with it.
    const TXString* kinds[] = {&kRegularMenuChunk, &kDynamicMenuChunk, &kVariableMenuChunk};
    for (int32_t k = 0; k < 3; ++k)
      if (text.Compare(*kinds[k]) == 0) {
        type = k + 1;
        return 0;
      }
    return kResultWalkError;
  });
}

WSResult CWorkspaceMenuChunk::SetChunkType(int32_t type) {
  return ItemFrame([&]() -> WSResult {
    NodePtr child;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kChunkType, child)) return r;
    const TXString* text = type == 1 ? &kRegularMenuChunk : type == 2 ? &kDynamicMenuChunk
                          : type == 3 ? &kVariableMenuChunk : nullptr;
    if (!text) {
      fStatus = kStatusNullArgument;
      return kResultBadArgument;
    }
    return child->SetNodeValue(*text);
  });
}

WSResult CWorkspaceMenuChunk::AddChunkItem(const TXString& text, bool hasShortcut, char key, uint32_t modifiers) {
  return ItemFrame([&]() -> WSResult {
    NodePtr list, item;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kMenuItems, list)) return r;
    // Always makes a new child. Chunk items share one element name, so a find-or-create call could
    // return an existing item and its text would be overwritten.
    if (WSResult r = list->CreateChildNode(kChunkItem, &item)) return r;
    if (WSResult r = item->SetNodeValue(text)) return r;
    // A key of 0 counts as no shortcut even when the flag is set; GetChunkItem then reports
    // hasShortcut as false.
    if (hasShortcut && key != 0) {
      // On a chunk item the key lies in an attribute named by kShortcut on the item itself. A menu
      // item has a child element of that name, with the key in its kKey attribute.
      if (WSResult r = item->SetNodeAttributeValue(kShortcut, WS::KeyChar(key))) return r;
      return item->SetNodeAttributeValue(kModifiers, WS::Decimal(modifiers));
    }
    return 0;
  });
}

WSResult CWorkspaceMenuChunk::RemoveAllChunkItems() {
  return ItemFrame([&]() -> WSResult {
    NodePtr list;
    if (WSResult r = fNode->FindChildNode(kMenuItems, &list)) return r;
    IXMLFileNode* current = nullptr;
    // A list without children is already empty, so this counts as success.
    if (list->GetFirstChildNodeForRemoval(&current) != 0) return 0;
    WSResult r = 0;
    while (current) {
      IXMLFileNode* held = current;
      // Moves on before the deletion, because the next sibling has to be found from a node that is
      // still in the list. With items A and B, held is A and current becomes B, and then A is
      // deleted. A nonzero result marks the end and stops the loop.
      if (list->GetNextChildNodeForRemoval(&current) != 0) current = nullptr;
      r = held->DeleteNode();
      // The loop holds plain pointers, so each node's reference is given back by hand, also when
      // its deletion failed.
      held->Release();
      if (r) break;
    }
    // After a break current still holds the next, unvisited node; at the normal end it is null.
    if (current) current->Release();
    return r;
  });
}

WSResult CWorkspaceMenuChunk::GetChunkItemCount(int16_t& count) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    NodePtr list;
    fNode->FindChildNode(kMenuItems, &list);
    return WS::CountChildren(fNode, list.Get(), count);
  });
}

// The shared way to one chunk item: work runs inside the frame with the item found, and its result
// becomes the result of the call. If the walk finds no item, work is not called and the result is
// 0, so callers tell this case by the status.
template <class Work>
WSResult CWorkspaceMenuChunk::AtChunkItem(int16_t index, Work&& work) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    NodePtr list, item;
    fNode->FindChildNode(kMenuItems, &list);
    if (WSResult r = WS::WalkTo(fNode, list.Get(), index, item, fStatus)) return r;
    if (!item) return 0;
    return work(item.Get());
  });
}

WSResult CWorkspaceMenuChunk::GetChunkItem(int16_t index, TXString& text, bool& hasShortcut, char& key,
                                           int32_t& modifiers) {
  return AtChunkItem(index, [&](IXMLFileNode* item) -> WSResult {
    if (WSResult r = item->GetNodeValue(text)) return r;
    WS::DecodeNameEscapes(text);
    TXString shortcut;
    if (item->GetNodeAttributeValue(kShortcut, shortcut) != 0) {
      // Without the attribute, key and modifiers keep the caller's values, so they mean something
      // only when hasShortcut is true.
      hasShortcut = false;
      return 0;
    }
    // Set before the modifiers are read, so when that read fails the caller gets an error but
    // already has the flag and the key.
    hasShortcut = true;
    key = WS::KeyOf(shortcut);
    TXString mods;
    WSResult r = item->GetNodeAttributeValue(kModifiers, mods);
    if (r == 0) modifiers = WS::AtoI(mods);
    return r;
  });
}

WSResult CWorkspaceMenuChunk::SetChunkItemShortcut(int16_t index, const char* key, const uint32_t* modifiers) {
  return AtChunkItem(index, [&](IXMLFileNode* item) -> WSResult {
    // Tested inside the work, so after the walk: an index without an item returns 0 even when a
    // pointer is null.
    if (!key || !modifiers) return kStatusFailed;
    if (item->SetNodeAttributeValue(kShortcut, WS::KeyChar(*key)) != 0) return 0;
    return item->SetNodeAttributeValue(kModifiers, WS::Decimal(*modifiers));
  });
}

WSResult CWorkspaceMenuChunk::RemoveChunkItemShortcut(int16_t index) {
  return AtChunkItem(index, [&](IXMLFileNode* item) -> WSResult {
    // An item with no shortcut to delete counts as done, and its modifiers are then left alone.
    if (item->DeleteNodeAttribute(kShortcut) != 0) return 0;
    return item->DeleteNodeAttribute(kModifiers);
  });
}
