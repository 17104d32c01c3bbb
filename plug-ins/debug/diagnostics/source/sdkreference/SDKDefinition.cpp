#include "sdkreference/SDKDefinition.h"

namespace SDKFR::Data {

namespace {

TXString Decorated(const SSDKType& t, const TXString& name) {
  TXString text;
  if (t.fIsConst) text += "const ";
  if (t.fIsUnsigned) text += "unsigned ";
  text += name;
  if (t.fPassing == kByRef) text += "&";
  if (t.fPassing == kByPointer) text += "*";
  return text;
}

// The first letters of the text equal the word, ignoring case; the rest,
// trimmed, is left in rest.
bool StartsWithWord(const TXString& text, const char* word, TXString& rest) {
  const TXString w(word);
  if (text.GetLength() < w.GetLength() || !(text.Left(w.GetLength()) == w)) return false;
  rest = text.Mid(w.GetLength());
  rest.Trim();
  return true;
}

}  // namespace

TXString SSDKType::GetTypeText() const { return Decorated(*this, fName); }

TXString SSDKType::GetWikiTypeText() const {
  for (const char* linked : {"TXString", "WorldPt", "WorldPt3", "TransformMatrix"})
    if (fName == TXString(linked)) return Decorated(*this, TXString("[[SDK:") + fName + TXString("]]"));
  return GetTypeText();
}

CSDKDefinition::CSDKDefinition() { fTypes.push_back(SSDKType{TXString("void"), false, false, kByValue}); }

uint64_t CSDKDefinition::AddType(const TXString& text) {
  SSDKType t;
  TXString rest, name = text;
  if (StartsWithWord(name, "const", rest)) t.fIsConst = true, name = rest;
  if (StartsWithWord(name, "unsigned", rest)) t.fIsUnsigned = true, name = rest;
  if (!name.IsEmpty()) {
    const char16_t last = name.GetLast();
    if (last == '&' || last == '*') {
      t.fPassing = last == '&' ? kByRef : kByPointer;
      name.DeleteLast();
    }
  }
  t.fName = name;
  for (size_t i = 0; i < fTypes.size(); ++i) {
    const SSDKType& e = fTypes[i];
    if (e.fIsConst == t.fIsConst && e.fIsUnsigned == t.fIsUnsigned && e.fPassing == t.fPassing && e.fName == t.fName)
      return i;
  }
  fTypes.push_back(t);
  return fTypes.size() - 1;
}

}  // namespace SDKFR::Data
