// Worksheets and the host routines that read their size and cells.
#include <cstdlib>
#include <ostream>

#include "ydhost/Document.h"
#include "ydhost/UIOps.h"
#include "ydhost/UIWorksheets.h"

namespace ydhost {

// The object is kept in the host's part state and made on first use, so later calls for the same
// host get the same sheets back and handles stay good from one routine call to the next.
Worksheets& Worksheets::Of(Host& host) {
  auto& slot = host.PartState("worksheets");
  if (!slot) slot = std::make_shared<Worksheets>(host);
  return *static_cast<Worksheets*>(slot.get());
}

KDObjectHandle Worksheets::Create(const std::string& name, int16_t rows, int16_t columns) {
  Document& doc = fHost.Doc();
  UIText wide = FromUtf8(name);
  // An empty or already used name ends here, before any resource is made, so a null handle means
  // the document is unchanged.
  if (wide.empty() || doc.FindNamed(wide)) return nullptr;
  KDObjectHandle handle = Document::HandleOf(doc.NewResource(kWorksheetNode, wide).id);
  Sheet& sheet = fSheets[handle];
  // Assigning a fresh Sheet drops any cells an earlier entry under this handle still held.
  sheet = Sheet{};
  // A negative size becomes 0, which makes the range tests in Writable and Cell turn down every
  // position.
  sheet.rows = rows < 0 ? int16_t(0) : rows;
  sheet.columns = columns < 0 ? int16_t(0) : columns;
  return handle;
}

KDObjectHandle Worksheets::Create(const std::string& name, const std::vector<std::vector<UIText>>& rows) {
  // The first row alone sets the width. Rows of 2, 3 and 1 texts give a 3x2 sheet: Enter refuses
  // the third text of row two, and the second cell of row three is never stored.
  const int16_t columns = rows.empty() ? int16_t(0) : int16_t(rows[0].size());
  KDObjectHandle handle = Create(name, int16_t(rows.size()), columns);
  if (!handle) return nullptr;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) Enter(handle, int16_t(r + 1), int16_t(c + 1), rows[r][c]);
  return handle;
}

Worksheets::Sheet* Worksheets::Find(KDObjectHandle worksheet) {
  auto it = fSheets.find(worksheet);
  // A worksheet the document deleted keeps its cells for an undo that brings
  // it back, but is no worksheet meanwhile.
  Object* object = fHost.Doc().IsValid(worksheet) ? fHost.Doc().Get(worksheet) : nullptr;
  // The handle must be known here and also be a live worksheet node in the document. Callers just
  // test for null, as the violation is already reported.
  if (it == fSheets.end() || !object || object->type != kWorksheetNode) {
    fHost.Violation("the handle is not a worksheet");
    return nullptr;
  }
  return &it->second;
}

KDObjectHandle Worksheets::FindByName(const std::string& name) const {
  ObjectId id = fHost.Doc().FindNamed(FromUtf8(name));
  KDObjectHandle handle = Document::HandleOf(id);
  // Unlike Find, this reports no violation: an unknown name, or one that belongs to another kind
  // of object, simply gives null.
  return id && fSheets.count(handle) ? handle : nullptr;
}

UIWorksheetCell* Worksheets::Writable(KDObjectHandle worksheet, int16_t row, int16_t column) {
  Sheet* sheet = Find(worksheet);
  // Positions count from 1 and include the last row and column. The test must come before the
  // lookup below, because that lookup creates a missing cell.
  if (!sheet || row < 1 || column < 1 || row > sheet->rows || column > sheet->columns) return nullptr;
  return &sheet->cells[{row, column}];
}

bool Worksheets::Enter(KDObjectHandle worksheet, int16_t row, int16_t column, const UIText& content) {
  UIWorksheetCell* cell = Writable(worksheet, row, column);
  if (!cell) return false;
  if (!content.empty() && content[0] == u'=') {
    // A formula waits for its caller to compute it.
    cell->formula = content;
    // Old text and number go, so a formula cell reads as having no number until StoreValue brings
    // its result.
    cell->text.clear();
    cell->number = 0;
    cell->hasNumber = false;
    return true;
  }
  cell->formula.clear();
  cell->text = content;
  std::string utf8 = ToUtf8(content);
  char* end = nullptr;
  double v = utf8.empty() ? 0 : std::strtod(utf8.c_str(), &end);
  // The text is a number only if strtod used all of it: "12.5" and "1e3" are numbers, while "12 m"
  // stops at the space and stays plain text with number 0.
  cell->hasNumber = !utf8.empty() && end && *end == 0;
  cell->number = cell->hasNumber ? v : 0;
  return true;
}

