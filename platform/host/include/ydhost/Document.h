// The host's document: objects addressed by checked handles.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "YDTypes.h"

#define YDHOST_API __attribute__((visibility("default")))

namespace ydhost {

struct Object {
  int16_t type = 0;
  std::string name;
  Object* parent = nullptr;
  std::vector<Object*> members;
};

class YDHOST_API Document {
 public:
  KDObjectHandle Create(int16_t type, KDObjectHandle parent = nullptr);
  // The object of a handle; an unknown handle is a violation and gives null.
  Object* Get(KDObjectHandle handle) const;
  bool IsValid(KDObjectHandle handle) const;
  void Delete(KDObjectHandle handle);
  size_t Size() const { return fObjects.size(); }
  static KDObjectHandle HandleOf(Object* object) { return reinterpret_cast<KDObjectHandle>(object); }

 private:
  std::map<KDObjectHandle, std::unique_ptr<Object>> fObjects;
};

}  // namespace ydhost
