// The workspace file's hand-out of its items, and its key bindings.
#include <algorithm>
#include <cstdio>
#include <string>

#include "IIdentifierService.h"
#include "Win32Keyboard.h"
#include "Win32Text.h"
#include "WorkspaceFile.h"

using namespace WSKeys;

namespace {
// Asks the identifier service for the id under which the item of this kind and name is stored. The
// service reference is released before the result goes back, whether the look-up worked or not. A
// query that returns 0 but yields no pointer counts as kStatusFailed.
WSResult ItemIdentifier(int32_t kind, const TXString& name, TXString& id) {
  void* raw = nullptr;
  if (WSResult r = JD_YDQueryInterface(IID_IIdentifierService, &raw)) return r;
  if (!raw) return kStatusFailed;
  auto* service = static_cast<IIdentifierService*>(static_cast<IYDUnknown*>(raw));
  WSResult r = service->GetItemIdentifier(kind, name, id);
  service->Release();
  return r;
}

struct KeyPair {
  uint8_t windows;
  uint8_t mac;
};
// These keys convert with keypad false, and GetKeyText asks the keyboard layout for their text.
// The mac codes here end at 0x32 and those of kKeypadKeys start at 0x41, so no code is in both
// tables and the search order does not affect the answer.
constexpr KeyPair kMainKeys[] = {
    {0xDE, 0x27}, {0xBC, 0x2B}, {0xBD, 0x1B}, {0xBE, 0x2F}, {0xBF, 0x2C}, {0x30, 0x1D}, {0x31, 0x12}, {0x32, 0x13},
    {0x33, 0x14}, {0x34, 0x15}, {0x35, 0x17}, {0x36, 0x16}, {0x37, 0x1A}, {0x38, 0x1C}, {0x39, 0x19}, {0xBA, 0x29},
    {0xBB, 0x18}, {0x41, 0x00}, {0x42, 0x0B}, {0x43, 0x08}, {0x44, 0x02}, {0x45, 0x0E}, {0x46, 0x03}, {0x47, 0x05},
    {0x48, 0x04}, {0x49, 0x22}, {0x4A, 0x26}, {0x4B, 0x28}, {0x4C, 0x25}, {0x4D, 0x2E}, {0x4E, 0x2D}, {0x4F, 0x1F},
    {0x50, 0x23}, {0x51, 0x0C}, {0x52, 0x0F}, {0x53, 0x01}, {0x54, 0x11}, {0x55, 0x20}, {0x56, 0x09}, {0x57, 0x0D},
    {0x58, 0x07}, {0x59, 0x10}, {0x5A, 0x06}, {0xDB, 0x21}, {0xDC, 0x2A}, {0xDD, 0x1E}, {0xC0, 0x32},
};
// GetKeyText builds the text of these keys itself. A new row with a Windows code it does not
// handle would leave the text unset.
constexpr KeyPair kKeypadKeys[] = {
    {0x60, 0x52}, {0x61, 0x53}, {0x62, 0x54}, {0x63, 0x55}, {0x64, 0x56}, {0x65, 0x57}, {0x66, 0x58},
    {0x67, 0x59}, {0x68, 0x5B}, {0x69, 0x5C}, {0x6A, 0x43}, {0x6B, 0x45}, {0x6D, 0x4E}, {0x6E, 0x41},
    {0x6F, 0x4B}, {0x70, 0x7A}, {0x71, 0x78}, {0x72, 0x63}, {0x73, 0x76}, {0x74, 0x60}, {0x75, 0x61},
    {0x76, 0x62}, {0x77, 0x64}, {0x78, 0x65}, {0x79, 0x6D}, {0x7A, 0x67}, {0x7B, 0x6F},
};
// 47 main keys and 27 keypad keys; adding or dropping a row stops the build until the total is
// changed too.
static_assert(sizeof kMainKeys / sizeof kMainKeys[0] + sizeof kKeypadKeys / sizeof kKeypadKeys[0] == 74);

// Defaults of miscellaneous bindings 9 to 16.
constexpr uint8_t kMiscDefaults[8] = {0x06, 0x2C, 0x32, 0x2A, 0x0B, 0x26, 0x28, 0x2E};

// Mac code 0x00 is a real row in kMainKeys, so zero cannot mark a missing key.
constexpr uint8_t kNoKey = 0xFF;

}  // namespace

