// The serializer's XML, saved-settings and raw-file forms through the host's
// file services.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "CFormatString.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "ydfc/tools/DataSerializer.h"

namespace YDFC::Tools {

using namespace Yardlow::Filing;
using CValue = YDDataSerializer::CValue;
using CGroup = YDDataSerializer::CGroup;

// --- the text buffer ------------------------------------------------------------

CDataSerializerString::CDataSerializerString() : fTarget(&fOwn) {}
CDataSerializerString::CDataSerializerString(TXString& target) : fTarget(&target) {}

YDError CDataSerializerString::GetDataSize(size_t& size) {
  size = fTarget->GetEncodingLength(kTXEncodingUTF8);
  return kFilingOK;
}
YDError CDataSerializerString::GetData(void* target, size_t count) {
  std::string bytes = fTarget->GetStdString(kTXEncodingUTF8);
  size_t n = count < bytes.size() ? count : bytes.size();
  if (target && n) std::memcpy(target, bytes.data(), n);
  return kFilingOK;
}
YDError CDataSerializerString::SetData(const void* source, size_t count) {
  if (source && count) fOwn += TXString(static_cast<const char*>(source), count, kTXEncodingUTF8);
  return kFilingOK;
}

// --- XML ------------------------------------------------------------------------

namespace {
// The key of sub-group i of a group: its name, followed by the count of the
// earlier sub-groups of the same name when there are any (Layer, Layer1,
// Layer2, ...).
TXString SiblingKey(const CGroup& group, size_t i) {
  const CGroup* sub = group.GetGroupAt(i);
  int32_t earlier = 0;
  for (size_t j = 0; j < i; ++j)
    if (group.GetGroupAt(j)->GetName() == sub->GetName()) ++earlier;
  TXString key = sub->GetName();
  if (earlier) {
    CFormatString f("%d");
    f << earlier;
    key += f.Format();
  }
  return key;
}
}  // namespace

void YDDataSerializer::WriteGroupToXMLNode(const CGroup& group, IXMLFileNode* node, bool numbered) {
  for (size_t i = 0; i < group.GetValueCount(); ++i) {
    const CValue* value = group.GetValueAt(i);
    if (!value) continue;
    YCOMPtr<IXMLFileNode> child;
    if (node->AddChildNode(value->GetName(), &child) == kFilingOK && child) child->SetNodeValue(value->ToText());
  }
  // Unnumbered, every element is named exactly as its group, repeated names
  // included: two groups "Layer" give two elements <Layer>, which read back
  // as two groups "Layer". Numbered, they give <Layer> and <Layer1>.
  for (size_t i = 0; i < group.GetGroupCount(); ++i) {
    const CGroup* sub = group.GetGroupAt(i);
    YCOMPtr<IXMLFileNode> child;
    if (node->AddChildNode(numbered ? SiblingKey(group, i) : sub->GetName(), &child) == kFilingOK && child)
      WriteGroupToXMLNode(*sub, child.Get(), numbered);
  }
}

void YDDataSerializer::ReadGroupFromXMLNode(CGroup& group, IXMLFileNode* node, size_t depth) {
  YCOMPtr<IXMLFileNode> child;
  if (node->GetFirstChildNode(&child) != kFilingOK) return;
  while (child) {
    TXString name;
    child->GetNodeName(name);
    std::string utf8 = name.GetStdString(kTXEncodingUTF8);
    YCOMPtr<IXMLFileNode> grandChild;
    if (child->GetFirstChildNode(&grandChild) == kFilingOK && grandChild) {
      // Documents nest as deep as a file may say; the tree stops at the same
      // depth as the binary form.
      if (depth + 1 < kMaxDepth) ReadGroupFromXMLNode(*group.AddGroup(0, utf8.c_str()), child.Get(), depth + 1);
    } else {
      TXString text;
      if (child->GetNodeValue(text) == kFilingOK) {
        CValue value(&fContext);
        value.SetText(text);
        value.SetFromText(text);
        group.AddValue(value, kAppend, utf8.c_str());
      }
    }
    YCOMPtr<IXMLFileNode> next;
    child->GetNextSiblingNode(&next);
    child = next;
  }
}

bool YDDataSerializer::WriteXMLText(TXString& out, bool numbered) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || xml->CreateNew(fRoot->GetName()) != kFilingOK) return false;
  YCOMPtr<IXMLFileNode> root;
  if (xml->GetRootNode(&root) == kFilingOK && root) WriteGroupToXMLNode(*fRoot, root.Get(), numbered);
  CDataSerializerString buffer;
  if (xml->WriteBuffer(&buffer, 0) != kFilingOK) return false;
  out = buffer.GetText();
  return true;
}

