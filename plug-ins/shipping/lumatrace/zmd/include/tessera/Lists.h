// The list heads every element owns: tracks, plug-in nodes, shaders, tags.
#pragma once

#include "tessera/GeListNode.h"

namespace Tessera {

class BaseList2D;

class RootCTrack : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
};

class RootPluginNode : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
};

class RootShader : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
};

class RootTag : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
};

// Destroys the element a pointer refers to and clears the pointer.
void FreeElement(BaseList2D*& element);
BaseList2D* NextElement(const BaseList2D* element);
BaseList2D* PreviousElement(const BaseList2D* element);

}  // namespace Tessera
