// A list browser's hierarchical display: the list shows its rows as a tree
// built from the texts of its hierarchy column, where "-" separates the
// levels ("Basemaps-Streets" sits under "Basemaps"), and the user opens and
// closes a container row by its opener. A level that no row of the caller
// names gets a container row of the list's own, which goes again when the
// display is switched off. The stand-in keeps the display flag, the
// hierarchy column and which rows are open in the list's flags.
#include <algorithm>
#include <string>
#include <vector>

#include "ISDK.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

constexpr int32_t kHierarchicalFlag = 1460, kHierarchyColumnFlag = 1461;
// Open rows: the key of row r is kOpenRowBase + r.
constexpr int32_t kOpenRowBase = 1 << 20;

UIListBrowser* List(Host& host, int32_t dialog, int32_t control) {
  UIListBrowser* l = UIModel::Of(host).List(dialog, control);
  if (!l) host.Violation("no list browser " + std::to_string(control) + " in dialog " + std::to_string(dialog));
  return l;
}

int32_t HierarchyColumn(const UIListBrowser& l) {
  const auto it = l.flags.find(kHierarchyColumnFlag);
  return it != l.flags.end() ? int32_t(it->second) : 0;
}

const std::u16string& LevelText(const UIListBrowser& l, size_t row) {
  static const std::u16string empty;
  const auto& cells = l.rows[row].cells;
  const size_t col = size_t(HierarchyColumn(l));
  return col < cells.size() ? cells[col].text : empty;
}

// The levels above a row: "a-b-c" gives "a" and "a-b". A text with an empty
// level ("-", "a--b", "a-") is a row of its own, not a path.
std::vector<std::u16string> Parents(const std::u16string& text) {
  std::vector<std::u16string> parents;
  for (size_t from = 0, dash; (dash = text.find(u'-', from)) != std::u16string::npos; from = dash + 1) {
    if (dash == from) return {};
    parents.push_back(text.substr(0, dash));
  }
  if (!parents.empty() && parents.back().size() + 1 == text.size()) return {};
  return parents;
}

// Switched on, the rows are gathered under their levels in the order each
// level first appears; switched off, the list's own container rows go.
void Regroup(UIListBrowser& l, bool on) {
  std::vector<UIListRow> rows;
  for (auto& row : l.rows)
    if (!row.group) rows.push_back(std::move(row));
  l.rows = std::move(rows);
  if (!on) return;
  struct Node {
    std::u16string path;
    int32_t row = -1;  // the caller's row, -1 for a container of the list's own
    std::vector<size_t> children;
  };
  std::vector<Node> nodes(1);  // node 0: the top
  const auto child = [&nodes](size_t parent, const std::u16string& path) {
    for (size_t c : nodes[parent].children)
      if (nodes[c].path == path) return c;
    nodes.push_back({path, -1, {}});
    nodes[parent].children.push_back(nodes.size() - 1);
    return nodes.size() - 1;
  };
  for (size_t r = 0; r < l.rows.size(); ++r) {
    const std::u16string& text = LevelText(l, r);
    size_t parent = 0;
    for (const std::u16string& level : Parents(text)) parent = child(parent, level);
    size_t at = child(parent, text);
    if (nodes[at].row >= 0) {  // two rows of one text: both stay, the first keeps its children
      nodes.push_back({text, -1, {}});
      nodes[parent].children.push_back(nodes.size() - 1);
      at = nodes.size() - 1;
    }
    nodes[at].row = int32_t(r);
  }
  std::vector<UIListRow> shown;
  const size_t columns = std::max<size_t>(size_t(HierarchyColumn(l)) + 1, l.columns.size());
  const auto walk = [&](const auto& self, size_t n) -> void {
    if (n != 0) {
      if (nodes[n].row >= 0) {
        shown.push_back(std::move(l.rows[size_t(nodes[n].row)]));
      } else {
        UIListRow container;
        container.group = true;
        container.cells.resize(columns);
        container.cells[size_t(HierarchyColumn(l))].text = nodes[n].path;
        shown.push_back(std::move(container));
      }
    }
    for (size_t c : nodes[n].children) self(self, c);
  };
  walk(walk, 0);
  l.rows = std::move(shown);
}

