/*
 * Writes scene events to a text journal and plays such a journal back. JournalEvent turns an event
 * into a header line and field lines, each marked with a bracketed code, and puts bulky data in
 * side files that the fields name. ReplayJournal scans for the same codes, gathers one Replayed
 * record per event, and hands each to JournalEvent and then to the caller's callback. Labels are
 * for people; the codes alone join writer and reader, so a changed code must change on both sides.
 * The stream and the file counters are process-wide and used without a lock, so calls must not
 * overlap.
 */
#include "syncengine/EventJournal.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

namespace Quorv {

namespace {

// Module-wide journal state; made on first use, never destroyed.
struct JournalState {
    // Open only between a listener setup event and the matching setdown; JournalEvent drops events
    // that arrive while it is closed.
    std::ofstream stream;
    // The four counters number the side files. A new setup event does not reset them, so a second
    // session in the same process goes on from the last number instead of starting again at 000.
    uint64_t tessellations = 0;
    uint64_t images = 0;
    uint64_t ies = 0;
    uint64_t proxies = 0;
};
JournalState& State()
{
    // A function-local static pointer: the object is built on the first call, and since nothing
    // deletes it, its stream is not closed at exit. The setdown event is what closes the file and
    // pushes out buffered text.
    static JournalState* state = new JournalState;
    return *state;
}

// A file of the journal folder (empty: the current directory).
std::string InFolder(const std::string& folder, const std::string& name)
{
    // An empty folder must not gain a slash, or the name would turn into a path at the file
    // system's root.
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The code in brackets, padded to three digits: 7 gives "[007]". Codes up to 999 make exactly five
// characters, which the substr(5) calls on MaterialListsText count on.
std::string Tag(int code)
{
    char text[16];
    std::snprintf(text, sizeof text, "[%03d]", code);
    return text;
}

// At least three digits, so names sort well up to 999; the width then grows, 1000 giving "1000",
// and names stay distinct.
std::string Counter(uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%03llu", static_cast<unsigned long long>(value));
    return text;
}

// Two words separated by a space, the form Scanner::Id reads back.
std::string Id(const IdPair& id) { return std::to_string(id.first) + " " + std::to_string(id.second); }

// Values with four decimals, separated by single spaces. Detail below that is lost in the journal:
// 0.00001 is written as 0.0000 and replays as zero.
std::string Fixed(const double* values, int count)
{
    // A stream of its own keeps the fixed format and the precision from sticking to the journal
    // stream.
    std::ostringstream out;
    out << std::fixed << std::setprecision(4);
    for (int i = 0; i < count; ++i)
        out << (i ? " " : "") << values[i];
    return out.str();
}

// Default stream format, six significant digits: 1234567 becomes 1.23457e+06, which ParseDouble
// reads back as 1234570.
std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The opening line of an event. Replay takes only the code from it and skips the rest up to the
// next '[', so the id must also be written as a field of its own, and neither name nor description
// may contain a '['.
void Header(std::ostream& out, int tag, const char* name, const char* word, const IdPair& id, const char* description)
{
    // Code and name are joined before insertion because setw pads only the next item inserted.
    // Left and right alignment do stick, so each is set again where it matters.
    out << std::left << std::setw(36) << (Tag(tag) + name) << "     " << std::right << std::setw(11) << word
        << std::left << std::setw(7) << id.first << ' ' << id.second << ' ' << description << '\n';
}

// The value follows the closing bracket directly, as in "[125]4 9", since the scanner starts
// reading words right after the ']'. The label stands before the code and is skipped on replay.
void Field(std::ostream& out, const char* label, int tag, const std::string& value)
{
    out << "   " << std::left << std::setw(20) << label << Tag(tag) << value << '\n';
}

// A field whose tag is left out when it has no value.
void OptionalField(std::ostream& out, const char* label, int tag, const std::string& value, bool present)
{
    // With the code left out, replay sees no such field and keeps the default of the Replayed
    // record.
    out << "   " << std::left << std::setw(20) << label << (present ? Tag(tag) + value : std::string()) << '\n';
}

// The number of lists, then for each list its length and its ids. Two lists, the first holding id
// 7 9 and the second empty, give "[052]2 1 7 9 0 ". ReadMaterialLists walks the same order.
std::string MaterialListsText(const MaterialLists& lists)
{
    std::string text = Tag(52) + std::to_string(lists.size()) + " ";
    for (const std::vector<IdPair>& part : lists) {
        text += std::to_string(part.size()) + " ";
        for (const IdPair& id : part)
            text += Id(id) + " ";
    }
    return text;
}

// Replaces any file of that name. When the file cannot be opened nothing is written and the caller
// is not told.
void WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Writes one subpart as an OBJ file and returns its bare name for the journal's field. The
// "#num..." lines are comments to an OBJ reader, but ReadTessellation depends on them to find and
// size the lists.
std::string WriteTessellation(const TessSubpart& part, const std::string& folder)
{
    JournalState& state = State();
    const std::string name = "sketajTess" + Counter(state.tessellations) + ".obj";
    std::ofstream obj(InFolder(folder, name), std::ios::trunc);
    if (obj) {
        obj << "#numPositions " << part.positions.size() << '\n';
        for (const auto& p : part.positions)
            obj << "v " << Fixed(p.data(), 3) << '\n';
        obj << "\n#numNormals " << part.normals.size() << '\n';
        for (const auto& n : part.normals)
            obj << "vn " << Fixed(n.data(), 3) << '\n';
        obj << '\n';
        // Only the first coordinate set goes into the OBJ file; further sets get text files of
        // their own below, which the replay code does not read.
        if (!part.uvSets.empty()) {
            obj << "#numUVs " << part.uvSets[0].size() << '\n';
            for (const auto& uv : part.uvSets[0])
                obj << "vt " << Fixed(uv.data(), 2) << '\n';
        }
        obj << "\n#numTriangles " << part.triangles.size() << '\n';
        // Faces name texture coordinates only when there are some to name.
        const bool normals = !part.normals.empty();
        // A set that exists but is empty counts as no coordinates, so faces do not refer to
        // entries that are not there.
        const bool uvs = !part.uvSets.empty() && !part.uvSets[0].empty();
        for (const auto& t : part.triangles) {
            obj << "f ";
            for (uint32_t index : t) {
                // OBJ indices start at 1. Widening before the addition keeps the largest 32-bit
                // index from wrapping round to 0.
                const uint64_t k = uint64_t(index) + 1;
                // One index serves position, texture coordinate and normal alike. Index 4 is
                // written as 5/5/5, 5//5, 5/5 or 5, depending on which lists exist.
                if (normals && uvs)
                    obj << k << '/' << k << '/' << k;
                else if (normals)
                    obj << k << "//" << k;
                else if (uvs)
                    obj << k << '/' << k;
                else
                    obj << k;
                obj << ' ';
            }
            obj << '\n';
        }
    }
    for (size_t set = 1; set < part.uvSets.size(); ++set) {
        // The number is not padded here, unlike in the OBJ name: tessellation 5 gives
        // sketajTess005.obj and sketajTess5uvSet1.txt.
        std::ofstream extra(InFolder(folder, "sketajTess" + std::to_string(state.tessellations) + "uvSet" +
                                                 std::to_string(set) + ".txt"),
                            std::ios::trunc);
        if (!extra)
            continue;
        extra << "#numUVs " << part.uvSets[set].size() << '\n';
        for (const auto& uv : part.uvSets[set])
            extra << Fixed(uv.data(), 2) << '\n';
    }
    // Raised only after the extra sets are written, because their names use the same number as the
    // OBJ file. It is raised even if no file could be opened.
    ++state.tessellations;
    return name;
}

// The image field's value; the PNG is written beside the journal.
std::string ImageText(const Sketa::Image& image, const char* prefix, int firstTag, const std::string& folder)
{
    // An absent image takes no number and yields an empty value without codes, so replay leaves
    // that image alone.
    if (!image.Present())
        return {};
    JournalState& state = State();
    // One counter serves all four image kinds: a material with a diffuse and a bump image may give
    // sketajDiffuse000.png and sketajBump001.png.
    const std::string name = std::string(prefix) + Counter(state.images++) + ".png";
    const int rowBytes = image.width * image.channels * (image.wideChannels ? 4 : 1);
    // The bytes the PNG writer will read. An image 4 wide and 2 high with 3 one-byte channels has
    // rows of 12 bytes and needs 24; with a shorter buffer no PNG is written.
    const size_t needed = size_t(rowBytes) * size_t(image.height);
    if (image.width > 0 && image.height > 0 && image.pixels.size() >= needed)
        stbi_write_png(InFolder(folder, name).c_str(), image.width, image.height, image.channels, image.pixels.data(),
                       rowBytes);
    // Uses four consecutive codes from firstTag on. For 64 the result reads "w=[064]4 h=[065]2
    // channels=[066]3 [067]sketajDiffuse000.png". The starting codes passed in must leave room for
    // all four.
    return "w=" + Tag(firstTag) + std::to_string(image.width) + " h=" + Tag(firstTag + 1) +
           std::to_string(image.height) + " channels=" + Tag(firstTag + 2) + std::to_string(image.channels) + " " +
           Tag(firstTag + 3) + name;
}

// Chooses the fields by the type the record variant holds, not by the lightType member. The line
// with the light type comes before the other fields of the record, so that replay has the right
// variant in place when they arrive.
void WriteLight(std::ostream& out, const Sketa::LightModifyArgs& light, const std::string& folder)
{
    // The code stands in the label column here; the scanner looks only for brackets, so its
    // position in the line does not matter.
    out << "   " << std::left << std::setw(20) << Tag(118) << Id(light.lightId) << '\n';
    if (const auto* d = std::get_if<Sketa::DirectionalLight>(&light.record)) {
        Field(out, "lightType=", 119, "Directional");
        Field(out, "color=", 104, Fixed(d->color, 3));
        Field(out, "direction=", 103, Fixed(d->direction, 3));
        Field(out, "brightnessVal=", 105, Number(d->brightnessValue));
        Field(out, "brightnessUnit=", 106, std::to_string(d->brightnessUnit));
    } else if (const auto* p = std::get_if<Sketa::PointLight>(&light.record)) {
        Field(out, "lightType=", 120, "Point");
        Field(out, "color=", 93, Fixed(p->color, 3));
        Field(out, "position=", 92, Fixed(p->position, 3));
        Field(out, "brightnessVal=", 94, Number(p->brightnessValue));
        Field(out, "brightnessUnit=", 95, std::to_string(p->brightnessUnit));
    } else if (const auto* s = std::get_if<Sketa::SpotLight>(&light.record)) {
        Field(out, "lightType=", 121, "Spot");
        Field(out, "color=", 98, Fixed(s->color, 3));
        Field(out, "position=", 96, Fixed(s->position, 3));
        Field(out, "direction=", 97, Fixed(s->direction, 3));
        Field(out, "innerAngle=", 99, Number(s->innerAngle));
        Field(out, "outerAngle=", 100, Number(s->outerAngle));
        Field(out, "brightnessVal=", 101, Number(s->brightnessValue));
        Field(out, "brightnessUnit=", 102, std::to_string(s->brightnessUnit));
    } else if (const auto* m = std::get_if<Sketa::MeshLight>(&light.record)) {
        Field(out, "lightType=", 122, "Mesh");
        Field(out, "objectID=", 107, Fixed(m->color, 3));
        Field(out, "tessellationID=", 108, Id(m->tessellationId));
        Field(out, "transform=", 109, Fixed(m->transform.data(), 16));
        // MaterialListsText begins with its own "[052]". Those five characters are cut off because
        // OptionalField adds the code itself.
        OptionalField(out, "materialIDs=", 52, MaterialListsText(m->materialLists).substr(5), !m->materialLists.empty());
        Field(out, "brightnessVal=", 111, Number(m->brightnessValue));
        Field(out, "brightnessUnit=", 112, std::to_string(m->brightnessUnit));
    } else if (const auto* i = std::get_if<Sketa::IESLight>(&light.record)) {
        Field(out, "lightType=", 123, "Mesh");
        Field(out, "color=", 114, Fixed(i->color, 3));
        // Shares code 109 with the mesh light's transform. Replay tells them apart by the variant
        // already held, so the line with code 123 must come first.
        Field(out, "transform=", 109, Fixed(i->frame.data(), 16));
        std::string name;
        if (!i->iesData.empty()) {
            name = "sketajIES" + Counter(State().ies++) + ".ies";
            WriteFile(InFolder(folder, name), i->iesData.data(), i->iesData.size());
        }
        OptionalField(out, "iesFile=", 115, name, !i->iesData.empty());
        Field(out, "brightnessVal=", 116, Number(i->brightnessValue));
        Field(out, "brightnessUnit=", 117, std::to_string(i->brightnessUnit));
    }
}

// Writes one event and any side files it needs. The payload is an untyped pointer whose real type
// follows from the kind, and each case casts it accordingly; Replayed::Payload must pair kinds and
// types in the same way.
void WriteEvent(std::ostream& out, const SceneEvent& e, const std::string& folder)
{
    const std::string scene = Id(e.sceneId);
    // Valid to read only in the cases whose payload is a bare id. The others leave this pointer
    // alone and cast the payload to their own struct.
    const IdPair* id = static_cast<const IdPair*>(e.payload);
    switch (e.kind) {
    case Event_ChangeBlockBegin:
        // A ruler between change blocks for human readers; it holds no bracket, so replay passes
        // over it.
        out << std::string(54, '-') << '\n';
        Header(out, 1, "Event_ChangeBlockBegin", "change=", *id,
               "about to receive a bunch of events followed by Event_ChangeBlockEnd");
        Field(out, "sceneId=", 125, scene);
        Field(out, "changeID=", 83, Id(*id));
        break;
    case Event_ChangeBlockEnd:
        Header(out, 2, "Event_ChangeBlockEnd", "change=", *id,
               "finished receiving a batch of changes.  Start a render now");
        Field(out, "sceneId=", 125, scene);
        Field(out, "changeID=", 84, Id(*id));
        break;
    case Event_TessellationAdd:
    case Event_TessellationRemove: {
        const bool add = e.kind == Event_TessellationAdd;
        // The kind itself serves as the code, which works because codes up to 11 equal the event
        // kinds. From 12 on the two numberings part; see KindOfTag.
        Header(out, e.kind, add ? "Event_TessellationAdd" : "Event_TessellationRemove", "ID=", *id,
               add ? "tessellation added" : "tessellation removed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "tessellationID=", add ? 40 : 45, Id(*id));
        break;
    }
    case Event_TessellationModify: {
        const auto* t = static_cast<const TessellationPayload*>(e.payload);
        Header(out, 7, "Event_TessellationModify", "ID=", t->tessellationId, "tessellation modified");
        Field(out, "sceneId=", 125, scene);
        Field(out, "tessellationID=", 41, Id(t->tessellationId));
        // Must precede the names: on replay this count sizes the subpart list, and the next field
        // then reads one name for each entry.
        Field(out, "numSubTessellation=", 42, std::to_string(t->subparts.size()));
        std::string names;
        // The side files are written while the names are collected, one name per subpart in order
        // and separated by spaces.
        for (const TessSubpart& part : t->subparts)
            names += WriteTessellation(part, folder) + " ";
        OptionalField(out, "tessellations=", 43, names, !t->subparts.empty());
        Field(out, "isVolumetric=", 44, t->isVolumetric ? "1" : "0");
        break;
    }
    case Event_ObjectAdd: {
        const auto* o = static_cast<const ObjectAddPayload*>(e.payload);
        Header(out, 8, "Event_ObjectAdd", "ID=", o->objectId, "object added");
        Field(out, "sceneId=", 125, scene);
        Field(out, "objectID=", 46, Id(o->objectId));
        Field(out, "tessellationID=", 47, Id(o->tessellationId));
        break;
    }
    case Event_ObjectRemove:
        Header(out, 9, "Event_ObjectRemove", "ID=", *id, "object removed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "objectID=", 48, Id(*id));
        break;
    case Event_ObjectModifyTransform: {
        const auto* t = static_cast<const ObjectTransformPayload*>(e.payload);
        Header(out, 10, "Event_ObjectModifyTransform", "ID=", t->objectId, "object transform has changed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "objectID=", 49, Id(t->objectId));
        Field(out, "transform=", 50, Fixed(t->transform, 16));
        break;
    }
    case Event_ObjectModifyMaterial: {
        const auto* m = static_cast<const ObjectMaterialPayload*>(e.payload);
        Header(out, 11, "Event_ObjectModifyMaterial", "ID=", m->objectId, "object material has changed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "objectID=", 51, Id(m->objectId));
        OptionalField(out, "materialIDs=", 52, MaterialListsText(m->materialLists).substr(5),
                      !m->materialLists.empty());
        break;
    }
    case Event_MaterialAdd: {
        const auto* m = static_cast<const MaterialAddPayload*>(e.payload);
        Header(out, 15, "Event_MaterialAdd", "ID=", m->materialId, "material added");
        Field(out, "sceneId=", 125, scene);
        Field(out, "materialID=", 57, Id(m->materialId));
        Field(out, "proxyID=", 58, Id(m->proxyId));
        break;
    }
    case Event_MaterialRemove:
        Header(out, 16, "Event_MaterialRemove", "ID=", *id, "material removed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "materialID=", 59, Id(*id));
        break;
    case Event_MaterialModify: {
        const auto* m = static_cast<const Sketa::MaterialModifyArgs*>(e.payload);
        // The image files come first.
        const std::string diffuse = ImageText(m->diffuseImage, "sketajDiffuse", 64, folder);
        // Each image takes four codes, 64, 68, 72 and 77 being the first of each run. Code 76
        // between the last two runs belongs to bumpAmplitude.
        const std::string mask = ImageText(m->maskImage, "sketajMask", 68, folder);
        const std::string bump = ImageText(m->bumpImage, "sketajBump", 72, folder);
        const std::string reflection = ImageText(m->reflectionImage, "sketajReflect", 77, folder);
        Header(out, 17, "Event_MaterialModify", "ID=", m->materialId, "material parameters have changed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "materialID=", 60, Id(m->materialId));
        Field(out, "color=", 61, Fixed(m->color, 4));
        Field(out, "repeatHorizontal=", 62, m->repeatHorizontal ? "1" : "0");
        Field(out, "repeatVertical=", 63, m->repeatVertical ? "1" : "0");
        out << "   " << std::left << std::setw(20) << "diffuseImage=" << diffuse << '\n';
        out << "   " << std::left << std::setw(20) << "maskImage=" << mask << '\n';
        out << "   " << std::left << std::setw(20) << "bumpImage=" << bump << '\n';
        Field(out, "bumpAmplitude=", 76, Number(m->bumpAmplitude));
        out << "   " << std::left << std::setw(20) << "reflectionImage=" << reflection << '\n';
        Field(out, "reflectionAmplitude=", 81, Number(m->reflectionAmplitude));
        Field(out, "reflectionRoughness=", 82, Number(m->reflectionRoughness));
        break;
    }
    case Event_CameraModify: {
        const auto* c = static_cast<const CameraRecord*>(e.payload);
        // The payload carries no id for the camera, so a default pair fills the header's id
        // column.
        Header(out, 18, "Event_CameraModify", "ID=", IdPair{}, "the virtual camera parameters have changed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "position=", 85, Fixed(c->position, 3));
        Field(out, "forward=", 86, Fixed(c->forward, 3));
        Field(out, "up=", 87, Fixed(c->up, 3));
        Field(out, "viewPlane=", 88, Fixed(c->viewPlane, 2));
        Field(out, "viewPlaneDistance=", 89, Number(c->viewPlaneDistance));
        break;
    }
    case Event_LightAdd:
    case Event_LightRemove: {
        const bool add = e.kind == Event_LightAdd;
        // Codes 19 and 20 are file codes, not event kinds; KindOfTag turns them into 16 and 17.
        Header(out, add ? 19 : 20, add ? "Event_LightAdd" : "Event_LightRemove", "ID=", *id,
               add ? "a light has been added" : "a light has been removed");
        Field(out, "sceneId=", 125, scene);
        Field(out, "lightID=", add ? 90 : 91, Id(*id));
        break;
    }
    case Event_LightModify: {
        const auto* l = static_cast<const Sketa::LightModifyArgs*>(e.payload);
        Header(out, 21, "Event_LightModify", "ID=", l->lightId, "light modified");
        Field(out, "sceneId=", 125, scene);
        WriteLight(out, *l, folder);
        break;
    }
    case Event_ProxyObjectAdd:
    case Event_ProxyObjectRemove: {
        const bool add = e.kind == Event_ProxyObjectAdd;
        Header(out, add ? 12 : 14, add ? "Event_ProxyObjectAdd" : "Event_ProxyObjectRemove", "ID=", *id,
               add ? "proxy object added" : "proxy object removed");
        Field(out, "sceneID=", 125, scene);
        Field(out, "proxyID=", add ? 53 : 56, Id(*id));
        break;
    }
    case Event_ProxyObjectModify: {
        const auto* p = static_cast<const ProxyModifyPayload*>(e.payload);
        Header(out, 13, "Event_ProxyObjectModify", "ID=", p->proxyId, "proxy object modified");
        Field(out, "sceneID=", 125, scene);
        Field(out, "proxyID=", 54, Id(p->proxyId));
        std::string name;
        if (!p->parameters.empty()) {
            // A number is used up only when there are parameters to store, and the optional field
            // names a file only in that same case.
            name = "sketajProxy" + Counter(State().proxies++) + ".params";
            WriteFile(InFolder(folder, name), p->parameters.data(), p->parameters.size());
        }
        OptionalField(out, "parameters=", 55, name, !p->parameters.empty());
        break;
    }
    // Kinds without a text form end here, among them listener setup and setdown, which act on the
    // stream in JournalEvent but leave no line.
    default:
        break;
    }
}

// ---- Replay ----

// Reads white-space separated words after tags.
class Scanner {
public:
    explicit Scanner(const std::string& text) : fText(text) {}

    // The next tag's code; false at the end of the text.
    bool NextTag(int& code)
    {
        // A bracket pair whose content is not a plain number from 0 to 999 is passed over and the
        // search goes on behind it. The position moves past the ']' before the check, so each
        // round makes progress.
        while (fAt < fText.size()) {
            const size_t open = fText.find('[', fAt);
            if (open == std::string::npos)
                break;
            const size_t close = fText.find(']', open);
            if (close == std::string::npos)
                break;
            fAt = close + 1;
            char* end = nullptr;
            const std::string number = fText.substr(open + 1, close - open - 1);
            errno = 0;
            const long value = std::strtol(number.c_str(), &end, 10);
            if (!number.empty() && *end == '\0' && errno == 0 && value >= 0 && value <= 999) {
                code = static_cast<int>(value);
                return true;
            }
        }
        // Moving to the end makes later calls fail too and later words come back empty.
        fAt = fText.size();
        return false;
    }
    // Skips white space, then reads up to the next white space or '['. Stopping at the bracket
    // without consuming it means a field with too few words yields empty words, and so zeros,
    // rather than eating the next code.
    std::string Word()
    {
        while (fAt < fText.size() && std::isspace(static_cast<unsigned char>(fText[fAt])))
            ++fAt;
        const size_t start = fAt;
        while (fAt < fText.size() && !std::isspace(static_cast<unsigned char>(fText[fAt])) && fText[fAt] != '[')
            ++fAt;
        return fText.substr(start, fAt - start);
    }
    int32_t Int() { return ParseInt(Word()); }
    double Double() { return ParseDouble(Word()); }
    // Identifiers are written as unsigned 64-bit words and read back whole.
    IdPair Id()
    {
        const uint64_t first = ParseWord(Word());
        const uint64_t second = ParseWord(Word());
        return IdPair{first, second};
    }
    void Doubles(double* out, int count)
    {
        for (int i = 0; i < count; ++i)
            out[i] = Double();
    }
    // A count, bounded before anything is allocated by it: every element
    // takes at least two characters of what is left, and no list is longer
    // than kMaxReplayCount.
    size_t Count()
    {
        const int32_t value = Int();
        // Characters left, rounded up because the last element needs no separator after it. With "
        // 1 2 3" left, (6 + 1) / 2 allows three elements, and a written count of 1000 is cut to 3.
        const size_t left = (fText.size() - fAt + 1) / 2;
        return value < 0 ? 0 : std::min({size_t(value), left, kMaxReplayCount});
    }

    // The whole word must be a number that fits 32 bits, otherwise the answer is 0: "12x", an
    // empty word and "3000000000" all give 0.
    static int32_t ParseInt(const std::string& word)
    {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(word.c_str(), &end, 10);
        if (word.empty() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
            return 0;
        return static_cast<int32_t>(value);
    }
    static uint64_t ParseWord(const std::string& word)
    {
        // strtoull accepts a minus sign and wraps the value, turning "-1" into the largest 64-bit
        // number. Requiring a leading digit makes such a word 0.
        if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0])))
            return 0;
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
        return *end != '\0' || errno != 0 ? 0 : static_cast<uint64_t>(value);
    }
    static double ParseDouble(const std::string& word)
    {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        // A word with anything left over after the number counts as 0, as do labels reached when a
        // list is short of values.
        return word.empty() || *end != '\0' ? 0.0 : value;
    }

private:
    // Held by reference, so the text must outlive the scanner; a temporary string must not be
    // passed in.
    const std::string& fText;
    size_t fAt = 0;
};

// Side files are plain names in the journal folder, never paths: no
// separator, no "..", no control character.
bool PlainName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so even "a..b" does not pass. An empty name, as
    // left by a missing word, is refused too.
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative
        // and count as control characters.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

// A whole file no larger than kMaxReplayFileBytes.
bool ReadWhole(const std::string& path, std::string& bytes)
{
    // Opening at the end makes tellg report the size, so the limit is applied before any content
    // is read. An empty file is a success with empty bytes.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size < 0 || uint64_t(size) > kMaxReplayFileBytes)
        return false;
    file.seekg(0);
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

// Rebuilds a subpart from what WriteTessellation wrote. An unreadable file leaves the part as it
// was. Unknown words are skipped, and the loop ends at the end of the text or at a '[', where Word
// comes back empty.
void ReadTessellation(const std::string& path, TessSubpart& part)
{
    std::string text;
    if (!ReadWhole(path, text))
        return;
    Scanner obj(text);
    // Count words introduce the element lists; each element is its leading word and values.
    for (std::string word = obj.Word(); !word.empty(); word = obj.Word()) {
        if (word == "#numPositions" || word == "#numNormals") {
            auto& list = word == "#numPositions" ? part.positions : part.normals;
            const size_t count = obj.Count();
            for (size_t i = 0; i < count; ++i) {
                // Drops the leading "v" or "vn"; the count line has already decided which list is
                // being filled.
                obj.Word();
                std::array<double, 3> v{};
                obj.Doubles(v.data(), 3);
                list.push_back(v);
            }
        } else if (word == "#numUVs") {
            const size_t count = obj.Count();
            // Makes sure set 0 exists even for a count of 0, so a part written with one empty set
            // comes back with one empty set.
            part.uvSets.resize(std::max<size_t>(part.uvSets.size(), 1));
            for (size_t i = 0; i < count; ++i) {
                obj.Word();
                std::array<double, 2> uv{};
                obj.Doubles(uv.data(), 2);
                part.uvSets[0].push_back(uv);
            }
        } else if (word == "#numTriangles") {
            const size_t count = obj.Count();
            for (size_t i = 0; i < count; ++i) {
                obj.Word();
                std::array<uint32_t, 3> t{};
                for (uint32_t& index : t) {
                    const std::string corner = obj.Word();
                    // Only the position index before the first slash is kept, as the writer
                    // repeats one index for all three: "7//7" gives 7.
                    const int32_t k = Scanner::ParseInt(corner.substr(0, corner.find('/')));
                    // Back to counting from 0. An unreadable corner parses as 0 and becomes
                    // 4294967295 here, which the range check at the end removes.
                    index = static_cast<uint32_t>(k - 1);
                }
                part.triangles.push_back(t);
            }
        }
    }
    // A corner that names no position (a bad or missing number) would send
    // the listener past its vertex list: such triangles are not replayed.
    const size_t positions = part.positions.size();
    // Runs after the whole file is read, since only then is the number of positions final.
    part.triangles.erase(std::remove_if(part.triangles.begin(), part.triangles.end(),
                                        [positions](const std::array<uint32_t, 3>& t) {
                                            return t[0] >= positions || t[1] >= positions || t[2] >= positions;
                                        }),
                         part.triangles.end());
}

// Fills the image from a PNG named in the journal. A refused name, an oversized picture or a
// failed decode leaves the image unchanged, and the event is still replayed.
void ReadImage(const std::string& folder, const std::string& name, Sketa::Image& image)
{
    if (!PlainName(name))
        return;
    const std::string path = InFolder(folder, name);
    // The size is checked before anything is decoded.
    int width = 0, height = 0, channels = 0;
    // stbi_info reads the dimensions without decoding the pixels. The product is formed in 64 bits
    // so that large sides cannot wrap round below the limit.
    if (!stbi_info(path.c_str(), &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > kMaxReplayImageSide || height > kMaxReplayImageSide ||
        uint64_t(width) * uint64_t(height) * uint64_t(channels) > kMaxReplayImageBytes)
        return;
    // The final 0 asks for the channel count stored in the file, with one byte per channel, so the
    // pixel size below is width times height times channels.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
    if (!pixels)
        return;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * size_t(channels));
    stbi_image_free(pixels);
}

// One event being put together from its tags.
struct Replayed {
    int32_t kind = 0;
    IdPair scene;
    IdPair id;
    ListenerSettings settings;
    TessellationPayload tessellation;
    ObjectAddPayload objectAdd;
    // Starts as the identity matrix, so a transform event without a code 50 field does not replay
    // as all zeros.
    ObjectTransformPayload transform{{}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    ObjectMaterialPayload materials;
    MaterialAddPayload materialAdd;
    Sketa::MaterialModifyArgs material;
    CameraRecord camera;
    Sketa::LightModifyArgs light;
    ProxyModifyPayload proxy;

    // The address handed out as the event's payload. It points into this object, so it is valid
    // only while the object lives. Kinds not listed carry a bare id.
    const void* Payload() const
    {
        switch (kind) {
        case Event_ListenerSetup: return &settings;
        case Event_TessellationModify: return &tessellation;
        case Event_ObjectAdd: return &objectAdd;
        case Event_ObjectModifyTransform: return &transform;
        case Event_ObjectModifyMaterial: return &materials;
        case Event_MaterialAdd: return &materialAdd;
        case Event_MaterialModify: return &material;
        case Event_CameraModify: return &camera;
        case Event_LightModify: return &light;
        case Event_ProxyObjectModify: return &proxy;
        default: return &id;
        }
    }
};

// Turns a header code into an event kind. In the file the proxy events stand at 12 to 14, ahead of
// the materials, while their kinds come last: code 13 gives 20, code 15 gives 12 and code 21 gives
// 18.
int32_t KindOfTag(int tag)
{
    if (tag <= 11)
        return tag;
    if (tag <= 14)
        return tag + 7;  // 12, 13, 14: the proxy events
    return tag - 3;      // 15 to 21: materials, camera, lights
}

MaterialLists ReadMaterialLists(Scanner& in)
{
    // Each count is limited by the text still left when it is read. If the words run out, the
    // remaining lists come back empty.
    MaterialLists lists(in.Count());
    for (std::vector<IdPair>& part : lists) {
        part.resize(in.Count());
        for (IdPair& id : part)
            id = in.Id();
    }
    return lists;
}

// Returns the light record as the wanted type. If the variant holds another type it is replaced by
// a fresh record, dropping fields read so far; if it already matches it is kept, so successive
// fields add up. After code 121, for example, code 98 finds the spot light and only sets its
// colour.
template <typename Record>
Record& ReplayedLight(Replayed& e, int32_t type)
{
    if (!std::holds_alternative<Record>(e.light.record)) {
        e.light.record = Record{};
        e.light.lightType = type;
    }
    return std::get<Record>(e.light.record);
}

// Stores the words after one code in the record being built. The codes mirror those in WriteEvent,
// WriteLight and ImageText.
void ReadField(Replayed& e, int tag, Scanner& in, const std::string& folder)
{
    switch (tag) {
    case 125: e.scene = in.Id(); break;
    case 28: e.settings.tessellationQuality = in.Int(); break;
    // These events consist of a bare id, so all of their id codes share one slot, the one Payload
    // returns by default.
    case 83: case 84: case 40: case 45: case 48: case 53: case 56: case 59: case 90: case 91:
        e.id = in.Id();
        break;
    case 41: e.tessellation.tessellationId = in.Id(); break;
    case 42: e.tessellation.subparts.resize(in.Count()); break;
    case 43:
        for (TessSubpart& part : e.tessellation.subparts) {
            // One word is taken for every subpart even if its name is refused, which keeps later
            // names matched to their own subparts.
            const std::string name = in.Word();
            if (PlainName(name))
                ReadTessellation(InFolder(folder, name), part);
        }
        break;
    case 44: e.tessellation.isVolumetric = in.Int() != 0; break;
    case 46: e.objectAdd.objectId = in.Id(); break;
    case 47: e.objectAdd.tessellationId = in.Id(); break;
    case 49: e.transform.objectId = in.Id(); break;
    case 50: in.Doubles(e.transform.transform, 16); break;
    case 51: e.materials.objectId = in.Id(); break;
    case 52:
        // Code 52 occurs both in object material events and in mesh light events; the kind of the
        // current event decides where the lists go.
        if (e.kind == Event_LightModify)
            ReplayedLight<Sketa::MeshLight>(e, Sketa::kMesh).materialLists = ReadMaterialLists(in);
        else
            e.materials.materialLists = ReadMaterialLists(in);
        break;
    case 54: e.proxy.proxyId = in.Id(); break;
    case 55: {
        const std::string name = in.Word();
        std::string bytes;
        if (PlainName(name) && ReadWhole(InFolder(folder, name), bytes))
            e.proxy.parameters.assign(bytes.begin(), bytes.end());
        break;
    }
    case 115: {
        const std::string name = in.Word();
        std::string bytes;
        if (PlainName(name) && ReadWhole(InFolder(folder, name), bytes))
            ReplayedLight<Sketa::IESLight>(e, Sketa::kIES).iesData = bytes;
        break;
    }
    case 57: e.materialAdd.materialId = in.Id(); break;
    case 58: e.materialAdd.proxyId = in.Id(); break;
    case 60: e.material.materialId = in.Id(); break;
    case 61: in.Doubles(e.material.color, 4); break;
    case 62: e.material.repeatHorizontal = in.Int() != 0; break;
    case 63: e.material.repeatVertical = in.Int() != 0; break;
    case 64: case 68: case 72: case 77: in.Int(); break;  // the PNG carries the size
    case 65: case 69: case 73: case 78: in.Int(); break;
    case 66: case 70: case 74: case 79: in.Int(); break;
    case 67: ReadImage(folder, in.Word(), e.material.diffuseImage); break;
    case 71: ReadImage(folder, in.Word(), e.material.maskImage); break;
    case 75: ReadImage(folder, in.Word(), e.material.bumpImage); break;
    case 80: ReadImage(folder, in.Word(), e.material.reflectionImage); break;
    case 76: e.material.bumpAmplitude = in.Double(); break;
    case 81: e.material.reflectionAmplitude = in.Double(); break;
    case 82: e.material.reflectionRoughness = in.Double(); break;
    case 85: in.Doubles(e.camera.position, 3); break;
    case 86: in.Doubles(e.camera.forward, 3); break;
    case 87: in.Doubles(e.camera.up, 3); break;
    case 88: in.Doubles(e.camera.viewPlane, 2); break;
    case 89: e.camera.viewPlaneDistance = in.Double(); break;
    case 118: e.light.lightId = in.Id(); break;
    // The code alone selects the record type; the word after it is read and dropped.
    case 119: in.Word(); ReplayedLight<Sketa::DirectionalLight>(e, Sketa::kDirectional); break;
    case 120: in.Word(); ReplayedLight<Sketa::PointLight>(e, Sketa::kPoint); break;
    case 121: in.Word(); ReplayedLight<Sketa::SpotLight>(e, Sketa::kSpot); break;
    case 122: in.Word(); ReplayedLight<Sketa::MeshLight>(e, Sketa::kMesh); break;
    case 104: in.Doubles(ReplayedLight<Sketa::DirectionalLight>(e, 0).color, 3); break;
    case 103: in.Doubles(ReplayedLight<Sketa::DirectionalLight>(e, 0).direction, 3); break;
    case 105: ReplayedLight<Sketa::DirectionalLight>(e, 0).brightnessValue = in.Double(); break;
    case 106: ReplayedLight<Sketa::DirectionalLight>(e, 0).brightnessUnit = in.Int(); break;
    case 93: in.Doubles(ReplayedLight<Sketa::PointLight>(e, 1).color, 3); break;
    case 92: in.Doubles(ReplayedLight<Sketa::PointLight>(e, 1).position, 3); break;
    case 94: ReplayedLight<Sketa::PointLight>(e, 1).brightnessValue = in.Double(); break;
    case 95: ReplayedLight<Sketa::PointLight>(e, 1).brightnessUnit = in.Int(); break;
    case 98: in.Doubles(ReplayedLight<Sketa::SpotLight>(e, 2).color, 3); break;
    case 96: in.Doubles(ReplayedLight<Sketa::SpotLight>(e, 2).position, 3); break;
    case 97: in.Doubles(ReplayedLight<Sketa::SpotLight>(e, 2).direction, 3); break;
    case 99: ReplayedLight<Sketa::SpotLight>(e, 2).innerAngle = in.Double(); break;
    case 100: ReplayedLight<Sketa::SpotLight>(e, 2).outerAngle = in.Double(); break;
    case 101: ReplayedLight<Sketa::SpotLight>(e, 2).brightnessValue = in.Double(); break;
    case 102: ReplayedLight<Sketa::SpotLight>(e, 2).brightnessUnit = in.Int(); break;
    case 107: in.Doubles(ReplayedLight<Sketa::MeshLight>(e, 3).color, 3); break;
    case 108: ReplayedLight<Sketa::MeshLight>(e, 3).tessellationId = in.Id(); break;
    case 109:
        // The frame of an IES light is written under the mesh light's tag.
        if (auto* ies = std::get_if<Sketa::IESLight>(&e.light.record))
            in.Doubles(ies->frame.data(), 16);
        else
            in.Doubles(ReplayedLight<Sketa::MeshLight>(e, 3).transform.data(), 16);
        break;
    case 123: in.Word(); ReplayedLight<Sketa::IESLight>(e, Sketa::kIES); break;
    case 114: in.Doubles(ReplayedLight<Sketa::IESLight>(e, Sketa::kIES).color, 3); break;
    case 116: ReplayedLight<Sketa::IESLight>(e, Sketa::kIES).brightnessValue = in.Double(); break;
    case 117: ReplayedLight<Sketa::IESLight>(e, Sketa::kIES).brightnessUnit = in.Int(); break;
    case 111: ReplayedLight<Sketa::MeshLight>(e, 3).brightnessValue = in.Double(); break;
    case 112: ReplayedLight<Sketa::MeshLight>(e, 3).brightnessUnit = in.Int(); break;
    default: break;  // its words are skipped by the next tag search
    }
}

}  // namespace

// Setup opens the journal before the event is passed on, and setdown closes it only afterwards.
// While no journal is open, no side files are written either.
void JournalEvent(const SceneEvent& event, const std::string& folder)
{
    JournalState& state = State();
    if (event.kind == Event_ListenerSetup) {
        if (state.stream.is_open())
            state.stream.close();
        // Drops error bits left over from an earlier session before the file is opened anew.
        state.stream.clear();
        state.stream.open(InFolder(folder, "sketajLog.txt"), std::ios::trunc);
    }
    if (state.stream.is_open())
        WriteEvent(state.stream, event, folder);
    if (event.kind == Event_ListenerSetdown && state.stream.is_open())
        state.stream.close();
}

// Returns false only when the log cannot be read or exceeds the size limit; an empty log gives
// true with no events delivered. Damaged fields do not stop the replay, they fall back to defaults
// or zeros.
bool ReplayJournal(const std::string& folder, const std::function<void(const SceneEvent&)>& deliver)
{
    std::string text;
    // The text is held in memory before the first event goes out, so a journal reopened at the
    // same path during the replay does not cut it short.
    if (!ReadWhole(InFolder(folder, "sketajLog.txt"), text))
        return false;
    Scanner in(text);
    std::unique_ptr<Replayed> current;
    // Sends out the event gathered so far, if there is one. The payload points into the current
    // record, so the record is released only after the callback returns; a callback that needs the
    // data longer must copy it.
    auto flush = [&]() {
        if (!current)
            return;
        SceneEvent event{current->kind, current->scene, 0, current->Payload()};
        JournalEvent(event, folder);
        deliver(event);
        current.reset();
    };
    for (int tag = 0; in.NextTag(tag);) {
        // Codes 1 to 21 open an event and all others are fields, so a new field code must lie
        // outside that range. An event has no end mark: it is complete when the next header
        // appears. Fields ahead of the first header are ignored.
        if (tag >= 1 && tag <= 21) {
            flush();
            current = std::make_unique<Replayed>();
            current->kind = KindOfTag(tag);
        } else if (current) {
            ReadField(*current, tag, in, folder);
        }
    }
    // No header follows the last event, so it has to be sent out here.
    flush();
    return true;
}

}  // namespace Quorv
