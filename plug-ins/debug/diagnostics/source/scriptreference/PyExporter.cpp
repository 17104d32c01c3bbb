#include "scriptreference/PyExporter.h"

#include <algorithm>

#include "CFormatString.h"
#include "scriptreference/ScriptTypes.h"

namespace YSFR::Data {

namespace {

TXString Fit(const TXString& text, size_t width) {
  TXString out = CPyExporter::CleanStubText(text);
  out.Truncate(width);
  while (out.GetLength() < width) out += u' ';
  return out;
}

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
  for (size_t i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name.GetAt(i);
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= u'0' && c <= u'9');
    out += ok ? c : u'_';
  }
  if (out.IsEmpty() || (out.GetAt(size_t(0)) >= u'0' && out.GetAt(size_t(0)) <= u'9')) out.Insert(0, u'_');
  if (IsPythonKeyword(out)) out += u'_';
  return out;
}

// A text inside the stub's ''' block or a '...' literal.
TXString QuotedText(const TXString& text) {
  TXString out = text;
  out.Replace(TXString("\\"), TXString("\\\\"));
  out.Replace(TXString("'"), TXString("\\'"));
  return out;
}

TXString FirstLine(const TXString& text) {
  int64_t end = text.Find(u'\n');
  if (end < 0) end = text.Find(u'\r');
  return end < 0 ? text : text.Left(size_t(end));
}

}  // namespace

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
  text.Replace(TXString("DYNARRAY[]"), TXString("DYNARRAY"));
  return text;
}

TXString CPyExporter::GetCallForm() const {
  TXString result;
  const TXString arguments = GetCallSignature(fItem, result);
  TXString text = result.IsEmpty() ? TXString() : result + TXString(" = ");
  text += TXString("ys.") + fItem.GetName() + TXString("(") + arguments + TXString(")");
  text.Replace(TXString("DYNARRAY[]"), TXString("DYNARRAY"));
  return text;
}

void CPyExporter::WriteStubEntry(CStdFileWrapper& w, const std::vector<TXString>& description) const {
  struct Row {
    TXString name, type, desc;
  };
  std::vector<Row> rows;
  for (size_t i = 0; i < fItem.GetParamCount(); ++i) {
    const CItemParam& p = fItem.GetParamAt(i);
    if (IsVarMode(p.Type)) continue;
    rows.push_back({ExpandParamName(p.Name, p.Type, true),
                    (IsInOutMode(p.Type) ? TXString("in/out ") : TXString()) + GetModeTypeText(p.Type, true),
                    FirstLine(fItem.GetParam(i).Desc)});
  }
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
    r.name.Replace(TXString(" "), TXString());
    r.name.Replace(TXString("class"), TXString("clas"));
    r.name = StubIdentifier(r.name);
  }
  const TXString name = StubIdentifier(fItem.GetName());
  if (fItem.GetParamCount() == 0) {
    w.WriteLine(TXString("def ") + name + TXString("():"));
  } else {
    w.WriteLine(TXString("def ") + name + TXString("("));
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      TXString line = TXString("\t\t") + Fit(r.name, wName);
      line += i + 1 < rows.size() ? u',' : u' ';
      line += TXString(" # ") + Fit(r.type, wType) + TXString(" - ") + Fit(r.desc, wDesc);
      w.WriteLine(line);
    }
    w.WriteLine(TXString("\t\t):"));
  }
  w.WriteLine(TXString("\t'''"));
  w.WriteLine(TXString("\t\tPython: ") + QuotedText(CleanStubText(GetCallForm())));
  w.WriteLine(TXString("\t\tYardscript: ") + QuotedText(CleanStubText(GetDeclaration())));
  w.WriteLine(TXString("\t\t"));
  w.WriteLine(TXString("\t\tCategory: ") + QuotedText(CleanStubText(fItem.GetCategory())));
  for (TXString line : description) {
    for (size_t i = 0; i < line.GetLength(); ++i)
      if ((line.GetAt(i) & 0xff) >= 128) line[i] = u' ';
    line.Trim();
    if (!line.IsEmpty()) w.WriteLine(TXString("\t\t") + QuotedText(CleanStubText(line)));
  }
  w.WriteLine(TXString("\t'''"));
  w.WriteLine(TXString("\tpass"));
  const TXString D = fItem.GetType() == 1 ? fItem.GetReturnType() : TXString();
  const TXString result = CleanStubText(fItem.GetResult());
  std::vector<TXString> outputs;
  for (size_t i = 0; i < fItem.GetParamCount(); ++i)
    if (IsOutputMode(fItem.GetParamAt(i).Type)) outputs.push_back(GetModeDefaultValue(fItem.GetParamAt(i).Type));
  if (!D.IsEmpty() && outputs.empty()) {
    w.WriteLine(TXString("\treturn '") + QuotedText(CleanStubText(D)) + TXString("' # ") + result);
  } else if (!outputs.empty() || !D.IsEmpty()) {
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

}  // namespace YSFR::Data
