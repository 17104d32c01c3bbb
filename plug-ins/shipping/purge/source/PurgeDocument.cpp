// The purge itself. Every category is two steps: collect what the document
// uses (objects, layers, classes and wall styles as users), then walk the
// category's list and delete what is not in use. A list's successor is read
// before its member may be deleted; resource folders are walked in place.
#include "PurgeDocument.h"

#include <climits>
#include <cstring>
#include <functional>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "UsedLists.h"

namespace Purge {
namespace {

// Object types the purge tells apart.
enum EType : int16_t {
  kEnd = 0,
  kSymbol = 15,
  kSymbolDefinition = 16,
  kExtrude = 24,
  kSweep = 34,
  kRecordFormat = 47,  // also a sketch style inside the sketch-style list
  kRecord = 48,
  kResourceList = 57,
  kHatchList = 65,
  kHatch = 66,
  kWall = 68,
  kRoofFace = 71,
  kSymbolEntries = 83,
  kRoundWall = 89,
  kFolder = 92,
  kClass = 94,
  kTexture = 97,
  kBackground = 115,
  kImageFill = 119,
  kGradient = 120,
  kClassOverride = 122,
  kWallStyle = 127,
};

// Traversals: 198 every object with the symbol definitions' contents, 70
// every object of the layers.
constexpr int16_t kWithDefinitions = 198;
constexpr int16_t kLayersOnly = 70;
constexpr OSType kSketchStyleTag = MakeOSType("SKST");

int16_t TypeOf(KDObjectHandle h) { return h ? gSDK->GetObjectType(h) : int16_t(kEnd); }

// A 32-bit integer variable: taken when the record's type code is still the
// integer's after the call, whatever the routine answers.
bool IntVariable(KDObjectHandle h, int16_t variable, int32_t& out) {
  TaggedValueRecord v;
  v.type = kTaggedLong;
  JD_GetObjectVariable(gHostCallBack, h, variable, &v);
  if (v.type != kTaggedLong) return false;
  std::memcpy(&out, v.value, sizeof out);
  return true;
}

// The named resource with this internal index.
KDObjectHandle ResourceOf(int32_t index) {
  TXString name;
  JD_InternalIndexToName(gHostCallBack, index, name);
  return name.IsEmpty() ? nullptr : JD_GetNamedObject(gHostCallBack, name);
}
void AddReference(CHandleList& list, int32_t index) {
  if (index > 0) list.Add(ResourceOf(index));
}
// A fill counts when it names a resource: a negative value, the negated index.
void AddFill(CHandleList& list, int32_t fill) {
  if (fill < 0 && fill != INT32_MIN) list.Add(ResourceOf(-fill));
}
// The internal index by name; false when the name has none.
bool IndexByName(KDObjectHandle h, int32_t& index) {
  TXString name;
  gSDK->GetObjectName(h, name);
  index = 0;
  return JD_FindClass(gHostCallBack, name, &index);
}

// Every object of a traversal.
void ForEachObject(int16_t options, const std::function<void(KDObjectHandle)>& fn) {
  JD_ForEachObject(
      gHostCallBack, options,
      [](KDObjectHandle h, CallBackBlock*, void* env) { (*static_cast<const std::function<void(KDObjectHandle)>*>(env))(h); },
      const_cast<std::function<void(KDObjectHandle)>*>(&fn));
}
void ForEachLayer(const std::function<void(KDObjectHandle)>& fn) {
  std::vector<KDObjectHandle> layers;
  JD_ForEachLayer(
      gHostCallBack, [](KDObjectHandle h, CallBackBlock*, void* env) { static_cast<std::vector<KDObjectHandle>*>(env)->push_back(h); },
      &layers);
  for (KDObjectHandle layer : layers) fn(layer);
}
// Every valid class index, 0 up to the class count inclusive.
void ForEachClass(const std::function<void(int32_t)>& fn) {
  const int32_t count = JD_GetClassCount(gHostCallBack);
  for (int32_t i = 0; i <= count; ++i)
    if (JD_IsValidClassIndex(gHostCallBack, i)) fn(i);
}

// Walks a list from its first member: folders recursively (when asked),
// the members of the item type handed to the visitor, which may delete
// them. With stopAtEnd, a present member of type 0 ends the walk.
struct Walk {
  int16_t itemType;
  bool folders;
  bool stopAtEnd;
};
void WalkFrom(KDObjectHandle first, const Walk& walk, const std::function<void(KDObjectHandle)>& visit) {
  for (KDObjectHandle h = first; h;) {
    KDObjectHandle next = JD_NextObject(gHostCallBack, h);
    const int16_t type = TypeOf(h);
    if (walk.stopAtEnd && type == kEnd) break;
    if (type == kFolder && walk.folders)
      WalkFrom(JD_FirstMemberObject(gHostCallBack, h), walk, visit);
    else if (type == walk.itemType)
      visit(h);
    h = next;
  }
}
void WalkList(KDObjectHandle container, const Walk& walk, const std::function<void(KDObjectHandle)>& visit) {
  if (container) WalkFrom(JD_FirstMemberObject(gHostCallBack, container), walk, visit);
}
// Deletes every item of the walk that the used-list does not hold; nothing
// when the list could not record every use.
int DeleteUnused(KDObjectHandle container, const Walk& walk, const CHandleList& used) {
  if (used.Failed()) return 0;
  int deleted = 0;
  WalkList(container, walk, [&](KDObjectHandle h) {
    if (used.Contains(h)) return;
    JD_DeleteObject(gHostCallBack, h, false);
    ++deleted;
  });
  return deleted;
}
// Items kept by their index by name: kept when the index is in use or the
// name has none.
int DeleteUnusedByIndex(KDObjectHandle first, const Walk& walk, const CIndexList& used,
                        const std::function<bool(int32_t)>& alsoKeep = nullptr) {
  if (used.Failed()) return 0;
  int deleted = 0;
  WalkFrom(first, walk, [&](KDObjectHandle h) {
    int32_t index = 0;
    if (!IndexByName(h, index) || used.Contains(index) || (alsoKeep && alsoKeep(index))) return;
    JD_DeleteObject(gHostCallBack, h, false);
    ++deleted;
  });
  return deleted;
}

// Every wall style of the resource list, those in folders too.
void ForEachWallStyle(KDObjectHandle resources, const std::function<void(KDObjectHandle)>& fn) {
  WalkList(resources, Walk{kWallStyle, true, false}, fn);
}

// 1. Empty layers, but never the active one.
void PurgeLayers() {
  ForEachLayer([](KDObjectHandle layer) {
    if (TypeOf(JD_FirstMemberObject(gHostCallBack, layer)) != kEnd) return;
    if (layer == JD_GetActiveLayer(gHostCallBack)) {
      JD_AlertInform(gHostCallBack, TXIndexedResourceString(11000, 2, 1), TXString(), false,
                     TXString("PurgeUnusedObjects"), TXString("CannotPurgeActiveLayer"), TXString());
      return;
    }
    JD_DeleteObject(gHostCallBack, layer, false);
    // Host routine 1088: the layer list refreshed after a deleted layer.
    JD_RefreshLayerList(gHostCallBack, nullptr);
  });
}

void PurgeBackgrounds(KDObjectHandle resources) {
  CIndexList used;
  auto add = [&](KDObjectHandle h, int16_t variable) {
    int32_t v = 0;
    if (IntVariable(h, variable, v)) used.Add(v);
  };
  ForEachLayer([&](KDObjectHandle layer) { add(layer, 591), add(layer, 592); });
  ForEachObject(kLayersOnly, [&](KDObjectHandle h) {
    if (TypeOf(h) == kClassOverride) add(h, 1006), add(h, 1019);
  });
  DeleteUnusedByIndex(JD_FirstMemberObject(gHostCallBack, resources), Walk{kBackground, true, false}, used);
}

// Symbol definitions, pass after pass: a definition used only inside an
// unused one goes in the next pass.
void PurgeSymbols() {
  const KDObjectHandle list = JD_GetSymbolDefinitionList(gHostCallBack);
  for (int deleted = 1; deleted > 0;) {
    CHandleList used;
    ForEachObject(kWithDefinitions, [&](KDObjectHandle h) {
      const int16_t type = TypeOf(h);
      if (type == kSymbol) used.Add(JD_GetDefinition(gHostCallBack, h));
      if (type == kSymbolEntries) {
        // Host routines 540 and 545: the symbol entries of the object.
        const int16_t count = JD_GetSymbolEntryCount(gHostCallBack, h);
        for (int16_t i = 0; i < count; ++i) {
          int32_t a = 0, b = 0, c = 0, symbolIndex = 0;
          if (JD_GetSymbolEntry(gHostCallBack, h, i, &a, &b, &c, &symbolIndex))
            used.Add(JD_HandleFromInternalIndex(gHostCallBack, symbolIndex));
        }
      }
    });
    deleted = DeleteUnused(list, Walk{kSymbolDefinition, true, true}, used);
  }
}

// Folders left empty, innermost first: an empty folder's list holds only its
// end object, a present member of type 0. A folder whose first member is
// absent stays.
void PurgeFolders(KDObjectHandle first) {
  for (KDObjectHandle h = first; h;) {
    KDObjectHandle next = JD_NextObject(gHostCallBack, h);
    if (TypeOf(h) == kFolder) {
      PurgeFolders(JD_FirstMemberObject(gHostCallBack, h));
      KDObjectHandle firstMember = JD_FirstMemberObject(gHostCallBack, h);
      if (firstMember && TypeOf(firstMember) == kEnd) JD_DeleteObject(gHostCallBack, h, false);
    }
    h = next;
  }
}

void PurgeWallStyles(KDObjectHandle resources) {
  CHandleList used;
  int32_t active = 0;
  // Host routines 1095 and 1096: the active wall style and an object's.
  JD_GetActiveWallStyle(gHostCallBack, &active);
  AddReference(used, active);
  ForEachObject(kWithDefinitions, [&](KDObjectHandle h) {
    int32_t style = 0;
    JD_GetObjectWallStyle(gHostCallBack, h, &style);
    AddReference(used, style);
  });
  DeleteUnused(resources, Walk{kWallStyle, true, false}, used);
}

void PurgeClasses(KDObjectHandle resources) {
  CIndexList used;
  ForEachObject(kWithDefinitions, [&](KDObjectHandle h) {
    used.Add(JD_GetObjectClass(gHostCallBack, h));
    if (TypeOf(h) == kClassOverride)
      for (int16_t variable = 1020; variable <= 1023; ++variable) {
        int32_t v = 0;
        if (IntVariable(h, variable, v)) used.Add(v);
      }
  });
  ForEachWallStyle(resources, [&](KDObjectHandle style) {
    int32_t v = 0;
    if (IntVariable(style, 1195, v) && v >= 1) used.Add(v);
  });
  if (used.Failed()) return;
  WalkList(resources, Walk{kClass, false, false}, [&](KDObjectHandle h) {
    int32_t index = 0;
    if (!IndexByName(h, index) || used.Contains(index)) return;
    TXString name;
    gSDK->GetObjectName(h, name);
    JD_DeleteClass(gHostCallBack, name);
  });
}

void PurgeTextures(KDObjectHandle resources) {
  CHandleList used;
  auto parts = [&](KDObjectHandle h, int16_t from, int16_t to) {
    for (int16_t part = from; part <= to; ++part) AddReference(used, JD_GetPartTexture(gHostCallBack, h, part, true));
  };
  auto seven = [&](int32_t one, const int32_t (&a)[3], const int32_t (&b)[3]) {
    AddReference(used, one);
    for (int32_t v : a) AddReference(used, v);
    for (int32_t v : b) AddReference(used, v);
  };
  ForEachObject(kLayersOnly, [&](KDObjectHandle h) {
    parts(h, 3, 3);
    switch (TypeOf(h)) {
      case kExtrude:
      case kSweep: parts(h, 4, 6); break;
      case kWall:
      case kRoundWall: parts(h, 7, 13); break;
      case kRoofFace: parts(h, 14, 16); break;
      case kSymbolEntries: parts(h, 17, 23); break;
      case kClassOverride:
        ForEachClass([&](int32_t cls) {
          // Host routines 1239 and 1241 to 1243: whether the object overrides the
          // class, and its seven texture references for it.
          if (!JD_HasClassOverride(gHostCallBack, h, cls)) return;
          int32_t a[3] = {}, b[3] = {};
          JD_GetClassOverrideTexturesA(gHostCallBack, h, cls, &a[0], &a[1], &a[2]);
          JD_GetClassOverrideTexturesB(gHostCallBack, h, cls, &b[0], &b[1], &b[2]);
          seven(JD_GetClassOverrideTexture(gHostCallBack, h, cls), a, b);
        });
        break;
      default: break;
    }
  });
  ForEachClass([&](int32_t cls) {
    int32_t a[3] = {}, b[3] = {};
    // Host routines 406 and 407: six of the class's texture references.
    JD_GetClassTexturesA(gHostCallBack, cls, &a[0], &a[1], &a[2]);
    JD_GetClassTexturesB(gHostCallBack, cls, &b[0], &b[1], &b[2]);
    seven(JD_GetClassTexture(gHostCallBack, cls), a, b);
  });
  ForEachWallStyle(resources, [&](KDObjectHandle style) {
    for (int16_t variable : {int16_t(1199), int16_t(1198), int16_t(1200)}) {
      int32_t v = 0;
      if (IntVariable(style, variable, v)) AddReference(used, v);
    }
  });
  DeleteUnused(resources, Walk{kTexture, true, true}, used);
}

void PurgeRecordFormats(KDObjectHandle resources) {
  CHandleList used;
  ForEachObject(kWithDefinitions, [&](KDObjectHandle h) {
    // The search for the next record starts at the object it is given.
    for (KDObjectHandle r = JD_FindAuxObject(gHostCallBack, h, kRecord); r;
         r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, r), kRecord))
      used.Add(JD_GetDefinition(gHostCallBack, r));
  });
  if (used.Failed()) return;
  WalkList(resources, Walk{kRecordFormat, true, true}, [&](KDObjectHandle format) {
    if (used.Contains(format)) return;
    // Host routines 568 and 569: whether the format is guarded, and how many
    // documents share it.
    if (JD_IsGuardedRecordFormat(gHostCallBack, format)) {
      TXString name;
      gSDK->GetObjectName(format, name);
      int32_t count = 0;
      if (!JD_GetGuardedFormatCount(gHostCallBack, name, &count) || count <= 1) return;
    }
    JD_DeleteObject(gHostCallBack, format, false);
  });
}

