#include "sdkreference/SDKFileAnalyser.h"

#include "CFormatString.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace SDKFR::Data {

namespace Filing = Yardlow::Filing;

namespace {

bool Is(const TXString& token, const char* word) { return token == TXString(word); }

}  // namespace

CSDKFileAnalyser::CSDKFileAnalyser(Filing::IFileIdentifier* file, CSDKDefinition* definition)
    : fDefinition(definition) {
  fFile.Attach(file);
  fStdFile = QueryHostInterface<Filing::IStdFile>(IID_IStdFile);
}

void CSDKFileAnalyser::SplitLine(const TXString& line) {
  static const TXString kSeparators(" ;,():*&=");
  TXString current;
  auto flush = [&] {
    if (!current.IsEmpty()) fLineTokens.push_back(current);
    current.Clear();
  };
  const size_t n = line.GetLength();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = line.GetAt(i);
    const char16_t next = i + 1 < n ? line.GetAt(i + 1) : 0;
    if (c == '/' && next == '*' && current.IsEmpty()) {
      fLineTokens.push_back(TXString("/*"));
      ++i;
      continue;
    }
    if (c == '*' && next == '/') {
      flush();
      fLineTokens.push_back(TXString("*/"));
      ++i;
      continue;
    }
    if (kSeparators.Find(c) >= 0) {
      flush();
      if (c != ' ') fLineTokens.push_back(TXString(c, size_t(1)));
      continue;
    }
    current += c;
  }
  flush();
}

TXString CSDKFileAnalyser::ReadRawToken() {
  if (fTokenIndex < fLineTokens.size()) return fLineTokens[fTokenIndex++];
  for (;;) {
    if (fAtEnd) return TXString();
    ++fLineNumber;
    TXString line;
    if (fStdFile->ReadStringLine(line) != 0) {
      fAtEnd = true;
      return TXString();
    }
    if (line.GetLength() > kMaxLineLength) throw Failure{"Line too long"};
    line.Trim();
    line.Replace(TXString("\t"), TXString(" "));
    fLineTokens.clear();
    SplitLine(line);
    if (!fLineTokens.empty()) break;
  }
  fTokensRead += fLineTokens.size();
  if (fTokensRead > kMaxTokens) throw Failure{"Too many tokens"};
  fTokenIndex = 1;
  return fLineTokens[0];
}

TXString CSDKFileAnalyser::ReadToken() {
  TXString token = ReadRawToken();
  for (;;) {
    if (token.GetLength() >= 2 && token.Left(2) == TXString("//")) {
      fTokenIndex = fLineTokens.size();
      token = ReadRawToken();
      continue;
    }
    if (token.GetLength() >= 2 && token.Left(2) == TXString("/*")) {
      TXString t;
      do t = ReadRawToken();
      while (!t.IsEmpty() && !Is(t, "*/"));
      token = ReadRawToken();
      continue;
    }
    return token;
  }
}

TXString CSDKFileAnalyser::Next() {
  TXString token = ReadToken();
  if (token.IsEmpty()) throw Failure{"Unexpected end of file"};
  return token;
}

void CSDKFileAnalyser::SkipUntil(const char* token) {
  while (!Is(Next(), token)) {
  }
}

void CSDKFileAnalyser::ParseScope(std::vector<TXString> namespaces) {
  if (++fDepth > kMaxNesting) throw Failure{"Nesting too deep"};
  TXString token = ReadToken();
  while (!token.IsEmpty() && !Is(token, "}")) {
    if (Is(token, "namespace")) {
      std::vector<TXString> inner = namespaces;
      inner.push_back(Next());
      if (!Is(Next(), "{")) throw Failure{"Expected '{'"};
      ParseScope(inner);
    } else if (Is(token, "using")) {
      if (!Is(Next(), "namespace")) throw Failure{"Expected 'namespace'"};
      Next();
      SkipUntil(";");
    } else if (Is(token, "class")) {
      ParseClass(namespaces);
    } else if (Is(token, "static")) {
      SkipUntil(";");
    } else if (Is(token, "enum") || Is(token, "struct")) {
      SkipUntil("}");
      if (!Is(Next(), ";")) throw Failure{"Expected ';'"};
    }
    token = ReadToken();
  }
  --fDepth;
}