// Hands out the one object kept in fMenuBar, where CreateItem and GetItem bind a new object on
// each call. Without that object, or with a null inOut, the call fails.
WSResult CWorkspaceFile::GetMenuBar(IWorkspaceMenuBar** inOut) {
  return OpenFrame([&]() -> WSResult {
    WS::ReleaseOut(inOut);
    fStatus = kStatusFailed;
    if (!inOut || !fMenuBar) return kStatusFailed;
    auto* bar = dynamic_cast<CWorkspaceMenuBar*>(fMenuBar);
    // A count of 1 means that only fMenuBar holds the object, so it can be bound afresh to the
    // current root's menu bar element, which is made if absent. While a caller holds the bar its
    // node is left alone, since a change would move that caller to another element.
    if (bar && bar->RefCount() == 1) {
      NodePtr root, element;
      if (WSResult r = Root(root)) return r;
      if (WSResult r = WS::FindOrCreateChildNode(root.Get(), kMenuBar, element)) return r;
      bar->SetNode(element.Get());
    }
    // The caller gets its own reference; without it, the caller's Release would drop the one
    // fMenuBar relies on.
    fMenuBar->AddRef();
    *inOut = fMenuBar;
    fStatus = kStatusOK;
    return 0;
  });
}

// Finds or makes the element id under container, itself made on demand, and binds a new C to it.
// An id that exists is neither refused nor reset: its content stays as it is. fOpen is not tested
// here.
template <class C, class I>
WSResult CWorkspaceFile::CreateItem(const TXString& container, const TXString& id, I** inOut, const YDIID& iid) {
  fStatus = kStatusFailed;
  // This runs ahead of the null check, so it relies on ReleaseOut accepting a null inOut. Clearing
  // first also keeps a later failure from leaving the caller with the old interface.
  WS::ReleaseOut(inOut);
  if (!inOut) return kStatusFailed;
  NodePtr root, list, element;
  if (WSResult r = Root(root)) return r;
  if (WSResult r = WS::FindOrCreateChildNode(root.Get(), container, list)) return r;
  if (list->FindChildNode(id, &element) != 0)
    if (WSResult r = list->CreateChildNode(id, &element)) return r;
  if (WSResult r = BindNewItem<C>(iid, inOut, element.Get())) return r;
  fStatus = kStatusOK;
  return 0;
}

// Follows the path of CreateItem with look-ups only: a missing container or id ends the call with
// the look-up's result, and no element is added.
template <class C, class I>
WSResult CWorkspaceFile::GetItem(const TXString& container, const TXString& id, I** inOut, const YDIID& iid) {
  fStatus = kStatusFailed;
  WS::ReleaseOut(inOut);
  if (!inOut) return kStatusFailed;
  NodePtr root, list, element;
  if (WSResult r = Root(root)) return r;
  if (WSResult r = FindChildElement(root.Get(), container, list)) return r;
  if (WSResult r = FindChildElement(list.Get(), id, element)) return r;
  if (WSResult r = BindNewItem<C>(iid, inOut, element.Get())) return r;
  fStatus = kStatusOK;
  return 0;
}

