/*
 * Ties an XML document to a file identity and lets the host create, open, save and close it as a
 * workspace. The constructor obtains the document, the file identity and a menu bar from the host,
 * and each may be null. The flag fOpen is the shared state: CreateNew and Open set it, Close
 * clears it, and the version, system data and rectangle calls need it. Settings are children of
 * the document's root element, reached through Root, and Save is what writes them to the file.
 * File names from callers pass PlainFileName before they are joined to a folder.
 */
#include "WorkspaceFile.h"

#include <cstdio>

#include "IIdentifierService.h"

using namespace WSKeys;
using namespace Yardlow::Filing;

namespace {

// The host's standard folder of the workspaces; the user's copy is the
// location of the user's workspaces that Open looks names up in.
constexpr int32_t kWorkspacesFolder = 4;

// A name joined to the user's workspace folder: a plain file name only, so
// that no caller reaches outside that folder. Only a separator (or a drive's
// colon, or a NUL that would end the path) or the parent step ".." itself
// can lead out; dots inside a name ("Plan..ydw") cannot.
bool PlainFileName(const TXString& name) {
  for (size_t i = 0; i < name.GetLength(); ++i) {
    char16_t c = name[i];
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  }
  // An empty name passes; Open uses it to ask for the default workspace, and Save to write to the
  // object's own file.
  return !(name.GetLength() == 2 && name[0] == u'.' && name[1] == u'.');
}

template <class T>
T* Query(const YDIID& id) {
  // Answers null both for a failed query and for an empty reply, so callers test one thing. They
  // also own the reference, which Held or the destructor below gives back.
  void* raw = nullptr;
  if (JD_YDQueryInterface(id, &raw) != 0 || !raw) return nullptr;
  return static_cast<T*>(static_cast<IYDUnknown*>(raw));
}
// Releases its pointer at the end of the scope, which covers the many early returns below. It must
// not be copied, since both copies would release the same reference.
template <class T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

WSResult ItemIdentifier(int32_t kind, const TXString& name, TXString& id) {
  // Without the service the answer is 1 and id is left as it was.
  Held<IIdentifierService> service{Query<IIdentifierService>(IID_IIdentifierService)};
  if (!service.p) return kStatusFailed;
  return service.p->GetItemIdentifier(kind, name, id);
}

}  // namespace

CWorkspaceFile::CWorkspaceFile(CallBackBlock* callBack) : CWorkspaceBase(callBack) {
  // Constructors and destructors do not run inside Frame, so the call-back is made current here by
  // hand for the host queries.
  CallBackScope scope(callBack);
  fDocument = Query<IXMLFile>(IID_IXMLFile);
  fFile = Query<IFileIdentifier>(IID_IFileIdentifier);
  fMenuBar = Query<IWorkspaceMenuBar>(IID_IWorkspaceMenuBar);
}

CWorkspaceFile::~CWorkspaceFile() {
  CallBackScope scope(fCallBack);
  // Each member is emptied before its Release, so nothing reached from that call can find the
  // pointer again.
  if (fMenuBar) std::exchange(fMenuBar, nullptr)->Release();
  if (fFile) std::exchange(fFile, nullptr)->Release();
  if (fDocument) std::exchange(fDocument, nullptr)->Release();
}

WSResult CWorkspaceFile::Root(NodePtr& root) {
  if (!fDocument) return kStatusFailed;
  return fDocument->GetRootNode(&root);
}

WSResult CWorkspaceFile::FindChildElement(IXMLFileNode* parent, const TXString& name, NodePtr& out) {
  return WS::FindChild(parent, name, out, fStatus);
}

// ---- lifecycle

