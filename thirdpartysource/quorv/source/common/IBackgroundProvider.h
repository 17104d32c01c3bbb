#pragma once
// The host's description of a scene background, handed to the graphics
// engine's background synchronisation. Every operation answers whether it
// supplied its value. The pixel buffers of the images (operations 6, 7 and
// 10) are taken over by the engine's textures: the provider allocates them
// with malloc and does not touch them after answering; the byte lists of
// operation 9 stay the provider's (the engine copies them).

#include <cstdint>
#include <vector>

namespace Quorv {

struct BackgroundImage {
    const void* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t rowBytes = 0;
    bool rgbOrder = true;  // false: BGR / BGRA
};

// The older form of a background's description. Its first 16-bit word is
// the background type; the engine presets the first 32-bit word to 2 (type
// 2, the second word 0) before it asks.
struct LegacyBackgroundParameters {
    uint16_t fType = 0;
    uint16_t fSecond = 0;
};

class IBackgroundProvider {
public:
    virtual ~IBackgroundProvider() = default;
    virtual bool GetBackgroundID(uint64_t& id) = 0;                                           // 1
    virtual bool GetLegacyParameters(LegacyBackgroundParameters& parameters) = 0;             // 2
    virtual bool GetBackgroundType(uint16_t& type) { (void)type; return false; }              // 3
    virtual bool GetColor1(float rgb[3]) { (void)rgb; return false; }      // 4
    virtual bool GetColor2(float rgb[3]) { (void)rgb; return false; }      // 5
    virtual bool GetImage(BackgroundImage& image) { (void)image; return false; }  // 6
    // 7: raw pixels in BGR order.
    virtual bool GetRawImage(BackgroundImage& image) { (void)image; return false; }
    virtual bool GetQuadVars(double quad[4][3]) { (void)quad; return false; }  // 8
    // 9: six faces as byte lists with their average colours, one size for all.
    virtual bool GetSkyBoxParameters(std::vector<uint8_t> faces[6], int32_t averages[18], int32_t& width,
                                     int32_t& height, int32_t& bytesPerPixel, int32_t& rowBytes)
    {
        (void)faces, (void)averages, (void)width, (void)height, (void)bytesPerPixel, (void)rowBytes;
        return false;
    }
    virtual bool GetSkyImages(BackgroundImage faces[6]) { (void)faces; return false; }  // 10
    // 11: top 1, top 2, bottom 1, bottom 2.
    virtual bool GetHorizonColors(float top1[3], float top2[3], float bottom1[3], float bottom2[3])
    {
        (void)top1, (void)top2, (void)bottom1, (void)bottom2;
        return false;
    }
};

}  // namespace Quorv
