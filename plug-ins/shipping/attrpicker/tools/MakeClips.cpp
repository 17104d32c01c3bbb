// Makes the tool's twenty click clips: two short mono sounds (8-bit PCM,
// 22,050 samples a second) at ten loudness steps each, as RIFF WAVE files
// and as a source file that embeds them as the library's "WAVE" resources.
//   attrpicker_makeclips <source file> <folder of .wav files>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The sound at loudness `gain`: a tone gliding from f0 to f1 that fades out.
std::vector<uint8_t> Samples(size_t count, double f0, double f1, double gain) {
  std::vector<uint8_t> s(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / double(count);
    phase += 2 * kPi * (f0 + (f1 - f0) * t) / kRate;
    // A quick rise, then a linear fade.
    const double v = 0.9 * gain * std::fmin(1.0, t * 20) * (1 - t) * std::sin(phase);
    s[i] = uint8_t(std::lround(128 + 127 * v));
  }
  return s;
}

std::vector<uint8_t> Wave(const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, uint32_t(36 + samples.size() + (samples.size() & 1)));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);      // PCM
  Put16(out, 1);      // mono
  Put32(out, kRate);  // samples a second
  Put32(out, kRate);  // bytes a second
  Put16(out, 1);      // block align
  Put16(out, 8);      // bits a sample
  PutTag(out, "data");
  Put32(out, uint32_t(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  if (samples.size() & 1) out.push_back(0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: attrpicker_makeclips <source file> <wav folder>\n");
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  std::string source =
      "// Made by attrpicker_makeclips: the tool's click clips as this module's \"WAVE\" resources.\n"
      "#include \"SoundClips.h\"\n#include \"Win32Resources.h\"\n\nnamespace {\n";
  std::string table = "const ydwin32::EmbeddedResource kClips[] = {\n";
  struct Kind {
    int base;
    size_t samples;
    double f0, f1;
  } kinds[] = {{1004, 3474, 660, 1320}, {1014, 2010, 990, 495}};
  for (const Kind& k : kinds) {
    for (int step = 0; step < 10; ++step) {
      const int id = k.base + step;
      const double gain = step == 0 ? 1.0 : step / 10.0;
      const std::vector<uint8_t> wave = Wave(Samples(k.samples, k.f0, k.f1, gain));
      std::ofstream(std::string(argv[2]) + "/" + std::to_string(id) + ".wav", std::ios::binary)
          .write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
      source += "const uint8_t kClip" + std::to_string(id) + "[] = {";
      for (size_t i = 0; i < wave.size(); ++i) source += (i == 0 ? "\n" : i % 24 ? "," : ",\n") + std::to_string(wave[i]);
      source += "};\n";
      table += "    {u\"WAVE\", " + std::to_string(id) + ", 1033, kClip" + std::to_string(id) + ", " +
               std::to_string(wave.size()) + "},\n";
    }
  }
  source += table + "};\n}  // namespace\n\nnamespace Attrpicker {\n"
            "void RegisterSoundClips() { ydwin32::RegisterModuleResources(kClips, sizeof kClips / sizeof kClips[0]); }\n"
            "}  // namespace Attrpicker\n";
  std::ofstream(argv[1]) << source;
  return 0;
}
