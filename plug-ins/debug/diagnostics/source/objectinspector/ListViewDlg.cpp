// The object inspector's list view, its rows and its menu command.
#include "objectinspector/ListViewDlg.h"

#include <cfloat>
#include <cstdarg>
#include <functional>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "objectinspector/NodeDataDlg.h"
#include "objectinspector/Utils.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/ui/YDControls.h"

namespace DebugListView {

namespace UI {

namespace {

enum : TControlID {
  kTreeList = 4,
  kInfoEdit = 5,
  kShowNodeButton = 7,
  kNodeRequestButton = 8,
  kFindSelectedButton = 9,
  kFindButton = 10,
  kFindAllCheck = 11,
};
constexpr int16_t kGroupNode = 11, kHeaderNode = 32, kFormatNode = 47, kRecordNode = 48, kColorPaletteNode = 80,
                  kUserDataNode = 76, kParametricNode = 86;
constexpr short kListLineRequest = 4243, kOrderLineRequest = 520, kObjectRequest = 7000, kResourceRequest = 7009;
constexpr int16_t kLayout = 24002;
constexpr OSType kDataMapTag = MakeOSType("DMDT");
constexpr const char* kExpandableImage = "Yardlow/Images/YSDebugger/Expandable.png";
constexpr const char* kExpandedImage = "Yardlow/Images/YSDebugger/Expanded.png";

// Whether a highlight is shown in the drawing, for the whole module.
bool gHighlighted = false;

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}
unsigned long long HandleValue(KDObjectHandle h) { return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)); }
std::string Narrow(const TXString& t) { return t.GetStdString(); }
KDObjectHandle FirstAux(KDObjectHandle h) { return h && gSDK ? gSDK->GetFirstAuxObject(h) : nullptr; }
KDObjectHandle FirstMember(KDObjectHandle h) { return h && gSDK ? gSDK->GetFirstMemberObject(h) : nullptr; }
KDObjectHandle Next(KDObjectHandle h) { return gSDK ? gSDK->GetNextObject(h) : nullptr; }
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }
int32_t ClassOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectClass(h) : 0; }
bool IsSelected(KDObjectHandle h) { return h && gSDK && gSDK->IsObjectSelected(h); }
TXString NameOf(KDObjectHandle h) {
  TXString n;
  if (h && gSDK) gSDK->GetObjectName(h, n);
  return n;
}
TXString ClassNameOf(int32_t index) {
  TXString n;
  if (gSDK) gSDK->GetClassName(index, n);
  return n;
}
std::string FourChars(OSType tag) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((tag >> shift) & 0xFF);
  return s;
}

struct GroupTag {
  const char code[5];
  const char* rowName;
  const char* infoLine;
};
const GroupTag kGroupTags[] = {
    {"patg", "kGroupNode<kPathGroupTag>", "\r\nGroup Type: kPathGroupTag"},
    {"prog", "kGroupNode<kProfileGroupTag>", "\r\nGroup Type: kProfileGroupTag"},
    {"smtg", "kGroupNode<kSmartGroupTag>", "\r\nGroup Type: kSmartGroupTag"},
    {"smcg", "kGroupNode<kComponentGroupTag>", "\r\nGroup Type: kComponentGroupTag"},
    {"whcg", "kGroupNode<kWallHoleGroupTag>", "\r\nGroup Type: kWallHoleGroupTag"},
    {"selg", "kGroupNode<kSelGeomGroupTag>", "\r\nGroup Type: kSelGeomGroupTag"},
    {"ltyg", "kGroupNode<kLineTypeGroupTag>", "\r\nGroup Type: kLineTypeGroupTag"},
    {"pdfg", "kGroupNode<kpdfsheetSnappingGroupTag>", "\r\nGroup Type: kpdfsheetSnappingGroupTag"},
    {"ifbg", "kGroupNode<kFeedbackGroupTag>", "\r\nGroup Type: kFeedbackGroupTag"},
    {"mang", "kGroupNode<kSlabManualEdgesGroupTag>", "\r\nGroup Type: kSlabManualEdgesGroupTag"},
    {"sdsg", "kGroupNode<kSlabDrainageSymbolsGroupTag>", "\r\nGroup Type: kSlabDrainageSymbolsGroupTag"},
    {"sdew", "kGroupNode<kSlabDrainageErrorsGroupTag>", "\r\nGroup Type: kSlabDrainageErrorsGroupTag"},
    {"srfm", "kGroupNode<kSurfaceModifierGroupTag>", "\r\nkGroupNode<kSurfaceModifierGroupTag>"},
    {"ssec", "kGroupNode<kSurfaceSectionsGroupTag>", "\r\nkGroupNode<kSurfaceSectionsGroupTag>"},
    {"ptel", "kGroupNode<kPathElevationsGroupTag>", "\r\nkGroupNode<kPathElevationsGroupTag>"},
    {"rwcc", "kGroupNode<kRoadwayCurbGeomtriesGroupTag>", "\r\nkGroupNode<kRoadwayCurbGeomtriesGroupTag>"},
    {"rwtg", "kGroupNode<kRoadwayMarkingGroupTag>", "\r\nkGroupNode<kRoadwayMarkingGroupTag>"},
};
const GroupTag* FirstGroupTag(KDObjectHandle h) {
  if (!gSDK) return nullptr;
  for (const GroupTag& t : kGroupTags)
    if (gSDK->FindAttachedData(h, int32_t(MakeOSType(t.code)))) return &t;
  return nullptr;
}

