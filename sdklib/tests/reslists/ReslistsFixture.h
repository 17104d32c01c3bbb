// A host stand-in in strict mode with this test program as its module (its
// SDK globals are those a plug-in has during an entry call), the host's
// string resources, a document whose resource root holds folders of
// symbol definitions, and resource files written into the host's sandbox.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "ydfc/tools/ResourceListCategorized.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/ResourcePopups.h"

namespace reslists {

using YDFC::Tools::YDResourceListCategorized;

inline std::string Utf8(const TXString& t) { return t.GetStdString(); }
inline std::string Utf8(const std::u16string& t) { return ydhost::ToUtf8(t); }

class ResListHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A resource folder (type 92) in the document's resource root, or in a
  // parent folder; symbol definitions (type 16) in a folder, or in the root.
  ydhost::ObjectId Folder(const std::string& name, ydhost::ObjectId parent = 0);
  ydhost::ObjectId Symbol(const std::string& name, ydhost::ObjectId folder = 0);
  // A resource file: one line per resource "<type>\t<name>".
  std::filesystem::path ResourceFile(const std::filesystem::path& path, int16_t type,
                                     const std::vector<std::string>& names);
  // The folder of a specifier and sub-folder in the application's or the
  // user's tree.
  std::filesystem::path Content(int32_t folderSpec, const std::string& subFolder, bool user = false);
  YCOMPtr<Yardlow::Filing::IFileIdentifier> File(const std::filesystem::path& path);

  ydhost::ResourcePopups& Popups() { return ydhost::ResourcePopups::Of(*host); }
  // The names of the resources a flat list entry shows.
  static std::vector<std::string> EntryNames(const YDResourceListCategorized::SListEntry& entry);
  // The category menu as texts.
  static std::vector<std::string> Names(const YDResourceListCategorized& list);
  // The host's string of the category titles.
  static std::string Title(const char* key);

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  ydhost::ObjectId root = 0;
  int64_t liveFilesBefore = 0;
};

}  // namespace reslists
