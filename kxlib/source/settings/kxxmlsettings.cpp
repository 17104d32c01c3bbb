// XML settings of the host and the answers of KX messages.
#include "kx/kxxmlsettings.h"

#include "ISDK.h"
#include "files/KXFileSupport.h"
#include "kx/kxfilepath.h"
#include "kx/kxnumeric.h"

using namespace kxfiles;
using namespace Yardlow::Filing;

namespace {

// Reads and writes values in the host's XML documents through slash-separated paths, and keeps the
// stored answers to numbered messages. get_xml_sub_node walks a path from the root down, and the
// routines that take a path use it to reach the node they read, write or delete. Answers go
// through the host's saved settings under a category and a numbered name; removing an action
// answer instead edits the settings file itself. Changes to a document stay in memory until
// WriteFile is called.
int32_t SlashCount(const TXString& text) {
  int32_t n = 0;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) == u'/') ++n;
  return n;
}

// Wraps a host code in error 62 together with the routine and the host call that failed, so the
// two texts should name the real call site.
kxerror HostFailure(const char* routine, const char* call, YDError code) {
  return FileError(62, routine, call, int32_t(code));
}

// Appends the number directly: "kxdontshowagaindlg" and 7 give "kxdontshowagaindlg7".
TXString Numbered(const char* name, int32_t n) { return TXString(name) + TXString::FromInt64(n); }

}  // namespace

// Every routine below holds a counted reference of its own to each host
// object it is given (document, node, file identifier) until it returns, so
// the object stays valid for the whole call whatever the caller's reference
// does meanwhile.

// ---- paths ----

kxerror kx_xml_path::set(IXMLFile* given) {
  const char* routine = "kx_xml_path::set(IXMLFile)";
  YCOMPtr<IXMLFile> document(given);
  if (!document) return FileError(55, routine, "f_xml", "NULL");
  kx_xml_node root;
  YDError code = document->GetRootNode(&root);
  if (code != kFilingOK || !root) return HostFailure(routine, "GetRootNode", code);
  TXString name;
  code = root->GetNodeName(name);
  if (code != kFilingOK) return HostFailure(routine, "GetNodeName", code);
  m_text.Clear();
  if (name.IsEmpty() || name.GetAt(size_t(0)) != u'/') m_text = "/";
  m_text += name;
  return kxerror();
}

// Adds a leading slash when it is missing, because level_count and get_level count slashes:
// "Root/Group" becomes "/Root/Group", which has two levels. An empty text becomes "/".
kxerror kx_xml_path::set_text(const TXString& text) {
  m_text.Clear();
  if (text.IsEmpty() || text.GetAt(size_t(0)) != u'/') m_text = "/";
  m_text += text;
  return kxerror();
}

// Puts one slash between the old text and the part and drops one at the end: "/Root" with "Group/"
// gives "/Root/Group". A part may hold several levels. A trailing slash would otherwise be counted
// as one more, empty level.
kxerror kx_xml_path::append(const TXString& part) {
  if (part.IsEmpty()) return FileError(55, "kx_xml_path::append", "s", "Empty string");
  if (part.GetAt(size_t(0)) != u'/') m_text += u'/';
  m_text += part;
  if (m_text.GetLength() > 1 && m_text.GetLast() == u'/') m_text.DeleteLast();
  return kxerror();
}

// Cuts at the last slash: "/Root/Group" becomes "/Root", and "/Root" becomes empty. A further call
// then fails with error 85.
kxerror kx_xml_path::remove_last() {
  if (m_text.IsEmpty()) return FileError(85);
  int64_t slash = m_text.ReverseFind(u'/');
  if (slash < 0) return FileError(86);
  m_text.Truncate(size_t(slash));
  return kxerror();
}

// Levels count from 0, the root. In "/Root/Group/Item" level 1 finds the slash at 5 and the next
// at 11 and gives "Group". A negative level, one past the end and an empty one, as in "/", all
// give error 87; out is empty after any failure.
kxerror kx_xml_path::get_level(int32_t level, TXString& out) const {
  out.Clear();
  if (m_text.IsEmpty()) return FileError(88);
  if (level < 0) return FileError(87);
  int64_t at = -1;
  for (int32_t k = 0; k <= level; ++k) {
    at = m_text.Find(u'/', size_t(at + 1));
    if (at < 0) return FileError(87);
  }
  int64_t next = m_text.Find(u'/', size_t(at + 1));
  size_t end = next < 0 ? m_text.GetLength() : size_t(next);
  if (end <= size_t(at + 1)) return FileError(87);
  out = m_text.Mid(size_t(at + 1), end - size_t(at + 1));
  return kxerror();
}