void YDDataSerializer::WriteXMLFile(YCOMPtr<IFileIdentifier> file) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || xml->CreateNew(fRoot->GetName()) != kFilingOK) return;
  YCOMPtr<IXMLFileNode> root;
  if (xml->GetRootNode(&root) == kFilingOK && root) WriteGroupToXMLNode(*fRoot, root.Get());
  xml->WriteFile(file.Get(), 0);
}

bool YDDataSerializer::ReadXML(const YCOMPtr<IXMLFile>& xml) {
  YCOMPtr<IXMLFileNode> root;
  if (xml->GetRootNode(&root) != kFilingOK || !root) return false;
  TXString name;
  root->GetNodeName(name);
  if (name != fRoot->GetName()) return false;
  fRoot->Clear();
  ReadGroupFromXMLNode(*fRoot, root.Get());
  return true;
}

bool YDDataSerializer::ReadXMLFile(YCOMPtr<IFileIdentifier> file) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || xml->ReadFile(file.Get()) != kFilingOK) return false;
  return ReadXML(xml);
}

bool YDDataSerializer::ReadFromXMLFile(YCOMPtr<IFileIdentifier> file) {
  fRoot->Clear();
  return ReadXMLFile(file);
}

bool YDDataSerializer::ReadFromXMLText(const TXString& text) {
  fRoot->Clear();
  return ReadXMLString(text);
}

bool YDDataSerializer::ReadXMLString(const TXString& text) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  TXString source = text;
  CDataSerializerString buffer(source);
  if (!xml || xml->ReadBuffer(&buffer, 0) != kFilingOK) return false;
  return ReadXML(xml);
}

// --- saved settings -------------------------------------------------------------

namespace {
// Each group's category: the root's name, then "/" and the sub-group's key,
// which numbers repeated names from 1.
template <class Visit>
void ForEachCategory(CGroup& group, const TXString& category, Visit visit) {
  visit(group, category);
  for (size_t i = 0; i < group.GetGroupCount(); ++i) {
    TXString child = category;
    child += "/";
    child += SiblingKey(group, i);
    ForEachCategory(*group.GetGroupAt(i), child, visit);
  }
}
}  // namespace

void YDDataSerializer::SaveToSettings() {
  ForEachCategory(*fRoot, fRoot->GetName(), [](CGroup& group, const TXString& category) {
    for (size_t i = 0; i < group.GetValueCount(); ++i)
      if (CValue* value = group.GetValueAt(i)) JD_SetSavedSetting(gHostCallBack, category, value->GetName(), value->ToText());
  });
}

bool YDDataSerializer::LoadFromSettings() {
  ForEachCategory(*fRoot, fRoot->GetName(), [](CGroup& group, const TXString& category) {
    for (size_t i = 0; i < group.GetValueCount(); ++i) {
      CValue* value = group.GetValueAt(i);
      if (!value) continue;
      TXString text;
      if (!JD_GetSavedSetting(gHostCallBack, category, value->GetName(), text)) continue;
      bool fromText = value->IsFromText();
      value->ParseText(text);
      if (fromText) value->SetFromText(text);
    }
  });
  return true;
}

// --- raw files ------------------------------------------------------------------

void YDDataSerializer::WriteRawFile(YCOMPtr<IFileIdentifier> file) {
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  if (!raw || raw->Open(file.Get(), false, true, false, true) != kFilingOK) return;
  size_t size = GetSerializedSize();
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(size + 1);
  } catch (const std::bad_alloc&) {
    raw->Close();
    return;
  }
  WriteTo(buffer.data());
  raw->Write(0, size, buffer.data());
  raw->Close();
}

bool YDDataSerializer::ReadRawFile(YCOMPtr<IFileIdentifier> file) {
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  if (!raw || raw->Open(file.Get(), true, false, false, false) != kFilingOK) return false;
  // A host that cannot tell the size leaves it at 0: nothing is read, and the
  // parse of no bytes fails and leaves the tree empty, as any failed parse.
  uint64_t size = 0;
  raw->GetFileSize(size);
  bool ok = false;
  if (size != UINT64_MAX) {
    // The parse reads the first record only, and a record's 32-bit length
    // bounds it: bytes past the largest record are never read, so a file's
    // size cannot make the buffer larger than any tree needs.
    const uint64_t wanted = std::min<uint64_t>(size, UINT32_MAX);
    std::vector<uint8_t> buffer;
    try {
      buffer.resize(size_t(wanted) + 1);
    } catch (const std::bad_alloc&) {
      raw->Close();
      return false;
    }
    uint64_t count = wanted;
    raw->Read(0, count, buffer.data());
    ok = ReadFrom(buffer.data(), size_t(count));
  }
  raw->Close();
  return ok;
}

}  // namespace YDFC::Tools