// The user-data node's tag as the row and the info text show it.
std::string DataTagText(KDObjectHandle h) {
  const OSType tag = gSDK->GetAttacheddatamark(h);
  if (tag == kDataMapTag) return "kDataMapDataTypeTag: '" + FourChars(gSDK->GetDataMapDataType(h)) + "'";
  TXString name;
  if (Data::CUtils::Instance().GetTagName(tag, name)) return Narrow(name);
  return FourChars(tag);
}

bool IsResourceNodeType(int16_t t) {
  switch (t) {
    case 16: case 18: case 47: case 49: case 66: case 96: case 97: case 102: case 106: case 107: case 108:
    case 109: case 115: case 119: case 120: case 127:
      return true;
    default:
      return false;
  }
}

ShortPoint Pt(int32_t v, int32_t h) { return ShortPoint{int16_t(v), int16_t(h)}; }
ShortRect Rect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return ShortRect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

WorldRect EmptyRect() { return WorldRect{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX}; }
bool IsEmptyRect(const WorldRect& r) {
  return r.top == -DBL_MAX && r.left == DBL_MAX && r.bottom == DBL_MAX && r.right == -DBL_MAX;
}

}  // namespace

// ---- rows ----

CListViewDlg::CDataItem::CDataItem(CListViewDlg* owner, int32_t level, bool visible, KDObjectHandle node)
    : fOwner(owner), fLevel(level), fNode(node), fKind(kNodeRow), fVisible(visible) {
  fSize = GetSubtreeSize(node, true, true, true);
  fText = owner->GetNodeRowText(node);
  fSizeText = FormatByteSize(fSize);
  if (FirstAux(node)) fChildren.emplace_back(owner, level + 1, true, node, true);
  if (FirstMember(node)) fChildren.emplace_back(owner, level + 1, true, node, false);
}

CListViewDlg::CDataItem::CDataItem(CListViewDlg* owner, int32_t level, bool visible, KDObjectHandle node, bool aux)
    : fOwner(owner),
      fLevel(level),
      fText(aux ? "AUX->" : "FIRST->"),
      fNode(node),
      fKind(aux ? kAuxList : kMemberList),
      fVisible(visible),
      fNeedsLoad(true) {
  fSize = GetSubtreeSize(node, false, !aux, aux);
  fSizeText = FormatByteSize(fSize);
}

CListViewDlg::CDataItem& CListViewDlg::CDataItem::operator=(const CDataItem& o) {
  if (this == &o) return *this;
  fLevel = o.fLevel;
  fText = o.fText;
  fSizeText = o.fSizeText;
  fNode = o.fNode;
  fSize = o.fSize;
  fKind = o.fKind;
  fVisible = o.fVisible;
  fNeedsLoad = o.fNeedsLoad;
  fMarked = o.fMarked;
  fChildren = o.fChildren;
  return *this;
}

void CListViewDlg::CDataItem::SetNode(KDObjectHandle node) {
  fNode = node;
  fSize = GetSubtreeSize(node, true, true, true);
  fSizeText = FormatByteSize(fSize);
}

