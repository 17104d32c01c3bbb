/*
 * Builds the Python texts of one reference item: the declaration, the call form, a stub entry for
 * editors and the C++ body of the wrapper. Stub texts are cleaned, quoted and padded by the
 * helpers at the top, so that reference text stays inert in the stub. For a wrapper body,
 * WriteFunctionBody first writes a version check where one applies and then picks a body by the
 * item's implementation details. The standard body asks CreateParameterWriter for one writer per
 * parameter, lets the writers declare the locals, writes the call, and then has them convert
 * outputs, clean up and return, in that order.
 */
#include "scriptreference/PyExporter.h"

#include <algorithm>

#include "CFormatString.h"
#include "scriptreference/PyBindings.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

namespace {

// Cleans the text, then cuts or pads it with blanks to exactly the given width. CleanStubText
// yields one character for each it reads, so a width measured on the raw text still fits the
// cleaned one.
TXString Fit(const TXString& text, size_t width) {
  TXString out = CPyExporter::CleanStubText(text);
  out.Truncate(width);
  while (out.GetLength() < width) out += u' ';
  return out;
}

// Soft keywords such as "match" are absent from the list because Python accepts them as parameter
// names; a listed word used as a name would make the stub fail to parse.
bool IsPythonKeyword(const TXString& name) {
  static const char* const kKeywords[] = {
      "False", "None",   "True",    "and",      "as",       "assert", "async", "await",  "break",
      "class", "continue", "def",   "del",      "elif",     "else",   "except", "finally", "for",
      "from",  "global", "if",      "import",   "in",       "is",     "lambda", "nonlocal", "not",
      "or",    "pass",   "raise",   "return",   "try",      "while",  "with",   "yield"};
  return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                     [&](const char* k) { return name.Compare(TXString(k)) == 0; });
}

// A parameter name of the stub's def: an identifier whatever the
// reference holds, so that importing the stub runs nothing.
TXString StubIdentifier(TXString name) {
  TXString out;
  // Characters are replaced one for one, so "2nd pt" becomes "2nd_pt" here and "_2nd_pt" after the
  // digit test below. An empty name ends up as "_".
  for (size_t i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name.GetAt(i);
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= u'0' && c <= u'9');
    out += ok ? c : u'_';
  }
  if (out.IsEmpty() || (out.GetAt(size_t(0)) >= u'0' && out.GetAt(size_t(0)) <= u'9')) out.Insert(0, u'_');
  // Tested last, on the finished spelling: "from" becomes "from_". Testing the raw name would miss
  // a keyword that arises from the replacements above.
  if (IsPythonKeyword(out)) out += u'_';
  return out;
}

// A text inside the stub's ''' block or a '...' literal: a quote or a
// backslash from the reference cannot end it, so importing the stub runs
// nothing.
TXString QuotedText(const TXString& text) {
  TXString out = text;
  // Backslashes must be doubled before the quotes are escaped. In this order "it's" becomes it\'s;
  // the other way round the added backslash would itself be doubled, and the quote would end the
  // literal.
  out.Replace(TXString("\\"), TXString("\\\\"));
  out.Replace(TXString("'"), TXString("\\'"));
  return out;
}

// Cuts at the first line feed, or at the first carriage return when there is no line feed. A text
// with neither comes back whole.
TXString FirstLine(const TXString& text) {
  int64_t end = text.Find(u'\n');
  if (end < 0) end = text.Find(u'\r');
  return end < 0 ? text : text.Left(size_t(end));
}

}  // namespace

// A line end falls into the last branch and becomes '_', so the result is a single line.
// WriteStubEntry depends on that for texts placed in trailing comments.
TXString CPyExporter::CleanStubText(const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    if (c == u'\t' || (c >= 32 && c <= 125))
      out += c;
    else if (c == 126 || c == 176)
      out += u' ';
    else if (c == 147 || c == 148)
      out += u'"';
    else
      out += u'_';
  }
  return out;
}

// Parentheses appear only when there are parameters, so a procedure without any reads "PROCEDURE
// Name;". Parameters are joined with "; " and those of an output mode get "VAR ". Only items of
// type 1 carry a return type.
TXString CPyExporter::GetDeclaration() const {
  TXString text(fItem.GetType() == 1 ? "FUNCTION " : "PROCEDURE ");
  text += fItem.GetName();
  if (fItem.GetParamCount() > 0) {
    text += "(";
    for (size_t i = 0; i < fItem.GetParamCount(); ++i) {
      const CItemParam& p = fItem.GetParamAt(i);
      if (i > 0) text += "; ";
      if (IsOutputMode(p.Type)) text += "VAR ";
      text += ExpandParamName(p.Name, p.Type, false) + TXString(":") + GetModeTypeText(p.Type, false);
    }
    text += ")";
  }
  if (fItem.GetType() == 1) text += TXString(" : ") + fItem.GetReturnType();
  text += ";";
  // Runs over the finished text, so it catches the brackets in parameter types and in the return
  // type alike. GetCallForm does the same, which keeps both spellings equal.
  text.Replace(TXString("DYNARRAY[]"), TXString("DYNARRAY"));
  return text;
}