WSResult CWorkspaceFile::CreateNew(const TXString& fileName) {
  return Frame([&]() -> WSResult {
    if (fOpen) return kStatusFailed;
    if (!fDocument || !fFile) return kStatusFailed;
    if (!PlainFileName(fileName)) {
      fStatus = kStatusNotLocatable;
      return kStatusFailed;
    }
    {
      // The new file goes into the user's copy of the standard workspaces
      // folder; the file identity is pointed at it in place.
      Held<IApplicationFolders> folders{Query<IApplicationFolders>(IID_IApplicationFolders)};
      if (!folders.p) return kStatusFailed;
      Held<IFolderIdentifier> folder{Query<IFolderIdentifier>(IID_IFolderIdentifier)};
      if (!folder.p) return kStatusFailed;
      if (WSResult r = folders.p->GetStandardFolderInUserRoot(kWorkspacesFolder, folder.p)) return r;
      if (WSResult r = fFile->SetInFolder(folder.p, fileName)) return r;
    }
    bool exists = false;
    if (WSResult r = fFile->ExistsOnDisk(exists)) return r;
    if (exists) {
      fStatus = kStatusExists;
      return kStatusFailed;
    }
    // ToStoredName changes its argument in place, so it works on a copy and fileName keeps its
    // spelling.
    TXString rootName = fileName;
    {
      Held<IIdentifierService> ids{Query<IIdentifierService>(IID_IIdentifierService)};
      if (!ids.p) return kStatusFailed;
      if (WSResult r = ids.p->ToStoredName(rootName)) return r;
    }
    if (WSResult r = fDocument->CreateNew(rootName)) return r;
    // Set before the content is built because the calls below work on an open workspace;
    // SetVersion, for one, would refuse with kStatusNotOpen.
    fOpen = true;
    auto fail = [&](WSResult r) {
      // Every failure from here on must leave through this helper, or a half-built workspace would
      // count as open. Only the flag is taken back; fFile still names the new file.
      fOpen = false;
      return r;
    };
    struct Palette {
      const TXString* name;
      int what;  // 0 nothing, 1 zoom, 2 separator and panel, 3 panel, 4 fetch only
      bool required;
    };
    const Palette palettes[] = {{&kConstraints, 0, true},     {&kAttributes, 1, false}, {&kObjectInfo, 2, false},
                                {&kMessage, 0, false},        {&kResourceManager, 4, false},
                                {&kNavigation, 3, false},     {&kVisualization, 3, false},
                                {&kWorkingPlane, 0, true}};
    for (const Palette& p : palettes) {
      TXString id;
      WSResult idResult = ItemIdentifier(kWorkspaceItemPalette, *p.name, id);
      // Only kConstraints and kWorkingPlane are marked as required, so only for them does a failed
      // identifier lookup end the creation. For the others AddPalette still runs and decides.
      if (idResult && p.required) return fail(idResult);
      if (WSResult r = AddPalette(id, true)) return fail(r);
      // Each palette that gets a setting is fetched, set and released; a
      // failing fetch or setter ends the creation, the zoom state's excepted.
      WSResult r = 0;
      if (p.what == 1) {
        IWorkspaceAttributesPalette* a = nullptr;
        r = GetAttributesPalette(&a);
        if (r == 0 && a) a->SetZoomState(true);
        WS::ReleaseOut(&a);
      } else if (p.what == 2) {
        IWorkspaceObjectInfoPalette* o = nullptr;
        r = GetObjectInfoPalette(&o);
        if (r == 0 && o) r = o->SetSeparatorOneOffset(25);
        if (r == 0 && o) r = o->SetActivePanel(0);
        WS::ReleaseOut(&o);
      } else if (p.what == 3 && p.name == &kNavigation) {
        // Navigation and visualization share the value 3 and are told apart by the address of the
        // name, so the table must point at the constants themselves and not at copies.
        IWorkspaceNavigationPalette* n = nullptr;
        r = GetNavigationPalette(&n);
        if (r == 0 && n) r = n->SetActivePanel(0);
        WS::ReleaseOut(&n);
      } else if (p.what == 3) {
        IWorkspaceVisualizationPalette* v = nullptr;
        r = GetVisualizationPalette(&v);
        if (r == 0 && v) r = v->SetActivePanel(0);
        WS::ReleaseOut(&v);
      } else if (p.what == 4) {
        IWorkspaceResourceManagerPalette* rm = nullptr;
        r = GetResourceManagerPalette(&rm);
        WS::ReleaseOut(&rm);
      }
      if (r) return fail(r);
    }
    for (const TXString* name : {&kDocumentContext, &kObjectContext}) {
      TXString id;
      if (WSResult r = ItemIdentifier(kWorkspaceItemMenu, *name, id)) return fail(r);
      IWorkspaceMenu* menu = nullptr;
      WSResult r = CreateMenu(id, &menu);
      // Released before the result is checked, so the failing path does not keep the menu.
      WS::ReleaseOut(&menu);
      if (r) return fail(r);
    }
    // The order is y, x, width, height: a rectangle at the origin, 800 wide and 600 high.
    if (WSResult r = SetApplicationOrMonitorRect(0, 0, 800, 600)) return fail(r);
    if (WSResult r = SetVersion(4)) return fail(r);
    // The nested calls above share fStatus and overwrite it, so the final status is set last.
    fStatus = kStatusOK;
    return 0;
  });
}

