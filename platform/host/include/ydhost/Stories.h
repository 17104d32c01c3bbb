// Stories of the document: each has an elevation, the layers it holds and
// named levels (an elevation, and a layer of their own or none). Stories are
// ordered by elevation; the one below and the one above are its neighbours.
// Lengths are host units (millimetres).
#pragma once

#include <string>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

YDHOST_API ObjectId AddStory(Host& host, const std::u16string& name, double elevation);
YDHOST_API void AddStoryLayer(Host& host, ObjectId story, ObjectId layer);
// A level of kind 0 (the story's own) or 1 (one of the document's level
// types); GetStoryLevelNames lists one kind at a time.
YDHOST_API void AddStoryLevel(Host& host, ObjectId story, const std::u16string& level, double elevation,
                              ObjectId layer = 0, int kind = 0);
// Whether the object is one of the document's stories.
YDHOST_API bool IsStory(Host& host, ObjectId id);
// The story holding the layer, 0 for none.
YDHOST_API ObjectId StoryOfLayer(Host& host, ObjectId layer);

}  // namespace ydhost
