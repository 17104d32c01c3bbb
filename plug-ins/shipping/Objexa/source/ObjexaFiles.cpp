/*
 * Reads and writes small XML files through the host's XML service. Each serializer holds one
 * counted reference to a file identifier from construction to destruction, and a null one makes
 * reading fail and writing do nothing. Nodes the host hands out arrive as raw pointers with a
 * reference, which is either attached to a smart pointer or released by hand. Values missing from
 * the settings file leave the caller's record as it was, so the caller fills in defaults before
 * reading.
 */
#include "ObjexaFiles.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "HostQuery.h"
#include "HostServices.h"

namespace Objexa::IO {

using Yardlow::Filing::IXMLFile;
// The host's XML node interface, by the name the catalogue knows it by.
using IXMLNode = Yardlow::Filing::IXMLFileNode;

namespace {
constexpr int32_t kSettingsFolder = 212;

// Answers null for a null parent as well as for a missing child, so lookups can be chained with
// one test at the end. Attach takes over the reference the host returned; adding another would
// leak the node.
YCOMPtr<IXMLNode> Child(IXMLNode* parent, const char* name) {
  IXMLNode* raw = nullptr;
  YCOMPtr<IXMLNode> out;
  if (parent && parent->GetChildNode(TXString(name), &raw) == 0 && raw) out.Attach(raw);
  return out;
}
}  // namespace

// The C rules of atoi (blanks, a sign, the digits up to the first other
// character), without its undefined answer for a number past 32 bits: the
// served text is outside input, and such a number stands at the nearer end.
int32_t SortOrderOf(const TXString& text) {
  // strtoll itself stops at the ends of its 64-bit range, so the clamp also holds for longer digit
  // strings. "12abc" gives 12, "abc" gives 0 and "3000000000" gives 2147483647.
  const long long value = std::strtoll(text.GetStdString().c_str(), nullptr, 10);
  return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

const char* DownloadSymbolsText(int32_t choice) {
  if (choice == 0) return "0";
  if (choice == 1) return "1";
  return "2";
}

CObjexaSettingsXmlSerializer::CObjexaSettingsXmlSerializer() {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IFileIdentifier, &raw) != 0 || !raw) return;
  fFile = static_cast<Yardlow::Filing::IFileIdentifier*>(raw);
  YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
      QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
  // An identifier that could not be pointed at the settings file is given up here, so a non-null
  // fFile means a usable target for Read and Write.
  if (!folders || folders->SetFileInStandardFolder(kSettingsFolder, TXString("ObjexaSettings.xml"), fFile) != 0) {
    fFile->Release();
    fFile = nullptr;
  }
}

CObjexaSettingsXmlSerializer::~CObjexaSettingsXmlSerializer() {
  if (fFile) fFile->Release();
  fFile = nullptr;
}

// False means there is no readable settings file: no service, no file, or a root of another name.
// True does not promise that every value was present.
bool CObjexaSettingsXmlSerializer::Read(CatalogueUserSettings& s) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || !fFile || xml->ReadFile(fFile) != 0) return false;
  IXMLNode* raw = nullptr;
  if (xml->GetRootNode(&raw) != 0 || !raw) return false;
  YCOMPtr<IXMLNode> root;
  root.Attach(raw);
  TXString name;
  if (root->GetNodeName(name) != 0 || !name.EqualNoCase(TXString("ObjexaSettings"))) return false;
  // The first child is fetched only to learn whether there is one, and its reference is dropped at
  // once. A root without children is a valid file that changes nothing.
  IXMLNode* first = nullptr;
  if (root->GetFirstChildNode(&first) != 0 || !first) return true;
  first->Release();
  TXString v;
  if (auto n = Child(root.Get(), "UserID"); n && n->GetNodeValue(v) == 0) s.userID = v;
  // Only the exact texts "0", "1" and "2" are taken; any other text keeps the caller's choice.
  if (auto n = Child(root.Get(), "DownloadSymbols"); n && n->GetNodeValue(v) == 0) {
    if (v.Equal(TXString("0"))) s.downloadSymbols = 0;
    else if (v.Equal(TXString("1"))) s.downloadSymbols = 1;
    else if (v.Equal(TXString("2"))) s.downloadSymbols = 2;
  }
  if (auto n = Child(root.Get(), "ConvertToAutoHybrid"); n) {
    // v may still hold the text of an earlier element, such as "1" from DownloadSymbols. Clearing
    // it makes a failed read count as false instead of reusing that text. Only a missing element
    // keeps the caller's flag.
    v = TXString();
    n->GetNodeValue(v);
    s.convertToAutoHybrid = v.Equal(TXString("1"));
  }
  if (auto n = Child(root.Get(), "ReferenceLibraryLocation"); n && n->GetNodeValue(v) == 0)
    s.referenceLibraryLocation = v;
  return true;
}