size_t CListViewDlg::CDataItem::GetChildCount() {
  if (fNeedsLoad) {
    fNeedsLoad = false;
    fChildren.clear();
    const KDObjectHandle first = fKind == kAuxList ? FirstAux(fNode) : FirstMember(fNode);
    for (KDObjectHandle e = first; e; e = Next(e)) fChildren.emplace_back(fOwner, fLevel + 1, false, e);
  }
  return fChildren.size();
}

void CListViewDlg::CDataItem::ClearMarks() {
  for (CDataItem& c : fChildren) {
    c.fMarked = false;
    c.ClearMarks();
  }
}

void CListViewDlg::CDataItem::SetChildrenVisible(bool recursive, const bool* value) {
  for (CDataItem& c : fChildren) {
    c.fVisible = value ? *value : !c.fVisible;
    if (recursive) {
      const bool v = c.fVisible;
      c.SetChildrenVisible(true, &v);
    }
  }
}

bool CListViewDlg::CDataItem::ExpandPath(size_t d, const std::vector<KDObjectHandle>& path, CDataItem*& out) {
  if (d >= path.size()) return false;
  if (fKind == kNodeRow && fNode == path[d]) {
    out = this;
    if (d + 1 < path.size() && GetChildCount()) {
      bool found = false;
      for (size_t i = 0; i < GetChildCount() && !found; ++i) found = fChildren[i].ExpandPath(d + 1, path, out);
      if (!found) return false;
    }
  } else if (fKind == kNodeRow) {
    return false;
  } else {
    bool found = false;
    for (size_t i = 0; i < GetChildCount() && !found; ++i) found = fChildren[i].ExpandPath(d, path, out);
    if (!found) return false;
  }
  for (CDataItem& c : fChildren) c.fVisible = true;
  return true;
}

bool CListViewDlg::CDataItem::MarkPath(size_t d, const std::vector<KDObjectHandle>& path, CDataItem*& out) {
  if (d >= path.size()) return false;
  bool any = false;
  if (fKind == kNodeRow && fNode == path[d]) {
    out = this;
    if (d + 1 < path.size()) {
      if (!GetChildCount()) return false;
      for (size_t i = GetChildCount(); i-- > 0;)
        if (fChildren[i].MarkPath(d + 1, path, out)) {
          fChildren[i].fMarked = true;
          any = true;
        }
      if (!any) return false;
    }
  } else if (fKind == kNodeRow) {
    return false;
  } else {
    for (size_t i = GetChildCount(); i-- > 0;)
      if (fChildren[i].MarkPath(d, path, out)) {
        fChildren[i].fMarked = true;
        any = true;
      }
    if (!any) return false;
  }
  for (CDataItem& c : fChildren) c.fVisible = true;
  return true;
}