int32_t kx_xml_path::level_count() const { return SlashCount(m_text); }

// ---- documents and nodes ----

kxerror read_xml_file(IFileIdentifier* givenFile, IXMLFile* givenDocument, bool create, const TXString& rootName) {
  const char* routine = "read_xml_file";
  YCOMPtr<IFileIdentifier> file(givenFile);
  YCOMPtr<IXMLFile> document(givenDocument);
  if (!file || !document) return FileError(55, routine, "f && f_xml", "NULL");
  YDError code = document->ReadFile(file.Get());
  if (code == kFilingOK) return kxerror();
  bool exists = false;
  file->ExistsOnDisk(exists);
  // A file that is there but does not read (damaged, or held by another
  // program) is not replaced by an empty one.
  if (!create || rootName.IsEmpty() || exists) return HostFailure(routine, "IXMLFile->ReadFile (1)", code);
  // Reached only for a file reported as not existing, with creation allowed and a root name given.
  // The new document is written and then read back, so success means that the file on disk can be
  // read.
  code = document->CreateNew(rootName);
  if (code != kFilingOK) return HostFailure(routine, "IXMLFile->CreateNew", code);
  code = document->WriteFile(file.Get(), 0);
  if (code != kFilingOK) return HostFailure(routine, "IXMLFile->WriteFile", code);
  code = document->ReadFile(file.Get());
  if (code != kFilingOK) return HostFailure(routine, "IXMLFile->ReadFile (2)", code);
  return kxerror();
}

// On failure out is not touched. With create set, any failed lookup leads to an attempt to create
// the child, not just a missing one.
kxerror get_xml_child_node(CallBackBlock*, IXMLFileNode* given, const TXString& name, kx_xml_node& out,
                           bool create) {
  const char* routine = "get_xml_child_node";
  kx_xml_node node(given);
  if (!node) return FileError(55, routine, "node_root", "NULL");
  kx_xml_node child;
  YDError code = node->GetChildNode(name, &child);
  if (code == kFilingOK && child) {
    // Detach and Attach hand the reference on to the caller's holder instead of counting a second
    // one.
    out.Attach(child.Detach());
    return kxerror();
  }
  // A lookup that answers zero but gives no node is reported as kFilingNotFound, so the error does
  // not carry a success code.
  if (!create) return HostFailure(routine, "GetChildNode", code ? code : kFilingNotFound);
  code = node->CreateChildNode(name, &child);
  if (code != kFilingOK || !child) return HostFailure(routine, "CreateChildNode", code);
  out.Attach(child.Detach());
  return kxerror();
}

// The root is taken as it is: level 0 of the path is not compared with its name. With create set,
// missing nodes are made along the way, and those made before a later failure stay in the
// document.
kxerror get_xml_sub_node(CallBackBlock* ctx, IXMLFile* given, const kx_xml_path* path, kx_xml_node& out,
                         bool create) {
  YCOMPtr<IXMLFile> document(given);
  if (!document || !path) return FileError(55, "get_xml_sub_node", "f_xml && p", "NULL");
  const int32_t levels = path->level_count();
  kx_xml_node node;
  YDError code = document->GetRootNode(&node);
  if (code != kFilingOK || !node) return HostFailure("get_xml_sub_node(main)", "GetRootNode", code);
  // For "/Root/Group/Item" there are 3 levels, so a runs over 0 and 1 and fetches levels 1 and 2.
  // A path of one level skips the loop and gives the root itself.
  for (int32_t a = 0; a + 2 <= levels; ++a) {
    TXString name;
    kxerror error = path->get_level(a + 1, name);
    if (error.failed()) return error;
    kx_xml_node child;
    error = get_xml_child_node(ctx, node.Get(), name, child, create);
    if (error.failed()) return error;
    node.Attach(child.Detach());
  }
  out.Attach(node.Detach());
  return kxerror();
}