WSResult CWorkspaceFile::CreateMenuItem(const TXString& id, IWorkspaceMenuItem** inOut) {
  return OpenFrame([&] { return CreateItem<CWorkspaceMenuItem>(kMenuItems, id, inOut, IID_IWorkspaceMenuItem); });
}
WSResult CWorkspaceFile::CreateMenu(const TXString& id, IWorkspaceMenu** inOut) {
  return OpenFrame([&] { return CreateItem<CWorkspaceMenu>(kMenus, id, inOut, IID_IWorkspaceMenu); });
}
WSResult CWorkspaceFile::CreateTool(const TXString& id, IWorkspaceTool** inOut) {
  return OpenFrame([&] { return CreateItem<CWorkspaceTool>(kTools, id, inOut, IID_IWorkspaceTool); });
}
WSResult CWorkspaceFile::CreateToolSet(const TXString& id, IWorkspaceToolSet** inOut) {
  return OpenFrame([&] { return CreateItem<CWorkspaceToolSet>(kToolSets, id, inOut, IID_IWorkspaceToolSet); });
}
// Chunks share the kMenuItems container with single menu items, so the same id given to
// CreateMenuItem reaches the same element. The type is written on each call, also to an element
// that was there before. If SetChunkType fails, the caller still holds the chunk in *inOut.
WSResult CWorkspaceFile::CreateMenuChunk(const TXString& id, int32_t chunkType, IWorkspaceMenuChunk** inOut) {
  return OpenFrame([&]() -> WSResult {
    if (WSResult r = CreateItem<CWorkspaceMenuChunk>(kMenuItems, id, inOut, IID_IWorkspaceMenuChunk)) return r;
    fStatus = kStatusFailed;
    auto* chunk = dynamic_cast<CWorkspaceMenuChunk*>(*inOut);
    if (!chunk) return 0;
    WSResult r = chunk->SetChunkType(chunkType);
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

// An existing palette is handed out with its settings unchanged. A new one gets its starting
// values in two steps: AddPalette writes the window settings and the size, then the setters at the
// end write what only a tool palette has.
WSResult CWorkspaceFile::CreateToolPalette(const TXString& id, IWorkspaceToolPalette** inOut) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    WS::ReleaseOut(inOut);
    if (!inOut) return kStatusFailed;
    NodePtr root, palettes, element;
    if (WSResult r = Root(root)) return r;
    // The order matters: palettes can be used only once the first look-up has succeeded. A
    // document without the container counts as new too, and AddPalette then makes both elements.
    bool isNew = root->FindChildNode(kPalettes, &palettes) != 0 || palettes->FindChildNode(id, &element) != 0;
    if (isNew) {
      if (WSResult r = AddPalette(id, true)) return r;
      if (WSResult r = root->FindChildNode(kPalettes, &palettes)) return r;
      if (WSResult r = palettes->FindChildNode(id, &element)) return r;
    }
    if (WSResult r = BindNewItem<CWorkspaceToolPalette>(IID_IWorkspaceToolPalette, inOut, element.Get())) return r;
    if (!isNew) {
      fStatus = kStatusOK;
      return 0;
    }
    IWorkspaceToolPalette* p = *inOut;
    p->SetToolSetViewStyle(2);
    p->SetToolSetSortStyle(1);
    p->SetToolViewStyle(1);
    p->SetToolSortStyle(1);
    p->SetActiveToolSet(1);
    p->SetToolSetGroupPosition(false);
    WSResult r = p->SetTearOffToolPaletteStatus(false);
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceFile::GetTool(const TXString& id, IWorkspaceTool** inOut) {
  return OpenFrame([&] { return GetItem<CWorkspaceTool>(kTools, id, inOut, IID_IWorkspaceTool); });
}
WSResult CWorkspaceFile::GetToolSet(const TXString& id, IWorkspaceToolSet** inOut) {
  return OpenFrame([&] { return GetItem<CWorkspaceToolSet>(kToolSets, id, inOut, IID_IWorkspaceToolSet); });
}
WSResult CWorkspaceFile::GetToolPalette(const TXString& id, IWorkspaceToolPalette** inOut) {
  return OpenFrame(
      [&] { return GetItem<CWorkspaceToolPalette>(kPalettes, id, inOut, IID_IWorkspaceToolPalette); });
}
WSResult CWorkspaceFile::GetMenuItem(const TXString& id, IWorkspaceMenuItem** inOut) {
  return OpenFrame([&] { return GetItem<CWorkspaceMenuItem>(kMenuItems, id, inOut, IID_IWorkspaceMenuItem); });
}
WSResult CWorkspaceFile::GetMenuChunk(const TXString& id, IWorkspaceMenuChunk** inOut) {
  return OpenFrame([&] { return GetItem<CWorkspaceMenuChunk>(kMenuItems, id, inOut, IID_IWorkspaceMenuChunk); });
}
WSResult CWorkspaceFile::GetMenu(const TXString& id, IWorkspaceMenu** inOut) {
  return OpenFrame([&] { return GetItem<CWorkspaceMenu>(kMenus, id, inOut, IID_IWorkspaceMenu); });
}

// Counts the children of kPalettes whose kToolPaletteStatus attribute equals kTrue. Other palettes
// in the container, with another value or no such attribute, are passed over. If the container is
// not found, count keeps its old value.
WSResult CWorkspaceFile::GetToolPaletteCount(int16_t& count) {
  return OpenFrame([&]() -> WSResult {
    NodePtr root, palettes, child;
    if (WSResult r = Root(root)) return r;
    if (WSResult r = root->FindChildNode(kPalettes, &palettes)) return r;
    count = 0;
    TXString text = kFalse;
    for (WSResult r = WS::FirstChild(palettes.Get(), child); r == 0; r = WS::StepNext(child))
      if (child->GetNodeAttributeValue(kToolPaletteStatus, text) == 0 && text.Compare(kTrue) == 0) ++count;
    // The loop ends on any nonzero result, so the last error has to tell why: kXMLLastErrorMissing
    // means that the children ran out, anything else that the walk broke off and the count cannot
    // be relied on.
    int32_t code = 0;
    if (WSResult r = root->GetLastError(code)) return r;
    if (code != kXMLLastErrorMissing) return kResultWalkError;
    fStatus = kStatusOK;
    return 0;
  });
}

// index starts at 0 and counts tool palettes only, by the same test as GetToolPaletteCount. With
// children A (true), B (no attribute) and C (true), index 1 passes A, skips B and returns C. Each
// call walks from the first child, and deleting a palette shifts the indexes after it.
WSResult CWorkspaceFile::GetToolPaletteAt(int16_t index, IWorkspaceToolPalette** inOut) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    WS::ReleaseOut(inOut);
    if (!inOut) return kStatusFailed;
    NodePtr root, palettes, child;
    if (WSResult r = Root(root)) return r;
    if (FindChildElement(root.Get(), kPalettes, palettes) == 0) {
      int16_t position = 0;
      for (WSResult r = WS::FirstChild(palettes.Get(), child); r == 0; r = WS::StepNext(child)) {
        TXString text = kFalse;
        if (child->GetNodeAttributeValue(kToolPaletteStatus, text) != 0 || text.Compare(kTrue) != 0) continue;
        if (position++ != index) continue;
        if (BindNewItem<CWorkspaceToolPalette>(IID_IWorkspaceToolPalette, inOut, child.Get()) != 0) break;
        fStatus = kStatusOK;
        return 0;
      }
    }
    int32_t code = 0;
    if (WSResult r = root->GetLastError(code)) return r;
    if (code != kXMLLastErrorMissing) return kResultWalkError;
    fStatus = kStatusMissing;
    return kStatusFailed;
  });
}

