// The preference step: the preference and settings files of the source user
// folder, listed per kind for the wizard, copied into the destination and
// adapted to the running version; then the distributor's data folders.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"

namespace MigrationManager {

class CMigrationData;

// One entry that can be migrated.
struct MigrationItem {
  TXString name;  // the file name
  TXString path;  // full path in the source
  bool selected = true;
  int32_t kind = 0;
};

class CPreferenceMigrator {
 public:
  explicit CPreferenceMigrator(CMigrationData* owner) : owner(owner) {}

  void BuildItemList();
  bool HasPreferenceData(const TXString& userFolder);
  int32_t MigrateItems();

  int32_t MigratePreferencesFile(const TXString& sourcePath);
  int32_t MigratePlantTextFile(const TXString& sourcePath);
  int32_t MigrateExchangeSettings(const TXString& sourcePath);
  int32_t RepairSettingsEncoding(const TXString& path);

  // The distributor's data folders, named by the KX core library.
  int32_t CountBellmarkFolders(TXString& errorText);
  struct BellmarkFolder {
    uint32_t folderCode = 0;
    TXString subfolder;
    int32_t encoding = 0;
    bool includeSubfolders = true;
    TXString errorText;
  };
  void GetBellmarkFolder(int32_t index, BellmarkFolder& out);
  int32_t ConvertBellmarkFolders();

  CMigrationData* owner;
  int32_t migratedCount = 0;
  int32_t failedCount = 0;
  std::vector<MigrationItem> items;

 private:
  // Appends the items of one kind found below a user folder; with probe
  // set, answers at the first one without appending.
  bool ListKind(int32_t kind, const TXString& userFolder, bool probe);
  TXString RelativeOf(const MigrationItem& item) const;
};


}  // namespace MigrationManager
