// Accessory lists, the CodeRef file, the name-conflict rule of resource
// imports and replacement resources.
#include "kx/kxaccessories.h"

#include <cstdio>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxfileid.h"
#include "kx/kxhostsignals.h"
#include "kx/kxhoststate.h"
#include "kx/kxhostvars.h"
#include "kx/kxpiotable.h"
#include "kx/kxpreffiles.h"
#include "kx/kxpsarray.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstringfiles.h"

namespace {

// Stands in m_list for "no host list". init and forget_list write it, and collect replaces it with
// the id the host returns.
constexpr int32_t kNoList = -9876;
constexpr int16_t kShowImportsPreference = 130;
constexpr int16_t kImportRequest = 2022;

CallBackBlock* Cb() { return gHostCallBack; }

// Maps a resource type to the number of its default content folder, for example type 96 to 174. An
// unlisted type gives 0, and collect_from_default_content then asks the host with the same folder
// and subfolder as collect_from_current_document does.
int16_t DefaultContentFolder(int16_t type) {
  switch (type) {
    case 66:
      return 105;
    case 96:
      return 174;
    case 97:
      return 100;
    case 108:
      return 111;
    case 119:
      return 106;
    case 120:
      return 103;
    default:
      return 0;
  }
}

// Removes a single backslash: "\A\B" becomes "A\B", and "A\B" stays as it is. The empty test has
// to come first, because GetAt(0) needs a character to read.
TXString WithoutLeadingBackslash(const TXString& text) {
  return !text.IsEmpty() && text.GetAt(size_t(0)) == u'\\' ? text.Mid(1) : text;
}

TXString ObjectName(KDObjectHandle h) {
  TXString name;
  if (h && gSDK) gSDK->GetObjectName(h, name);
  return name;
}

// Entries are numbered from 1, so callers loop from 1 up to and including the count. Without gSDK
// the name comes back empty, which import_entry and remove_new take as nothing to work on.
TXString EntryName(int32_t list, int32_t i) {
  TXString name;
  if (gSDK) gSDK->GetResourceListItemName(list, i, name);
  return name;
}

// Spaces only.
TXString Trimmed(const TXString& line) {
  // b and e enclose the text to keep, with e just past its last character. For "  MG = 5 " they
  // end at 2 and 8, so Mid(2, 6) gives "MG = 5". A line of spaces ends with b equal to e and gives
  // an empty text.
  size_t b = 0, e = line.GetLength();
  while (b < e && line.GetAt(b) == u' ') ++b;
  while (e > b && line.GetAt(e - 1) == u' ') --e;
  return line.Mid(b, e - b);
}

}  // namespace

// --- zubehoerliste -------------------------------------------------------------

void zubehoerliste::init() {
  // Drops the list id without deleting the list in the host, so a list still held must go through
  // release_list first. Unlike forget_list, this also clears the type and the keep names.
  m_type = -1;
  m_count = 0;
  m_list = kNoList;
  m_keep.Clear();
}

// The other collect methods end here. A type of zero or below sets error 28 with the routine's
// name, the parameter's name and the bad value. The new id overwrites m_list without deleting an
// earlier host list, so call release_list before collecting again into the same object.
void zubehoerliste::collect(kxerror& error, int16_t type, int16_t folder, const TXString& subfolder,
                            const char* routine) {
  if (error.failed()) return;
  if (type <= 0) {
    error.set(kKXErrors, 28);
    error.add_param(routine);
    error.add_param("objekttyp");
    error.add_param(int32_t(type));
    return;
  }
  if (!gSDK) return;
  m_type = type;
  int32_t count = 0;
  m_list = gSDK->BuildResourceList(type, folder, subfolder, count);
  m_count = count;
}

void zubehoerliste::collect_from_default_content(kxerror& error, int16_t type) {
  collect(error, type, DefaultContentFolder(type), TXString(), "zubehoerliste::collect_from_default_content");
}