// Reads into a local text first, so out keeps its old value when the host call fails.
kxerror get_xml_cs(CallBackBlock*, IXMLFileNode* given, TXString& out) {
  kx_xml_node node(given);
  if (!node) return FileError(55, "get_xml_cs", "node", "NULL");
  TXString value;
  YDError code = node->GetNodeValue(value);
  if (code != kFilingOK) return HostFailure("get_xml_cs", "GetNodeValue", code);
  out = value;
  return kxerror();
}

kxerror set_xml_cs(CallBackBlock*, IXMLFileNode* given, const TXString& text) {
  kx_xml_node node(given);
  if (!node) return FileError(55, "set_xml_cs", "node", "NULL");
  YDError code = node->SetNodeValue(text);
  if (code != kFilingOK) return HostFailure("set_xml_cs", "SetNodeValue", code);
  return kxerror();
}

// out is set only after a successful read, so a default put there by the caller survives a
// failure. A null node is caught by get_xml_cs.
kxerror get_xml_long_of_node(CallBackBlock* ctx, IXMLFileNode* given, int32_t& out) {
  kx_xml_node node(given);
  TXString text;
  kxerror error = get_xml_cs(ctx, node.Get(), text);
  if (error.is_ok()) out = text.atoi();
  return error;
}

kxerror set_xml_long_of_node(CallBackBlock* ctx, IXMLFileNode* given, int32_t value) {
  kx_xml_node node(given);
  return set_xml_cs(ctx, node.Get(), TXString::FromInt64(value));
}

kxerror get_xml_cs_of_node(CallBackBlock* ctx, IXMLFileNode* given, TXString& out) {
  kx_xml_node node(given);
  return get_xml_cs(ctx, node.Get(), out);
}

kxerror set_xml_cs_of_node(CallBackBlock* ctx, IXMLFileNode* given, const TXString& text) {
  kx_xml_node node(given);
  return set_xml_cs(ctx, node.Get(), text);
}

// Looks the node up without creating it, so reading a missing entry fails and leaves the document
// unchanged.
kxerror get_xml_long(CallBackBlock* ctx, IXMLFile* given, const kx_xml_path* path, int32_t& out) {
  YCOMPtr<IXMLFile> document(given);
  if (!document) return FileError(55, "get_xml_long", "f_xml", "NULL");
  if (!path) return FileError(55, "get_xml_long", "p", "NULL");
  kx_xml_node node;
  kxerror error = get_xml_sub_node(ctx, document.Get(), path, node, false);
  if (error.failed()) return error;
  return get_xml_long_of_node(ctx, node.Get(), out);
}

// Creates the nodes that are missing on the path. The caller has to write the document to keep the
// value.
kxerror set_xml_long(CallBackBlock* ctx, IXMLFile* given, const kx_xml_path* path, int32_t value) {
  YCOMPtr<IXMLFile> document(given);
  if (!document) return FileError(55, "set_xml_long", "f_xml", "NULL");
  if (!path) return FileError(55, "set_xml_long", "p", "NULL");
  kx_xml_node node;
  kxerror error = get_xml_sub_node(ctx, document.Get(), path, node, true);
  if (error.failed()) return error;
  return set_xml_long_of_node(ctx, node.Get(), value);
}

kxerror delete_xml_node(CallBackBlock* ctx, IXMLFile* given, const kx_xml_path* path) {
  YCOMPtr<IXMLFile> document(given);
  if (!document) return FileError(55, "delete_xml_node", "f_xml", "NULL");
  if (!path) return FileError(55, "delete_xml_node", "p", "NULL");
  kx_xml_node node;
  // With create set, a missing node is made and then deleted, so deleting an absent entry does not
  // fail as not found. Parents made on the way remain.
  kxerror error = get_xml_sub_node(ctx, document.Get(), path, node, true);
  if (error.failed()) return error;
  YDError code = node->DeleteNode();
  if (code != kFilingOK) return HostFailure("delete_xml_node", "DeleteNode()", code);
  return error;
}

// ---- message answers ----

void kx_dont_show_again_key(int32_t n, TXString& category, TXString& name) {
  category = "kxdontshowagaindlg";
  name = Numbered("kxdontshowagaindlg", n);
}

void kx_always_do_action_key(int32_t n, TXString& category, TXString& name) {
  category = "AlwaysDoSelectedAction";
  name = Numbered("kxalwaysdoselectedactiondlg", n);
}

