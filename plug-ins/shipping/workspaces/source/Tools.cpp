// Tools, tool sets, tool palettes and the resource-manager palette's own
// settings.
#include <cstring>

#include "HostRoutines.h"
#include "Items.h"

using namespace WSKeys;

// ---- tool

WSResult CWorkspaceTool::SetShortcut(char key, uint32_t modifiers) {
  return ItemFrame([&]() -> WSResult {
    NodePtr shortcut;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kShortcut, shortcut)) return r;
    // The key is stored as its byte in hexadecimal and the modifiers as decimal text, so 'A' with
    // modifiers 3 becomes "0x41" and "3". GetShortcut parses the same two forms, so both methods
    // must change together.
    if (WSResult r = shortcut->SetNodeAttributeValue(kKey, WS::KeyCodeText(uint8_t(key)))) return r;
    return shortcut->SetNodeAttributeValue(kModifiers, WS::Decimal(modifiers));
  });
}
WSResult CWorkspaceTool::RemoveShortcut() {
  return ItemFrame([&]() -> WSResult {
    NodePtr shortcut;
    // Finding or creating before deleting makes removal succeed for a tool that has no shortcut:
    // the element is created and deleted again, instead of the call failing as missing.
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kShortcut, shortcut)) return r;
    return shortcut->DeleteNode();
  });
}
WSResult CWorkspaceTool::GetShortcut(char& key, int32_t& modifiers) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    NodePtr shortcut;
    // A tool without a shortcut element ends here. The key is written only after its attribute was
    // read, and the modifiers only after theirs, so a failure on the second attribute leaves a new
    // key beside the old modifiers.
    if (WSResult r = WS::FindChild(fNode, kShortcut, shortcut, fStatus)) return r;
    TXString text;
    if (WSResult r = shortcut->GetNodeAttributeValue(kKey, text)) return r;
    key = char(WS::ParseKeyCode(text));
    TXString mods;
    if (WSResult r = shortcut->GetNodeAttributeValue(kModifiers, mods)) return r;
    modifiers = WS::AtoI(mods);
    return 0;
  });
}

// ---- tool set

WSResult CWorkspaceToolSet::GetName(TXString& name) {
  return Frame([&]() -> WSResult { return WSOps::GetName(fNode, fStatus, name); });
}
WSResult CWorkspaceToolSet::SetDisplayName(const TXString& name) {
  return ItemFrame([&]() -> WSResult {
    NodePtr child;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kDisplayName, child)) return r;
    child->SetNodeValue(name);
    return 0;
  });
}
WSResult CWorkspaceToolSet::GetDisplayName(TXString& name) {
  return ItemFrame([&]() { return WSOps::GetDisplayName(fNode, fStatus, name); });
}

// Writes one icon as two children of the set: the bytes under dataKey, then their count as decimal
// text under sizeKey. The size is written only once the bytes are stored, and ReadIconHalf needs
// both. It expects fNode to be bound, which SetIcon checks.
WSResult CWorkspaceToolSet::IconHalf(const TXString& dataKey, const TXString& sizeKey, const void* data,
                                     size_t size) {
  NodePtr bytes;
  if (WSResult r = WS::FindOrCreateChildNode(fNode, dataKey, bytes)) return r;
  if (WSResult r = bytes->SetNodeBinaryValue(data, size)) return r;
  return WS::SetValue(fNode, sizeKey, WS::Decimal(int64_t(size)));
}

WSResult CWorkspaceToolSet::SetIcon(const void* data, size_t size, const void* retinaData, size_t retinaSize) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    // The result and the status can speak of different halves. The result is that of the standard
    // icon; when retina data is given, the status is that of the retina icon. A stored standard
    // icon with a failed retina one therefore answers 0 with status 1.
    WSResult r = IconHalf(kToolSetIcon, kToolSetIconSize, data, size);
    if (r == 0) fStatus = kStatusOK;
    if (retinaData) {
      fStatus = kStatusFailed;
      if (IconHalf(kToolSetIconRetina, kToolSetIconSizeRetina, retinaData, retinaSize) == 0) fStatus = kStatusOK;
    }
    return r;
  });
}

