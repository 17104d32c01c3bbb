// "Python.ProcCalls.cpp": the wrappers through which the host's Python
// module "ys" reaches the built-in script routines, and its method table.
#include <algorithm>

#include "CFormatString.h"
#include "TXResourceString.h"
#include "scriptreference/PyExporter.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

namespace {

TXString T(const char* text) { return TXString(text); }


// Routines whose wrappers are written by hand in the module.
const char* const kHandWritten[] = {"GetArrayDimensions", "procGetPt",       "procGetPtL",    "procGetPt3D",
                                    "procGetPtL3D",       "procTrackObject", "procTrackObjectN", "procRunTempTool",
                                    "procGetLine",        "procGetLine3D",   "procGetRect",   "procGetRect3D",
                                    "procCallTool",       "procCallToolWithMode"};

// A row of the method table whose C function this generator does not write. The texts go into the
// C source unescaped, so a description must already be valid inside a string literal.
struct Fixed {
  const char* name;
  const char* function;
  const char* description;
};
const Fixed kFixed[] = {
    {"CallDynYSFunction", "ys_CallDynYSFunction", "Call a dynamic Yardscript function."},
    {"GetYSVar", "ys_GetYSVar", "Returns a variable from the Yardscript engine stack."},
    {"SetYSVar", "ys_SetYSVar", "Set a value to a variable from the Yardscript engine stack."},
    {"Concat", "ys_Concat",
     "Combines, or concatenates, all the specified parameters in order and returns the resultant string."},
    {"Message", "ys_Message",
     "Displays a floating message palette with specified message. Takes any valid data type."},
    {"Poly", "ys_Poly", "Draws a polygon with specified vertices."},
    {"Poly3D", "ys_Poly3D", "Draws a 3D polygon with specified vertices."},
    {"GetPt", "ys_GetPt", "Activates tool to collect a user mouse click coordinates after script execution."},
    {"GetPtL", "ys_GetPtL", "Activates tool to collect two user mouse click coordinates after script execution."},
    {"GetPt3D", "ys_GetPt3D", "Activates tool to collect a user mouse click in 3D after script execution."},
    {"GetPtL3D", "ys_GetPt3D", "Activates tool to collect a user mouse click in 3D after script execution."},
    {"GetLine", "ys_GetLine", "Activates tool to collect a two user mouse clicks after script execution."},
    {"GetLine3D", "ys_GetLine3D", "Activates tool to collect a two user mouse clicks in 3D after script execution."},
    {"GetRect", "ys_GetLine", "Activates tool to collect a two user mouse clicks after script execution."},
    {"GetRect3D", "ys_GetLine3D", "Activates tool to collect a two user mouse clicks in 3D after script execution."},
    {"TrackObject", "ys_TrackObject",
     "Activates a tool to track objects recognized by a callback after the script exection."},
    {"TrackObjectN", "ys_TrackObjectN",
     "Activates an extended tool to track objects recognized by a callback after the script exection."},
    {"RunTempTool", "ys_RunTempTool", "Activates a temp tool notified through a callback after the script exection."},
    {"CallTool", "ys_CallTool",
     "Sets the active tool. When finished, returns to the previously active tool. Definition: ys.CallTool(toolID)"},
    {"CallToolWithMode", "ys_CallToolWithMode",
     "Sets the active tool with mode. When finished, returns to the previously active tool. Definition: "
     "ys.CallToolWithMode(toolIndex, modeGroup, modeButton)"},
};

}  // namespace

