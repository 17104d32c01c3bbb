// The workspace file: a ".ydw" document of the user's workspace folder (or
// the default workspace), its settings, its items and its key bindings.
#pragma once

#include "Items.h"

// Serves a workspace document as an XML tree: a call reaches the root element through Root, finds
// or creates the child element it needs and hands out an interface bound to that element. An
// outcome is reported twice, as the returned WSResult and in fStatus, so a changed path has to
// keep both right. Create calls reuse an element that already has the id, while the tool, menu and
// palette getters fail when it is absent. Tool palettes and built-in palettes share one container
// and are told apart by an attribute.
class CWorkspaceFile final : public CWorkspaceBase<IWorkspaceFile> {
 public:
  explicit CWorkspaceFile(CallBackBlock* callBack);
  ~CWorkspaceFile() override;

  WSResult CreateNew(const TXString& fileName) override;
  WSResult Open(const TXString& fileName, int32_t mode) override;
  WSResult IsOpen(bool& open) override;
  WSResult Close() override;
  WSResult Save(const TXString& fileName) override;
  WSResult SetVersion(int32_t version) override;
  WSResult GetVersion(int32_t& version) override;
  WSResult GetMenuBar(IWorkspaceMenuBar** inOutMenuBar) override;
  WSResult SetKeys(MiscellaneousKeys miscKeys, ConstraintKeys constraintKeys) override;
  WSResult GetKeys(MiscellaneousKeys& miscKeys, ConstraintKeys& constraintKeys) override;
  WSResult SetWindowsOSData(const TXString& data) override;
  WSResult GetWindowsOSData(TXString& data) override;
  WSResult SetApplicationOrMonitorRect(int16_t y, int16_t x, int16_t width, int16_t height) override;
  WSResult GetApplicationOrMonitorRect(int16_t& y, int16_t& x, int16_t& width, int16_t& height) override;
  // The incoming *inOutItem is released before the new interface is stored, so the caller must
  // start it as null or as a reference it owns. The other item creators and getters below work
  // alike.
  WSResult CreateMenuItem(const TXString& id, IWorkspaceMenuItem** inOutItem) override;
  WSResult CreateMenuChunk(const TXString& id, int32_t chunkType, IWorkspaceMenuChunk** inOutChunk) override;
  WSResult CreateMenu(const TXString& id, IWorkspaceMenu** inOutMenu) override;
  WSResult CreateTool(const TXString& id, IWorkspaceTool** inOutTool) override;
  WSResult CreateToolSet(const TXString& id, IWorkspaceToolSet** inOutToolSet) override;
  WSResult CreateToolPalette(const TXString& id, IWorkspaceToolPalette** inOutPalette) override;
  WSResult GetTool(const TXString& id, IWorkspaceTool** inOutTool) override;
  WSResult GetToolSet(const TXString& id, IWorkspaceToolSet** inOutToolSet) override;
  WSResult GetToolPalette(const TXString& id, IWorkspaceToolPalette** inOutPalette) override;
  WSResult GetMenuItem(const TXString& id, IWorkspaceMenuItem** inOutItem) override;
  WSResult GetMenuChunk(const TXString& id, IWorkspaceMenuChunk** inOutChunk) override;
  WSResult GetMenu(const TXString& id, IWorkspaceMenu** inOutMenu) override;
  WSResult GetToolPaletteCount(int16_t& count) override;
  WSResult GetToolPaletteAt(int16_t index, IWorkspaceToolPalette** inOutPalette) override;
  // The caller's reference is released only after the element has been deleted; on failure the
  // caller still owns it.
  WSResult DeleteToolPalette(IWorkspaceToolPalette** inOutPalette) override;
  WSResult DeleteToolSet(IWorkspaceToolSet** inOutToolSet) override;
  WSResult GetAttributesPalette(IWorkspaceAttributesPalette** inOut) override;
  WSResult GetConstraintsPalette(IWorkspaceSizeablePalette** inOut) override;
  WSResult GetObjectInfoPalette(IWorkspaceObjectInfoPalette** inOut) override;
  WSResult GetMessagePalette(IWorkspaceSizeablePalette** inOut) override;
  WSResult GetNavigationPalette(IWorkspaceNavigationPalette** inOut) override;
  WSResult GetVisualizationPalette(IWorkspaceVisualizationPalette** inOut) override;
  WSResult GetResourceManagerPalette(IWorkspaceResourceManagerPalette** inOut) override;
  WSResult GetWorkingPlanePalette(IWorkspaceSizeablePalette** inOut) override;
  WSResult GetDocumentContextMenu(IWorkspaceMenu** inOutMenu) override;
  WSResult GetObjectContextMenu(IWorkspaceMenu** inOutMenu) override;
  WSResult CopyPaletteLayout(IWorkspaceFile* source) override;
  // Indexes 0 to 8 can also come from a packed string and 9 to 16 have defaults, so a document
  // without the entry can still answer.
  WSResult GetMiscellaneousKey(int32_t index, uint8_t& code) override;
  WSResult SetMiscellaneousKey(int32_t index, uint8_t code) override;
  WSResult GetConstraintsKey(int32_t index, uint8_t& code) override;
  WSResult SetConstraintsKey(int32_t index, uint8_t code) override;
  WSResult GetKeyText(uint8_t code, TXString& text) override;
  WSResult ConvertKeyCode(uint8_t code, uint8_t& windowsCode, bool& keypad) override;
  WSResult GetWindowDockingNode(IXMLFileNode** outNode) override;
  WSResult GetFloatingWindowsDockingNode(IXMLFileNode** outNode) override;

  // Adds or resets a palette element with its starting values.
  WSResult AddPalette(const TXString& id, bool sizeable);

 private:
  // Framed, with the open check (status 3, result 1 when closed).
  template <class Work>
  WSResult OpenFrame(Work&& work) {
    // The check sits inside the frame and work() is skipped on a closed file, so the code passed
    // in can use the document without testing fOpen again.
    return Frame([&]() -> WSResult {
      if (!fOpen) {
        fStatus = kStatusNotOpen;
        return kStatusFailed;
      }
      return work();
    });
  }
  WSResult Root(NodePtr& root);
  WSResult FindChildElement(IXMLFileNode* parent, const TXString& name, NodePtr& out);
  // Defined in WorkspaceItems.cpp like the next two templates, so a new instantiation needed by
  // another source file would not link. It opens no frame itself and has to be called from within
  // OpenFrame.
  template <class C, class I>
  WSResult CreateItem(const TXString& container, const TXString& id, I** inOut, const YDIID& iid);
  template <class C, class I>
  WSResult GetItem(const TXString& container, const TXString& id, I** inOut, const YDIID& iid);
  template <class C, class I>
  WSResult GetBuiltInPalette(const TXString& name, I** inOut, const YDIID& iid);
  WSResult GetKey(bool misc, int32_t index, uint8_t& code);
  WSResult SetKey(bool misc, int32_t index, uint8_t code);
  WSResult DockingNode(const char* name, IXMLFileNode** outNode);

  Yardlow::Filing::IXMLFile* fDocument = nullptr;
  Yardlow::Filing::IFileIdentifier* fFile = nullptr;
  bool fOpen = false;
  // One reference is held here; GetMenuBar takes a count of 1 to mean that no caller still holds
  // the bar.
  IWorkspaceMenuBar* fMenuBar = nullptr;
};