// The block is as large as the stored size says, and never receives more
// than that many bytes. The size comes from the file: a size beyond the
// bytes the icon element holds is cut to them (a corrupt size must not make
// the host hand out gigabytes), and without the element there is no block.
WSResult CWorkspaceToolSet::ReadIconHalf(const TXString& dataKey, const TXString& sizeKey, void*& data,
                                         size_t& size) {
  // Clearing both outputs first means that a missing size element hands back null and 0, not the
  // caller's old values.
  data = nullptr;
  size = 0;
  TXString text;
  if (WSResult r = WS::GetValue(fNode, sizeKey, text, fStatus)) return r;
  int32_t stored = WS::AtoI(text);
  // A negative or zero size counts as no icon: the answer is 0 with no block.
  size = stored > 0 ? size_t(stored) : 0;
  if (size == 0) return 0;
  NodePtr bytes;
  if (WSResult r = WS::FindChild(fNode, dataKey, bytes, fStatus)) {
    size = 0;
    return r;
  }
  // The call with a null buffer only asks how many bytes the element holds. With 5000 stored and
  // 1200 held the block gets 1200 bytes; with 800 stored and 1200 held it gets 800.
  size_t held = 0;
  if (bytes->GetNodeBinaryValue(nullptr, held) == 0 && held < size) size = held;
  if (size == 0) return 0;
  // The block comes from the host's allocator through gHostCallBack, which is the right one only
  // inside Frame, so this helper must be called from within it. The block is passed out in data
  // and is not freed here, even when the read below fails.
  data = JD_AllocateMemory(gHostCallBack, size);
  if (!data) return 0;
  size_t count = size;
  WSResult r = bytes->GetNodeBinaryValue(data, count);
  // If fewer bytes arrive than were asked for, the rest of the block is zeroed so that the caller
  // never sees uninitialised memory.
  if (r == 0 && count < size) std::memset(static_cast<char*>(data) + count, 0, size - count);
  return r;
}

WSResult CWorkspaceToolSet::GetIcon(void*& data, size_t& size, void*& retinaData, size_t& retinaSize) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    WSResult r = ReadIconHalf(kToolSetIcon, kToolSetIconSize, data, size);
    // The retina icon is optional: its result is dropped and the answer stays that of the standard
    // icon. The status is reset first so that it does not carry over from the first read.
    fStatus = kStatusFailed;
    ReadIconHalf(kToolSetIconRetina, kToolSetIconSizeRetina, retinaData, retinaSize);
    return r;
  });
}

WSResult CWorkspaceToolSet::AddTool(IWorkspaceTool* tool) {
  return ItemFrame([&]() -> WSResult {
    if (!tool) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    TXString id;
    // The set stores only an empty element bearing the tool's name. The definition stays under the
    // root, where ToolByEntry looks it up by that name, so renaming a definition breaks the link
    // from its sets.
    if (WSResult r = tool->GetName(id)) return r;
    NodePtr tools, entry;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kTools, tools)) return r;
    return tools->CreateChildNode(id, &entry);
  });
}

WSResult CWorkspaceToolSet::AddSubTool(IWorkspaceTool* parent, IWorkspaceTool* tool) {
  return ItemFrame([&]() -> WSResult {
    if (!parent || !tool) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    NodePtr tools, entry, subTools, made;
    // The parent must already be an entry of this set, so the list and the entry are searched for
    // and not created. Only the parent's own list of sub-tools is made on demand, for its first
    // sub-tool.
    if (WSResult r = WS::FindChild(fNode, kTools, tools, fStatus)) return r;
    TXString parentID, id;
    if (WSResult r = parent->GetName(parentID)) return r;
    if (WSResult r = WS::FindChild(tools.Get(), parentID, entry, fStatus)) return r;
    if (WSResult r = WS::FindOrCreateChildNode(entry.Get(), kTools, subTools)) return r;
    if (WSResult r = tool->GetName(id)) return r;
    return subTools->CreateChildNode(id, &made);
  });
}

WSResult CWorkspaceToolSet::GetToolCount(int16_t& count) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    NodePtr tools;
    // The result is ignored on purpose: a set without a list leaves tools null, which
    // CountChildren counts as 0.
    fNode->FindChildNode(kTools, &tools);
    return WS::CountChildren(fNode, tools.Get(), count);
  });
}

// The definition under the root's "Tools" of the entry's name.
WSResult CWorkspaceToolSet::ToolByEntry(IXMLFileNode* entry, IWorkspaceTool** inOutTool) {
  TXString id;
  if (WSResult r = entry->GetNodeName(id)) return r;
  NodePtr root, tools, definition;
  // A set lies two levels below the root (root, list of sets, set), so its grandparent is the
  // root. The root's kTools child holds the definitions, while the child of the same name in a set
  // holds only entries that refer to them.
  WSResult r = WS::Grandparent(fNode, root);
  if (r == 0) r = root->FindChildNode(kTools, &tools);
  if (r == 0) r = tools->FindChildNode(id, &definition);
  if (r) return r;
  bool bound = false;
  if (WSResult q = BindNewItem<CWorkspaceTool>(IID_IWorkspaceTool, inOutTool, definition.Get(), &bound)) return q;
  // When the host supplies an object of another class, nothing is bound: the answer is still 0 but
  // the status stays at 1, so callers need to look at both.
  if (bound) fStatus = kStatusOK;
  return 0;
}