WSResult CWorkspaceFile::Open(const TXString& fileName, int32_t mode) {
  return Frame([&]() -> WSResult {
    if (!fDocument || !fFile) return kStatusFailed;
    if (fOpen) {
      TXString openName;
      // Opening the file that is already open succeeds without reading it again, so unsaved
      // changes survive. With "A.ydw" open, "A.ydw" answers 0, while "B.ydw" gives
      // kStatusOtherOpen until Close is called. A name that cannot be read counts as a match.
      if (fFile->GetFileName(openName) != 0 || openName.Compare(fileName) == 0) {
        fStatus = kStatusOK;
        return 0;
      }
      fStatus = kStatusOtherOpen;
      return kStatusFailed;
    }
    if (!PlainFileName(fileName)) {
      fStatus = kStatusNotLocatable;
      return kStatusFailed;
    }
    {
      Held<IApplicationFolders> folders{Query<IApplicationFolders>(IID_IApplicationFolders)};
      IFileIdentifier* located = nullptr;
      WSResult r = !folders.p ? WSResult(kStatusFailed)
                   : fileName.IsEmpty()
                       ? folders.p->GetFileInLocation(kLocationDefaultWorkspace, TXString("Default.ydw"), &located)
                       : folders.p->GetFileInLocation(kLocationUserWorkspaces, fileName, &located);
      // Every lookup failure becomes kStatusNotLocatable with result 1; the folder service's own
      // code is dropped.
      if (r || !located) {
        fStatus = kStatusNotLocatable;
        return kStatusFailed;
      }
      // The old identity is given up only once its replacement is in hand, so a failed lookup
      // leaves fFile usable. The reference in located passes to fFile. From here on fFile names
      // the requested file, even if a check below refuses it.
      fFile->Release();
      fFile = located;
    }
    bool exists = false;
    if (WSResult r = fFile->ExistsOnDisk(exists)) return r;
    if (!exists) {
      fStatus = kStatusNotLocatable;
      return kStatusFailed;
    }
    SFileAttributes attributes;
    if (WSResult r = fFile->GetAttributes(attributes)) return r;
    // The attributes matter only when one of the two low bits of the mode is set: a file that is
    // not writable is refused with kStatusReadOnly for mode 1, 2 or 3, but mode 0 or 4 reads it.
    if ((mode & 3) && (!attributes.writable || !attributes.archive)) {
      fStatus = kStatusReadOnly;
      return kStatusFailed;
    }
    if (WSResult r = fDocument->ReadFile(fFile)) return r;
    // Set only after the read succeeded, so a file that cannot be read leaves the object closed.
    fOpen = true;
    return 0;
  });
}

WSResult CWorkspaceFile::IsOpen(bool& open) {
  // Runs without a frame: an unreferenced object answers 0 with open false, not
  // kResultUnreferenced.
  open = fRefCount > 0 && fOpen;
  return 0;
}

WSResult CWorkspaceFile::Close() {
  return OpenFrame([&]() -> WSResult {
    // Nothing is written here, so changes not yet saved do not reach the file. The flag drops even
    // when clearing the identity fails; that failure shows only in the result and status.
    WSResult r = fFile ? fFile->Clear() : 0;
    fOpen = false;
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceFile::Save(const TXString& fileName) {
  return OpenFrame([&]() -> WSResult {
    bool existed = false;
    WSResult r = 0;
    if (fileName.IsEmpty()) {
      // Existence has to be asked before writing, since afterwards the file is there in any case.
      // The answer decides whether the host is told of a new file.
      if (WSResult e = fFile->ExistsOnDisk(existed)) return e;
      r = fDocument->WriteFile(fFile, 0);
    } else {
      if (!PlainFileName(fileName)) {
        fStatus = kStatusNotLocatable;
        return kStatusFailed;
      }
      // A file of that name in the user's workspaces folder, named by an
      // identity of its own: the object stays bound to its own file.
      Held<IFileIdentifier> target{Query<IFileIdentifier>(IID_IFileIdentifier)};
      if (!target.p) return kStatusFailed;
      if (WSResult e = target.p->SetInStandardFolder(kWorkspacesFolder, true, fileName)) return e;
      if (WSResult e = target.p->ExistsOnDisk(existed)) return e;
      r = fDocument->WriteFile(target.p, 0);
    }
    // Overwriting a file sends no notice. For a new file the answer of the notice becomes the
    // answer of Save, so a failed notice is reported although the document was written.
    if (r == 0 && !existed) {
      Held<IApplicationFolders> folders{Query<IApplicationFolders>(IID_IApplicationFolders)};
      if (folders.p) r = folders.p->NotifyNewFileInLocation(kLocationUserWorkspaces);
    }
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

// ---- settings

WSResult CWorkspaceFile::SetVersion(int32_t version) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fOpen) {
      fStatus = kStatusNotOpen;
      return kStatusFailed;
    }
    NodePtr root, child;
    if (WSResult r = Root(root)) return r;
    // Whatever goes wrong in finding or creating the element is reported as a plain 1, not with
    // the helper's own code.
    if (WS::FindOrCreateChildNode(root.Get(), kVersion, child) || !child) return kStatusFailed;
    WSResult r = child->SetNodeValue(WS::Decimal(version));
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceFile::GetVersion(int32_t& version) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fOpen) {
      fStatus = kStatusNotOpen;
      return kStatusFailed;
    }
    NodePtr root, child;
    if (WSResult r = Root(root)) return r;
    // A workspace without a version element is an error here, and version keeps the caller's
    // value.
    if (WSResult r = FindChildElement(root.Get(), kVersion, child)) return r;
    TXString text;
    if (WSResult r = child->GetNodeValue(text)) return r;
    version = WS::AtoI(text);
    fStatus = kStatusOK;
    return 0;
  });
}

WSResult CWorkspaceFile::SetWindowsOSData(const TXString& data) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fOpen) {
      fStatus = kStatusNotOpen;
      return kStatusFailed;
    }
    NodePtr root;
    if (WSResult r = Root(root)) return r;
    WSResult r = WS::SetValue(root.Get(), kWindowsOSData, data);
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceFile::GetWindowsOSData(TXString& data) {
  return Frame([&]() -> WSResult {
    fStatus = kStatusFailed;
    if (!fOpen) {
      fStatus = kStatusNotOpen;
      return kStatusFailed;
    }
    NodePtr root, child;
    // This data is optional: a missing element, or a root that cannot be reached, yields empty
    // text with status 0. Only a failure to read an existing element is reported.
    if (Root(root) != 0 || root->FindChildNode(kWindowsOSData, &child) != 0) {
      data.Clear();
      fStatus = kStatusOK;
      return 0;
    }
    WSResult r = child->GetNodeValue(data);
    if (r == 0) fStatus = kStatusOK;
    return r;
  });
}