TXString CPyExporter::GetCallForm() const {
  TXString result;
  // Gives the argument list and also fills result, so it has to run before result is tested below.
  // An empty result drops the " = " part and leaves just "ys.Name(...)".
  const TXString arguments = GetCallSignature(fItem, result);
  TXString text = result.IsEmpty() ? TXString() : result + TXString(" = ");
  text += TXString("ys.") + fItem.GetName() + TXString("(") + arguments + TXString(")");
  text.Replace(TXString("DYNARRAY[]"), TXString("DYNARRAY"));
  return text;
}

// Works in passes: collect the argument rows, make their names unique, measure the columns, then
// write the def, the docstring and the dummy return. The widths must be known before the first row
// is written, hence the rows are kept.
void CPyExporter::WriteStubEntry(CStdFileWrapper& w, const std::vector<TXString>& description) const {
  struct Row {
    TXString name, type, desc;
  };
  std::vector<Row> rows;
  for (size_t i = 0; i < fItem.GetParamCount(); ++i) {
    const CItemParam& p = fItem.GetParamAt(i);
    // Parameters of a VAR mode are not passed by a Python caller, so they get no row in the
    // argument list.
    if (IsVarMode(p.Type)) continue;
    rows.push_back({ExpandParamName(p.Name, p.Type, true),
                    (IsInOutMode(p.Type) ? TXString("in/out ") : TXString()) + GetModeTypeText(p.Type, true),
                    FirstLine(fItem.GetParam(i).Desc)});
  }
  // One counter serves all rows, and a row is compared only with those before it, ignoring case.
  // Three parameters named "p" become "p", "p1" and "p2". If a numbered name is taken as well, the
  // loop goes on with the next number.
  int counter = 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto taken = [&](const TXString& name) {
      for (size_t j = 0; j < i; ++j)
        if (rows[j].name.EqualNoCase(name)) return true;
      return false;
    };
    while (taken(rows[i].name)) {
      CFormatString next{TXString("%s%d")};
      next << rows[i].name << counter++;
      if (!taken(next.Format())) {
        rows[i].name = next.Format();
        break;
      }
    }
  }
  size_t wName = 1, wType = 1, wDesc = 1;
  for (Row& r : rows) {
    wName = std::max(wName, r.name.GetLength());
    wType = std::max(wType, r.type.GetLength());
    wDesc = std::max(wDesc, r.desc.GetLength());
    // Blanks go before StubIdentifier runs, as it would turn them into '_': "start pt" gives
    // "startpt". Likewise "class" becomes "clas" here and never reaches the keyword suffix.
    r.name.Replace(TXString(" "), TXString());
    r.name.Replace(TXString("class"), TXString("clas"));
    r.name = StubIdentifier(r.name);
    // A keyword's suffix or a leading "_" makes the name longer than the one
    // measured: the column takes it whole, or the name would be cut back to
    // the keyword and the stub would not parse.
    wName = std::max(wName, r.name.GetLength());
  }
  const TXString name = StubIdentifier(fItem.GetName());
  // Tests the item's parameters and not the rows. If all of them are of a VAR mode, the other
  // branch writes an opening and a closing line with nothing between, which is still a valid def.
  if (fItem.GetParamCount() == 0) {
    w.WriteLine(TXString("def ") + name + TXString("():"));
  } else {
    w.WriteLine(TXString("def ") + name + TXString("("));
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      TXString line = TXString("\t\t") + Fit(r.name, wName);
      // The last row gets a blank where the others have a comma, so the comments after it stay in
      // one column.
      line += i + 1 < rows.size() ? u',' : u' ';
      line += TXString(" # ") + Fit(r.type, wType) + TXString(" - ") + Fit(r.desc, wDesc);
      w.WriteLine(line);
    }
    w.WriteLine(TXString("\t\t):"));
  }
  w.WriteLine(TXString("\t'''"));
  w.WriteLine(TXString("\t\tPython: ") + QuotedText(GetCallForm()));
  w.WriteLine(TXString("\t\tYardscript: ") + QuotedText(GetDeclaration()));
  w.WriteLine(TXString("\t\t"));
  w.WriteLine(TXString("\t\tCategory: ") + QuotedText(CleanStubText(fItem.GetCategory())));
  // Each line is taken by value because it is edited. Characters whose low byte is 128 or more
  // become blanks before the trim, so an accented letter at either end vanishes; CleanStubText
  // alone would leave '_' there. Lines left empty are skipped.
  for (TXString line : description) {
    for (size_t i = 0; i < line.GetLength(); ++i)
      if ((line.GetAt(i) & 0xff) >= 128) line[i] = u' ';
    line.Trim();
    if (!line.IsEmpty()) w.WriteLine(TXString("\t\t") + QuotedText(CleanStubText(line)));
  }
  w.WriteLine(TXString("\t'''"));
  w.WriteLine(TXString("\tpass"));
  const TXString D = fItem.GetType() == 1 ? fItem.GetReturnType() : TXString();
  // The result text ends a line comment: a line end in it would start a
  // line of code in the stub.
  const TXString result = CommentText(fItem.GetResult());
  std::vector<TXString> outputs;
  for (size_t i = 0; i < fItem.GetParamCount(); ++i)
    if (IsOutputMode(fItem.GetParamAt(i).Type)) outputs.push_back(GetModeDefaultValue(fItem.GetParamAt(i).Type));
  // With a return type and no outputs, the stub returns the type's name as a string, as a hint to
  // the reader of the stub.
  if (!D.IsEmpty() && outputs.empty()) {
    w.WriteLine(TXString("\treturn '") + QuotedText(D) + TXString("' # ") + result);
  } else if (!outputs.empty() || !D.IsEmpty()) {
    // Here the dummy value is a tuple spread over lines, with the result first and the outputs in
    // parameter order, as WriteStandardBody arranges the real one. A lone output without a result
    // gives "return ( x )", which Python reads as the bare value, again like the wrapper.
    size_t width = std::max<size_t>(1, D.GetLength());
    for (const TXString& o : outputs) width = std::max(width, o.GetLength());
    if (!D.IsEmpty())
      w.WriteLine(TXString("\treturn ( ") + Fit(GetModeDefaultValue(GetReturnMode(D)), width) + TXString(", # ") +
                  result);
    for (size_t i = 0; i < outputs.size(); ++i) {
      const TXString head = (i == 0 && D.IsEmpty()) ? TXString("\treturn ( ") : TXString("\t         ");
      w.WriteLine(head + Fit(outputs[i], width) + (i + 1 < outputs.size() ? TXString(", ") : TXString(" )")));
    }
  }
  w.EndLine();
  w.EndLine();
}