WSResult CWorkspaceToolSet::GetTool(int16_t index, IWorkspaceTool** inOutTool, bool& hasSubTools) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!inOutTool) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    // The caller may pass in the object from its previous call. It is released and the pointer
    // emptied before anything can fail, so no later return leaves a stale object behind.
    WS::ReleaseOut(inOutTool);
    NodePtr tools, entry, sub;
    fNode->FindChildNode(kTools, &tools);
    if (WSResult r = WS::WalkTo(fNode, tools.Get(), index, entry, fStatus)) return r;
    // A negative index gets here: the answer is 0 with status 10 and an empty *inOutTool.
    if (!entry) return 0;
    // The flag tells that the entry has a list of sub-tools, even an empty one. It is left
    // unwritten when no entry was found.
    hasSubTools = entry->FindChildNode(kTools, &sub) == 0;
    return ToolByEntry(entry.Get(), inOutTool);
  });
}

// The count leaves the status at 1.
WSResult CWorkspaceToolSet::GetSubToolCount(IWorkspaceTool* parent, int16_t& count) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!parent) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    TXString id;
    if (WSResult r = parent->GetName(id)) return r;
    NodePtr tools, entry;
    if (WSResult r = fNode->FindChildNode(kTools, &tools)) return r;
    // The loop ends only by a match or by a failing step. A parent that is not in this set
    // therefore returns the code of the step past the last entry, and count is not written.
    for (WSResult r = WS::FirstChild(tools.Get(), entry);; r = WS::StepNext(entry)) {
      if (r) return r;
      TXString name;
      if (WSResult n = entry->GetNodeName(name)) return n;
      if (name.Compare(id) == 0) break;
    }
    NodePtr sub;
    // An entry without sub-tools leaves sub null and is counted as 0, not reported as an error.
    entry->FindChildNode(kTools, &sub);
    return WS::CountChildren(entry.Get(), sub.Get(), count);
  });
}

WSResult CWorkspaceToolSet::GetSubTool(IWorkspaceTool* parent, int16_t index, IWorkspaceTool** inOutTool) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!inOutTool) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    WS::ReleaseOut(inOutTool);
    // Checked after the release above, so a null parent also leaves *inOutTool empty.
    if (!parent) return kStatusFailed;
    TXString id;
    if (WSResult r = parent->GetName(id)) return r;
    NodePtr tools, entry, sub, subEntry;
    if (WSResult r = WS::FindChild(fNode, kTools, tools, fStatus)) return r;
    if (WSResult r = WS::FindChild(tools.Get(), id, entry, fStatus)) return r;
    // An entry without a list of sub-tools is reported as missing here, whereas GetSubToolCount
    // answers 0 for the same entry.
    if (WSResult r = entry->FindChildNode(kTools, &sub)) {
      fStatus = kStatusMissing;
      return r;
    }
    if (WSResult r = WS::WalkTo(fNode, sub.Get(), index, subEntry, fStatus, false)) return r;
    if (!subEntry) return 0;
    // Sub-tool entries refer to the same definitions under the root as the top-level entries do,
    // so the lookup is shared with GetTool.
    return ToolByEntry(subEntry.Get(), inOutTool);
  });
}

// ---- tool palette

void CWorkspaceToolPalette::SetNode(IXMLFileNode* node) {
  TWorkspaceSizeablePalette::SetNode(node);
  // Binding also writes: the element is marked as a tool palette each time it is bound, including
  // one that was just read from a file. A null node only unbinds.
  if (node) node->SetNodeAttributeValue(kToolPaletteStatus, kTrue);
}

WSResult CWorkspaceToolPalette::GetDisplayName(TXString& name) {
  return ItemFrame([&]() { return WSOps::GetDisplayName(fNode, fStatus, name); });
}

WSResult CWorkspaceToolPalette::AddToolSet(IWorkspaceToolSet* toolSet) {
  return ItemFrame([&]() -> WSResult {
    if (!toolSet) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    NodePtr list, made;
    if (WSResult r = WS::FindOrCreateChildNode(fNode, kToolSets, list)) return r;
    TXString name;
    if (WSResult r = toolSet->GetName(name)) return r;
    // As with AddTool, only a reference by name is stored; GetToolSet resolves it against the
    // root's list of sets.
    return list->CreateChildNode(name, &made);
  });
}

WSResult CWorkspaceToolPalette::GetToolSetCount(int16_t& count) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    NodePtr list;
    // The result is ignored so that a palette without a list counts 0 sets; the status may then
    // still tell that the list is missing.
    WS::FindChild(fNode, kToolSets, list, fStatus);
    return WS::CountChildren(fNode, list.Get(), count);
  });
}

