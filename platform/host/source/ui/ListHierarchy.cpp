// A list browser's hierarchical display: the list shows its rows as a tree
// built from the texts of its hierarchy column, and the user opens and
// closes a container row by its opener. The stand-in keeps the display
// flag, the hierarchy column and which rows are open in the list's flags.
#include <string>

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

void InstallListHierarchy(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<Slot1460>([&host](int32_t d, int32_t c, bool on) -> int32_t {
    UIListBrowser* l = List(host, d, c);
    if (!l) return 0;
    l->flags[kHierarchicalFlag] = on ? 1 : 0;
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
    const auto col = l.flags.count(kHierarchyColumnFlag) ? l.flags.at(kHierarchyColumnFlag) : 0;
    const auto text = [&](size_t r) {
      const auto& cells = l.rows[r].cells;
      return size_t(col) < cells.size() ? cells[size_t(col)].text : std::u16string();
    };
    const std::u16string prefix = text(size_t(row)) + u"-";
    int16_t n = 0;
    for (size_t r = size_t(row) + 1; r < l.rows.size() && text(r).rfind(prefix, 0) == 0; ++r) ++n;
    return n;
  };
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
}

HostPart partListHierarchy("list hierarchy", &InstallListHierarchy);

}  // namespace
}  // namespace ydhost