// Finds the element by the name the interface reports, so GetName has to match the element's id in
// kPalettes. The container is looked up before the argument is checked, so if both are missing the
// caller gets the look-up's result and not kResultBadArgument.
WSResult CWorkspaceFile::DeleteToolPalette(IWorkspaceToolPalette** inOut) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    NodePtr root, palettes, element;
    if (WSResult r = Root(root)) return r;
    if (WSResult r = FindChildElement(root.Get(), kPalettes, palettes)) return r;
    if (!inOut || !*inOut) return kResultBadArgument;
    TXString name;
    if (WSResult r = (*inOut)->GetName(name)) return r;
    if (WSResult r = palettes->FindChildNode(name, &element)) return r;
    if (WSResult r = element->DeleteNode()) return r;
    // This comes last because the name is read through the same interface, and because the caller
    // keeps it on the failures above.
    WS::ReleaseOut(inOut);
    fStatus = kStatusOK;
    return 0;
  });
}

// Takes the same steps as DeleteToolPalette in the kToolSets container. Palette elements are not
// visited, so one that refers to the set is not changed here.
WSResult CWorkspaceFile::DeleteToolSet(IWorkspaceToolSet** inOut) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    NodePtr root, sets, element;
    if (WSResult r = Root(root)) return r;
    if (WSResult r = FindChildElement(root.Get(), kToolSets, sets)) return r;
    if (!inOut || !*inOut) return kResultBadArgument;
    TXString name;
    if (WSResult r = (*inOut)->GetName(name)) return r;
    if (WSResult r = sets->FindChildNode(name, &element)) return r;
    if (WSResult r = element->DeleteNode()) return r;
    WS::ReleaseOut(inOut);
    fStatus = kStatusOK;
    return 0;
  });
}

template <class C, class I>
WSResult CWorkspaceFile::GetBuiltInPalette(const TXString& name, I** inOut, const YDIID& iid) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    WS::ReleaseOut(inOut);
    if (!inOut) return kStatusFailed;
    NodePtr root, palettes, element;
    if (WSResult r = Root(root)) return r;
    if (WSResult r = FindChildElement(root.Get(), kPalettes, palettes)) return r;
    TXString id;
    if (WSResult r = ItemIdentifier(kWorkspaceItemPalette, name, id)) return r;
    if (WSResult r = FindChildElement(palettes.Get(), id, element)) return r;
    if (WSResult r = BindNewItem<C>(iid, inOut, element.Get())) return r;
    fStatus = kStatusOK;
    return 0;
  });
}

WSResult CWorkspaceFile::GetAttributesPalette(IWorkspaceAttributesPalette** p) {
  return GetBuiltInPalette<CWorkspaceAttributePalette>(kAttributes, p, IID_IWorkspaceAttributesPalette);
}
WSResult CWorkspaceFile::GetConstraintsPalette(IWorkspaceSizeablePalette** p) {
  return GetBuiltInPalette<CWorkspaceSizeablePalette>(kConstraints, p, IID_IWorkspaceSizeablePalette);
}
WSResult CWorkspaceFile::GetObjectInfoPalette(IWorkspaceObjectInfoPalette** p) {
  return GetBuiltInPalette<CWorkspaceObjectInfoPalette>(kObjectInfo, p, IID_IWorkspaceObjectInfoPalette);
}
WSResult CWorkspaceFile::GetMessagePalette(IWorkspaceSizeablePalette** p) {
  return GetBuiltInPalette<CWorkspaceSizeablePalette>(kMessage, p, IID_IWorkspaceSizeablePalette);
}
WSResult CWorkspaceFile::GetNavigationPalette(IWorkspaceNavigationPalette** p) {
  return GetBuiltInPalette<CWorkspaceNavigationPalette>(kNavigation, p, IID_IWorkspaceNavigationPalette);
}
WSResult CWorkspaceFile::GetVisualizationPalette(IWorkspaceVisualizationPalette** p) {
  return GetBuiltInPalette<CWorkspaceVisualizationPalette>(kVisualization, p, IID_IWorkspaceVisualizationPalette);
}
WSResult CWorkspaceFile::GetResourceManagerPalette(IWorkspaceResourceManagerPalette** p) {
  return GetBuiltInPalette<CWorkspaceResourceManagerPalette>(kResourceManager, p,
                                                             IID_IWorkspaceResourceManagerPalette);
}
WSResult CWorkspaceFile::GetWorkingPlanePalette(IWorkspaceSizeablePalette** p) {
  return GetBuiltInPalette<CWorkspaceSizeablePalette>(kWorkingPlane, p, IID_IWorkspaceSizeablePalette);
}

