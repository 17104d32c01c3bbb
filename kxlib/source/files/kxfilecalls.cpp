// File calls of the older interface.
#include "kx/kxfilecalls.h"

#include "CFormatString.h"
#include "KXFileSupport.h"
#include "kx/kxfiledialogs.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxstringfiles.h"

using namespace kxfiles;
using namespace Yardlow::Filing;

// ---- by reply ----

kxerror kx_open_file_read(const KXStandardFileReply* reply, kx_file_id* fid) {
  if (!reply || !fid) return FileError(55, "kx_open_file_read", "sfr, fid", "NULL");
  return reply->open_read(fid);
}

kxerror kx_open_file_write(const KXStandardFileReply* reply, kx_file_id* fid) {
  if (!reply || !fid) return FileError(55, "kx_open_file_append", "sfr, fid", "NULL");
  return reply->open_write(fid);
}

kxerror kx_open_file_append(const KXStandardFileReply* reply, kx_file_id* fid) {
  if (!reply || !fid) return FileError(55, "kx_open_file_append", "sfr, fid", "NULL");
  return reply->open_append(fid);
}

kxerror kx_close_file(kx_file_id* fid) {
  if (!fid) return FileError(55, "kx_close_file", "fid", "NULL");
  fid->close();
  return kxerror();
}

kxerror kx_delete_file(CallBackBlock* cb, const KXStandardFileReply* reply) {
  if (!reply) return FileError(55, "kx_delete_file(KXStandardFileReply *sfr)", "sfr", "NULL");
  return reply->delete_file(cb);
}

kxerror kx_copy_file(CallBackBlock* cb, const KXStandardFileReply* source, const kx_file_path* target,
                     int32_t overwrite) {
  if (!source || !target) return FileError(55, "kx_copy_file", "source&&dest", "NULL");
  return source->copy_file(cb, target, overwrite != 0);
}

kxerror kx_rename_file(CallBackBlock* cb, const KXStandardFileReply* reply, const TXString& newName) {
  if (!reply) return FileError(55, "kx_rename_file", "alter_pfad", "NULL");
  return reply->rename_file(cb, newName);
}

// ---- exchanging two files ----

namespace {

constexpr const char* kExchange = "kx_exchange_files";

// The text before the last backslash; a final backslash does not count.
TXString FolderPart(const TXString& path) {
  if (path.GetLength() < 2) return path;
  int64_t slash = path.ReverseFind(u'\\', path.GetLength() - 2);
  return slash < 0 ? path : path.Left(size_t(slash));
}

TXString TempName(int k) {
  CFormatString name{TXString("tmpydkx_%d")};
  name << int32_t(k);
  return name.Format();
}

struct Ids {
  YCOMPtr<IFileIdentifier> f1, f2, target1, target2, temp, mirror;
  bool complete() const { return f1 && f2 && target1 && target2 && temp && mirror; }
};

// Points ftemp (and its mirror) at the next free temporary name in the first
// file's folder; false when all tries are taken.
bool FreeTempName(Ids& ids, int tries, int& k) {
  TXString full;
  if (ids.f1->GetFileFullPath(full) != kFilingOK) return false;
  ids.temp->Set(full);
  ids.mirror->Set(full);
  for (; k < tries; ++k) {
    TXString name = TempName(k);
    ids.temp->SetFileName(name);
    ids.mirror->SetFileName(name);
    bool exists = true;
    if (ids.temp->ExistsOnDisk(exists) == kFilingOK && !exists) return true;
  }
  return false;
}

// Renames the file an identifier names and points the identifier at the new
// name, whichever the host's identifiers do after a rename.
YDError RenameAndFollow(IFileIdentifier* id, const TXString& name) {
  YDError code = id->RenameOnDisk(name);
  if (code == kFilingOK) id->SetFileName(name);
  return code;
}

enum class RenameSwap { kDone, kNextName, kFailed };

// f1 -> temp, f2 -> f1's name, temp -> f2's name. A failure after the first
// rename puts the names back before it is reported.
RenameSwap TryRenameSwap(Ids& ids, const TXString& temp, kxerror& error) {
  TXString name1, name2;
  if (ids.f1->GetFileName(name1) != kFilingOK || ids.f2->GetFileName(name2) != kFilingOK)
    return RenameSwap::kNextName;
  if (RenameAndFollow(ids.f1.Get(), temp) != kFilingOK) return RenameSwap::kNextName;
  YDError code = RenameAndFollow(ids.f2.Get(), name1);
  if (code != kFilingOK) {
    YDError back = RenameAndFollow(ids.f1.Get(), name1);
    error = back == kFilingOK ? FileError(62, kExchange, "f2->RenameOnDisk", CodeName{code})
                              : FileError(62, kExchange, "ftemp->RenameOnDisk (back)", CodeName{back}, temp);
    return RenameSwap::kFailed;
  }
  code = RenameAndFollow(ids.f1.Get(), name2);
  if (code != kFilingOK) {
    YDError back = RenameAndFollow(ids.f2.Get(), name2);
    if (back == kFilingOK) back = RenameAndFollow(ids.f1.Get(), name1);
    error = back == kFilingOK ? FileError(62, kExchange, "ftemp->RenameOnDisk", CodeName{code})
                              : FileError(62, kExchange, "ftemp->RenameOnDisk (back)", CodeName{back}, temp);
    return RenameSwap::kFailed;
  }
  return RenameSwap::kDone;
}

kxerror CopySwap(Ids& ids) {
  int k = 0;
  if (!FreeTempName(ids, 50, k))
    return FileError(62, kExchange, "tmpydkx_0 .. tmpydkx_49", CodeName{kFilingExists});
  YDError code = ids.f1->DuplicateOnDisk(ids.temp.Get(), false);
  if (code != kFilingOK) return FileError(62, kExchange, "f1->DuplicateOnDisk(ftemp,false)", CodeName{code});
  code = ids.f2->DuplicateOnDisk(ids.target1.Get(), true);
  if (code != kFilingOK) return FileError(62, kExchange, "f2->DuplicateOnDisc(f1_orig,true)", CodeName{code});
  code = ids.temp->DuplicateOnDisk(ids.target2.Get(), true);
  if (code != kFilingOK) return FileError(62, kExchange, "ftemp->DuplicateOnDisc(f2_orig,true)", CodeName{code});
  ids.temp->DeleteOnDisk();
  return kxerror();
}

}  // namespace

