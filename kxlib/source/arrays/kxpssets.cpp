// Parameter sets of the user, the workgroups and the application in one
// list, and the file operations on a set by its name.
#include <memory>
#include <new>
#include <vector>

#include "ModuleLink.h"
#include "files/KXFileSupport.h"
#include "kx/kxchecks.h"
#include "kx/kxfilepath.h"
#include "kx/kxfoldersearch.h"
#include "kx/kxpreffiles.h"
#include "kx/kxpsarray.h"

using namespace kxfiles;

namespace {

constexpr int32_t kMaxWorkgroupSources = 30;

struct Source {
  std::unique_ptr<kx_ps_array> entries;
  int32_t location;
  int32_t workgroup;
};

std::unique_ptr<kx_ps_array> NewArray() {
  std::unique_ptr<kx_ps_array> array(new (std::nothrow) kx_ps_array);
  if (array) array->reset();
  return array;
}

}  // namespace

bool kx_set_name_stays_in_folder(const TXString& name, kxerror& error) {
  if (name.IsEmpty()) {
    error.set(TXString(kKXFileErrors), TXString("k_filename_must_not_be_empty"));
    return false;
  }
  if (name.Find(u'\\') >= 0 || name.Find(u'/') >= 0 || name.Equal(TXString(".")) || name.Equal(TXString(".."))) {
    error.set(TXString(kKXFileErrors), TXString("k_filename_leaves_its_folder"));
    error.add_param(name);
    return false;
  }
  return true;
}

void kx_ps_array::collect(CallBackBlock* module, bool folders, bool files, bool fourSubfolders, int32_t folderCode,
                          const TXString& sub1, const TXString& sub2, const TXString& sub3, const TXString& sub4) {
  const TXString subs[4] = {sub1, sub2, sub3, sub4};
  clear();
  m_four_subfolders = fourSubfolders;
  m_folder_code = folderCode;
  for (int i = 0; i < 4; ++i) m_subfolder[i] = subs[i];

  std::unique_ptr<kx_ps_array> foundFiles = NewArray(), foundFolders = NewArray();
  auto search = [&](int32_t location, int32_t workgroup, kx_ps_array* result) {
    if (!result || !foundFiles || !foundFolders) return;
    if (files) {
      if (fourSubfolders)
        find_subfiles_in_folder(module, location, workgroup, folderCode, subs[0], subs[1], subs[2], subs[3],
                                foundFiles.get());
      else
        find_subfiles_in_kx_folder(module, location, workgroup, folderCode, foundFiles.get());
    }
    if (folders) {
      if (fourSubfolders)
        find_subfolders_in_standard_folder(module, location, workgroup, folderCode, subs[0], subs[1], subs[2],
                                           subs[3], foundFolders.get());
      else
        find_subfolders_in_kx_folder(module, location, workgroup, folderCode, foundFolders.get());
    }
    kx_merge_found_entries(module, foundFiles.get(), foundFolders.get(), result);
  };

  std::vector<Source> sources;
  auto add = [&](int32_t location, int32_t workgroup) {
    std::unique_ptr<kx_ps_array> result = NewArray();
    search(location, workgroup, result.get());
    if (result && result->size() > 0) sources.push_back(Source{std::move(result), location, workgroup});
  };
  add(0, -1);
  int32_t workgroups = kx_workgroup_folder_count();
  if (workgroups > kMaxWorkgroupSources) workgroups = kMaxWorkgroupSources;
  for (int32_t j = 1; j <= workgroups; ++j) add(2, j);
  if (sources.size() < 31) add(1, -1);

  for (Source& s : sources)
    if (s.entries->list_error().is_ok()) s.entries->sort();
  for (Source& s : sources) {
    for (int i = 0; i < s.entries->size(); ++i) {
      kx_ps entry = *s.entries->item_at(i);
      if (entry.m_name.IsEmpty() || find(entry.m_name) >= 0) continue;
      entry.m_location = s.location;
      entry.m_workgroup = s.workgroup;
      add_item(&entry);
    }
  }
  if (list_error().is_ok()) sort();
}

void kx_ps_array::collect_in_subfolders(CallBackBlock* module, bool folders, bool files, int32_t standardFolder,
                                        const TXString& sub1, const TXString& sub2, const TXString& sub3,
                                        const TXString& sub4) {
  collect(module, folders, files, true, standardFolder, sub1, sub2, sub3, sub4);
}

void kx_ps_array::collect_in_kx_folder(CallBackBlock* module, bool folders, bool files, int32_t subfolder) {
  collect(module, folders, files, false, subfolder, {}, {}, {}, {});
}