// Uses Frame and not OpenFrame because GetMenu makes the open check itself. The id is resolved
// before that, so a failure of the service is returned even on a closed file, with *inOut
// untouched.
WSResult CWorkspaceFile::GetDocumentContextMenu(IWorkspaceMenu** inOut) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    TXString id;
    if (WSResult r = ItemIdentifier(kWorkspaceItemMenu, kDocumentContext, id)) return r;
    return GetMenu(id, inOut);
  });
}
WSResult CWorkspaceFile::GetObjectContextMenu(IWorkspaceMenu** inOut) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    TXString id;
    if (WSResult r = ItemIdentifier(kWorkspaceItemMenu, kObjectContext, id)) return r;
    return GetMenu(id, inOut);
  });
}

// Writes the window settings through CWorkspacePalette and, for a sizeable one, the size through
// CWorkspaceSizeablePalette, both bound to the same element. Settings of an existing element are
// overwritten, which is why CreateToolPalette calls this for a new id only. The open check and
// fStatus are left to the caller.
WSResult CWorkspaceFile::AddPalette(const TXString& id, bool sizeable) {
  NodePtr root, palettes, element;
  if (WSResult r = Root(root)) return r;
  if (WSResult r = WS::FindOrCreateChildNode(root.Get(), kPalettes, palettes)) return r;
  if (palettes->FindChildNode(id, &element) != 0)
    if (WSResult r = palettes->CreateChildNode(id, &element)) return r;
  WSResult r = 0;
  {
    IWorkspacePalette* palette = nullptr;
    bool bound = false;
    if (WSResult q = BindNewItem<CWorkspacePalette>(IID_IWorkspacePalette, &palette, element.Get(), &bound)) return q;
    // A result of 0 from BindNewItem is not enough: without bound the starting values are not
    // written, and the unbound object is released here.
    if (!bound) {
      WS::ReleaseOut(&palette);
      return kResultWalkError;
    }
    r = palette->SetHomeCorner(4);
    if (r == 0) r = palette->SetPosition(100, 99);
    if (r == 0) r = palette->SetWindowShadeState(false);
    if (r == 0) r = palette->SetVisibilityState(true);
    WS::ReleaseOut(&palette);
  }
  if (sizeable && r == 0) {
    IWorkspaceSizeablePalette* palette = nullptr;
    bool bound = false;
    if (WSResult q = BindNewItem<CWorkspaceSizeablePalette>(IID_IWorkspaceSizeablePalette, &palette, element.Get(),
                                                            &bound))
      return q;
    if (!bound) {
      WS::ReleaseOut(&palette);
      return kResultWalkError;
    }
    r = palette->SetSize(100, 200);
    WS::ReleaseOut(&palette);
  }
  return r;
}

// ---- palette layout

namespace {
// Owns one interface for a scope and releases it at the end, also when a loop is left by break or
// continue. p starts as null because the getters release what it holds on entry. Copying an Item
// would release the same reference twice.
template <class P>
struct Item {
  P* p = nullptr;
  ~Item() { WS::ReleaseOut(&p); }
};

// Copies one setting at a time, and the first failure skips the rest, so the target can end up
// with some new and some old values. More specific palettes pass through here for their shared
// part.
WSResult CopySizeablePaletteSettings(IWorkspaceSizeablePalette* from, IWorkspaceSizeablePalette* to) {
  if (!from || !to) return kResultBadArgument;
  int32_t corner = 0;
  int16_t x = 0, y = 0, w = 0, h = 0;
  bool shade = false, visible = false;
  WSResult r = from->GetHomeCorner(corner);
  if (r == 0) r = to->SetHomeCorner(corner);
  if (r == 0) r = from->GetPosition(x, y);
  if (r == 0) r = to->SetPosition(x, y);
  if (r == 0) r = from->GetWindowShadeState(shade);
  if (r == 0) r = to->SetWindowShadeState(shade);
  if (r == 0) r = from->GetVisibilityState(visible);
  if (r == 0) r = to->SetVisibilityState(visible);
  if (r == 0) r = from->GetSize(w, h);
  if (r == 0) r = to->SetSize(w, h);
  return r;
}

// A null from or to is caught by the sizeable copy, whose error then keeps every later step from
// using the pointers.
WSResult CopyToolPaletteSettings(IWorkspaceToolPalette* from, IWorkspaceToolPalette* to) {
  WSResult r = CopySizeablePaletteSettings(from, to);
  int16_t v = 0;
  bool flag = false;
  using Get = WSResult (IWorkspaceToolPalette::*)(int16_t&);
  using Set = WSResult (IWorkspaceToolPalette::*)(int16_t);
  // The getter and setter of a pair must belong to the same style; the compiler accepts any mix,
  // as the signatures are equal.
  const std::pair<Get, Set> styles[] = {
      {&IWorkspaceToolPalette::GetToolSetViewStyle, &IWorkspaceToolPalette::SetToolSetViewStyle},
      {&IWorkspaceToolPalette::GetToolSetSortStyle, &IWorkspaceToolPalette::SetToolSetSortStyle},
      {&IWorkspaceToolPalette::GetToolViewStyle, &IWorkspaceToolPalette::SetToolViewStyle},
      {&IWorkspaceToolPalette::GetToolSortStyle, &IWorkspaceToolPalette::SetToolSortStyle}};
  for (const auto& [get, set] : styles) {
    if (r == 0) r = (from->*get)(v);
    if (r == 0) r = (to->*set)(v);
  }
  if (r == 0) r = from->GetToolSetGroupPosition(flag);
  if (r == 0) r = to->SetToolSetGroupPosition(flag);
  if (r == 0) r = from->GetActiveToolSet(v);
  if (r == 0) r = to->SetActiveToolSet(v);
  bool tornOff = false;
  if (r == 0) r = from->GetTearOffToolPaletteStatus(tornOff);
  if (r == 0) r = to->SetTearOffToolPaletteStatus(tornOff);
  // For a torn-off palette the tool set goes along: the first one, at index 0, is taken from the
  // source palette and added to the target.
  if (r == 0 && tornOff) {
    Item<IWorkspaceToolSet> set;
    r = from->GetToolSet(0, &set.p);
    if (r == 0) r = to->AddToolSet(set.p);
  }
  return r;
}
}  // namespace

