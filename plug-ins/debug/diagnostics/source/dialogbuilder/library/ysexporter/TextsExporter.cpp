#include "dialogbuilder/library/ysexporter/TextsExporter.h"

#include <cstdlib>

#include "dialogbuilder/library/NameTools.h"

namespace DialogBuilder::Library::YSExporter {

using Yardlow::Filing::IStdFile;

namespace {
std::string Str(const TXString& t) { return t.GetStdString(); }
std::string DQ(const TXString& t) {
  // Inside double quotes of a strings file: a backslash or quote escaped, a
  // line break spelled as \n so that one text stays one line.
  std::string s = CNameTools(t).GetDoubleQuotedText().GetStdString(), out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}
std::string Pair(const std::string& key, const TXString& text) { return "\"" + key + "\" = \"" + DQ(text) + "\";"; }
}  // namespace

TXString RandomLabel(int r) {
  const int n = int(double(r) / 32768.0 * 27.0 + 3.0);
  std::string s;
  for (int i = 0; i < n - 1; ++i) s += char('a' + i % 25);
  return TXString(s + ":");
}
TXString RandomHelp(int r) { return TXString(std::string(size_t(double(r) / 32768.0 * 97.0 + 3.0), 'a')); }

void CTextsExporter::Add(CDBControl* control, bool alternative) {
  const Controls::CControlData* d = control ? control->GetControlData() : nullptr;
  if (!d) return;
  TextEntry e;
  e.id = d->id;
  e.name = TXString(ConstantOf(fContext, *d));
  e.label = alternative && !d->altLabel.IsEmpty() ? d->altLabel : d->label;
  e.help = alternative && !d->altHelpText.IsEmpty() ? d->altHelpText : d->helpText;
  fEntries.push_back(e);
}

void CTextsExporter::OnElement(CDBControl* control) { Add(control, false); }

void CTextsExporter::OnEnd() {
  for (size_t i = 0; i < fEntries.size(); ++i)
    for (size_t j = i + 1; j < fEntries.size(); ++j)
      if (fEntries[j].id < fEntries[i].id) std::swap(fEntries[i], fEntries[j]);
  // Two controls with one ID would stop the numbered walk and lose every
  // later text: the first keeps the number, the others are reported.
  std::vector<TextEntry> kept;
  for (const TextEntry& e : fEntries) {
    if (!kept.empty() && kept.back().id == e.id) {
      fDuplicates.push_back(e.id);
      continue;
    }
    kept.push_back(e);
  }
  fEntries.swap(kept);
}

void CTextsExporter::WritePluginStringFunction(IStdFile* file, int32_t L, int32_t H, bool python) {
  const Controls::CLayoutData& layout = fContext.layout;
  const bool indexed = layout.exportIndexedResource;
  std::vector<TXString> labels, helps;
  for (const TextEntry& e : fEntries) labels.push_back(e.label), helps.push_back(e.help);
  if (fContext.randomTexts) {
    for (TXString& l : labels) l = RandomLabel(std::rand());
    for (TXString& h : helps) h = RandomHelp(std::rand());
  }
  // Outside the indexed mode the fixed keys are texts: bare, ok_button and
  // its kin would be names no Python script defines, and the lookup would
  // stop at its first comparison.
  auto key = [&](int32_t number, const char* name) {
    return indexed ? std::to_string(number) : (python ? PlainLiteral(name, true) : "'" + std::string(name) + "'");
  };
  auto lit = [&](const TXString& t) { return LiteralOf(t, python); };
  if (python) {
    WriteLine(file, "    def GetPluginString(ndx):");
    WriteLine(file, "        # Static Text");
    WriteLine(file, "        if ndx == " + key(L + 1, "ok_button") + ":\t\t\treturn " + lit(layout.okText));
    WriteLine(file, "        elif ndx == " + key(L + 2, "cancel_button") + ":\t\treturn " + lit(layout.cancelText));
    WriteLine(file, "        elif ndx == " + key(L + 3, "dialog_title") + ":\t\treturn " + lit(layout.title));
    for (size_t i = 0; i < fEntries.size(); ++i)
      WriteLine(file, "        elif ndx == " + std::to_string(L + fEntries[i].id) + ":\t\treturn " + lit(labels[i]));
    WriteLine(file, "        # Help Text");
    WriteLine(file, "        elif ndx == " + key(H + 1, "ok_button_help") + ":\t\treturn " + lit(layout.okHelp));
    WriteLine(file, "        elif ndx == " + key(H + 2, "cancel_button_help") + ":\t\treturn " + lit(layout.cancelHelp));
    for (size_t i = 0; i < fEntries.size(); ++i)
      WriteLine(file, "        elif ndx == " + std::to_string(H + fEntries[i].id) + ":\t\treturn " + lit(helps[i]));
    WriteLine(file, "        return ''");
    WriteLine(file, "");
    return;
  }
  WriteLine(file, indexed ? "FUNCTION GetPlugInString(ndx :INTEGER) :STRING;" : "FUNCTION GetPlugInString(ndx :STRING) :STRING;");
  WriteLine(file, "BEGIN");
  WriteLine(file, "    {Static Text}");
  auto first = [&](const std::string& k, const TXString& t) {
    WriteLine(file, "    IF ndx = " + k + " THEN\t\t\tGetPlugInString := " + lit(t));
  };
  auto next = [&](const std::string& k, const TXString& t) {
    WriteLine(file, "    ELSE IF ndx = " + k + " THEN\t\tGetPlugInString := " + lit(t));
  };
  auto entryKey = [&](int32_t base, const TextEntry& e, const char* suffix) {
    return indexed ? std::to_string(base + e.id) : "'" + Str(e.name) + suffix + "'";
  };
  first(key(L + 1, "ok_button"), layout.okText);
  next(key(L + 2, "cancel_button"), layout.cancelText);
  next(key(L + 3, "dialog_title"), layout.title);
  for (size_t i = 0; i < fEntries.size(); ++i) next(entryKey(L, fEntries[i], ""), labels[i]);
  WriteLine(file, "    ; {Help Text}");
  first(key(H + 1, "ok_button_help"), layout.okHelp);
  next(key(H + 2, "cancel_button_help"), layout.cancelHelp);
  for (size_t i = 0; i < fEntries.size(); ++i) next(entryKey(H, fEntries[i], "_help"), helps[i]);
  WriteLine(file, ";END;");
}

void CTextsExporter::WriteHelpTextStatements(IStdFile* file, bool python) const {
  for (const TextEntry& e : fEntries) {
    const std::string n = Str(e.name);
    WriteLine(file, std::string(python ? "    ys.SetHelpText(dialog, " : "    SetHelpText(dialog, ") + n + ", GetStr('" + n +
                     "_help'));");
  }
}

void CTextsExporter::WriteStringsFile(IStdFile* file, IStdFile* helpFile) const {
  const Controls::CLayoutData& layout = fContext.layout;
  const bool indexed = layout.exportIndexedResource;
  int32_t c = 4;
  WriteUnicodeLine(file, "// Control label strings");
  WriteUnicodeLine(file, Pair(indexed ? "1" : "ok_button", layout.okText));
  WriteUnicodeLine(file, Pair(indexed ? "2" : "cancel_button", layout.cancelText));
  WriteUnicodeLine(file, Pair(indexed ? "3" : "dialog_title", layout.title));
  auto walk = [&](IStdFile* out, int32_t& counter, bool help) {
    int64_t slot = 4;
    for (size_t i = 0; i < fEntries.size();) {
      const TextEntry& e = fEntries[i];
      const TXString& text = help ? e.help : e.label;
      if (e.id == slot) {
        WriteUnicodeLine(out, indexed ? Pair(std::to_string(counter), text) : Pair(Str(e.name) + (help ? "_help" : ""), text));
        ++counter;
        ++i;
      } else if (e.id > slot) {
        if (indexed) {
          WriteUnicodeLine(out, "\"" + std::to_string(counter) + "\" = \"\";");
          ++counter;
        }
      } else {
        ++i;  // IDs below 4 have no slot
      }
      ++slot;
    }
  };
  walk(file, c, false);
  IStdFile* h = helpFile ? helpFile : file;
  int32_t e = c;
  if (helpFile)
    e = 1;
  else
    WriteUnicodeLine(file, "");
  WriteUnicodeLine(h, "// Control help strings");
  WriteUnicodeLine(h, Pair(indexed ? std::to_string(e) : "ok_button_help", layout.okHelp));
  WriteUnicodeLine(h, Pair(indexed ? std::to_string(e + 1) : "cancel_button_help", layout.cancelHelp));
  if (indexed) WriteUnicodeLine(h, "\"" + std::to_string(e + 2) + "\" = \"\";");
  int32_t hc = e + 3;
  walk(h, hc, true);
  int32_t custom = helpFile ? c : hc;
  if (layout.addTablesToDialogResource) {
    std::vector<Controls::SStringTable> tables;
    layout.GetTables(tables);
    for (const auto& t : tables) {
      WriteUnicodeLine(file, "");
      WriteUnicodeLine(file, "// Custom strings \"" + Str(t.name) + "\"");
      WriteTableStrings(file, custom, t);
    }
  }
  WriteUnicodeLine(file, "");
}

void CTextsExporter::WriteTableStrings(IStdFile* file, int32_t& counter, const Controls::SStringTable& table) const {
  const bool indexed = fContext.layout.exportIndexedResource;
  for (const Controls::SStringEntry& s : table.strings) {
    WriteUnicodeLine(file, indexed ? Pair(std::to_string(counter), s.name) : Pair(Str(s.constant), s.name));
    ++counter;
  }
}

void CTextsExporter::FillStringArray(TXStringArray& out) const {
  const Controls::CLayoutData& layout = fContext.layout;
  auto walk = [&](bool help) {
    int64_t slot = 4;
    for (size_t i = 0; i < fEntries.size();) {
      if (fEntries[i].id == slot) {
        out.Append(CNameTools(help ? fEntries[i].help : fEntries[i].label).GetVariableName());
        ++i;
      } else if (fEntries[i].id > slot) {
        out.Append(TXString());
      } else {
        ++i;
      }
      ++slot;
    }
  };
  // Every text of the table in its stored form: a variable reference keeps
  // its name and default, the fixed texts as much as the controls'.
  auto text = [](const TXString& t) { return CNameTools(t).GetVariableName(); };
  out.Append(text(layout.okText));
  out.Append(text(layout.cancelText));
  out.Append(text(layout.title));
  walk(false);
  out.Append(text(layout.okHelp));
  out.Append(text(layout.cancelHelp));
  out.Append(TXString());
  walk(true);
  std::vector<Controls::SStringTable> tables;
  layout.GetTables(tables);
  for (const auto& t : tables)
    for (const auto& s : t.strings) out.Append(text(s.name));
}

}  // namespace DialogBuilder::Library::YSExporter
