// Worksheets of the host's document: a named document object (node type 18)
// with a fixed number of rows and columns and its cells. A cell holds what
// was entered: a text, or a formula kept as its text; the host does not
// calculate, so a formula cell shows the value its caller last computed and
// stored for it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace ydhost {

struct UIWorksheetCell {
  UIText text;     // what the cell shows
  UIText formula;  // the formula as entered ("=..."), empty for a plain cell
  double number = 0;
  bool hasNumber = false;
  bool IsFormula() const { return !formula.empty(); }
};

class YDHOST_API Worksheets {
 public:
  explicit Worksheets(Host& host) : fHost(host) {}
  static Worksheets& Of(Host& host);

  struct Sheet {
    int16_t rows = 0;
    int16_t columns = 0;
    std::map<std::pair<int16_t, int16_t>, UIWorksheetCell> cells;
  };

  // Creates the worksheet, a named resource of the document; null when the
  // name is taken.
  KDObjectHandle Create(const std::string& name, int16_t rows, int16_t columns);
  // Creates the worksheet sized to the rows (the first row's width) and
  // enters them, row 1 first; null as above.
  KDObjectHandle Create(const std::string& name, const std::vector<std::vector<UIText>>& rows);
  // The worksheet of a handle; null (and a violation) when the handle is not
  // a live worksheet.
  Sheet* Find(KDObjectHandle worksheet);
  KDObjectHandle FindByName(const std::string& name) const;
  // Enters content: a text starting with '=' is a formula, otherwise the
  // cell's text (a number when all of it reads as one). False outside the
  // worksheet.
  bool Enter(KDObjectHandle worksheet, int16_t row, int16_t column, const UIText& content);
  // Stores the value a caller computed for a (formula) cell: its number and
  // its text.
  bool StoreValue(KDObjectHandle worksheet, int16_t row, int16_t column, double value);
  // The cell, or null outside the worksheet; an empty cell reads as default.
  const UIWorksheetCell* Cell(KDObjectHandle worksheet, int16_t row, int16_t column);

  void Dump(KDObjectHandle worksheet, std::ostream& out);

 private:
  UIWorksheetCell* Writable(KDObjectHandle worksheet, int16_t row, int16_t column);
  Host& fHost;
  std::map<KDObjectHandle, Sheet> fSheets;
  UIWorksheetCell fEmpty;
};

}  // namespace ydhost