// Creates a writer just to ask for its direction and drops it again.
int32_t CPyExporter::GetParameterDirection(size_t index) const {
  auto writer = CreateParameterWriter(index);
  return writer ? writer->GetDirection() : 0;
}

void CPyExporter::WriteFunctionBody(CStdFileWrapper& w) const {
  const TXString old = fItem.GetOldVersion();
  // The last digit is ignored, the one before it is the minor number and the rest is the major
  // one: "1250" gives 12 and 5. An empty text gives 0 and 0, for which no check is written.
  const int32_t major = (old.GetLength() < 2 ? old.atoi() : old.Left(old.GetLength() - 2).atoi()) & 0xff;
  const char16_t minorChar = old.GetLength() >= 2 ? old.GetAt(old.GetLength() - 2) : u'0';
  const int32_t minor = (minorChar >= u'0' && minorChar <= u'9') ? minorChar - u'0' : 0;
  if (old.atoi() != 100 && (major != 0 || minor != 0)) {
    const char* mode = fItem.GetMode() == 1 ? "eYSArchaic_AsWarning"
                       : fItem.GetMode() == 2 ? "eYSArchaic_AsError" : "eYSArchaic";
    CFormatString check{TXString("%d, %d, %s")};
    check << major << minor << TXString(mode);
    w.WriteLine(TXString("\t// EARLY RETURN WHEN FAIL VERSION CHECK!!!!!"));
    w.WriteLine(TXString("\tif ( ! CheckVersionNumber( ") + check.Format() + TXString(" ) )"));
    // The generated wrapper must hand its caller an owned reference, so None is counted up before
    // it is returned.
    w.WriteLines({TXString("\t{"), TXString("\t\tPy_INCREF(Py_None);"), TXString("\t\treturn Py_None;"),
                  TXString("\t}"), TXString()});
  }
  switch (fItem.GetImplementationDetails()) {
    case 0:
      if (fItem.GetIDName().EqualNoCase(TXString("procAlrtDialog"))) {
        // This routine takes any number of arguments of mixed types, which the per-parameter
        // writers do not cover. The fixed body walks the argument tuple and appends each string,
        // integer, float or handle to one message.
        for (const char* line :
             {"\tTXString\tpiece;", "\tTXString\tmessage;", "", "\tPy_ssize_t\targsCnt\t= PyTuple_Size( args );",
              "\tfor(Py_ssize_t iArg=0; iArg<argsCnt; iArg++)", "\t{", "\t\tPyObject*\targ\t= PyTuple_GetItem( args, iArg );",
              "\t\tif ( PyUnicode_Check( arg ) )", "\t\t\tmessage += ys_py_AsString( arg );",
              "\t\telse if ( PyLong_Check( arg ) )", "\t\t{", "\t\t\tpiece.Format( \"%d\", PyLong_AsLong( arg ) );",
              "\t\t\tmessage += piece;", "\t\t}", "\t\telse if ( PyFloat_Check( arg ) )", "\t\t{",
              "\t\t\tpiece.Format( \"%f\", PyFloat_AsDouble( arg ) );", "\t\t\tmessage += piece;", "\t\t}",
              "\t\telse if ( ys_py_IsHandle( arg ) )", "\t\t{", "\t\t\tpiece.Format( \"%X\", ys_py_AsHandle( arg ) );",
              "\t\t\tmessage += piece;", "\t}", "\t}", "", "\tPostNoteStringAlert(message);", "",
              "\tPyObject*\tpyReturnValue;", "\tPy_INCREF(Py_None);", "\tpyReturnValue\t= Py_None;",
              "\treturn pyReturnValue;"})
          w.WriteLine(TXString(line));
      } else {
        WriteStandardBody(w);
      }
      break;
    case 1: WriteCriteriaBody(w); break;
    case 2: {
      const TXString special = fItem.GetSpecialOverride();
      // Only the part before the parenthesis becomes code: for "Foo(1)" the call goes to
      // ys_py_Foo. The full text appears in the comment alone.
      const int64_t open = special.Find(u'(');
      const TXString head = open < 0 ? special : special.Left(size_t(open));
      w.WriteLines({TXString("\t// Special function"), TXString("\t//"), TXString("\t// ") + CommentText(special),
                    TXString()});
      w.WriteLine(TXString("\treturn ys_py_") + head + TXString("( ") + fItem.GetIDName() + TXString(", self, args );"));
      break;
    }
    default: break;
  }
}

