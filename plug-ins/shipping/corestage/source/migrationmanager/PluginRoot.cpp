/*
 * Finds the menu commands and tools that the running host version introduces or retires, and the
 * menu commands that carry a chunk of kind 1. Scan drives three passes: the host enumerates the
 * plug-in files with this object as listener, then the registered menu extensions and tool
 * extensions are queried one by one. The passes share hostVersion, which is fixed at construction,
 * and append to the public lists. Items of a rejected category are dropped in each pass, and a
 * failure on one file or class does not stop the scan.
 */
#include "migrationmanager/PluginRoot.h"

#include <cstdlib>
#include <cstring>

#include "HostQuery.h"
#include "HostServices.h"
#include "IIdentifierService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "migrationmanager/MigrationUtilities.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace MigrationManager {

using namespace Yardlow::Filing;
namespace Ext = Yardlow::Extension;
using namespace Utility;

namespace {

constexpr int32_t kPluginFilesFolder = 2;

// The host's plug-in file header record, read at its fixed offsets.
constexpr size_t kInfoSize = 32240;
constexpr size_t kTypeAt = 0, kTitleAt = 68, kCategoryAt = 132, kValueAt = 196, kHandleAt = 200;
constexpr size_t kCreatedAt = 32224, kRetiredAt = 32228;

// Text fields are 64 bytes wide (title 68 to 131, category 132 to 195) and a full one may lack a
// terminating zero, so the length is capped to keep the read out of the next field.
TXString InfoText(const uint8_t* info, size_t at) {
  const char* text = reinterpret_cast<const char*>(info + at);
  return TXString(std::string(text, strnlen(text, 64)));
}

// A universal name of a minus sign and digits spells the item's type code.
bool IsCodeName(const TXString& universal) { return !universal.IsEmpty() && universal.GetAt(size_t(0)) == u'-'; }
int16_t CodeOf(const TXString& universal) {
  return int16_t(std::strtol(universal.GetStdString().c_str(), nullptr, 10));
}

// A command or script file is retired by a positive version at most the
// host's; a tool by any non-zero one (a negative retired version counts).
bool Retired(int16_t retired, uint8_t host) { return retired > 0 && retired <= host; }
// With host 29, a retired value of 27 passes both tests and 30 passes neither, while -1 passes
// only this one. Zero means not retired in both.
bool ToolRetired(int16_t retired, uint8_t host) { return retired != 0 && retired <= host; }

bool SameClass(const YDIID& a, const YDIID& b) { return std::memcmp(&a, &b, sizeof(YDIID)) == 0; }

}  // namespace

bool IsRejectedCategory(const TXString& category) {
  if (category.IsEmpty()) return true;
  const char16_t first = category.GetAt(size_t(0));
  return first == u'*' || first == u' ' || category.EqualNoCase(TXString("Don't Put in Workspace")) ||
         category.EqualNoCase(TXString("Testing"));
}

PluginRoot::PluginRoot() : hostVersion(HostMajorVersion()) {}

int32_t PluginRoot::OnFolder(IFolderIdentifier*, intptr_t, intptr_t) { return 0; }

int32_t PluginRoot::OnFile(IFileIdentifier* file, intptr_t, intptr_t) {
  TXString extension;
  if (!file || file->GetFileExtension(extension) != 0) return 0;
  extension.MakeLower();
  if (extension != TXString("ysm") && extension != TXString("yst") && extension != TXString("yso")) return 0;
  // Zero-filled, so the handle copied out below stays null when the host writes nothing into the
  // record.
  std::vector<uint8_t> record(kInfoSize, 0);
  uint8_t* info = record.data();
  if (!gSDK) return 0;
  const bool read = gSDK->GetPluginFileInfo(file, info);
  void* handle = nullptr;
  std::memcpy(&handle, info + kHandleAt, sizeof handle);
  // The host may hand out the data even when it then fails to read the
  // header: it is given back for every file asked about.
  if (read) List(file, info);
  if (handle) JD_DisposeHandle(gHostCallBack, static_cast<JDHandle>(handle));
  return 0;
}

void PluginRoot::List(IFileIdentifier* file, const uint8_t* info) {
  int32_t type = 0;
  std::memcpy(&type, info + kTypeAt, sizeof type);
  int16_t created = 0, retired = 0;
  std::memcpy(&created, info + kCreatedAt, sizeof created);
  std::memcpy(&retired, info + kRetiredAt, sizeof retired);
  const TXString category = InfoText(info, kCategoryAt);
  if (!IsRejectedCategory(category)) {
    std::vector<PluginItem>* list = nullptr;
    // The creation version is tested first, so an item created and retired in the same version is
    // listed as new only. Type 0 is a command, and every other type goes to the tool lists.
    if (created == hostVersion)
      list = type == 0 ? &newMenuCommands : &newTools;
    else if (Retired(retired, hostVersion))
      list = type == 0 ? &retiredMenuCommands : &retiredTools;
    if (list) {
      PluginItem item;
      TXString base;
      file->GetFileNameWithoutExtension(base);
      item.name = TranslateItemName(base);
      item.typeCode = int16_t(type == 0 ? 1 : type == 1 ? 2 : type == 2 ? 3 : 0);
      item.title = InfoText(info, kTitleAt);
      item.key = item.name;
      list->push_back(item);
    }
  }
}

void PluginRoot::Scan() {
  YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  if (folders) folders->EnumerateFolder(kPluginFilesFolder, TXString(), false, this);
  folders = nullptr;
  ScanMenuCommands();
  ScanTools();
}