kxerror kx_exchange_files(CallBackBlock* cb, const KXStandardFileReply* first, const KXStandardFileReply* second) {
  if (!first || !second) return FileError(55, kExchange, "sfr1, sfr2", "NULL");
  Ids ids{NewFileId(), NewFileId(), NewFileId(), NewFileId(), NewFileId(), NewFileId()};
  if (!ids.complete()) return FileError(62, kExchange, "YCOMPtr<Yardlow::Filing::IFileIdentifier>", "???");
  kxerror error = first->get_yd_file_identifier(cb, ids.f1.Get());
  if (error.is_ok()) error = second->get_yd_file_identifier(cb, ids.f2.Get());
  if (error.is_ok()) error = first->get_yd_file_identifier(cb, ids.target1.Get());
  if (error.is_ok()) error = second->get_yd_file_identifier(cb, ids.target2.Get());
  if (error.failed()) return error;

  if (FolderPart(first->text()).Equal(FolderPart(second->text()))) {
    for (int k = 0; k < 30; ++k) {
      int free = k;
      if (!FreeTempName(ids, 30, free)) break;
      k = free;
      switch (TryRenameSwap(ids, TempName(k), error)) {
        case RenameSwap::kDone:
          return kxerror();
        case RenameSwap::kFailed:
          return error;
        case RenameSwap::kNextName:
          break;
      }
    }
  }
  return CopySwap(ids);
}

// ---- by location ----

namespace {

kxerror BuildAt(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                const TXString& sub4, KXStandardFileReply& reply) {
  return reply.get_from_standard_folder_and_subfolders(cb, location, workgroup, standardFolder, name, sub1, sub2,
                                                       sub3, sub4);
}

template <class Open>
kxerror OpenCreating(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                     const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                     const TXString& sub4, kx_file_id* fid, Open open) {
  KXStandardFileReply reply;
  kxerror error = BuildAt(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, reply);
  if (error.failed()) return error;
  error = open(&reply, fid);
  if (error.is_ok()) return error;
  error = kx_create_folder_chain(cb, location, workgroup, standardFolder, sub1, sub2, sub3, sub4);
  if (error.failed()) return error;
  error = BuildAt(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, reply);
  if (error.failed()) return error;
  return open(&reply, fid);
}

}  // namespace

kxerror kx_open_file_read_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                             const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                             const TXString& sub4, kx_file_id* fid) {
  KXStandardFileReply reply;
  kxerror error = BuildAt(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, reply);
  if (error.failed()) return error;
  if (!fid) return FileError(55, "kx_open_file_read", "sfr, fid", "NULL");
  return kx_open_file_read(&reply, fid);
}