// The first of the document header's auxiliary objects of a type.
KDObjectHandle HeaderAuxOfType(int16_t type) {
  for (KDObjectHandle h = JD_FirstAuxObject(gHostCallBack, JD_GetDocumentHeader(gHostCallBack)); h;
       h = JD_NextObject(gHostCallBack, h))
    if (TypeOf(h) == type) return h;
  return nullptr;
}

KDObjectHandle HatchList() { return HeaderAuxOfType(kHatchList); }

// Hatches, gradients and image fills share one list of the fills in use.
void PurgeFills(int32_t flags, KDObjectHandle resources) {
  CHandleList used;
  ForEachObject(kWithDefinitions, [&](KDObjectHandle h) {
    AddFill(used, JD_GetFillPattern(gHostCallBack, h));
    if (TypeOf(h) == kClassOverride)
      ForEachClass([&](int32_t cls) {
        if (JD_HasClassOverride(gHostCallBack, h, cls)) AddFill(used, JD_GetClassOverrideFill(gHostCallBack, h, cls));
      });
  });
  ForEachClass([&](int32_t cls) { AddFill(used, JD_GetClassFillPattern(gHostCallBack, cls)); });
  if (resources)
    ForEachWallStyle(resources, [&](KDObjectHandle style) {
      int32_t v = 0;
      if (IntVariable(style, 1178, v)) AddFill(used, v);
      int16_t count = 0;
      if (JD_GetNumberOfComponents(gHostCallBack, style, &count))
        for (int16_t i = 1; i <= count; ++i) {
          int32_t fill = 0;
          if (JD_GetComponentFill(gHostCallBack, style, i, &fill)) AddFill(used, fill);
        }
    });
  if (flags & kHatches) DeleteUnused(HatchList(), Walk{kHatch, true, true}, used);
  if (resources && (flags & kGradients)) DeleteUnused(resources, Walk{kGradient, true, false}, used);
  if (resources && (flags & kImageFills)) DeleteUnused(resources, Walk{kImageFill, true, false}, used);
}