// Works by best effort: a built-in palette that either file cannot supply is passed over and the
// next one is still tried. The returned result is that of SetWindowsOSData at the end, so success
// does not mean that each palette was copied.
WSResult CWorkspaceFile::CopyPaletteLayout(IWorkspaceFile* source) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!source) {
      fStatus = kStatusNullArgument;
      return kStatusFailed;
    }
    NodePtr root;
    if (Root(root) == 0) {
      int16_t count = 0;
      source->GetToolPaletteCount(count);
      for (int16_t i = 0; i < count; ++i) {
        Item<IWorkspaceToolPalette> from, to;
        if (source->GetToolPaletteAt(i, &from.p) != 0) break;
        TXString name;
        if (from.p->GetName(name) != 0) continue;
        WSResult r = 0;
        // Palettes are matched by name, not by position. One that this file lacks is created only
        // if the source has it torn off and this file owns a tool set of the same name; otherwise
        // it is left out.
        if (GetToolPalette(name, &to.p) == 0 && to.p) {
          r = CopyToolPaletteSettings(from.p, to.p);
        } else {
          bool tornOff = false;
          Item<IWorkspaceToolSet> set;
          from.p->GetTearOffToolPaletteStatus(tornOff);
          if (tornOff && GetToolSet(name, &set.p) == 0 && CreateToolPalette(name, &to.p) == 0)
            r = CopyToolPaletteSettings(from.p, to.p);
        }
        // An error in copying ends the tool palettes only; the built-in ones below are still
        // handled.
        if (r) break;
      }
    }
    {
      Item<IWorkspaceAttributesPalette> a, b;
      if (source->GetAttributesPalette(&a.p) == 0 && GetAttributesPalette(&b.p) == 0 &&
          CopySizeablePaletteSettings(a.p, b.p) == 0) {
        bool zoom = false;
        if (a.p->GetZoomState(zoom) == 0) b.p->SetZoomState(zoom);
      }
    }
    using SizeableGetter = WSResult (IWorkspaceFile::*)(IWorkspaceSizeablePalette**);
    // Takes a member pointer so that the same getter runs on source and on this file. It serves
    // the palettes for which only the shared settings are copied.
    auto copySizeable = [&](SizeableGetter get) {
      Item<IWorkspaceSizeablePalette> a, b;
      if ((source->*get)(&a.p) == 0 && (this->*get)(&b.p) == 0) CopySizeablePaletteSettings(a.p, b.p);
    };
    copySizeable(&IWorkspaceFile::GetConstraintsPalette);
    {
      Item<IWorkspaceObjectInfoPalette> a, b;
      if (source->GetObjectInfoPalette(&a.p) == 0 && GetObjectInfoPalette(&b.p) == 0 &&
          CopySizeablePaletteSettings(a.p, b.p) == 0) {
        int16_t v = 0;
        if (a.p->GetSeparatorOneOffset(v) == 0 && b.p->SetSeparatorOneOffset(v) == 0 &&
            a.p->GetActivePanel(v) == 0)
          b.p->SetActivePanel(v);
      }
    }
    copySizeable(&IWorkspaceFile::GetMessagePalette);
    {
      Item<IWorkspaceNavigationPalette> a, b;
      if (source->GetNavigationPalette(&a.p) == 0 && GetNavigationPalette(&b.p) == 0 &&
          CopySizeablePaletteSettings(a.p, b.p) == 0) {
        int16_t v = 0;
        if (a.p->GetActivePanel(v) == 0) b.p->SetActivePanel(v);
      }
    }
    {
      Item<IWorkspaceVisualizationPalette> a, b;
      if (source->GetVisualizationPalette(&a.p) == 0 && GetVisualizationPalette(&b.p) == 0 &&
          CopySizeablePaletteSettings(a.p, b.p) == 0) {
        int16_t v = 0;
        if (a.p->GetActivePanel(v) == 0) b.p->SetActivePanel(v);
      }
    }
    copySizeable(&IWorkspaceFile::GetWorkingPlanePalette);
    {
      Item<IWorkspaceResourceManagerPalette> a, b;
      if (source->GetResourceManagerPalette(&a.p) == 0 && GetResourceManagerPalette(&b.p) == 0) {
        // Unlike the palettes above, this one goes on whatever the result here. Each setting below
        // is copied by itself, so one that fails does not hold back the others.
        CopySizeablePaletteSettings(a.p, b.p);
        uint8_t mode = 0;
        uint16_t u = 0;
        bool flag = false;
        if (a.p->GetResourceViewMode(mode) == 0) b.p->SetResourceViewMode(mode);
        if (a.p->GetContentViewVisible(flag) == 0) b.p->SetContentViewVisible(flag);
        if (a.p->GetContentViewWidth(u) == 0) b.p->SetContentViewWidth(u);
        if (a.p->GetDetailViewVisible(flag) == 0) b.p->SetDetailViewVisible(flag);
        if (a.p->GetDetailViewWidth(u) == 0) b.p->SetDetailViewWidth(u);
        if (a.p->GetPreviewViewHeight(u) == 0) b.p->SetPreviewViewHeight(u);
      }
    }
    // y comes before x in both calls; all four values are int16_t, so a swap would compile
    // unnoticed.
    int16_t y = 0, x = 0, w = 0, h = 0;
    source->GetApplicationOrMonitorRect(y, x, w, h);
    SetApplicationOrMonitorRect(y, x, w, h);
    TXString data;
    source->GetWindowsOSData(data);
    return SetWindowsOSData(data);
  });
}