void zubehoerliste::collect_from_current_document(kxerror& error, int16_t type) {
  collect(error, type, 0, TXString(), "zubehoerliste::collect_from_current_document");
}

void zubehoerliste::collect_from_yd_folder_and_subfolder(kxerror& error, int16_t type, int16_t folder,
                                                         const TXString& subfolder) {
  if (error.failed()) return;
  // A bad type goes straight to collect, which records the error, so the host preference is not
  // touched for a call that cannot succeed.
  if (type <= 0) {
    collect(error, type, folder, subfolder, "zubehoerliste::collect_from_yd_folder_and_subfolder");
    return;
  }
  // The host lists folder content only while preference 130 is on.
  bool read = false;
  const uint8_t shown = kx_get_preference_bool_ok(Cb(), kShowImportsPreference, read);
  // A preference that could not be read counts as off: it is switched on for the listing and set
  // to 0 afterwards. One that was already on is left alone, so the user's setting survives the
  // call.
  const bool raise = !read || shown == 0;
  if (raise) kx_set_host_variable_byte(gHostCallBack, kShowImportsPreference, 1, true);
  collect(error, type, folder, WithoutLeadingBackslash(subfolder),
          "zubehoerliste::collect_from_yd_folder_and_subfolder");
  // collect reports failure through error and returns normally, so this line also puts the
  // preference back after a failed listing.
  if (raise) kx_set_host_variable_byte(gHostCallBack, kShowImportsPreference, 0, true);
}

// A library folder's list holds the document's line types, then "-", then
// the default content's: only the entries after the "-" are counted.
int32_t kx_count_default_line_types() {
  zubehoerliste list;
  kxerror error;
  list.collect_from_default_content(error, 96);
  // The entry at the first library position counts too, hence the + 1: with 10 entries and the
  // first library entry at 7, 10 + 1 - 7 gives the 4 entries 7 to 10. This has to be worked out
  // before release_list, which sets the count to 0 and drops the id.
  const int32_t n = list.count() + 1 - kx_first_library_entry(list.list_id(), list.count());
  list.release_list();
  return n;
}

// Deletes the host's list and then forgets its id, so the id cannot be used again through this
// object. The type and the keep names stay until init.
void zubehoerliste::release_list() {
  if (has_list() && gSDK) gSDK->DeleteResourceList(m_list);
  forget_list();
}

void zubehoerliste::forget_list() {
  m_count = 0;
  m_list = kNoList;
}

// Looks the entry's name up in the document and returns the index found there. An i outside 1 to
// m_count, an entry without a resource and an index of 0 all give -1, whereas import_by_name
// reports "not found" as 0.
int32_t zubehoerliste::entry_index(int32_t i) const {
  if (i < 1 || i > m_count || m_count < 1 || !gSDK) return -1;
  KDObjectHandle resource = gSDK->GetResourceListItem(m_list, i);
  if (!resource) return -1;
  int32_t index = 0;
  gSDK->GetIndexByName(ObjectName(resource), index);
  return index == 0 ? -1 : index;
}

KDObjectHandle zubehoerliste::import_entry(int32_t i) {
  const TXString name = EntryName(m_list, i);
  if (name.IsEmpty() || !gSDK) return nullptr;
  // An object that already bears the name is returned as it is, so importing the same entry twice
  // does not make a second resource.
  if (KDObjectHandle existing = gSDK->GetNamedObject(name)) return existing;
  JD_HostRequest(Cb(), kImportRequest, nullptr, nullptr);
  // Carries the name to the conflict callback. It lives on the stack, so the pointer given to the
  // host is good just for the duration of this import.
  kx_resource_conflict_env env;
  env.name = name;
  KDObjectHandle imported = gSDK->ImportResourceFromList(m_list, i, &kx_resource_conflict_callback, &env);
  // This second request closes the bracket opened by the one with null before the import. There is
  // no return between the two, so it is also sent when the import yields nothing.
  uint8_t on = 1;
  JD_HostRequest(Cb(), kImportRequest, &on, nullptr);
  return imported;
}