void CListViewDlg::CDataItem::Prune() {
  for (size_t i = 0; i < fChildren.size();) {
    fChildren[i].Prune();
    if (!fChildren[i].fMarked)
      fChildren.erase(fChildren.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

// ---- drawing and clicks ----

int32_t CListViewDlg::CDataItem::Draw(CTreeList& control, YDFC::YDUI::YDCustomCtrlDC& dc, int16_t y, int16_t x) {
  using YDFC::YDUI::YDCustomCtrlPen;
  CListViewDlg& o = *fOwner;
  const int32_t h = control.GetRowHeight(), w = o.fIndentWidth;
  const int32_t w1 = dc.GetTextWidth(fText), w2 = dc.GetTextWidth(fSizeText);
  const int32_t baseline = y - 3, top = y - h, x0 = fLevel * w + x + 2;
  if (GetChildCount()) dc.DrawIcon(Pt(top, x0), fChildren.front().IsVisible() ? o.fExpanded.Get() : o.fExpandable.Get());
  const int32_t x1 = x0 + w + 1;
  const YDCustomCtrlPen remembered = dc.GetPen();
  const bool selected = fKind == kNodeRow && fNode && fNode == o.fSelectedNode;
  if (fKind == kNodeRow) {
    if (selected) {
      dc.SetBrush(o.fSelectionBrush);
      dc.FillRect(Rect(top, x1, y + 1, x1 + w1 + 58 + w2));
      dc.SetPen(o.fSelectionPen);
    }
    const TXString marker("(selected)");
    const int64_t at = IsSelected(fNode) ? fText.Find(marker, 0, false) : -1;
    if (at >= 0) {
      const int32_t p = dc.GetTextWidth(fText.Left(size_t(at))), s = dc.GetTextWidth(marker);
      dc.SetBrush(o.fMarkerBrush);
      dc.FillRect(Rect(top, x1 + p, y + 1, x1 + p + s));
    }
  }
  dc.DrawText(Pt(baseline, x1 + 1), fText);
  const int32_t x2 = x1 + w1 + 4;
  dc.SetBrush(o.fBarBrush);
  dc.SetPen(o.fBarPen);
  dc.FrameRect(Rect(top + 7, x2, y - 4, x2 + 50));
  // The share of the whole drawing; with an empty drawing nothing is filled.
  const uint64_t whole = o.fRows.empty() ? 0 : o.fRows.front().fSize;
  const int32_t fill = whole ? int32_t(50.0 * double(fSize) / double(whole)) : 0;
  dc.FillRect(Rect(top + 7, x2, y - 4, x2 + fill));
  dc.SetPen(selected ? o.fSelectionPen : remembered);
  dc.DrawText(Pt(baseline, x2 + 52), fSizeText);
  dc.SetPen(remembered);
  return x1 + w1 + 56 + w2;
}

void CListViewDlg::CDataItem::OnClick(CTreeList& control, const YDFC::YDUI::YDCustomCtrlMouseEvent& event,
                                      bool doubleClick) {
  if (gSDK) gSDK->DefaultToolGetCursor();
  bool highlighted = false, toggle = true;
  if (fKind == kNodeRow) {
    const int16_t e = int16_t((fLevel + 1) * fOwner->fIndentWidth + 2);
    const int32_t sx = control.GetScrollX();
    toggle = e >= 0 && sx < e && event.x < e - sx;
    // Only a node the host gives bounds is highlighted.
    WorldRect box = EmptyRect();
    if (gSDK && fNode && gSDK->GetObjectBounds(fNode, box)) {
      gSDK->HighlightObject(fNode);
      gSDK->RedrawRect(box);
      gHighlighted = highlighted = true;
    }
  }
  if (toggle) {
    GetChildCount();
    for (CDataItem& c : fChildren) {
      c.fVisible = !c.fVisible;
      if (event.alt) {
        const bool v = c.fVisible;
        c.SetChildrenVisible(true, &v);
      }
    }
  } else {
    fOwner->fSelectedNode = fNode;
    fOwner->UpdateNodeInfo(fNode);
    if (doubleClick && fNode) {
      CNodeDataDlg dialog(fNode);
      dialog.RunDialogLayout(TXString("ListView_DataItemType"));
    }
  }
  control.RefreshControl();
  if (!highlighted && gHighlighted) {
    gHighlighted = false;
    if (gSDK) gSDK->RedrawRect(EmptyRect());
  }
}

// ---- sizes and texts ----

uint64_t CListViewDlg::GetSubtreeSize(KDObjectHandle node, bool self, bool members, bool aux) {
  if (!node || !gSDK) return 0;
  uint64_t total = 0;
  if (self) {
    size_t bytes = 0;
    gSDK->GetObjectMemorySize(node, bytes);
    total = bytes;
  }
  // A list also ends at an entry whose memory block is gone.
  auto present = [](KDObjectHandle h) { return h && gSDK->GetNodeBlockPointer(h); };
  if (members)
    for (KDObjectHandle m = FirstMember(node); present(m); m = Next(m)) total += GetSubtreeSize(m, true, true, true);
  if (aux)
    for (KDObjectHandle a = FirstAux(node); present(a); a = Next(a)) total += GetSubtreeSize(a, true, true, true);
  return total;
}

TXString CListViewDlg::FormatByteSize(uint64_t n) {
  if (n < 1024) return TXString(Printf("%d bytes", int(n)));
  double x = double(n) / 1024;
  if (x < 1024) return TXString(Printf("%.2f KB", x));
  x /= 1024;
  if (x < 1024) return TXString(Printf("%.2f MB", x));
  return TXString(Printf("%.2f GB", x / 1024));
}

TXString CListViewDlg::GetNodeRowText(KDObjectHandle n) const {
  if (n && n == fDrawingHeader && TypeOf(n) == kHeaderNode)
    return TXString(Printf("Drawing Header (%llX)", HandleValue(n)));
  if (!n || !gSDK) return TXString();
  const int16_t t = TypeOf(n);
  std::string typeName = Narrow(Data::CUtils::Instance().GetNodeTypeName(t)), suffix;
  switch (t) {
    case kGroupNode:
      if (const GroupTag* g = FirstGroupTag(n)) typeName = g->rowName;
      break;
    case kFormatNode:
      suffix = " [" + Narrow(YDFC::YDObjects::YDRecordFormatObj(n, 1).GetFormatName()) + "]";
      break;
    case kRecordNode:
      suffix = " [" + Narrow(YDFC::YDObjects::YDRecordObj(n, 1).GetFormatName()) + "]";
      break;
    case kUserDataNode:
      suffix = " [" + DataTagText(n) + "]";
      break;
    case kParametricNode:
      suffix = " [" + Narrow(YDFC::YDObjects::YDParametricObj(n).GetParametricName()) + "]";
      break;
    default:
      if (KDObjectHandle def = gSDK->GetObjectDefinition(n)) suffix = " [" + Narrow(NameOf(def)) + "]";
      break;
  }
  const int32_t c = ClassOf(n);
  const std::string className = Narrow(ClassNameOf(t == kColorPaletteNode ? 0 : c));
  const bool locked = gSDK->IsObjectLocked(n);
  const bool visible = gSDK->IsObjectVisible(n);
  const bool selected = IsSelected(n);
  std::string flags = std::string(locked ? "L" : "l") + (visible ? "V" : "v") + (selected ? "S" : "s");
  return TXString(Printf("%s(%d)%s Class: ", typeName.c_str(), t, suffix.c_str()) +
                  Printf("%s(%d) SysName: %s(%d) ", className.c_str(), c, Narrow(NameOf(n)).c_str(),
                         gSDK->GetObjectInternalIndex(n)) +
                  Printf("[%s] (%llX)%s", flags.c_str(), HandleValue(n), selected ? "(selected)" : ""));
}

void CListViewDlg::UpdateNodeInfo(KDObjectHandle n) {
  std::string info;
  if (n && n != fDrawingHeader && gSDK) {
    const int16_t t = TypeOf(n);
    info += Printf("%s(%d)", Narrow(Data::CUtils::Instance().GetNodeTypeName(t)).c_str(), t);
    if (t == kGroupNode)
      if (const GroupTag* g = FirstGroupTag(n)) info += g->infoLine;
    if (t == kUserDataNode) info += "\r\nData Tag: " + DataTagText(n);
    size_t bytes = 0;
    gSDK->GetObjectMemorySize(n, bytes);
    info += Printf("\r\nAddress: 0x%llX Handle Size: %d bytes", HandleValue(n), int(bytes));
    // The host's text, at most 511 characters; one it leaves unwritten is empty.
    char listLine[512] = {};
    gSDK->HostRequest(kListLineRequest, n, listLine);
    listLine[sizeof listLine - 1] = 0;
    info += listLine;
    const bool visible = gSDK->IsObjectVisible(n);
    const bool selected = IsSelected(n);
    info += std::string("\r\nTagSel: ") + (gSDK->IsObjectLocked(n) ? "locked," : "") + (visible ? "vis," : "") +
            (selected ? "sel," : "");
    const int32_t c = ClassOf(n);
    info += Printf("\r\nClass: %s(%d) SysName: %s(%d)", Narrow(ClassNameOf(t == kColorPaletteNode ? 0 : c)).c_str(),
                   c, Narrow(NameOf(n)).c_str(), gSDK->GetObjectInternalIndex(n));
    TXString uuid;
    gSDK->GetObjectUuid(n, uuid);
    if (!uuid.IsEmpty()) info += "\r\nUuid: " + Narrow(uuid);
    ColorRecord colors{};
    gSDK->GetObjectColors(n, colors);
    int16_t fillOpacity = 255, penOpacity = 255;
    gSDK->GetObjectOpacity(n, fillOpacity, penOpacity);
    info += Printf(
        "\r\nLine Style: %d Pen: %d Fill: %d Color: (fillFore: %d, fillBack: %d, penFore: %d, penBack: %d) "
        "Opacity: (fill: %d, pen: %d)",
        gSDK->GetLineStyle(n), gSDK->GetPenPattern(n), gSDK->GetFillPattern(n), colors.fillFore, colors.fillBack,
        colors.penFore, colors.penBack, int(uint8_t(fillOpacity)), int(uint8_t(penOpacity)));
    WorldRect box = EmptyRect();
    gSDK->GetObjectBounds(n, box);
    if (box.bottom > box.top || box.left > box.right || IsEmptyRect(box))
      info += "\r\nBox: <empty>";
    else if (box.bottom == box.top && box.left == box.right)
      info += Printf("\r\nBox: (point x: %.2f, y: %.2f)", box.left, box.top);
    else
      info += Printf("\r\nBox: (L: %.2f, T: %.2f, R: %.2f, B: %.2f)", box.left, box.top, box.right, box.bottom);
    int32_t planar = 0;
    gSDK->GetPlanarRef(n, planar);
    info += Printf("\r\nPlanarRefID: 0x%.4X", unsigned(planar));
    TXString order;
    gSDK->HostRequest(kOrderLineRequest, n, &order);
    info += Narrow(order);
  }
  fInfoText = TXString(info);
  if (GetDialogID()) UpdateData(true, kInfoEdit);
}

// ---- the tree ----

void CListViewDlg::RebuildTree() {
  fList.SetFocusItem(nullptr);
  fRows.clear();
  if (fDrawingHeader) fRows.emplace_back(this, 0, true, fDrawingHeader);
}

namespace {
std::vector<KDObjectHandle> FullPath(KDObjectHandle node, const std::vector<KDObjectHandle>& path) {
  std::vector<KDObjectHandle> q = path;
  if (!q.empty()) {
    q.push_back(node);
    return q;
  }
  for (KDObjectHandle h = node; h; h = gSDK ? gSDK->GetParentObject(h) : nullptr)
    q.insert(q.begin(), h);
  return q;
}
}  // namespace

CListViewDlg::CDataItem* CListViewDlg::ExpandToNode(KDObjectHandle node, const std::vector<KDObjectHandle>& path) {
  const std::vector<KDObjectHandle> q = FullPath(node, path);
  CDataItem* out = nullptr;
  for (CDataItem& row : fRows) {
    if (row.ExpandPath(0, q, out)) {
      row.SetVisible(true);
      return out ? out : (row.GetNode() == node ? &row : nullptr);
    }
  }
  return out;
}

CListViewDlg::CDataItem* CListViewDlg::ExpandToNodeMarked(KDObjectHandle node,
                                                          const std::vector<KDObjectHandle>& path) {
  if (fRows.empty()) return nullptr;
  const std::vector<KDObjectHandle> q = FullPath(node, path);
  CDataItem* out = nullptr;
  CDataItem& first = fRows.front();
  if (first.MarkPath(0, q, out)) {
    first.SetVisible(true);
    first.SetMarked(true);
    return out ? out : (first.GetNode() == node ? &first : nullptr);
  }
  return out;
}

bool CListViewDlg::SearchNode(KDObjectHandle start, SFindParams& p, std::vector<KDObjectHandle>& path, bool findAll) {
  if (!start || !gSDK) return false;
  auto matches = [&p](KDObjectHandle e) {
    switch (p.mode) {
      case kFindByType: return gSDK->GetObjectType(e) == p.nodeType;
      case kFindByName: {
        const TXString name = NameOf(e);
        return name.GetLength() == p.name.GetLength() && name == p.name;
      }
      case kFindByIndex: return gSDK->GetObjectInternalIndex(e) == p.internalIndex;
      case kFindByHandle: return e == p.handle;
      case kFindByUuid: {
        if (p.uuid.IsEmpty()) return false;
        TXString uuid;
        gSDK->GetObjectUuid(e, uuid);
        return !uuid.IsEmpty() && uuid == p.uuid;
      }
      default: return p.selectedObject != nullptr && e == p.selectedObject;
    }
  };
  auto visit = [&](KDObjectHandle e) {
    if (matches(e)) {
      p.handle = e;
      if (!findAll) return true;
      std::vector<KDObjectHandle> match = path;
      match.push_back(e);
      p.matchPaths.push_back(std::move(match));
    }
    const size_t size = path.size();
    path.push_back(e);
    if (SearchNode(e, p, path, findAll)) return true;
    path.resize(size);
    return false;
  };
  for (KDObjectHandle e = FirstAux(start); e; e = Next(e))
    if (visit(e)) return true;
  for (KDObjectHandle e = FirstMember(start); e; e = Next(e))
    if (visit(e)) return true;
  return false;
}

// ---- the dialog ----

CListViewDlg::CListViewDlg() {
  fExpandable = QueryHostInterface<IImageData>(IID_IImageData);
  fExpanded = QueryHostInterface<IImageData>(IID_IImageData);
  SetSavedSettingsTag(TXString("diagnostics::CListViewDlg"));
  // Without the images the tree works without expanders: no indent.
  if (fExpandable && fExpandable->Load(TXString(kExpandableImage), 0, 0) != 0) fExpandable = nullptr;
  if (fExpanded && fExpanded->Load(TXString(kExpandedImage), 0, 0) != 0) fExpanded = nullptr;
  int16_t width = 0, height = 0;
  if (fExpandable && fExpandable->GetImageSize(width, height) == 0) {
    fIndentWidth = width;
    fImageHeight = height;
  }
  fDrawingHeader = gSDK ? gSDK->GetDrawingHeader() : nullptr;
  RebuildTree();
}

CListViewDlg::~CListViewDlg() {
  if (gSDK) gSDK->DefaultToolGetCursor();
}

bool CListViewDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kLayout); }

void CListViewDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  RefreshList();
}

