// Stories: resources of the document (data nodes with the story's name)
// with their elevation, layers and named levels kept beside the document.
// The wide interface finds a layer's story, the stories below and above, and
// the elevations and layers of story levels.
#include <algorithm>
#include <map>
#include <vector>

#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "TXStringArray.h"
#include "ydhost/Resources.h"
#include "ydhost/Stories.h"

namespace ydhost {
namespace {

using namespace YDFC::SDKOps;
using routines::H;

struct Level {
  std::u16string name;
  double elevation = 0;
  ObjectId layer = 0;
  int kind = 0;  // 0: a level of the story's own; 1: one of the document's level types
};
struct Story {
  ObjectId id = 0;
  double elevation = 0;
  std::vector<ObjectId> layers;
  std::vector<Level> levels;
};
struct StoryState {
  std::vector<Story> stories;  // by elevation
};

StoryState& State(Host& host) { return DocumentStateOf<StoryState>(host, "document.stories"); }

Story* Find(Host& host, ObjectId id) {
  for (Story& s : State(host).stories)
    if (s.id == id) return &s;
  return nullptr;
}

// The story of a handle; null (a violation for a handle that is no story).
Story* StoryOf(KDObjectHandle handle) {
  if (!handle) return nullptr;
  Host& host = *Host::Current();
  Story* s = Find(host, Document::IdOf(handle));
  if (!s) host.Violation("not a story handle");
  return s;
}

const Level* LevelOf(const Story* s, const TXString& name) {
  if (!s) return nullptr;
  for (const Level& l : s->levels)
    if (l.name == Text(name)) return &l;
  return nullptr;
}

KDObjectHandle Neighbour(KDObjectHandle story, int step) {
  Story* s = StoryOf(story);
  if (!s) return nullptr;
  auto& all = State(*Host::Current()).stories;
  auto at = size_t(s - all.data());
  if (step < 0) return at == 0 ? nullptr : H(all[at - 1].id);
  return at + 1 >= all.size() ? nullptr : H(all[at + 1].id);
}

void InstallStories(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<GetLayerStory>([](KDObjectHandle layer) -> KDObjectHandle {
    Object* l = routines::ObjOf(layer, {kLayerNode});
    return l ? H(StoryOfLayer(*Host::Current(), l->id)) : nullptr;
  });
  sdk.On<GetStoryBelow>([](KDObjectHandle story) { return Neighbour(story, -1); });
  sdk.On<GetStoryAbove>([](KDObjectHandle story) { return Neighbour(story, 1); });
  sdk.On<GetStoryLevelLayer>([](KDObjectHandle story, const TXString& level) -> KDObjectHandle {
    const Level* l = LevelOf(StoryOf(story), level);
    return l && l->layer ? H(l->layer) : nullptr;
  });
  sdk.On<GetStoryElevation>([](KDObjectHandle story) {
    Story* s = StoryOf(story);
    return s ? s->elevation : 0.0;
  });
  sdk.On<GetStoryLevelElevation>([](KDObjectHandle story, const TXString& level) {
    const Level* l = LevelOf(StoryOf(story), level);
    return l ? l->elevation : -9876.0;
  });
  // The flag asks for the levels of kind 1, else those of kind 0.
  sdk.On<GetStoryLevelNames>([](KDObjectHandle story, bool kind1, TXStringArray& out) {
    Story* s = StoryOf(story);
    if (!s) return false;
    for (const Level& l : s->levels) {
      if (l.kind != (kind1 ? 1 : 0)) continue;
      TXString name;
      SetText(name, l.name);
      out.Append(name);
    }
    return true;
  });
  // A binding's display name: the layer's own heights by their names, a
  // story level by its own; the flag shows nowhere.
  sdk.On<GetLevelBindingName>([](int16_t kind, bool, const TXString& level, TXString& out) {
    if (kind == 0)
      out = TXString("Layer Elevation");
    else if (kind == 1)
      out = TXString("Layer Top");
    else
      out = level;
  });
  // The separator and the empty text name no binding.
  sdk.On<ParseLevelBindingName>([](const TXString& name, int16_t& kind, bool& flag, TXString& level) {
    flag = false;
    level.Clear();
    if (name.IsEmpty() || name.Equal(TXString("-"))) return false;
    if (name.EqualNoCase(TXString("Layer Elevation")))
      kind = 0;
    else if (name.EqualNoCase(TXString("Layer Top")))
      kind = 1;
    else {
      kind = 2;
      level = name;
    }
    return true;
  });
}

HostPart partStories("stories", &InstallStories);

}  // namespace

ObjectId AddStory(Host& host, const std::u16string& name, double elevation) {
  ObjectId id = host.Doc().NewResource(kDataNode, name).id;
  auto& all = State(host).stories;
  Story story;
  story.id = id;
  story.elevation = elevation;
  all.insert(std::upper_bound(all.begin(), all.end(), elevation,
                              [](double e, const Story& s) { return e < s.elevation; }),
             story);
  return id;
}

void AddStoryLayer(Host& host, ObjectId story, ObjectId layer) {
  if (Story* s = Find(host, story)) s->layers.push_back(layer);
}

void AddStoryLevel(Host& host, ObjectId story, const std::u16string& level, double elevation, ObjectId layer,
                   int kind) {
  if (Story* s = Find(host, story)) s->levels.push_back(Level{level, elevation, layer, kind});
}

bool IsStory(Host& host, ObjectId id) { return id && Find(host, id) != nullptr; }

ObjectId StoryOfLayer(Host& host, ObjectId layer) {
  for (const Story& s : State(host).stories)
    if (std::find(s.layers.begin(), s.layers.end(), layer) != s.layers.end()) return s.id;
  return 0;
}

}  // namespace ydhost
