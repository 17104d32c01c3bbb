// Documentation links in the reference's texts and the checks of texts that
// go into generated sources.
#include "CFormatString.h"
#include "HostQuery.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

using namespace Yardlow::Filing;

namespace {

// The size attributes of a figure: the two 16-bit numbers at bytes 6 and 8
// (a GIF's width and height); empty for a shorter file.
TXString FigureSize(IFileIdentifier* file) {
  auto raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  if (!raw || raw->Open(file, true, false, false, false) != 0) return TXString();
  uint8_t w[2] = {}, h[2] = {};
  uint64_t nw = 2, nh = 2;
  const bool ok = raw->Read(6, nw, w) == 0 && nw == 2 && raw->Read(8, nh, h) == 0 && nh == 2;
  raw->Close();
  if (!ok) return TXString();
  CFormatString text{TXString("width = \"%d\" height = \"%d\"")};
  text << int(w[0] | (w[1] << 8)) << int(h[0] | (h[1] << 8));
  return text.Format();
}

}  // namespace

TXString CYSExport::ExpandDocLinks(CItemsProvider& database, const CItemData& item, const TXString& source,
                                   bool checkFigures, bool expandNotes) {
  TXString text = source;
  const TXString nameLink("[[name]]");
  if (text.Find(nameLink, 0, true) >= 0) text.Replace(nameLink, item.GetName(), true);
  for (size_t n = 1; n <= item.GetParamCount(); ++n) {
    CFormatString link{TXString("[[p:%d]]")};
    link << int(n);
    const TXString l = link.Format();
    if (text.Find(l, 0, true) >= 0) text.Replace(l, item.GetParamAt(n - 1).Name, true);
  }
  const TXString figOpen("[[fig:");
  for (int64_t at; (at = text.Find(figOpen, 0, true)) >= 0;) {
    const size_t from = size_t(at) + figOpen.GetLength();
    const int64_t close = text.Find(char16_t(']'), from);
    const TXString bad("Illegal Doc Link [[fig:]] - Bad image name specified.");
    if (close < 0 || size_t(close) < from + 1) {
      AddMessage(0, item, bad);
      break;
    }
    const TXString image = text.Mid(from, size_t(close) - from);
    TXString replacement;
    if (checkFigures) {
      TXString size;
      auto file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
      bool exists = false;
      if (!file || !fGraphicsFolder || file->SetInFolder(fGraphicsFolder.Get(), image) != 0 ||
          file->ExistsOnDisk(exists) != 0 || !exists)
        AddMessage(0, item,
                   TXString("Illegal Doc Link [[fig:]] - could not find file \"") + image + TXString("\""));
      else
        size = FigureSize(file.Get());
      // The image name is the reference's text: a quote in it would end the
      // SRC attribute and the rest would become attributes of the page's
      // element, so it goes in as HTML text.
      replacement = TXString("<DIV ALIGN = \"CENTER\"><IMG SRC = \"../Graphics/") + HtmlText(image) +
                    TXString("\" border = \"0\" ") + size + TXString("></DIV>");
    }
    const TXString link = figOpen + image + TXString("]]");
    if (text.Find(link, 0, true) < 0) {
      AddMessage(0, item, bad);
      break;
    }
    text.Replace(link, replacement, true);
  }
  const TXString noteOpen("[[note:");
  for (int64_t at; (at = text.Find(noteOpen, 0, true)) >= 0;) {
    const size_t from = size_t(at) + noteOpen.GetLength();
    const int64_t close = text.Find(char16_t(']'), from);
    const TXString bad("Illegal Doc Link [[note:]] - Bad image name specified.");
    if (close < 0 || size_t(close) < from + 1) {
      AddMessage(0, item, bad);
      break;
    }
    const TXString note = text.Mid(from, size_t(close) - from);
    const TXString link = noteOpen + note + TXString("]]");
    if (!expandNotes) {
      if (text.Find(link, 0, true) < 0) {
        AddMessage(0, item, bad);
        break;
      }
      text.Replace(link, TXString(), true);
      continue;
    }
    const NotesMap& notes = database.GetLocale() != 0
                                ? database.GetLocalesManager().GetLocaleNotes(int32_t(database.GetLocale()))
                                : database.GetNotes();
    auto found = notes.find(note);
    const TXString noteText = found != notes.end() ? found->second.Text : TXString();
    if (noteText.IsEmpty()) {
      AddMessage(0, item, TXString("Illegal Doc Link [[name:]] - could not find note \"") + note + TXString("\""));
      // The link and the character after its first "]" go.
      text.Delete(size_t(at), size_t(close) + 2 - size_t(at));
      continue;
    }
    const int64_t exact = text.Find(link, 0, false);
    if (exact < 0) {
      AddMessage(0, item, bad);
      break;
    }
    TXString inserted = noteText;
    inserted.Replace(TXString("[[BR]]"), TXString("\r\n"));
    text.Delete(size_t(exact), link.GetLength());
    text.Insert(size_t(exact), inserted);
  }
  const TXString br("[[BR]]");
  if (text.Find(br, 0, true) >= 0) {
    text.Replace(br, TXString("<BR>\r\n"), true);
    text.Trim();
  }
  return text;
}

TXString CYSExport::EscapeOnlineDescription(const CItemData& item, const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    if (c == u'\n') {
      out += "\\r";
      AddMessage(0, item, TXString("OnLine description contains CR."));
    } else if (c == u'"') {
      out += "\\\"";
    } else if (c == u'\\') {
      // A backslash of the text itself must not start an escape of the
      // string file's literal.
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

TXString CYSExport::VerifyEngineReturnType(const CItemData& item, const TXString& typeName) {
  const TXString type = GetDefReturnCType(typeName);
  if (type.IsEmpty()) AddMessage(1, item, TXString("Illegal return value ") + typeName);
  return type;
}

TXString CYSExport::VerifyEngineParamType(const CItemData& item, int32_t mode) {
  const TXString type = GetDefParamCType(mode);
  if (type.IsEmpty()) {
    CFormatString text{TXString("Illegal modeType Parameter = %d")};
    text << mode;
    AddMessage(1, item, text.Format());
  }
  return type;
}

TXString CYSExport::VerifyReturnMode(const CItemData& item, bool function, const TXString& typeName) {
  const TXString mode = GetReturnModeConstant(typeName, function ? 1 : 2);
  if (mode.IsEmpty()) AddMessage(1, item, TXString("Illegal return value"));
  return mode;
}

TXString CStringLiteralText(const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\t') {
      out += "\\t";
    } else if (c < 0x20) {
      out += u' ';
    } else {
      out += c;
    }
  }
  return out;
}

TXString CommentText(const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    out += c < 0x20 ? u' ' : c;
  }
  return out;
}

TXString HtmlText(const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    switch (c) {
      case u'&': out += "&amp;"; break;
      case u'<': out += "&lt;"; break;
      case u'>': out += "&gt;"; break;
      case u'"': out += "&quot;"; break;
      case u'\'': out += "&#39;"; break;
      default:
        if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
          out += u' ';
        else
          out += c;
    }
  }
  return out;
}

}  // namespace YSFR::Data
