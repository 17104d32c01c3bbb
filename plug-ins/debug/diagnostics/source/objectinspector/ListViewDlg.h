// The object inspector: a menu command whose dialog shows the active
// drawing's nodes as a tree, from the drawing header down through every
// attached list ("AUX->") and member list ("FIRST->"), describes the
// selected node, finds nodes by type, name, internal index, handle, UUID or
// selection, and filters the tree down to every match.
#pragma once

#include <cstdint>
#include <vector>

#include "HostDrawing.h"
#include "HostTypes.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "entry/MenuCommand.h"
#include "objectinspector/FindObjDlg.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListCustomCtrl.h"

namespace DebugListView {

namespace UI {

class CListViewDlg : public YDFC::YDUI::YDDialog {
 public:
  using SFindParams = CFindObjDlg::SFindParams;
  class CDataItem;
  using CTreeList = YDFC::YDUI::YDListCustomCtrl<CDataItem>;

  // One row of the tree: a node, or a group row of a node's attached list
  // (kind 2) or member list (kind 1), whose entries are read when first
  // asked for.
  class CDataItem {
   public:
    enum Kind : int32_t { kNodeRow = 0, kMemberList = 1, kAuxList = 2 };
    // A node row with its group rows.
    CDataItem(CListViewDlg* owner, int32_t level, bool visible, KDObjectHandle node);
    // A group row of the node's attached list (aux) or member list.
    CDataItem(CListViewDlg* owner, int32_t level, bool visible, KDObjectHandle node, bool aux);
    CDataItem(const CDataItem&) = default;
    CDataItem& operator=(const CDataItem& other);
    virtual ~CDataItem() = default;

    size_t GetChildCount();
    // Reads the list first, as every reader of the children does.
    CDataItem& GetChild(size_t i) {
      GetChildCount();
      return fChildren[i];
    }
    KDObjectHandle GetNode() const { return fNode; }
    // Another node for the row: its size is the new node's, as a node row's;
    // the text stays.
    void SetNode(KDObjectHandle node);
    uint64_t GetSize() const { return fSize; }
    int32_t GetKind() const { return fKind; }
    int32_t GetLevel() const { return fLevel; }
    const TXString& GetText() const { return fText; }
    const TXString& GetSizeText() const { return fSizeText; }
    bool IsVisible() const { return fVisible; }
    void SetVisible(bool v) { fVisible = v; }
    bool IsMarked() const { return fMarked; }
    void SetMarked(bool m) { fMarked = m; }
    bool IsLoaded() const { return !fNeedsLoad; }
    void ClearMarks();
    // Each loaded child's flag becomes the value, or its negation without
    // one; recursive: passed on to the loaded descendants.
    void SetChildrenVisible(bool recursive, const bool* value = nullptr);
    bool ExpandPath(size_t depth, const std::vector<KDObjectHandle>& path, CDataItem*& out);
    bool MarkPath(size_t depth, const std::vector<KDObjectHandle>& path, CDataItem*& out);
    void Prune();

    // Draws the row whose band ends at y, the list's left edge at x (the
    // scroll applied); answers the x of the row's right end.
    int32_t Draw(CTreeList& control, YDFC::YDUI::YDCustomCtrlDC& dc, int16_t y, int16_t x);
    // A click left of the end of the expander column opens or closes the
    // row's children (a group row's anywhere); elsewhere a node row is
    // selected and described, a double click also shows its fields. A node
    // row with bounds is highlighted either way.
    void OnClick(CTreeList& control, const YDFC::YDUI::YDCustomCtrlMouseEvent& event, bool doubleClick);

   private:
    CListViewDlg* fOwner;
    int32_t fLevel = 0;
    TXString fText, fSizeText;
    KDObjectHandle fNode = nullptr;
    uint64_t fSize = 0;
    int32_t fKind = kNodeRow;
    bool fVisible = false, fNeedsLoad = false, fMarked = false;
    std::vector<CDataItem> fChildren;
  };

  CListViewDlg();
  ~CListViewDlg() override;

  // The depth-first search below start (attached lists before member
  // lists); path holds the header down to start.
  static bool SearchNode(KDObjectHandle start, SFindParams& params, std::vector<KDObjectHandle>& path, bool findAll);
  static uint64_t GetSubtreeSize(KDObjectHandle node, bool self, bool members, bool aux);
  static TXString FormatByteSize(uint64_t bytes);

  TXString GetNodeRowText(KDObjectHandle node) const;
  void RebuildTree();
  CDataItem* ExpandToNode(KDObjectHandle node, const std::vector<KDObjectHandle>& path);
  CDataItem* ExpandToNodeMarked(KDObjectHandle node, const std::vector<KDObjectHandle>& path);
  void UpdateNodeInfo(KDObjectHandle node);

  // The handlers of the dialog's controls, found through its event table.
  void OnInfoTextEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnShowNode(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnNodeRequest(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnFindSelected(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnFind(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnFindAll(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);

  std::vector<CDataItem>& Rows() { return fRows; }
  const TXString& GetInfoText() const { return fInfoText; }
  KDObjectHandle GetSelectedNode() const { return fSelectedNode; }
  void SetSelectedNode(KDObjectHandle node) { fSelectedNode = node; }
  KDObjectHandle GetDrawingHeader() const { return fDrawingHeader; }
  SFindParams& FindParams() { return fFindParams; }
  bool& FindAll() { return fFindAll; }
  // The visible rows in display order, as the list lays them out.
  std::vector<CDataItem*> VisibleRows();
  CTreeList& TreeList() { return fList; }
  // The width of the expander images (0 without them) and their height.
  int16_t GetIndentWidth() const { return fIndentWidth; }
  int16_t GetImageHeight() const { return fImageHeight; }

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

 private:
  // Fills the event table at the first dispatch.
  void InitEventHandlers();
  // Repaints the tree once the dialog shows it.
  void RefreshList();
  // A node the host removed (by a node request) is no longer selected.
  void DropRemovedSelection();

  std::vector<CDataItem> fRows;
  TXString fInfoText;
  CTreeList fList{4, fRows};
  bool fFindAll = false;
  SFindParams fFindParams;
  KDObjectHandle fDrawingHeader = nullptr;
  KDObjectHandle fSelectedNode = nullptr;
  YDFC::YDUI::YDCustomCtrlBrush fSelectionBrush{51, 153, 255};
  YDFC::YDUI::YDCustomCtrlPen fSelectionPen{255, 255, 255};
  YDFC::YDUI::YDCustomCtrlBrush fBarBrush{128, 0, 0};
  YDFC::YDUI::YDCustomCtrlPen fBarPen{128, 0, 0};
  YDFC::YDUI::YDCustomCtrlBrush fMarkerBrush{255, 242, 0};
  int16_t fIndentWidth = 0;
  int16_t fImageHeight = 0;
  // Images of the host's image-file service (IImageData: the pixel-image
  // service holds the name IHostImage, see HostDrawing.h).
  YCOMPtr<IImageData> fExpandable;
  YCOMPtr<IImageData> fExpanded;
};

}  // namespace UI

class CMenuDebugListView_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CExtMenuDebugListView : public Diagnostics::CMenuCommand<CMenuDebugListView_EventSink> {
 public:
  explicit CExtMenuDebugListView(CallBackBlock* block);
};

}  // namespace DebugListView