// flag is set only when an entry was found. Otherwise it keeps the caller's value and an error
// comes back, which kx_show_message_again takes as no answer stored. Flag 1 of the stored number
// is the one tested.
kxerror kx_get_dont_show_again(CallBackBlock*, int32_t n, bool& flag) {
  TXString category, name, value;
  kx_dont_show_again_key(n, category, name);
  if (gSDK && gSDK->GetSavedSetting(category, name, value)) {
    int32_t word = value.atoi();
    flag = kx_has_flag(word, 1);
    return kxerror();
  }
  kxerror error;
  error.set(kKXMiscErrors, 28);
  error.add_param(category);
  error.add_param(value);
  return error;
}

// Writes just the positive answer. With flag false, or without the host SDK, nothing is stored and
// the result is still success; an entry stored earlier stays.
kxerror kx_set_dont_show_again(CallBackBlock*, int32_t n, bool flag) {
  if (!flag || !gSDK) return kxerror();
  TXString category, name;
  kx_dont_show_again_key(n, category, name);
  int32_t word = 0;
  kx_set_flags(word, 1, true);
  gSDK->SetSavedSetting(category, name, TXString::FromInt64(word));
  return kxerror();
}

// A message is suppressed only if its entry could be read and its flag is set; a missing entry or
// a negative number means show it.
bool kx_show_message_again(CallBackBlock* ctx, int32_t n) {
  if (n < 0) return true;
  bool flag = false;
  return !(kx_get_dont_show_again(ctx, n, flag).is_ok() && flag);
}

// Returns success even when nothing is stored, so the caller must look at found. It is only ever
// set to true here, so it has to be false before the call.
kxerror kx_get_always_do_action(CallBackBlock*, int32_t n, int32_t& answer, bool& found) {
  TXString category, name, value;
  kx_always_do_action_key(n, category, name);
  if (gSDK && gSDK->GetSavedSetting(category, name, value)) {
    answer = value.atoi();
    found = true;
  }
  return kxerror();
}

kxerror kx_set_always_do_action(CallBackBlock* ctx, int32_t n, int32_t answer, bool store) {
  // Three arguments pick the overload below that does the storing, so this is not a call to
  // itself.
  if (store) return kx_set_always_do_action(ctx, n, answer);
  return kxerror();
}

kxerror kx_set_always_do_action(CallBackBlock*, int32_t n, int32_t answer) {
  if (!gSDK) return kxerror();
  TXString category, name, value;
  kx_always_do_action_key(n, category, name);
  kx_int_to_string(answer, value);
  gSDK->SetSavedSetting(category, name, value);
  return kxerror();
}

// Removes the stored action answer of message n straight from the saved settings file: locate the
// file, read it, delete the node, write it back. A missing file is first created with the root
// "SavedSettingsDialog".
kxerror infos_aktion_immer_dialog_aus_settings_datei_loeschen(CallBackBlock* ctx, int32_t n) {
  const char* routine = "infos_aktion_immer_dialog_aus_settings_datei_loeschen";
  kx_file_path settings;
  kxerror error = settings.get_saved_settings_dialog_file(ctx);
  if (error.failed()) return error;
  YCOMPtr<IXMLFile> document = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  YCOMPtr<IFileIdentifier> file = NewFileId();
  if (!document || !file) return FileError(81, routine, "f / f_xml");
  error = settings.get_yd_file_identifier(ctx, file.Get());
  if (error.is_ok()) error = read_xml_file(file.Get(), document.Get(), true, TXString("SavedSettingsDialog"));
  kx_xml_path path;
  // The path starts from the root name found in the document. For message 7 under the root
  // "SavedSettingsDialog" it becomes
  // "/SavedSettingsDialog/AlwaysDoSelectedAction/kxalwaysdoselectedactiondlg7". Category and name
  // come from the key function that storing uses too, so both address the same entry.
  if (error.is_ok()) error = path.set(document.Get());
  if (error.failed()) return error;
  TXString category, name;
  kx_always_do_action_key(n, category, name);
  path.append(category);
  path.append(name);
  error = delete_xml_node(ctx, document.Get(), &path);
  // The document is written even if the deletion failed. A write failure is reported in place of
  // the deletion's error; otherwise that error is returned.
  YDError code = document->WriteFile(file.Get(), 0);
  if (code != kFilingOK) return HostFailure(routine, "IXMLFile->WriteFile", code);
  return error;
}