// ---- key bindings

WSResult CWorkspaceFile::GetKey(bool misc, int32_t index, uint8_t& code) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    NodePtr root, section, child;
    WSResult rootResult = Root(root);
    // Three sources are tried in turn: the key's own node, the packed string, then the default
    // table. perEntry keeps the result of the first try, which is returned when no other source
    // applies.
    WSResult perEntry = rootResult;
    TXString text;
    if (rootResult == 0) {
      perEntry = root->FindChildNode(misc ? kMiscellaniousKeys : kConstraintsKeys2, &section);
      if (perEntry == 0)
        perEntry = section->FindChildNode(misc ? MiscellaneousKeyName(index) : ConstraintKeyName(index), &child);
      if (perEntry == 0) perEntry = child->GetNodeValue(text);
      if (perEntry == 0) {
        code = WS::ParseKeyCode(text);
        fStatus = kStatusOK;
        return 0;
      }
    }
    // The packed string serves miscellaneous keys 0 to 8 only; for constraint keys it is tried
    // with any index.
    bool packed = misc ? (index >= 0 && index <= 8) : true;
    if (rootResult == 0 && packed) {
      NodePtr packedSection;
      if (WSResult r = FindChildElement(root.Get(), misc ? kModeBarKeys : kConstraintsKeys, packedSection)) return r;
      TXString all;
      if (WSResult r = packedSection->GetNodeValue(all)) return r;
      // Four characters from 6 times the index; past the end the value is 0.
      int64_t from = int64_t(index) * 6;
      // Index 2 reads the four characters at offsets 12 to 15, and the next key starts at 18. A
      // negative index or an offset past the end leaves part empty, and a cut-off tail gives fewer
      // than four characters.
      TXString part;
      if (from >= 0 && size_t(from) < all.GetLength())
        part = TXString(std::u16string(all.GetData() + from, std::min<size_t>(4, all.GetLength() - size_t(from))));
      code = WS::ParseKeyCode(part);
      fStatus = kStatusOK;
      return 0;
    }
    // Index 9 gives the first default, 0x06, and index 16 the last, 0x2E. This is reached even if
    // the root could not be had.
    if (misc && index >= 9 && index <= 16) {
      code = kMiscDefaults[index - 9];
      return 0;
    }
    return perEntry;
  });
}

