// A menu chunk of a workspace: a run of entries the host builds itself.
#pragma once
#include "workspaces/WorkspaceTypes.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceMenuChunk : public IYDUnknown {
 public:
  virtual WSResult GetName(TXString& name) = 0;                                                // 3
  virtual WSResult SetUniversalName(const TXString& name) = 0;                                 // 4
  virtual WSResult GetUniversalName(TXString& name) = 0;                                       // 5
  virtual WSResult SetResourceManagerID(int16_t id) = 0;                                       // 6
  virtual WSResult GetResourceManagerID(int16_t& id) = 0;                                      // 7
  virtual WSResult GetChunkType(int32_t& type) = 0;                                            // 8
  virtual WSResult AddChunkItem(const TXString& text, bool hasShortcut, char key, uint32_t modifiers) = 0;  // 9
  virtual WSResult RemoveAllChunkItems() = 0;                                                  // 10
  virtual WSResult GetChunkItemCount(int16_t& count) = 0;                                      // 11
  virtual WSResult GetChunkItem(int16_t index, TXString& text, bool& hasShortcut, char& key, int32_t& modifiers) = 0;  // 12
  virtual WSResult SetChunkItemShortcut(int16_t index, const char* key, const uint32_t* modifiers) = 0;  // 13
  virtual WSResult RemoveChunkItemShortcut(int16_t index) = 0;                                 // 14
  virtual WSResult GetLastError(int32_t& status) = 0;                                          // 15
};
}  // namespace Yardlow::Workspaces