void PluginRoot::ScanMenuCommands() {
  std::vector<YDIID> excluded;
  {
    // The service is held only inside this block and released before the class loop. Without it,
    // or when an entry cannot be read, the command concerned is simply not excluded.
    YCOMPtr<Yardlow::Workspaces::IIdentifierService> names =
        QueryHostInterface<Yardlow::Workspaces::IIdentifierService>(IID_IIdentifierService);
    int64_t count = 0;
    if (names && names->GetExcludedExtensionCount(count) == 0)
      for (int64_t i = 0; i < count; ++i) {
        Yardlow::Workspaces::SExcludedExtension entry{};
        if (names->GetExcludedExtension(i, entry) == 0) excluded.push_back(entry.classID);
      }
  }
  const int32_t count = GetRegisteredClassCount(IID_ExtensionKindMenu);
  for (int32_t i = 0; i < count; ++i) {
    const YDIID id = GetRegisteredClassAt(IID_ExtensionKindMenu, i);
    void* object = nullptr;
    // A successful query hands over a counted reference, so each later way out of the round has to
    // release the object once. The casts below are views of that same object and are not released
    // separately.
    if (JD_YDQueryInterface(id, &object) != 0 || !object) {
      CallOpsSlot9(1);
      continue;
    }
    auto* unknown = static_cast<IYDUnknown*>(object);
    auto* menu = dynamic_cast<Ext::IExtensionMenu*>(unknown);
    if (!menu) {
      unknown->Release();
      continue;
    }
    // An excluded command is passed over before its category is looked at,
    // so the host still hears of it (slot 9); a rejected category is not.
    bool skip = false;
    for (const YDIID& e : excluded) skip = skip || SameClass(e, id);
    if (!skip && IsRejectedCategory(menu->GetCategory())) {
      unknown->Release();
      continue;
    }
    PluginItem item;
    int16_t created = 0, modified = 0, retired = 0;
    if (!skip) {
      if (Ext::IEventSink* sink = menu->GetEventSink(IID_IMenuChunkProvider)) {
        auto* chunk = dynamic_cast<Ext::IMenuChunkProvider*>(sink);
        auto* chunk2 = dynamic_cast<Ext::IMenuChunk2Provider*>(sink);
        // Both interfaces are needed; with one missing, chunkKind stays 0. Chunk values 1 and 2
        // become kinds 2 and 3, and any other value becomes kind 1, the one kind that
        // menuChunkCommands takes.
        if (chunk && chunk2) {
          const int32_t type = chunk2->GetChunkValue();
          item.chunkKind = type == 1 ? 2 : type == 2 ? 3 : 1;
          for (size_t k = 0; k < chunk->GetItemCount(); ++k) item.chunkItems.push_back(chunk->GetItemName(k));
        }
        sink->Release();
      }
      menu->GetVersionInfo(&created, &modified, &retired);
      // A command neither new nor retired is still kept for its chunk: with host 29, created 25,
      // retired 0 and chunkKind 1, it passes here and ends in menuChunkCommands alone.
      skip = !(created == hostVersion || Retired(retired, hostVersion) || item.chunkKind == 1);
    }
    if (!skip) {
      const TXString universal = menu->GetUniversalName();
      item.title = menu->GetTitle();
      // A coded name such as "-350" serves as key and gives type code -350, so the name has to
      // come from the title. Any other universal name is translated and serves as both name and
      // key.
      if (IsCodeName(universal)) {
        item.key = universal;
        item.typeCode = CodeOf(universal);
        item.name = TranslateItemName(item.title);
      } else {
        item.name = TranslateItemName(universal);
        item.key = item.name;
        item.typeCode = 1;
      }
      if (created == hostVersion) {
        newMenuCommands.push_back(item);
      } else if (Retired(retired, hostVersion)) {
        // Works on a copy, because the same item may go on to menuChunkCommands below and needs
        // its chunk items there.
        PluginItem entry = item;
        entry.chunkItems.clear();
        retiredMenuCommands.push_back(entry);
      }
      if (item.chunkKind == 1) menuChunkCommands.push_back(item);
    }
    unknown->Release();
    CallOpsSlot9(1);
  }
}

void PluginRoot::ScanTools() {
  const int32_t count = GetRegisteredClassCount(IID_ExtensionKindTool);
  for (int32_t i = 0; i < count; ++i) {
    const YDIID id = GetRegisteredClassAt(IID_ExtensionKindTool, i);
    void* object = nullptr;
    if (JD_YDQueryInterface(id, &object) != 0 || !object) {
      CallOpsSlot9(1);
      continue;
    }
    auto* unknown = static_cast<IYDUnknown*>(object);
    auto* tool = dynamic_cast<Ext::IExtensionTool*>(unknown);
    // Here an empty title rejects the tool just as its category can. An object that is no tool
    // passes this test and is released at the end of the round.
    if (tool && (tool->GetTitle().IsEmpty() || IsRejectedCategory(tool->GetCategory()))) {
      unknown->Release();
      continue;
    }
    if (tool) {
      int16_t created = 0, modified = 0, retired = 0;
      tool->GetVersionInfo(created, modified, retired);
      if (created == hostVersion || ToolRetired(retired, hostVersion)) {
        PluginItem item;
        const TXString universal = tool->GetUniversalName();
        item.title = tool->GetTitle();
        if (IsCodeName(universal)) {
          item.typeCode = CodeOf(universal);
          item.key = universal;
        } else {
          item.name = TranslateItemName(universal);
          item.key = item.name;
          // Tool types 1 to 5 get type code 4 and all others 1. A coded name already holds its
          // type code, so the tool type is asked for only here.
          const int32_t type = tool->GetToolType();
          item.typeCode = int16_t(type >= 1 && type <= 5 ? 4 : 1);
        }
        (created == hostVersion ? newTools : retiredTools).push_back(item);
      }
    }
    unknown->Release();
    CallOpsSlot9(1);
  }
}

}  // namespace MigrationManager