void CPyExporter::WriteStandardBody(CStdFileWrapper& w) const {
  std::vector<std::unique_ptr<CPyExportBase>> writers;
  // Null writers are kept in the list so that its positions match the parameter positions when the
  // call is written.
  for (size_t i = 0; i < fItem.GetParamCount(); ++i) writers.push_back(CreateParameterWriter(i));
  bool indexLine = false;
  int outputs = 0, inOuts = 0;
  for (auto& p : writers) {
    if (!p) continue;
    // A pure output is declared without reading the argument tuple. Inputs and in/out parameters
    // read from it, so argIndex is declared once, before the first of them, and not at all when
    // there are only outputs.
    if (p->GetDirection() == 1) {
      p->WriteDeclaration(true, w);
      ++outputs;
      continue;
    }
    if (!indexLine) w.WriteLine(TXString("\tPy_ssize_t\targIndex\t= 0;"));
    indexLine = true;
    if (p->GetDirection() == 2) ++inOuts;
    p->WriteDeclaration(false, w);
  }
  if (fItem.GetParamCount() > 0) w.EndLine();
  const bool hasResult = fItem.GetType() == 1 && !fItem.GetReturnType().IsEmpty();
  auto result = CreateResultWriter(fItem.GetReturnType());
  TXString call;
  if (hasResult) {
    const TXString type = result ? result->GetTypeName() : GetDefReturnCType(fItem.GetReturnType());
    call = TXString("\t") + type + TXString("\tfuncRetValue = ") + fItem.GetInternalFunctionName() + TXString("( ");
  } else {
    call = TXString("\t") + fItem.GetInternalFunctionName() + TXString("( ");
  }
  for (size_t i = 0; i < writers.size(); ++i) {
    if (i > 0) call += ", ";
    // Arguments follow parameter order whatever their direction. A parameter without a writer is
    // written as a name built from its zero-based position.
    if (writers[i]) {
      call += writers[i]->GetLocalName();
    } else {
      CFormatString missing{TXString("Param_%d")};
      missing << int64_t(i);
      call += missing.Format();
    }
  }
  w.WriteLine(call + TXString(" );"));
  w.EndLine();
  // Must be called after the conversions, which still read the locals, and before the return line,
  // since anything written after that would never run.
  auto cleanup = [&]() {
    for (auto& p : writers)
      if (p) p->WriteCleanup(w);
  };
  // Writes one tuple slot per output or in/out parameter, starting at first. PyTuple_SetItem takes
  // over the reference, so the generated code releases no converted object itself.
  auto outs = [&](int first) {
    int at = first;
    for (auto& p : writers) {
      if (!p || (p->GetDirection() != 1 && p->GetDirection() != 2)) continue;
      p->WriteOutputConversion(w);
      CFormatString set{TXString("\tPyTuple_SetItem( pyResult, %d, %s_py_out );")};
      set << at++ << p->GetLocalName();
      w.WriteLine(set.Format());
      w.EndLine();
    }
  };
  // With a result writer the tuple has T + 1 slots, the result in slot 0. A function with one VAR
  // and one in/out parameter gives T = 2, a tuple of 3, and the outputs in slots 1 and 2.
  const int T = outputs + inOuts;
  if (hasResult && result) {
    if (T > 0) {
      CFormatString tuple{TXString("\tPyObject*\tpyResult = PyTuple_New( %d );")};
      tuple << T + 1;
      w.WriteLine(tuple.Format());
      result->WriteResult(w);
      w.WriteLine(TXString("\tPyTuple_SetItem( pyResult, 0, pyReturnValue );"));
      outs(1);
      cleanup();
      w.WriteLine(TXString("\treturn pyResult;"));
    } else {
      result->WriteResult(w);
      cleanup();
      w.WriteLine(TXString("\treturn pyReturnValue;"));
    }
    return;
  }
  // Without a converted result, a single output is returned as the object itself, not as a tuple
  // of one; two or more fill a tuple from slot 0, and none gives None.
  if (T == 1) {
    for (auto& p : writers)
      if (p && (p->GetDirection() == 1 || p->GetDirection() == 2)) {
        p->WriteOutputConversion(w);
        w.EndLine();
        cleanup();
        w.EndLine();
        w.WriteLine(TXString("\treturn ") + p->GetLocalName() + TXString("_py_out;"));
        break;
      }
  } else if (T >= 2) {
    CFormatString tuple{TXString("\tPyObject*\tpyResult = PyTuple_New( %d );")};
    tuple << T;
    w.WriteLine(tuple.Format());
    outs(0);
    cleanup();
    w.WriteLine(TXString("\treturn pyResult;"));
  } else {
    cleanup();
    w.WriteLine(TXString("\tPy_INCREF(Py_None);"));
    w.WriteLine(TXString("\treturn Py_None;"));
  }
}