// An entry that yields no object neither stops the loop nor sets error, so a caller who needs a
// certain resource must look for it afterwards.
void zubehoerliste::import_all(kxerror& error) {
  if (error.failed()) return;
  for (int32_t i = 1; i <= m_count; ++i) import_entry(i);
}

// The attributes that import a missing text style or line type describe
// this import as import_named (error, name, unsigned& index); the accessory
// list's own account names it import_by_name with an int* index. The list
// defines its operations, so its name and form hold and every caller uses
// them: the behaviour is the one both describe.
void zubehoerliste::import_by_name(kxerror& error, const TXString& name, int32_t* index) {
  if (error.failed()) return;
  // Set before the other exits, so an empty list, an unknown name or a failed import all leave 0
  // in index. If error had already failed on entry, index is not written at all.
  if (index) *index = 0;
  if (m_count == 0 || name.IsEmpty() || !gSDK) return;
  for (int32_t i = 1; i <= m_count; ++i) {
    // The first entry with exactly this name decides: whether its import succeeds or fails, later
    // entries are not tried.
    if (!EntryName(m_list, i).Equal(name)) continue;
    if (!import_entry(i)) return;
    int32_t found = 0;
    gSDK->GetIndexByName(name, found);
    if (index) *index = found;
    return;
  }
}

void zubehoerliste::names_into(kx_ps_array& out) const {
  // Emptying the array first means that it ends up with the names of this list alone, whatever the
  // caller had in it.
  out.remove_all();
  for (int32_t i = 1; i <= m_count; ++i) out.add_name(EntryName(m_list, i));
  out.sort();
}

// Deletes from the document the resources that this list names and the earlier one does not. With
// A and B earlier, A, B, C and D now, and D as a keep name, C alone is deleted.
void zubehoerliste::remove_new(const zubehoerliste& earlier) {
  if (!gSDK) return;
  kx_ps_array before;
  earlier.names_into(before);
  for (int32_t i = 1; i <= m_count; ++i) {
    const TXString s = EntryName(m_list, i);
    // The keep names recorded on the earlier list count too: the set's
    // clean-up collects this list afresh, so only the earlier one has them.
    if (s.IsEmpty() || before.find(s) >= 0 || is_keep_name(s) || earlier.is_keep_name(s)) continue;
    if (KDObjectHandle h = gSDK->GetNamedObject(s)) {
      // The undo record must come first, while the object still exists to be recorded.
      gSDK->RecordObjectBeforeDelete(h);
      gSDK->DeleteObject(h, true);
    }
  }
}

void zubehoerliste::add_keep_name(const TXString& name) {
  // Without a host list the name is dropped, so names must be added after collecting and before
  // release_list. A name added twice is stored twice, which does not change what is_keep_name
  // answers.
  if (!name.IsEmpty() && has_list()) m_keep.Append(name);
}

bool zubehoerliste::is_keep_name(const TXString& name) const {
  if (name.IsEmpty()) return false;
  for (size_t i = 0; i < m_keep.GetSize(); ++i)
    if (m_keep[i].Equal(name)) return true;
  return false;
}

// --- kx_zubehoer_satz ------------------------------------------------------------

const int16_t kx_zubehoer_satz::kTypes[kx_zubehoer_satz::kKinds] = {97, 66, 119, 120, 108, 96};

// Forgets the lists without deleting them in the host. Use release_all for a set that still holds
// collected lists.
void kx_zubehoer_satz::reset() {
  for (auto& l : m_lists) l.init();
}

void kx_zubehoer_satz::release_all() {
  for (auto& l : m_lists) {
    l.release_list();
    l.init();
  }
}