void CListViewDlg::OnDDXInitialize() {
  AddDDX_EditText(kInfoEdit, &fInfoText);
  YDFC::YDUI::YDControl* registered = FindControl(kTreeList);
  if (!registered || registered == &fList) {
    fList.SetParentDialog(this);
    fList.OnControlAttached();
    RegisterControl(&fList, false);
  }
  AddDDX_CheckButton(kFindAllCheck, &fFindAll);
}

void CListViewDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kShowNodeButton, fSelectedNode != nullptr);
}

void CListViewDlg::OnShowNode(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!fSelectedNode) return;
  CNodeDataDlg dialog(fSelectedNode);
  dialog.RunDialogLayout(TXString("ListView_ShowNode"));
}

void CListViewDlg::InitEventHandlers() {
  YDFC::YDUI::TEventDispatchMap<CListViewDlg>* map = nullptr;
  if (!YDFC::YDUI::MakeEventDispatchMap<CListViewDlg>(EventMapSlot(), map)) return;
  YDFC::YDUI::AddDispatchEvent<CListViewDlg>(*map, kInfoEdit, &CListViewDlg::OnInfoTextEvent);
  YDFC::YDUI::AddDispatchEvent<CListViewDlg>(*map, kShowNodeButton, &CListViewDlg::OnShowNode);
  YDFC::YDUI::AddDispatchEvent<CListViewDlg>(*map, kNodeRequestButton, &CListViewDlg::OnNodeRequest);
  YDFC::YDUI::AddDispatchEvent<CListViewDlg>(*map, kFindSelectedButton, &CListViewDlg::OnFindSelected);
  YDFC::YDUI::AddDispatchEvent<CListViewDlg>(*map, kFindButton, &CListViewDlg::OnFind);
  YDFC::YDUI::AddDispatchEvent<CListViewDlg>(*map, kFindAllCheck, &CListViewDlg::OnFindAll);
}

void CListViewDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  InitEventHandlers();
  YDFC::YDUI::DispatchMappedEvent<CListViewDlg>(this, EventMapSlot(), id, eventArgs);
}

void CListViewDlg::DispatchListBrowserEvent(TControlID id, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  InitEventHandlers();
  YDFC::YDUI::DispatchMappedListBrowserEvent<CListViewDlg>(this, EventMapSlot(), id, eventArgs);
}

void CListViewDlg::OnInfoTextEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) { UpdateNodeInfo(fSelectedNode); }

std::vector<CListViewDlg::CDataItem*> CListViewDlg::VisibleRows() {
  std::vector<CDataItem*> out;
  std::function<void(CDataItem&)> walk = [&](CDataItem& row) {
    if (!row.IsVisible()) return;
    out.push_back(&row);
    for (size_t i = 0; i < row.GetChildCount(); ++i) walk(row.GetChild(i));
  };
  for (CDataItem& r : fRows) walk(r);
  return out;
}

void CListViewDlg::RefreshList() {
  if (GetDialogID() && fList.GetCtrlWindow()) fList.RefreshControl();
}

void CListViewDlg::DropRemovedSelection() {
  // The host may have deleted the node: a handle the document no longer
  // holds has no type.
  if (fSelectedNode && TypeOf(fSelectedNode) == 0) fSelectedNode = nullptr;
}

