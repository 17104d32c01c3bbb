// The document as scene providers: outlines as wire meshes, filled shapes as
// planar meshes, extrudes and solids as triangle meshes (the host's CGAL
// solids), symbol definitions as objects placed by their symbols, colours and
// texture images as materials, and the view camera, lights, background and
// custom streams that `ydhost run` sets for the scene.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/SceneExchange.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost::scene {

struct SceneLight {
    int32_t type = 0;
    double position[4] = {0, 0, 0, 1};
    float color[4] = {1, 1, 1, 1};
    float direction[3] = {0, 0, -1};
    float cutoffs[2] = {0, 0};
    int32_t attenuation = 0;
    bool active = true;
    bool shadows = false;
    double brightness = 1;  // what the render bridge's light is given
};

struct SceneCamera {
    double eye[3] = {0, -10, 10};
    double target[3] = {0, 0, 0};
    double up[3] = {0, 0, 1};
    double nearFar[2] = {1, 1000};
    double bounds[4] = {-0.5, 0.5, -0.375, 0.375};
    int32_t viewport[4] = {0, 0, 800, 600};
    bool perspective = true;
};

struct SceneBackground {
    int16_t kind = 0;  // 0 none, 2 one colour, 3 two colours, 4 a picture
    float first[3] = {1, 1, 1};
    float second[3] = {1, 1, 1};
    std::string picture;  // PNG or JPEG file of kind 4
};

// What a session set for the scene beside the document.
struct SceneSettings {
    std::vector<SceneCamera> cameras;
    std::vector<SceneLight> lights;
    SceneBackground background;
    std::map<ObjectId, std::string> textures;  // object -> image file of its material
    std::vector<std::pair<std::string, std::string>> customStreams;
};
SceneSettings& Settings(Host& host);

// The host's scene source over the document and the settings; the providers
// it hands out live as long as the source.
std::unique_ptr<Quorv::ISceneSource> MakeSceneSource(Host& host);

}  // namespace ydhost::scene