// The call text names param_1 and param_2 literally, so the parameter writers must declare locals
// of exactly these names. The value returned comes from the callback object that the parser call
// receives.
void CPyExporter::WriteCriteriaBody(CStdFileWrapper& w) const {
  if (fItem.GetParamCount() > 0) w.WriteLine(TXString("\tPy_ssize_t\targIndex\t= 0;"));
  for (size_t i = 0; i < fItem.GetParamCount(); ++i)
    if (auto p = CreateParameterWriter(i)) p->WriteDeclaration(p->GetDirection() == 1, w);
  w.EndLine();
  w.WriteLine(TXString("\tCPythonInquiryParserResultCallback\tinquiryParserResult;"));
  const TXString id = fItem.GetIDName();
  const char* format = "\tInquiryParser( %s /*procIndex*/, param_1, 0, 0, 0, 0, 0, &inquiryParserResult );";
  // The evaluating routines swap their parameters: the second goes right after the index and the
  // first into a later slot. The two component routines pass both in order, and the rest pass
  // param_1 alone.
  if (id.EqualNoCase(TXString("funcEval")) || id.EqualNoCase(TXString("funcEvalStr")))
    format = "\tInquiryParser( %s /*procIndex*/, param_2, 0, 0, param_1, 0,0, &inquiryParserResult );";
  else if (id.EqualNoCase(TXString("funcComponentArea")) || id.EqualNoCase(TXString("funcComponentVolume")))
    format = "\tInquiryParser( %s /*procIndex*/, param_1, param_2, 0, 0, 0, 0, &inquiryParserResult );";
  CFormatString line{TXString(format)};
  line << id;
  w.WriteLine(line.Format());
  w.EndLine();
  w.WriteLine(TXString("\treturn inquiryParserResult.GetResult();"));
}

}  // namespace YSFR::Data