WSResult CWorkspaceToolPalette::GetToolSet(int16_t index, IWorkspaceToolSet** inOutToolSet) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    if (!inOutToolSet) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    WS::ReleaseOut(inOutToolSet);
    NodePtr list, reference;
    WS::FindChild(fNode, kToolSets, list, fStatus);
    if (WSResult r = WS::WalkTo(fNode, list.Get(), index, reference, fStatus)) return r;
    if (!reference) return 0;
    // The child found so far is only a reference. Its name leads to the definition in the root's
    // kToolSets list, and the new object is bound to that definition, so edits made through it
    // show in every palette that refers to the set. A reference without a definition returns the
    // lookup's error with status 1.
    TXString name;
    if (WSResult r = reference->GetNodeName(name)) return r;
    NodePtr root, sets, definition;
    if (WSResult r = WS::Grandparent(fNode, root)) return r;
    if (WSResult r = root->FindChildNode(kToolSets, &sets)) return r;
    if (WSResult r = sets->FindChildNode(name, &definition)) return r;
    bool bound = false;
    if (WSResult r = BindNewItem<CWorkspaceToolSet>(IID_IWorkspaceToolSet, inOutToolSet, definition.Get(), &bound))
      return r;
    if (bound) fStatus = kStatusOK;
    return 0;
  });
}

// Reads an optional setting. The callable is run with null to store the preset, and again with the
// text once one was read, so the output is defined on every path past the element check. A missing
// child is a success with the preset; any other lookup failure answers 1, with the preset still in
// place.
template <class Convert>
WSResult CWorkspaceToolPalette::LenientRead(const TXString& key, Convert&& convert) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fNode) return kStatusFailed;
    convert(nullptr);  // the preset value
    NodePtr child;
    if (fNode->FindChildNode(key, &child) != 0) {
      // Passing false accepts only last error 6 as missing, so a general failure (3) is not
      // mistaken for an unset value.
      if (!WS::LastErrorIsMissing(fNode, false)) return kStatusFailed;
      fStatus = kStatusOK;
      return 0;
    }
    TXString text;
    if (WSResult r = child->GetNodeValue(text)) return r;
    convert(&text);
    fStatus = kStatusOK;
    return 0;
  });
}

WSResult CWorkspaceToolPalette::Lenient(const TXString& key, int16_t& value, int16_t preset) {
  return LenientRead(key, [&](const TXString* text) { value = text ? int16_t(WS::AtoI(*text)) : preset; });
}

WSResult CWorkspaceToolPalette::GetToolSetGroupPosition(bool& flag) {
  // A null text makes the flag false, which is therefore its preset.
  return LenientRead(kToolSetGroupPosition, [&](const TXString* text) { flag = text && WS::IsTrue(*text); });
}

WSResult CWorkspaceToolPalette::SetTearOffToolPaletteStatus(bool tornOff) {
  return ItemFrame([&]() { return fNode->SetNodeAttributeValue(kTearOffToolPaletteStatus, WS::BoolText(tornOff)); });
}

WSResult CWorkspaceToolPalette::GetTearOffToolPaletteStatus(bool& tornOff) {
  return ItemFrame([&]() -> WSResult {
    TXString text;
    WSResult r = fNode->GetNodeAttributeValue(kTearOffToolPaletteStatus, text);
    // A missing or unreadable attribute means not torn off. The work answers 0 in either case, so
    // ItemFrame sets status 0.
    tornOff = r == 0 && WS::IsTrue(text);
    return 0;
  });
}

// ---- resource-manager palette

WSResult CWorkspaceResourceManagerPalette::Put(const char* literal, const TXString& text) {
  // Put and Read open no frame of their own: the reference check, the current call-back and the
  // catching of exceptions are left to the caller. Put leaves the status untouched on a failed
  // write, while Read sets it to 1 before it starts.
  if (!fNode) return kStatusMissing;
  NodePtr child;
  if (WSResult r = WS::FindOrCreateChildNode(fNode, TXString(literal), child)) return r;
  if (WSResult r = child->SetNodeValue(text)) return r;
  fStatus = kStatusOK;
  return 0;
}

WSResult CWorkspaceResourceManagerPalette::Read(const char* literal, TXString& text) {
  fStatus = kStatusFailed;
  if (!fNode) return kStatusFailed;
  NodePtr child;
  if (WSResult r = WS::FindChild(fNode, TXString(literal), child, fStatus)) return r;
  if (WSResult r = child->GetNodeValue(text)) return r;
  fStatus = kStatusOK;
  return 0;
}
