// The data interface of one host mesh object (type 40), handed out by
// ISDK::CreateMesh and ISDK::GetMeshData with a reference for the caller. The
// interface fills a working copy of the mesh: vertices with their texture
// coordinates and normals, the smoothing, the parts (one texture each) and
// the part of every face; faces themselves are added with ISDK::AddMeshFace.
// Commit checks the working copy and makes it the mesh's content; the Clear
// operations empty the working copy only.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDMacros.h"

template <class T>
class TXGenericArray;
namespace Yardlow::Filing {
class IFileIdentifier;
}

class YD_EXPORT_TYPE IMeshObjectData : public IYDUnknown {
 public:
  // False when the working copy is no complete mesh (no vertices, or a face
  // naming a vertex that was never set).
  virtual bool Commit(bool finish) = 0;
  virtual void ClearVertices() = 0;
  virtual void SetVertex(uint64_t index, const WorldPt3& position) = 0;
  virtual void SetUVCoord(uint64_t index, const WorldPt& uv) = 0;
  virtual void SetNormal(uint64_t index, const WorldPt3& normal) = 0;
  virtual void ClearVertexAttributes() = 0;
  // 0 none, 1 the document's setting, 2 by crease angle, 3 the vertex normals.
  virtual void SetMeshSmoothing(int16_t code) = 0;
  virtual void SetCreaseAngle(double degrees) = 0;
  virtual void ClearFaces() = 0;
  virtual void SetFacePart(uint64_t face, uint64_t part) = 0;
  virtual void ClearParts() = 0;
  virtual uint64_t AddPart(const int32_t& textureIndex) = 0;

  // Readers of the working copy. A vertex, face or part out of range reads
  // as zero; the texture coordinate and normal of a vertex read as zero while
  // the mesh has none.
  virtual bool HasVertexUVCoords() = 0;
  virtual bool HasVertexNormals() = 0;
  virtual uint64_t GetVertexCount() = 0;
  virtual WorldPt3 GetVertex(uint64_t index) = 0;
  virtual WorldPt GetUVCoord(uint64_t index) = 0;
  virtual WorldPt3 GetNormal(uint64_t index) = 0;
  virtual int16_t GetMeshSmoothing() = 0;
  virtual double GetCreaseAngle() = 0;
  // Whether the faces carry textures: the mesh has parts.
  virtual bool HasFaceTextures() = 0;
  virtual uint64_t GetFaceCount() = 0;
  virtual uint64_t GetFaceVertexCount(uint64_t face) = 0;
  virtual uint64_t GetFaceVertexIndex(uint64_t face, uint64_t corner) = 0;
  // The part the face belongs to.
  virtual uint64_t GetFacePart(uint64_t face) = 0;
  virtual uint64_t GetPartCount() = 0;
  virtual int32_t GetPartTexture(uint64_t part) = 0;
};