WSResult CWorkspaceFile::SetApplicationOrMonitorRect(int16_t y, int16_t x, int16_t width, int16_t height) {
  return OpenFrame([&]() -> WSResult {
    NodePtr root, rect;
    if (WSResult r = Root(root)) return r;
    if (WSResult r = WS::FindOrCreateChildNode(root.Get(), kApplicationOrMonitorRect, rect)) return r;
    const std::pair<const TXString*, int16_t> values[] = {{&kYcoord, y}, {&kXcoord, x}, {&kWidth, width}, {&kHeight, height}};
    // Values are written one by one, so a failure midway leaves the earlier ones changed.
    for (const auto& [key, value] : values)
      if (WSResult r = WS::SetValue(rect.Get(), *key, WS::Decimal(value))) return r;
    return 0;
  });
}

WSResult CWorkspaceFile::GetApplicationOrMonitorRect(int16_t& y, int16_t& x, int16_t& width, int16_t& height) {
  return OpenFrame([&]() -> WSResult {
    NodePtr root, rect;
    if (WSResult r = Root(root)) return r;
    if (WSResult r = FindChildElement(root.Get(), kApplicationOrMonitorRect, rect)) return r;
    const std::pair<const TXString*, int16_t*> values[] = {{&kYcoord, &y}, {&kXcoord, &x}, {&kWidth, &width}, {&kHeight, &height}};
    WSResult failed = 0;
    for (const auto& [key, out] : values) {
      *out = 0;
      // After a failure the loop goes on only to zero the remaining outputs. If the width is
      // missing, y and x keep what was read, width and height become 0, and the code for the width
      // is returned.
      if (failed) continue;
      TXString text;
      failed = WS::GetValue(rect.Get(), *key, text, fStatus);
      if (!failed) *out = int16_t(WS::AtoI(text));
    }
    if (!failed) fStatus = kStatusOK;
    return failed;
  });
}

WSResult CWorkspaceFile::DockingNode(const char* name, IXMLFileNode** outNode) {
  // Shared by the two docking getters. There is no frame and no check of fOpen here, and fStatus
  // is not touched, so the result alone tells how the call went.
  if (!outNode || !fDocument) return kStatusFailed;
  NodePtr root, palettes;
  if (WSResult r = Root(root)) return r;
  // The palettes element must already exist; it is not created here.
  if (WSResult r = root->FindChildNode(kPalettes, &palettes)) return r;
  TXString key(name);
  WSResult r = palettes->FindChildNode(key, outNode);
  // Creation follows only the code for a missing child. Any other failure is returned as it is, so
  // a failed lookup cannot add a second element of the same name.
  if (r == kXMLChildMissing) r = palettes->CreateChildNode(key, outNode);
  return r;
}
WSResult CWorkspaceFile::GetWindowDockingNode(IXMLFileNode** outNode) { return DockingNode("YDWindowDocking", outNode); }
WSResult CWorkspaceFile::GetFloatingWindowsDockingNode(IXMLFileNode** outNode) {
  return DockingNode("FloatingWindowsDocking", outNode);
}