void PurgeSketchStyles(KDObjectHandle resources) {
  CIndexList used;
  auto add = [&](KDObjectHandle h) {
    int32_t v = 0;
    if (IntVariable(h, 1100, v) && v != 1) used.Add(v);
  };
  WalkList(HatchList(), Walk{kHatch, true, false}, add);
  ForEachLayer(add);
  ForEachObject(kWithDefinitions, add);
  const KDObjectHandle block = JD_FindTaggedAuxData(gHostCallBack, resources, kSketchStyleTag);
  if (!block) return;
  // Host routine 976: the current sketch style.
  const int32_t current = JD_GetCurrentSketchStyle(gHostCallBack);
  DeleteUnusedByIndex(JD_FirstAuxObject(gHostCallBack, block), Walk{kRecordFormat, true, false}, used,
                      [current](int32_t index) { return index == current; });
}

// The document's resource list: the first object of type 57 among the
// header's auxiliary objects.
KDObjectHandle ResourceList() { return HeaderAuxOfType(kResourceList); }

}  // namespace

void PurgeDocument(int32_t flags) {
  if (flags & kLayers) PurgeLayers();
  const KDObjectHandle resources = ResourceList();
  if ((flags & kBackgrounds) && resources) PurgeBackgrounds(resources);
  if (flags & kSymbols) PurgeSymbols();
  if (flags & kSymbolFolders) PurgeFolders(JD_FirstMemberObject(gHostCallBack, JD_GetSymbolDefinitionList(gHostCallBack)));
  if ((flags & kWallStyles) && resources) PurgeWallStyles(resources);
  if ((flags & kClasses) && resources) PurgeClasses(resources);
  if ((flags & kTextures) && resources) PurgeTextures(resources);
  if ((flags & kRecordFormats) && resources) PurgeRecordFormats(resources);
  if (flags & (kHatches | kGradients | kImageFills)) PurgeFills(flags, resources);
  if ((flags & kSketchStyles) && resources) PurgeSketchStyles(resources);
  // Host routine 325: the display refreshed after the purge.
  JD_RefreshDocumentDisplay(gHostCallBack);
}

}  // namespace Purge