kxerror kx_open_file_write_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                              const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                              const TXString& sub4, kx_file_id* fid) {
  return OpenCreating(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, fid,
                      [](const KXStandardFileReply* r, kx_file_id* f) { return kx_open_file_write(r, f); });
}

kxerror kx_open_file_append_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                               const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                               const TXString& sub4, kx_file_id* fid) {
  return OpenCreating(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, fid,
                      [](const KXStandardFileReply* r, kx_file_id* f) { return kx_open_file_append(r, f); });
}

kxerror kx_delete_file_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                          const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                          const TXString& sub4) {
  KXStandardFileReply reply;
  kxerror error = BuildAt(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, reply);
  return error.failed() ? error : reply.delete_file(cb);
}

kxerror kx_delete_folder_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                            const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                            const TXString& sub4) {
  KXStandardFileReply reply;
  kxerror error = BuildAt(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, reply);
  return error.failed() ? error : reply.delete_folder(cb);
}

kxerror kx_rename_file_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                          const TXString& name, const TXString& newName, const TXString& sub1, const TXString& sub2,
                          const TXString& sub3, const TXString& sub4) {
  KXStandardFileReply reply;
  kxerror error = BuildAt(cb, location, workgroup, standardFolder, name, sub1, sub2, sub3, sub4, reply);
  return error.failed() ? error : reply.rename_file(cb, newName);
}

kxerror kx_create_folder_chain(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                               const TXString& name1, const TXString& name2, const TXString& name3,
                               const TXString& name4) {
  if (name1.IsEmpty()) return kxerror();
  kx_file_path path;
  kxerror error = path.get_from_standard_folder(cb, location, workgroup, standardFolder);
  if (error.failed()) return error;
  for (const TXString* name : {&name1, &name2, &name3, &name4}) {
    if (name->IsEmpty()) continue;
    path.append(*name);
    if (!path.folder_exists(cb)) {
      error = path.create_folder(cb);
      if (error.failed()) return error;
    }
  }
  return error;
}

kxerror kx_create_user_folders(CallBackBlock* cb, const TXString& name1, const TXString& name2, const TXString& name3,
                               const TXString& name4, const TXString& name5, const TXString& name6) {
  kx_file_path path;
  kxerror error = path.get_from_standard_folder(cb, 0, -1, 14);
  if (error.failed()) return error;
  // The first folder is always made: the standard folder itself when the
  // first name is empty. The others only for names given.
  if (!name1.IsEmpty()) path.append(name1);
  kxerror last = path.create_folder(cb);
  for (const TXString* name : {&name2, &name3, &name4, &name5, &name6}) {
    if (name->IsEmpty()) continue;
    path.append(*name);
    last = path.create_folder(cb);
  }
  return last;
}

// ---- status codes ----

void kx_set_pref_file_error(CallBackBlock* cb, int32_t code, int32_t subfolder, const TXString& name,
                            kxerror& error) {
  if (code == 0) {
    error.reset_code();
    return;
  }
  int32_t number = code;
  if (code == 6 || code < 0) number = subfolder > 0 ? 33 : 31;
  if (code == 7) number = subfolder > 0 ? 34 : 32;
  TXString sub;
  if (subfolder > 0) kx_get_string_nr(cb, sub, TXString(kKXPrefSubfolders), int16_t(subfolder));
  error.set(kKXFileErrors, int16_t(number));
  error.add_param(name);
  error.add_param(sub);
}

void kx_set_pref_file_error_plain(int32_t code, kxerror& error) {
  if (code == 0) {
    error.reset_code();
    return;
  }
  int32_t number = (code == 6 || code < 0) ? 31 : code == 7 ? 32 : code;
  error.set(kKXFileErrors, int16_t(number));
  error.add_param(TXString());
  error.add_param(TXString());
}

void kx_set_file_error_for_path(int32_t code, const kx_file_path* path, kxerror& error) {
  if (!path) {
    error.reset_code();
    return;
  }
  TXString name;
  path->get_file_name(name);
  kx_set_file_error_for_name(code, name, error);
}

void kx_set_file_error_for_name(int32_t code, const TXString& name, kxerror& error) {
  if (code == 0) {
    error.reset_code();
    return;
  }
  error.set(kKXFileErrors, int16_t((code == 6 || code == 7 || code < 0) ? 36 : code));
  error.add_param(name);
}

void kx_set_host_call_error(const TXString& function, const TXString& call, int32_t code, kxerror& error) {
  if (code == 0) return;
  error.set(kKXFileErrors, 62);
  error.add_param(function);
  error.add_param(call);
  error.add_ycom_error_param(code);
}