void kx_ps_array::collect_for_settings(bool folders, bool files, const kx_settings_location* location) {
  if (!location) return;
  TXString folder, sub, second;
  location->folder_text(folder);
  location->subfolder_text(sub);
  if (location->has_subfolder()) second = location->second_subfolder();
  collect(gHostCallBack, folders, files, true, location->standard_folder(), folder, sub, second, {});
}

kxerror kx_ps_array::entry_path(CallBackBlock* module, int32_t location, int32_t workgroup, const TXString& name,
                                kx_file_path* path) {
  kxerror error;
  if (!kx_set_name_stays_in_folder(name, error)) return error;
  if (m_four_subfolders) {
    error = path->get_from_standard_folder(module, location, workgroup, m_folder_code);
    if (error.failed()) return error;
    for (const TXString& sub : m_subfolder) path->append(sub);
  } else {
    error = path->get_from_kx_pref_folder(module, location, workgroup, m_folder_code);
    if (error.failed()) return error;
  }
  path->append(name);
  return error;
}

kxerror kx_ps_array::get_file_path_read(CallBackBlock* module, const TXString& name, kx_file_path* path) {
  const char* routine = "kx_ps_array::get_file_path_read";
  if (!path) return FileError(55, routine, "p", "NULL");
  int index = find(name);
  if (index < 0) return FileError(55, routine, "name (not in array)", name);
  const kx_ps& entry = m_items[size_t(index)];
  return entry_path(module, entry.m_location, entry.m_workgroup, name, path);
}

kxerror kx_ps_array::get_file_path_write(CallBackBlock* module, const TXString& name, kx_file_path* path) {
  if (!path) return FileError(55, "kx_ps_array::get_file_path_write", "p", "NULL");
  return entry_path(module, 0, -1, name, path);
}

kxerror kx_ps_array::delete_entry(CallBackBlock* module, const TXString& name) {
  kx_file_path path;
  kxerror error = get_file_path_read(module, name, &path);
  if (error.failed()) return error;
  return is_folder(name) ? path.delete_folder(module) : path.delete_file(module);
}

kxerror kx_ps_array::delete_folder_entry(CallBackBlock* module, const TXString& name) {
  kx_file_path path;
  kxerror error = get_file_path_read(module, name, &path);
  if (error.failed()) return error;
  return path.delete_folder(module);
}

kxerror kx_ps_array::rename_entry(CallBackBlock* module, const TXString& name, const TXString& newName) {
  kx_file_path path;
  kxerror error = get_file_path_read(module, name, &path);
  if (error.is_ok()) kx_set_name_stays_in_folder(newName, error);
  if (error.failed()) return error;
  return is_folder(name) ? path.rename_folder(module, newName) : path.rename_file(module, newName);
}

kxerror kx_ps_array::rename_folder_entry(CallBackBlock* module, const TXString& name, const TXString& newName) {
  kx_file_path path;
  kxerror error = get_file_path_read(module, name, &path);
  if (error.is_ok()) kx_set_name_stays_in_folder(newName, error);
  if (error.failed()) return error;
  return path.rename_folder(module, newName);
}

kxerror kx_ps_array::duplicate_entry(CallBackBlock* module, const TXString& name, const TXString& newName) {
  if (is_folder(name)) return duplicate_folder_entry(module, name, newName);
  kx_file_path from, to;
  kxerror error = get_file_path_read(module, name, &from);
  if (error.is_ok()) error = get_file_path_write(module, newName, &to);
  if (error.failed()) return error;
  return from.copy_file(module, &to, false);
}

kxerror kx_ps_array::duplicate_folder_entry(CallBackBlock* module, const TXString& name, const TXString& newName) {
  kx_file_path from, to;
  kxerror error = get_file_path_read(module, name, &from);
  if (error.is_ok()) error = get_file_path_write(module, newName, &to);
  if (error.failed()) return error;
  return from.copy_folder(module, &to, false);
}

bool kx_ps_array::check_changeable(CallBackBlock* module, const TXString& name, bool flag) {
  kx_file_path path;
  if (get_file_path_read(module, name, &path).failed()) return true;
  int index = find(name);
  const kx_ps& entry = m_items[size_t(index)];
  bool onDisk = (entry.is_file() && path.exists(module)) || (entry.is_folder() && path.folder_exists(module));
  if (!onDisk) return true;
  return kx_report_file_problem(entry.is_folder(), entry.m_location, name, flag);
}