void kx_zubehoer_satz::collect_from_folder(kxerror& error, int16_t folder, const TXString& subfolder) {
  const TXString sub = WithoutLeadingBackslash(subfolder);
  // Position k ties m_lists[k] to kTypes[k], and remove_new_resources compares two sets by the
  // same position. The loop ends at the first failure, leaving the lists of the later kinds as
  // they were.
  for (int k = 0; k < kKinds && error.is_ok(); ++k)
    m_lists[k].collect_from_yd_folder_and_subfolder(error, kTypes[k], folder, sub);
}

// Collects the document's present resources into a second set and compares it kind by kind with
// the earlier one, which must therefore date from before the imports. The error is local, so a
// failed collection is not reported to the caller.
void kx_zubehoer_satz::remove_new_resources(const kx_zubehoer_satz& earlier) {
  kx_zubehoer_satz now;
  kxerror error;
  now.collect_from_document(error);
  for (int k = 0; k < kKinds; ++k) now.m_lists[k].remove_new(earlier.m_lists[k]);
  now.release_all();
}

// The type of the named object picks the list that keeps the name. A list that has collected
// nothing since init has type -1 and is not matched, so collect the set before noting imports.
void kx_zubehoer_satz::note_imported(const TXString& name) {
  KDObjectHandle h = gSDK && !name.IsEmpty() ? gSDK->GetNamedObject(name) : nullptr;
  if (!h) return;
  const int16_t type = gSDK->GetObjectType(h);
  for (auto& l : m_lists)
    if (l.object_type() == type) {
      l.add_keep_name(name);
      return;
    }
}

// --- the CodeRef file ------------------------------------------------------------

void kx_coderef_datei::read(kxerror& error, int32_t fileNumber) {
  if (error.failed()) return;
  reset();
  kx_file_id file;
  // With an unopened file the method returns here, after reset, and the open error goes to the
  // caller.
  error = kx_open_pref_file_read_nr(Cb(), fileNumber, &file, true);
  if (error.failed()) return;
  bool mgRead = false;
  for (;;) {
    TXString line;
    bool atEnd = false;
    if (kx_read_line(&file, line, atEnd).failed()) break;  // a read error ends reading silently
    line = Trimmed(line);
    if (line.EqualNoCase(TXString("--EOF--"))) break;
    TXString key, value;
    kx_split_key_value(line, u'=', key, value);
    int32_t version = 0;
    // The version header is tested first, so that its line is not examined as a setting.
    if (kx_read_extversion(key, value, version)) {
      // the header's number is not used
    } else if (key.Equal(TXString("MG")) && !value.IsEmpty()) {
      // If the file has several MG lines, the last one with a value wins. An MG line with nothing
      // after the sign does not count as read.
      m_mg = value.atof();
      mgRead = true;
    } else if (key.Equal(TXString("CodeRef"))) {
      m_coderef = int32_t(value.atoi());
    }
    // Tested after the line has been evaluated, so a last line that arrives together with the end
    // of the file still counts.
    if (atEnd) break;
  }
  file.close();
  // A file without MG is as faulty as one with MG zero or below.
  if (!mgRead || m_mg <= 0) {
    error.set(kKXErrors, 27);
    // The error is set, yet the object keeps a positive value to work with: a file with "MG = 0"
    // gives error 27 and an m_mg of 75.0.
    m_mg = 75.0;
  }
}

void kx_coderef_datei::write(kxerror& error, int32_t fileNumber) const {
  if (error.failed()) return;
  kx_file_id file;
  error = kx_open_pref_file_write_nr(Cb(), fileNumber, &file);
  if (error.failed()) return;
  kx_write_extversion(&file, 1, error);
  char text[128];
  // Writes 20 decimals, right-aligned in 27 places: 75 takes 23 characters and gets four spaces in
  // front. The keys and the end mark must match the ones that read compares with.
  std::snprintf(text, sizeof text, "%s = %27.20f", "MG", m_mg);
  if (error.is_ok()) error = file.write_string_line(TXString(text));
  std::snprintf(text, sizeof text, "%s = %d", "CodeRef", int(m_coderef));
  if (error.is_ok()) error = file.write_string_line(TXString(text));
  if (error.is_ok()) error = file.write_string_line(TXString("--EOF--"));
  // The file is closed even if a line could not be written. The closing error is passed on just
  // when nothing failed before it, so the first cause is the one reported.
  kxerror closing = file.close();
  if (error.is_ok()) error = closing;
}