// Writes the key's own node and leaves the packed string as it is. GetKey looks at that node
// first, so the new value hides the packed one.
WSResult CWorkspaceFile::SetKey(bool misc, int32_t index, uint8_t code) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    NodePtr root, section, child;
    if (WSResult r = Root(root)) return r;
    if (WSResult r = WS::FindOrCreateChildNode(root.Get(), misc ? kMiscellaniousKeys : kConstraintsKeys2, section))
      return r;
    // An index outside the tables gives the empty name, which the host's
    // look-up refuses with its own code.
    TXString name = misc ? MiscellaneousKeyName(index) : ConstraintKeyName(index);
    if (WSResult r = WS::FindOrCreateChildNode(section.Get(), name, child)) return r;
    WSResult r = child->SetNodeValue(WS::KeyCodeText(code));
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceFile::GetMiscellaneousKey(int32_t index, uint8_t& code) { return GetKey(true, index, code); }
WSResult CWorkspaceFile::SetMiscellaneousKey(int32_t index, uint8_t code) { return SetKey(true, index, code); }
WSResult CWorkspaceFile::GetConstraintsKey(int32_t index, uint8_t& code) { return GetKey(false, index, code); }
WSResult CWorkspaceFile::SetConstraintsKey(int32_t index, uint8_t code) { return SetKey(false, index, code); }

// Writes miscellaneous keys 0 to 8 and constraint keys 0 to 7; miscellaneous keys 9 to 16 are not
// touched. Nothing is undone on failure: if miscellaneous key 5 fails, 0 to 4 stay changed. The
// success status comes from the inner calls.
WSResult CWorkspaceFile::SetKeys(MiscellaneousKeys miscKeys, ConstraintKeys constraintKeys) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    for (int32_t i = 0; i < 9; ++i)
      if (WSResult r = SetMiscellaneousKey(i, miscKeys[size_t(i)])) return r;
    for (int32_t i = 0; i < 8; ++i)
      if (WSResult r = SetConstraintsKey(i, constraintKeys[size_t(i)])) return r;
    return 0;
  });
}

// Reads the same 17 keys that SetKeys writes. GetKey can fall back to the packed strings for each
// of them, so a document that holds only those still fills both arrays. On failure the entries
// read so far have been overwritten.
WSResult CWorkspaceFile::GetKeys(MiscellaneousKeys& miscKeys, ConstraintKeys& constraintKeys) {
  return OpenFrame([&]() -> WSResult {
    fStatus = kStatusFailed;
    for (int32_t i = 0; i < 9; ++i)
      if (WSResult r = GetMiscellaneousKey(i, miscKeys[size_t(i)])) return r;
    for (int32_t i = 0; i < 8; ++i)
      if (WSResult r = GetConstraintsKey(i, constraintKeys[size_t(i)])) return r;
    return 0;
  });
}

// Runs without a frame, so it checks fRefCount itself and leaves fStatus alone. For 0xFF neither
// output is written; for another code found in no table keypad becomes false and windowsCode keeps
// its value.
WSResult CWorkspaceFile::ConvertKeyCode(uint8_t code, uint8_t& windowsCode, bool& keypad) {
  if (fRefCount <= 0) return kResultUnreferenced;
  if (code == kNoKey) return kStatusFailed;
  for (const KeyPair& k : kMainKeys)
    if (k.mac == code) {
      windowsCode = k.windows;
      keypad = false;
      return 0;
    }
  for (const KeyPair& k : kKeypadKeys)
    if (k.mac == code) {
      windowsCode = k.windows;
      keypad = true;
      return 0;
    }
  keypad = false;
  return kStatusFailed;
}

// A code that cannot be converted, or a key without a character, returns 0 with text unchanged, so
// a caller has to clear text beforehand to notice it.
WSResult CWorkspaceFile::GetKeyText(uint8_t code, TXString& text) {
  return Frame([&]() -> WSResult {
    uint8_t vk = 0;
    bool keypad = false;
    if (ConvertKeyCode(code, vk, keypad) != 0) return 0;
    char buffer[8] = {};
    if (keypad) {
      // Mac code 0x7A converts to 0x70, and 0x70 - 0x6F gives F1; 0x53 converts to 0x61 and gives
      // 1. The longest text, F12, fits the buffer with its closing zero.
      if (vk >= 0x70 && vk <= 0x7B)
        std::snprintf(buffer, sizeof buffer, "F%d", vk - 0x6F);
      else if (vk >= 0x60 && vk <= 0x69)
        std::snprintf(buffer, sizeof buffer, "%d", vk - 0x60);
      else
        buffer[0] = vk == 0x6A ? '*' : vk == 0x6B ? '+' : vk == 0x6D ? '-' : vk == 0x6E ? '.' : vk == 0x6F ? '/' : 0;
      if (buffer[0]) text = TXString(buffer);
      return 0;
    }
    // MapVirtualKeyW gives the unshifted character of the keyboard layout in use, so the same code
    // can yield different text on another layout. The mask drops the flag set for dead keys, and
    // the 0 that follows ends the string CharUpperW works on.
    char16_t ch[2] = {char16_t(MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0xFFFF), 0};
    if (ch[0] == 0) return 0;
    // CharUpperW changes ch in place, for example 0xE9 to 0xC9. With another ANSI code page, or a
    // character outside this range, the text stays as the layout gave it.
    if (GetACP() == 1252 && ch[0] >= 0xE0 && ch[0] <= 0xFE) CharUpperW(ch);
    text = TXString(ch[0], 1);
    return 0;
  });
}
