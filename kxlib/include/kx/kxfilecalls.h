// The older interface's file calls: open, close, delete, copy, rename and
// exchange files named by a file reply; open, delete and rename files named
// by a location, a host standard folder, up to four subfolders and a name;
// and the status codes of that interface turned into errors.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class KXStandardFileReply;
class kx_file_id;
class kx_file_path;

kxerror kx_open_file_read(const KXStandardFileReply* reply, kx_file_id* fid);
kxerror kx_open_file_write(const KXStandardFileReply* reply, kx_file_id* fid);
kxerror kx_open_file_append(const KXStandardFileReply* reply, kx_file_id* fid);
kxerror kx_close_file(kx_file_id* fid);
kxerror kx_delete_file(CallBackBlock* cb, const KXStandardFileReply* reply);
kxerror kx_copy_file(CallBackBlock* cb, const KXStandardFileReply* source, const kx_file_path* target,
                     int32_t overwrite);
kxerror kx_rename_file(CallBackBlock* cb, const KXStandardFileReply* reply, const TXString& newName);
// Swaps the contents of two files: through a temporary name when both lie in
// one folder, else through a temporary copy. Either both files end up
// swapped or an error is reported with the names as they were.
kxerror kx_exchange_files(CallBackBlock* cb, const KXStandardFileReply* first, const KXStandardFileReply* second);

kxerror kx_open_file_read_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                             const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                             const TXString& sub4, kx_file_id* fid);
// A failed open creates the missing folders and tries once more.
kxerror kx_open_file_write_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                              const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                              const TXString& sub4, kx_file_id* fid);
kxerror kx_open_file_append_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                               const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                               const TXString& sub4, kx_file_id* fid);
kxerror kx_delete_file_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                          const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                          const TXString& sub4);
kxerror kx_delete_folder_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                            const TXString& name, const TXString& sub1, const TXString& sub2, const TXString& sub3,
                            const TXString& sub4);
kxerror kx_rename_file_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                          const TXString& name, const TXString& newName, const TXString& sub1, const TXString& sub2,
                          const TXString& sub3, const TXString& sub4);

kxerror kx_create_folder_chain(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t standardFolder,
                               const TXString& name1, const TXString& name2, const TXString& name3,
                               const TXString& name4);
kxerror kx_create_user_folders(CallBackBlock* cb, const TXString& name1, const TXString& name2, const TXString& name3,
                               const TXString& name4, const TXString& name5, const TXString& name6);

void kx_set_pref_file_error(CallBackBlock* cb, int32_t code, int32_t subfolder, const TXString& name,
                            kxerror& error);
void kx_set_pref_file_error_plain(int32_t code, kxerror& error);
void kx_set_file_error_for_path(int32_t code, const kx_file_path* path, kxerror& error);
void kx_set_file_error_for_name(int32_t code, const TXString& name, kxerror& error);
void kx_set_host_call_error(const TXString& function, const TXString& call, int32_t code, kxerror& error);
