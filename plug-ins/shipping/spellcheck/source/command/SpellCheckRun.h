// The state of the spelling menu command that all its parts share, and one
// run of the command from opening the engine to the closing message.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

// An ordered list of object handles with a 16-bit count; additions beyond
// 32,767 entries are dropped (and counted, so the run can say so).
struct SpellObjectList {
  KDObjectHandle* items = nullptr;
  int16_t count = 0;
  int16_t capacity = 0;
  int32_t dropped = 0;
};
void SpellListInit(SpellObjectList& list);
void SpellListFree(SpellObjectList& list);
void SpellListAppend(SpellObjectList& list, KDObjectHandle h);
void SpellListRemoveLast(SpellObjectList& list);
void SpellListClear(SpellObjectList& list);
KDObjectHandle SpellListAt(const SpellObjectList& list, int32_t i);
int32_t SpellListIndexOf(const SpellObjectList& list, KDObjectHandle h);

enum : int32_t { kSpellTextBlock = 10, kSpellWorksheetCell = 18, kSpellRecordField = 48, kSpellVariable80 = 100,
                 kSpellVariable81 = 101 };

struct SpellCheckRun {
  int32_t dialog = 0;
  int16_t context = -1;
  int16_t stream = -1;
  KDObjectHandle currentObject = nullptr;
  TXString textBuffer;
  char* currentWord = nullptr;  // 64 bytes, UTF-8
  TXString currentWordText;
  int16_t userDictionary = -1;
  int16_t runLexicon = -1;
  int16_t mainLexicon = -1;
  int16_t wordsPassed = 0;
  SpellObjectList checkList;
  SpellObjectList definitionList;
  SpellObjectList resetList;
  int32_t currentIndex = 0;
  int32_t wordPosition = 0;
  int32_t textKind = 0;
  int32_t fieldIndex = -1;
  int32_t fieldCount = 0;
  int16_t cell[2] = {0, 0};
  int32_t worksheetStage = -1;
  bool inSymbol = false;
  bool inPluginObject = false;
  bool selectionMode = false;
  bool filter[5] = {false, false, false, false, false};  // text blocks, symbols, records, worksheets, viewports
  bool preScan = false;
  bool runProper = false;
  bool recordUndo = false;
  bool filterCancelled = false;
  bool acceptReplacement = false;
  bool dialogReady = false;
  bool userCancelled = false;
  bool openedUndo = false;
  bool dialogShown = false;
};

void SpellRunInit(SpellCheckRun& run);
void SpellRunFree(SpellCheckRun& run);
// One run of the command (the message's action code 3).
void SpellRunCommand(SpellCheckRun& run);