// Builds a new document on each call rather than editing the old file, so elements outside the
// four rows are not carried over. Failures are not reported to the caller.
void CObjexaSettingsXmlSerializer::Write(const CatalogueUserSettings& s) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || !fFile || xml->CreateNew(TXString("ObjexaSettings")) != 0) return;
  IXMLNode* raw = nullptr;
  if (xml->GetRootNode(&raw) != 0 || !raw) return;
  YCOMPtr<IXMLNode> root;
  root.Attach(raw);
  const std::pair<const char*, TXString> rows[] = {
      {"UserID", s.userID},
      {"DownloadSymbols", TXString(DownloadSymbolsText(s.downloadSymbols))},
      {"ConvertToAutoHybrid", TXString(s.convertToAutoHybrid ? "1" : "0")},
      {"ReferenceLibraryLocation", s.referenceLibraryLocation},
  };
  for (const auto& [name, value] : rows) {
    IXMLNode* n = nullptr;
    if (root->CreateChildNode(TXString(name), &n) == 0 && n) {
      n->SetNodeValue(value);
      n->Release();
    }
  }
  // A first run may find the settings folder not made yet.
  Yardlow::Filing::IFolderIdentifier* folder = nullptr;
  if (fFile->GetFolder(&folder) == 0 && folder) {
    bool exists = false;
    // The folder has to be there before WriteFile is called below, so it is made at this point.
    if (folder->ExistsOnDisk(exists) == 0 && !exists) folder->CreateOnDisk();
    folder->Release();
  }
  xml->WriteFile(fFile, 0);
}

CObjexaParametersXmlSerializer::CObjexaParametersXmlSerializer(Yardlow::Filing::IFileIdentifier* file) : fFile(file) {
  // The caller keeps its own reference; this one is matched by the Release in the destructor.
  if (fFile) fFile->AddRef();
}

CObjexaParametersXmlSerializer::~CObjexaParametersXmlSerializer() {
  if (fFile) fFile->Release();
  fFile = nullptr;
}

bool CObjexaParametersXmlSerializer::ReadManufacturers(std::vector<CatalogueManufacturer>& list) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || !fFile || xml->ReadFile(fFile) != 0) return false;
  IXMLNode* raw = nullptr;
  if (xml->GetRootNode(&raw) != 0 || !raw) return false;
  YCOMPtr<IXMLNode> root;
  root.Attach(raw);
  TXString name;
  if (root->GetNodeName(name) != 0) return false;
  // A readable document with another root, or one without manufacturers, is an answer with no
  // entries: true, and the list is untouched. False is kept for a document that could not be read.
  if (!name.EqualNoCase(TXString("Bim"))) return true;
  YCOMPtr<IXMLNode> manufacturers = Child(root.Get(), "Manufacturers");
  if (!manufacturers) return true;
  YCOMPtr<IXMLNode> current = Child(manufacturers.Get(), "ManufacturersModel");
  while (current) {
    CatalogueManufacturer m;
    TXString order;
    // The results of the attribute reads are not checked, so an element with missing attributes
    // still yields a record. An empty sort order becomes 0.
    current->GetNodeAttributeValue(TXString("Name"), m.name);
    current->GetNodeAttributeValue(TXString("Icon"), m.icon);
    current->GetNodeAttributeValue(TXString("Url"), m.url);
    current->GetNodeAttributeValue(TXString("SortOrder"), order);
    m.sortOrder = SortOrderOf(order);
    list.push_back(m);
    // The sibling replaces the node in the variable passed, which the call
    // releases; after the last it fails and leaves the node there.
    IXMLNode* node = current.Detach();
    if (node->GetNextSiblingNode(&node) != 0) {
      node->Release();
      node = nullptr;
    }
    // Attaching null after the last sibling is what ends the loop.
    current.Attach(node);
  }
  return true;
}

}  // namespace Objexa::IO