void InstallListHierarchy(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<Slot1460>([&host](int32_t d, int32_t c, bool on) -> int32_t {
    UIListBrowser* l = List(host, d, c);
    if (!l) return 0;
    l->flags[kHierarchicalFlag] = on ? 1 : 0;
    Regroup(*l, on);
    return 1;
  });
  sdk.On<Slot1461>([&host](int32_t d, int32_t c, int16_t column) -> int32_t {
    UIListBrowser* l = List(host, d, c);
    if (!l || !l->ValidColumn(column)) return 0;
    l->flags[kHierarchyColumnFlag] = column;
    return 1;
  });
  sdk.On<Slot1470>([&host](int32_t d, int32_t c, int16_t row) {
    UIListBrowser* l = List(host, d, c);
    if (!l || !l->ValidRow(row)) return false;
    auto it = l->flags.find(kOpenRowBase + row);
    return it != l->flags.end() && it->second != 0;
  });
  // Close answers the rows the close hid, open the rows it shows: the rows
  // after it whose hierarchy-column text starts with its own and a "-".
  auto under = [](const UIListBrowser& l, int16_t row) {
    const std::u16string prefix = LevelText(l, size_t(row)) + u"-";
    int16_t n = 0;
    for (size_t r = size_t(row) + 1; r < l.rows.size() && LevelText(l, r).rfind(prefix, 0) == 0; ++r) ++n;
    return n;
  };
  // A container row: one of the list's own, or a row with rows under it.
  sdk.On<Slot1471>([&host, under](int32_t d, int32_t c, int16_t row) {
    UIListBrowser* l = List(host, d, c);
    if (!l || !l->ValidRow(row) || !l->flags.count(kHierarchicalFlag) || !l->flags.at(kHierarchicalFlag))
      return false;
    return l->rows[size_t(row)].group || under(*l, row) > 0;
  });
  sdk.On<Slot1468>([&host, under](int32_t d, int32_t c, int16_t row, bool) -> int16_t {
    UIListBrowser* l = List(host, d, c);
    if (!l || !l->ValidRow(row)) return 0;
    l->flags[kOpenRowBase + row] = 0;
    return under(*l, row);
  });
  sdk.On<Slot1472>([&host, under](int32_t d, int32_t c, int16_t row, bool) -> int16_t {
    UIListBrowser* l = List(host, d, c);
    if (!l || !l->ValidRow(row)) return 0;
    l->flags[kOpenRowBase + row] = 1;
    return under(*l, row);
  });
  sdk.On<Slot1469>([](int32_t, int32_t, int16_t, bool) {});
  // A row's item text is its hierarchy-column text; the column that names
  // the items is the hierarchy column, and a cell's text is read by row and
  // column.
  sdk.On<Slot1473>([&host](int32_t d, int32_t c, int16_t row, TXString& out) {
    UIListBrowser* l = List(host, d, c);
    out.Clear();
    if (l && l->ValidRow(row)) out = TXString(LevelText(*l, size_t(row)));
  });
  sdk.On<Slot1692>([&host](int32_t d, int32_t c) -> int16_t {
    UIListBrowser* l = List(host, d, c);
    return l ? int16_t(HierarchyColumn(*l)) : int16_t(-1);
  });
  sdk.On<Slot465>([&host](int32_t d, int32_t c, int16_t row, int16_t column, TXString& out) {
    UIListBrowser* l = List(host, d, c);
    out.Clear();
    if (!l || !l->ValidRow(row) || column < 0) return;
    const auto& cells = l->rows[size_t(row)].cells;
    if (size_t(column) < cells.size()) out = TXString(cells[size_t(column)].text);
  });
}

HostPart partListHierarchy("list hierarchy", &InstallListHierarchy);

}  // namespace
}  // namespace ydhost