bool Worksheets::StoreValue(KDObjectHandle worksheet, int16_t row, int16_t column, double value) {
  UIWorksheetCell* cell = Writable(worksheet, row, column);
  if (!cell) return false;
  // The formula is left alone, so a computed cell holds its formula together with the result as
  // number and text.
  cell->number = value;
  cell->hasNumber = true;
  cell->text = FromUtf8(uiops::FormatReal(value));
  return true;
}

const UIWorksheetCell* Worksheets::Cell(KDObjectHandle worksheet, int16_t row, int16_t column) {
  Sheet* sheet = Find(worksheet);
  if (!sheet || row < 1 || column < 1 || row > sheet->rows || column > sheet->columns) return nullptr;
  auto it = sheet->cells.find({row, column});
  // Reading never creates a cell. An untouched cell within the sheet gives the shared empty one,
  // while null means no worksheet or a position outside it.
  return it == sheet->cells.end() ? &fEmpty : &it->second;
}

void Worksheets::Dump(KDObjectHandle worksheet, std::ostream& out) {
  Sheet* sheet = Find(worksheet);
  if (!sheet) return;
  out << "worksheet \"" << ToUtf8(fHost.Doc().Get(worksheet)->name) << "\" " << sheet->rows << "x" << sheet->columns << "\n";
  // Only stored cells are listed, so a large sheet with few entries prints few lines.
  for (const auto& [at, cell] : sheet->cells) {
    out << "  " << at.first << "," << at.second << " \"" << ToUtf8(cell.text) << "\"";
    if (cell.IsFormula()) out << " formula \"" << ToUtf8(cell.formula) << "\"";
    if (cell.hasNumber) out << " number " << uiops::FormatReal(cell.number);
    out << "\n";
  }
}

namespace {

using namespace YDFC::Routines::Info;

// The routines receive no host, so they work on the current one and must run while there is one.
Worksheets& Sheets() { return Worksheets::Of(*Host::Current()); }

void GetWorksheetSizeR(KDObjectHandle worksheet, int16_t* rows, int16_t* columns) {
  Worksheets::Sheet* sheet = Sheets().Find(worksheet);
  // For a bad handle the outputs keep whatever the caller had in them; either pointer may also be
  // null.
  if (!sheet) return;
  if (rows) *rows = sheet->rows;
  if (columns) *columns = sheet->columns;
}

// The value record of a cell is its number, a double; a cell without a
// number reads as 0.
void GetWorksheetCellValueR(KDObjectHandle worksheet, const WorksheetCell& at, void* value) {
  const UIWorksheetCell* cell = Sheets().Cell(worksheet, at.row, at.column);
  if (cell && value) *static_cast<double*>(value) = cell->hasNumber ? cell->number : 0.0;
}

// Whether the cell holds text that may be checked and rewritten: neither a
// formula nor a number.
bool IsWorksheetCellTextR(KDObjectHandle worksheet, const WorksheetCell& at) {
  const UIWorksheetCell* cell = Sheets().Cell(worksheet, at.row, at.column);
  // A position outside the sheet answers false, just as a formula or a number does.
  return cell && !cell->IsFormula() && !cell->hasNumber;
}

void InstallWorksheets(Host& host) {
  RoutineTable& r = host.Routines();
  r.Set<GetWorksheetSize>(&GetWorksheetSizeR);
  r.Set<GetWorksheetCellValue>(&GetWorksheetCellValueR);
  r.Set<Routine721>(&IsWorksheetCellTextR);
}

HostPart partWorksheets("worksheets", &InstallWorksheets);

}  // namespace
}  // namespace ydhost