void CListViewDlg::OnNodeRequest(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!fSelectedNode || !gSDK) return;
  const int16_t t = TypeOf(fSelectedNode);
  if (gSDK->GetObjectTypeFlags(t) & 1)
    gSDK->HostRequest(kObjectRequest, fSelectedNode, nullptr);
  else if (IsResourceNodeType(t))
    gSDK->HostRequest(kResourceRequest, fSelectedNode, nullptr);
  else
    return;
  DropRemovedSelection();
  RebuildTree();
  RefreshList();
}

void CListViewDlg::OnFindSelected(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fSelectedNode = nullptr;
  SFindParams p;
  p.mode = kFindSelected;
  p.selectedObject = gSDK ? gSDK->GetFirstSelectedObject() : nullptr;
  std::vector<KDObjectHandle> path{fDrawingHeader};
  if (SearchNode(fDrawingHeader, p, path, false)) {
    fFindParams.handle = p.handle;
    fFindParams.nodeType = 4;
    fSelectedNode = p.handle;
    fList.SetFocusItem(ExpandToNode(fSelectedNode, path));
    RefreshList();
  }
  UpdateNodeInfo(fSelectedNode);
}

void CListViewDlg::OnFind(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  if (fFindAll) {
    OnFindAll(id, eventArgs);
    return;
  }
  CFindObjDlg dialog(fFindParams);
  if (dialog.RunDialogLayout(TXString("ListViewFindObject")) != 1) return;
  dialog.GetParams(fFindParams);
  fSelectedNode = nullptr;
  std::vector<KDObjectHandle> path{fDrawingHeader};
  if (SearchNode(fDrawingHeader, fFindParams, path, false)) {
    fSelectedNode = fFindParams.handle;
    fList.SetFocusItem(ExpandToNode(fSelectedNode, path));
    RefreshList();
  }
  UpdateNodeInfo(fSelectedNode);
}