// Writes the whole source in one pass over the items: header and includes, a wrapper per accepted
// item, then the method table and a closing block of raw text. Items that are filtered out or
// refused leave neither a wrapper nor a table row.
void CYSExport::WritePythonCallsFile(CItemsProvider& database, ProgressRef progress) {
  if (progress) {
    progress->Advance(1);
    progress->SetTextLine1(TXIndexedResourceString(11001, 11, 0).GetText());
  }
  // Reorders the caller's database itself. Wrappers and table rows both follow this order.
  database.Sort(kSortByName);
  CStdFileWrapper& w = fPythonCallsWriter;
  WriteFileHeader(w, Banner(), false);
  w.WriteLines({TXString(),
                T("#include \"StdHeaders.h\"\t// Must be first non-comment line.  See StdHeaders.h for explanation."),
                TXString(), T("#include \"Python.ProcTypes.h\""), TXString(), T("#include \"Parser.Execute.h\""),
                T("#include \"Pascal.Execute.Defs.h\""), T("#include \"SConstants.h\""),
                T("#include \"Pascal.ProcCalls.Defs.h\""), T("#define IN_MPEXEC"), T("#include \"Pascal.Runtime.h\""),
                T("#include \"Python.UCalls.h\""), T("#include \"Python.UCallsImp.h\""),
                T("#include \"DialogUtilities.h\""), TXString()});
  // Rows are collected while the wrappers are written and come out afterwards, because C++ needs
  // each static function declared before the table names it.
  std::vector<TXString> table;
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    // Only implemented items of type 0 or 1 that are neither low-level nor supplied by a plug-in
    // get a wrapper.
    if (!item.GetImplemented() || (item.GetType() != 0 && item.GetType() != 1) || item.GetLowLevel() ||
        item.GetFromPlugIn())
      continue;
    // Compared by ID name, ignoring case. For instance procGetLine is skipped here, while the
    // table still offers "GetLine" through kFixed.
    if (std::any_of(std::begin(kHandWritten), std::end(kHandWritten),
                    [&](const char* n) { return item.GetIDName().EqualNoCase(T(n)); }))
      continue;
    // Everything of the item that the wrapper names as code must be an
    // identifier; anything else could change what the source does.
    const TXString special = item.GetSpecialOverride();
    const int64_t open = special.Find(u'(');
    const TXString specialHead = open < 0 ? special : special.Left(size_t(open));
    // Which names are checked depends on the body that will use them. Special items need the part
    // of the override before '(', criteria items need just the name and ID, and all others need
    // the internal function name as well. A new body that writes another field as code needs its
    // check added here.
    const bool ok = IsCIdentifier(item.GetName()) && IsCIdentifier(item.GetIDName()) &&
                    (item.GetImplementationDetails() == 2 ? IsCIdentifier(specialHead)
                                                          : item.GetImplementationDetails() == 1 ||
                                                                IsCIdentifier(item.GetInternalFunctionName()));
    // Refused before anything is written for the item, so no half-written wrapper is left and no
    // row points to a function that does not exist.
    if (!ok) {
      AddMessage(1, item, T("Illegal identifier in the Python wrapper"));
      continue;
    }
    // The exporter keeps a reference to the item, not a copy, so the item has to stay in place
    // until the body is written.
    CPyExporter py(item);
    const TXString definition = py.GetCallForm();
    w.WriteLine(T("// ") + TXString(u'-', 123));
    w.WriteLine(T("// ") + CommentText(py.GetDeclaration()));
    w.WriteLine(T("// ") + CommentText(definition));
    w.WriteLine(T("static PyObject* ys_") + item.GetName() + T("(PyObject* self, PyObject* args)"));
    w.WriteLine(T("{"));
    py.WriteFunctionBody(w);
    w.WriteLine(T("}"));
    w.EndLine();
    // The descriptions are literals of the table: escaped so that none can
    // end its literal or the line.
    table.push_back(T("    {\"") + item.GetName() + T("\",  ys_") + item.GetName() + T(", METH_VARARGS, \"") +
                    CStringLiteralText(item.GetShortDesc()) + T(" Definition: ") + CStringLiteralText(definition) +
                    T("\"},"));
  }
  w.EndLine();
  w.WriteLine(T("static PyMethodDef _YSMethods[] = {"));
  for (const Fixed& f : kFixed) {
    const TXString name(f.name);
    // The extra blank after these two names affects only the layout of the generated line, as does
    // the empty line after "Message".
    const bool wide = name == T("CallTool") || name == T("CallToolWithMode");
    w.WriteLine(T("\t{\"") + name + T("\",") + (wide ? T("  ") : T(" ")) + T(f.function) + T(", METH_VARARGS, \"") +
                T(f.description) + T("\"},"));
    if (name == T("Message")) w.EndLine();
  }
  w.EndLine();
  w.WriteLine(T("\t// automatically generated functions"));
  w.WriteLines(table);
  // Python reads the table up to the entry with a null name, so this row must stay last, after
  // both the fixed and the generated ones.
  w.WriteLine(T("    {NULL, NULL, 0, NULL}        /* Sentinel */"));
  w.WriteLine(T("};"));
  // The resource text is appended as it stands, without the escaping applied to item texts, so it
  // must already be valid source.
  w.Write(TXResourceString("diagnostics/Raw/11102 *").GetText());
}

}  // namespace YSFR::Data
