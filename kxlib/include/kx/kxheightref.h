// Where a height of a KX object is measured from: a layer's elevation, the
// top of a layer, or a named level of the layer's story or of the story
// below or above, plus an offset; and the container an object lives in.
// Heights are metres; host lengths are millimetres; -9876 stays undefined.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

// The nearest object of type 16, 31 (layer) or 122 above the object,
// climbing through parents, group owners and auxiliary owners; null when
// none.
KDObjectHandle kx_find_owning_container(CallBackBlock* cb, KDObjectHandle object);
// The elevation of a layer (document units), or, for any other object, of
// the layer that owns it; 0 for a null handle and for an object on no layer.
double kx_layer_elevation(KDObjectHandle object);

// The host's record of the same kind.
struct kx_story_bound {
  int32_t kind = 0;
  int8_t story_offset = 0;
  TXString level;
  double offset = 0;  // host units
};

// A layer that, when set, stands in for every object's own layer.
void kx_set_height_override_layer(KDObjectHandle layer);
KDObjectHandle kx_height_override_layer();

class kx_hoehenbezug {
 public:
  enum Kind : int16_t { kLayerElevation = 0, kLayerTop = 1, kStoryLevel = 2 };

  kx_hoehenbezug() { reset(); }
  ~kx_hoehenbezug() = default;
  void reset();
  void copy_reference(const kx_hoehenbezug& other);
  void copy_offset(const kx_hoehenbezug& other) { m_offset = other.m_offset; }
  bool equals(const kx_hoehenbezug& other) const;
  bool is_layer_elevation() const { return m_kind == kLayerElevation; }

  void from_host(const kx_story_bound* record);
  void to_host(kx_story_bound* record) const;

  double height_of_layer(const TXString& layerName, double* extra) const;
  double height_of_layer(const TXString& layerName) const { return height_of_layer(layerName, nullptr); }
  double height_with_offset(const TXString& layerName) const;
  double height_relative_to_object(KDObjectHandle object) const;
  double height_for_object(KDObjectHandle object, double* height, double* relative) const;
  double height_for_object(KDObjectHandle object, double* height) const {
    return height_for_object(object, height, nullptr);
  }
  void reference_layer_name(KDObjectHandle object, TXString& name, KDObjectHandle* story,
                            KDObjectHandle* adjustedStory) const;
  void reference_layer_name_of_layer(KDObjectHandle layer, TXString& name, KDObjectHandle* story,
                                     KDObjectHandle* adjustedStory) const;
  bool level_exists(KDObjectHandle object, bool flag, uint8_t out[2]) const;
  void description(CallBackBlock* cb, TXString& out) const;

  int16_t m_kind;
  int16_t m_story_offset;
  TXString m_level;
  double m_offset;

 private:
  // The story of the layer moved by the story offset; null when none.
  KDObjectHandle adjusted_story(KDObjectHandle layer, KDObjectHandle* story) const;
  void name_of(KDObjectHandle layer, TXString& name, KDObjectHandle* story, KDObjectHandle* adjustedStory) const;
};