void CListViewDlg::OnFindAll(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!fFindAll) {
    RebuildTree();
    RefreshList();
    return;
  }
  CFindObjDlg dialog(fFindParams);
  if (dialog.RunDialogLayout(TXString("ListViewFindObject")) != 1) {
    RefreshList();
    return;
  }
  dialog.GetParams(fFindParams);
  fSelectedNode = nullptr;
  std::vector<KDObjectHandle> path{fDrawingHeader};
  fFindParams.matchPaths.clear();
  SearchNode(fDrawingHeader, fFindParams, path, true);
  RebuildTree();
  for (const std::vector<KDObjectHandle>& match : fFindParams.matchPaths) {
    std::vector<KDObjectHandle> owners(match.begin(), match.end() - 1);
    fSelectedNode = match.back();
    fList.SetFocusItem(ExpandToNodeMarked(fSelectedNode, owners));
    UpdateNodeInfo(fSelectedNode);
  }
  for (CDataItem& row : fRows) row.Prune();
  // Pruning moves the rows that stay: the last match's row is found again.
  for (CDataItem* row : VisibleRows())
    if (fSelectedNode && row->GetKind() == CDataItem::kNodeRow && row->GetNode() == fSelectedNode)
      fList.SetFocusItem(row);
  RefreshList();
}

}  // namespace UI

// ---- the menu command ----

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{0, 0, 24000, 1, 24000, 2, 24000, 16, 0, 0, " "};
}

CExtMenuDebugListView::CExtMenuDebugListView(CallBackBlock* block) : CMenuCommand(kMenu, block, "DebugListViewEx") {}

void CMenuDebugListView_EventSink::DoInterface() {
  UI::CListViewDlg dialog;
  dialog.RunDialogLayout(TXString("MenuDebugListView"));
}

}  // namespace DebugListView
