// The module entry: registers the fifteen interfaces as providers and
// creates and destroys their objects when the host asks.
#include <new>

#include "ModuleLink.h"
#include "WorkspaceFile.h"

namespace {

// One row ties an interface id to three functions instantiated for the same concrete class, so
// plugin_module_main can serve every interface in one loop while holding objects only as
// IYDUnknown pointers.
struct Row {
  const YDIID* id;
  IYDUnknown* (*make)(CallBackBlock*);
  bool (*isClass)(IYDUnknown*);
  void (*destroy)(IYDUnknown*);
};

template <class C>
IYDUnknown* Make(CallBackBlock* block) {
  // A failed allocation gives null instead of throwing; plugin_module_main then answers
  // kYDEntryFailed.
  C* object = new (std::nothrow) C(block);
  return object ? static_cast<IYDUnknown*>(object) : nullptr;
}
template <class C>
bool IsClass(IYDUnknown* object) {
  return dynamic_cast<C*>(object) != nullptr;
}
template <class C>
void Destroy(IYDUnknown* object) {
  // Deleting through C* runs the full destructor without relying on one in IYDUnknown; an object
  // of another class casts to null, and deleting null does nothing.
  delete dynamic_cast<C*>(object);
}
template <class C>
constexpr Row RowOf(const YDIID& id) {
  return Row{&id, &Make<C>, &IsClass<C>, &Destroy<C>};
}

const Row kInterfaces[] = {
    RowOf<CWorkspaceTool>(IID_IWorkspaceTool),
    RowOf<CWorkspaceToolSet>(IID_IWorkspaceToolSet),
    RowOf<CWorkspacePalette>(IID_IWorkspacePalette),
    RowOf<CWorkspaceSizeablePalette>(IID_IWorkspaceSizeablePalette),
    RowOf<CWorkspaceToolPalette>(IID_IWorkspaceToolPalette),
    RowOf<CWorkspaceMenuItem>(IID_IWorkspaceMenuItem),
    RowOf<CWorkspaceMenu>(IID_IWorkspaceMenu),
    RowOf<CWorkspaceMenuBar>(IID_IWorkspaceMenuBar),
    RowOf<CWorkspaceFile>(IID_IWorkspaceFile),
    RowOf<CWorkspaceAttributePalette>(IID_IWorkspaceAttributesPalette),
    RowOf<CWorkspaceObjectInfoPalette>(IID_IWorkspaceObjectInfoPalette),
    RowOf<CWorkspaceNavigationPalette>(IID_IWorkspaceNavigationPalette),
    RowOf<CWorkspaceVisualizationPalette>(IID_IWorkspaceVisualizationPalette),
    RowOf<CWorkspaceResourceManagerPalette>(IID_IWorkspaceResourceManagerPalette),
    RowOf<CWorkspaceMenuChunk>(IID_IWorkspaceMenuChunk),
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "workspaces"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  switch (action) {
    case kYDActionRegister:
      for (const Row& row : kInterfaces) RegisterProvider(*row.id, moduleInfo, true);
      return 0;
    case kYDActionCreate:
      // Success is read from inOut itself: the matching row stores its new object there, or null
      // when the allocation failed.
      for (const Row& row : kInterfaces)
        if (*row.id == iid) inOut = row.make(block);
      return inOut ? 0 : kYDEntryFailed;
    case kYDActionDelete: {
      int reply = 0;
      for (const Row& row : kInterfaces) {
        if (!(*row.id == iid)) continue;
        // Objects end here and not in Release, which only counts. The class is checked first, so
        // an object that does not belong to the given id is left alone and reported as
        // kYDEntryFailed. An id without a row answers 0 and touches nothing.
        if (inOut && row.isClass(inOut))
          row.destroy(inOut);
        else
          reply = kYDEntryFailed;
      }
      return reply;
    }
    // Other actions need no work and count as success.
    default:
      return 0;
  }
}