void CSDKFileAnalyser::ParseClass(std::vector<TXString> namespaces) {
  SSDKClass c;
  c.fNamespaces = std::move(namespaces);
  TXString token = Next();
  c.fName = Is(token, "DYNAMIC_ATTRIBUTE") ? Next() : token;
  token = Next();
  if (Is(token, ";")) return;
  if (Is(token, ":")) {
    if (!Is(Next(), "public")) throw Failure{"Expected 'public'"};
    c.fBase = Next();
    token = Next();
  }
  if (!Is(token, "{")) throw Failure{"Expected '{'"};
  for (token = Next(); !Is(token, "}"); token = Next())
    if (Is(token, "virtual")) c.fMethods.push_back(ParseMethod());
  fDefinition->AddClass(c);
}

SSDKMethod CSDKFileAnalyser::ParseMethod() {
  SSDKMethod m;
  TXString returnType;
  TXString token = Next();
  if (Is(token, "const")) {
    returnType = TXString("const ");
    token = Next();
  }
  returnType += token;
  for (token = Next(); Is(token, "*") || Is(token, "&"); token = Next()) returnType += token;
  if (!Is(token, "YCOM_CALLTYPE")) throw Failure{"Expected 'YCOM_CALLTYPE'"};
  m.fName = Next();
  m.fReturnType = fDefinition->AddType(returnType);
  if (!Is(Next(), "(")) throw Failure{"Expected '('"};
  token = Next();
  if (!Is(token, ")")) {
    for (;;) {
      TXString type;
      if (Is(token, "const")) {
        type = TXString("const ");
        token = Next();
      }
      if (Is(token, "unsigned")) {
        type += TXString("unsigned ");
        token = Next();
      }
      type += token;
      for (token = Next(); Is(token, "*") || Is(token, "&"); token = Next()) type += token;
      SSDKParam p;
      p.fTypeIndex = int64_t(fDefinition->AddType(type));
      if (!Is(token, ",") && !Is(token, ")")) {
        const int64_t bracket = token.Find(TXString("["));
        if (bracket >= 0) {
          p.fArrayCount = token.Mid(size_t(bracket) + 1).atoi();
          p.fName = token.Left(size_t(bracket));
        } else {
          p.fName = token;
        }
        token = Next();
        if (Is(token, "=")) {
          token = Next();
          p.fDefault = token;
          if (Is(token, "(")) {
            p.fDefault += Next();
            if (!Is(Next(), ")")) throw Failure{"Expected ')'"};
            p.fDefault += TXString(")");
            p.fDefault += Next();
          }
          token = Next();
        }
      }
      m.fParams.push_back(p);
      if (!Is(token, ",") && !Is(token, ")")) throw Failure{"Expected function list close ')'"};
      if (Is(token, ")")) break;
      token = Next();
      if (Is(token, ")")) break;
    }
  }
  if (m.fParams.size() == 1) {
    const SSDKType& t = fDefinition->GetType(uint64_t(m.fParams[0].fTypeIndex));
    if (t.fName == TXString("void") && t.fPassing == kByValue) m.fParams.clear();
  }
  token = Next();
  if (Is(token, "const")) token = Next();
  if (!Is(token, "=")) throw Failure{"Expected '='"};
  if (!Is(Next(), "0")) throw Failure{"Expected '0'"};
  if (!Is(Next(), ";")) throw Failure{"Expected ';'"};
  return m;
}

bool CSDKFileAnalyser::Analyse() {
  fFailure.Clear();
  if (!fStdFile || !fFile || fStdFile->OpenRead(fFile.Get(), false) != 0) return false;
  fLineNumber = 0;
  fTokenIndex = 0;
  fLineTokens.clear();
  fTokensRead = fDepth = 0;
  fAtEnd = false;
  bool ok = true;
  try {
    ParseScope({});
  } catch (const Failure& failure) {
    ok = false;
    fFailure = TXString(failure.message);
    CFormatString text{TXString("CSDKFileAnalyser::Analyse failed! Line: %d")};
    text << int64_t(fLineNumber);
    if (gSDK) gSDK->ShowErrorAlert(text.Format(), fFailure);
  }
  fStdFile->Close();
  return ok;
}

}  // namespace SDKFR::Data