// --- name conflicts and replacement resources --------------------------------------

int32_t kx_resource_conflict_rule(TXString& name, const kx_resource_conflict_env* rule) {
  const int32_t mode = rule ? rule->mode : 0;
  switch (mode) {
    case 0:
      return name.IsEmpty() || !gSDK || !gSDK->GetNamedObject(name) ? 1 : 0;
    case 1:
      return 1;
    case 2:
      if (!rule->new_name.IsEmpty()) name = rule->new_name;
      return 2;
    default:
      return mode;
  }
}

int32_t kx_resource_conflict_callback(int32_t, void* context) {
  auto* env = static_cast<kx_resource_conflict_env*>(context);
  if (!env) return 0;
  // env serves both as the rule and as the holder of the name, so a mode 2 rename is written to
  // env->name, where the importing code can read it after the call.
  return kx_resource_conflict_rule(env->name, env);
}

KDObjectHandle kx_get_replacement_resource(CallBackBlock* cb, const TXString& name, int16_t type, int16_t folder) {
  if (name.IsEmpty() || !gSDK) return nullptr;
  const TXString folders("RUZovededIzedodizu1/Strings/14568 kKXImportantFilesFolders.ydstrings");
  const TXString key("k_plug_in_components_folder");
  TXString subfolder;
  kx_load_string(cb, subfolder, folders, key);
  if (subfolder.IsEmpty()) kx_string_not_found_text(folders, key, subfolder);
  const char* replacement = nullptr;
  switch (type) {
    case 66:
      replacement = "Replacement-Hatch";
      break;
    case 97:
      replacement = "Replacement-Texture";
      break;
    case 108:
      replacement = "Replacement-Tile";
      break;
    case 119:
      replacement = "Replacement-Image";
      break;
    case 120:
      replacement = "Replacement-Gradient";
      break;
    default:
      return nullptr;
  }
  const TXString wanted(replacement);
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(type, folder, subfolder, count);
  KDObjectHandle result = nullptr;
  for (int32_t i = 1; i <= count; ++i) {
    if (!EntryName(list, i).Equal(wanted)) continue;
    // If the document already has the replacement, a duplicate is used. The renaming at the end
    // then hits the duplicate, and the original keeps its own name for the next call.
    if (KDObjectHandle existing = gSDK->GetNamedObject(wanted)) {
      result = gSDK->DuplicateObject(existing);
      if (result) gSDK->RecordNewObjectForUndo(result);
    }
    // Also reached when the duplication gave nothing.
    if (!result) result = gSDK->ImportResource(list, i);
    break;
  }
  // The list must stay alive until the import above is done, since the import reads from it.
  gSDK->DeleteResourceList(list);
  if (result) gSDK->SetObjectName(result, name);
  return result;
}

void kx_coderef_datei::apply(kxerror& error, int32_t kxObjectId) const {
  if (error.failed()) return;
  // Written as a negated comparison so that a value that is not a number is turned away along with
  // zero and negatives.
  if (!(m_mg > 0)) return;
  set_object_property_double(error, gHostCallBack, m_coderef, 16, m_mg);
  // An id of zero or below means that the property alone is set and no objects are reselected.
  if (!error.is_ok() || kxObjectId <= 0) return;
  TXString name;
  kx_get_kx_pio_universal_name(gHostCallBack, kxObjectId, name);
  kx_reselect_pios_named(gHostCallBack, name, JD_GetDocumentHeader(gHostCallBack));
}
