// The named-resource table: built-in texts, replacement, exact keys and the
// disk override.
#include "gl/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Quorv;

std::string Text(const std::vector<char>& bytes)
{
    // The bytes carry no terminator, so the string is built from the range and not from a pointer.
    return std::string(bytes.begin(), bytes.end());
}

// The test program embeds tests/gl/data/Resources as its built-in texts.
TEST(Resources, BuiltInTextsAreFoundByExactKeyWithoutTerminator)
{
    Resources resources(nullptr);
    std::vector<char> bytes{'x'};
    ASSERT_TRUE(resources.GetResource("/GLSL/Sample.frag", bytes));
    EXPECT_EQ(Text(bytes), "void main() {}\n");
    EXPECT_FALSE(resources.GetResource("/GLSL/sample.frag", bytes)) << "keys are case-sensitive";
    // On a miss this form empties the vector, which still held the text of the previous hit. The
    // pointer form below leaves its outputs alone instead.
    EXPECT_TRUE(bytes.empty());

    // The odd pointer and size are only markers to show whether a miss writes to them; the pointer
    // is not read through before a hit has replaced it.
    const char* data = reinterpret_cast<const char*>(0x1);
    uint64_t size = 77;
    EXPECT_FALSE(Resources::GetResource("/GLSL/Missing.frag", &data, &size));
    EXPECT_EQ(size, 77u) << "a miss leaves the outputs as they were";
    ASSERT_TRUE(Resources::GetResource("/GLSL/Shared.vert", &data, &size));
    EXPECT_EQ(std::string(data, size), "uniform float u;\n");
}

TEST(Resources, NewResourceReplacesOrAddsOneKeyOnly)
{
    Resources resources(nullptr);
    resources.NewResource("/GLSL/Added.vert", std::vector<char>{'a', 'b'});
    // The second text under the same key takes the place of the first, so the result is "c" and
    // not "abc".
    resources.NewResource("/GLSL/Added.vert", std::vector<char>{'c'});
    std::vector<char> bytes;
    ASSERT_TRUE(resources.GetResource("/GLSL/Added.vert", bytes));
    EXPECT_EQ(Text(bytes), "c");
    // An empty text is still a resource: the lookup returns true with no bytes. Only the return
    // value tells it from a miss.
    resources.NewResource("/GLSL/Empty.vert", std::vector<char>{});
    EXPECT_TRUE(resources.GetResource("/GLSL/Empty.vert", bytes));
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(resources.GetResource("/GLSL/Shared.vert", bytes));
    EXPECT_EQ(Text(bytes), "uniform float u;\n") << "other keys keep their texts";
}

TEST(Resources, DiskOverrideKeysFilesByThePathAfterResources)
{
    Resources resources(nullptr);
    // The count is static, not kept per object, so the test compares it with its value before the
    // load.
    const size_t before = Resources::Count();
    LoadResourcesFromFolder(resources, std::string(YD_TEST_DATA_DIR) + "/disk");
    std::vector<char> bytes;
    ASSERT_TRUE(resources.GetResource("/GLSL/Sample.frag", bytes));
    EXPECT_EQ(Text(bytes), "replaced text\n");
    ASSERT_TRUE(resources.GetResource("/a", bytes)) << "a slash and one character follow Resources";
    EXPECT_EQ(Text(bytes), "x");
    EXPECT_FALSE(resources.GetResource("/GLSL/Empty.frag", bytes)) << "empty files are skipped";
    EXPECT_FALSE(resources.GetResource("/Loose.frag", bytes));
    // Sample.frag replaces a built-in key and adds nothing; "/a" is the one new key.
    EXPECT_EQ(Resources::Count(), before + 1);
}

TEST(Resources, DiskOverrideSkipsFilesAboveTheSizeLimit)
{
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("quorv-resources-" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources" / "GLSL");
    { std::ofstream(root / "Resources" / "GLSL" / "Small.frag") << "small\n"; }
    { std::ofstream(root / "Resources" / "GLSL" / "Huge.frag") << "x"; }
    // The stream above was a temporary and is already closed, so the file can be resized. Growing
    // it to one byte over the limit needs no such amount of data to be written; the added bytes
    // read as zero.
    fs::resize_file(root / "Resources" / "GLSL" / "Huge.frag", kMaxResourceBytes + 1);
    { std::ofstream(root / "Resources" / "GLSL" / "Limit.frag") << "y"; }
    // A file of exactly the limit must still load, so the limit is inclusive.
    fs::resize_file(root / "Resources" / "GLSL" / "Limit.frag", kMaxResourceBytes);
    // A pipe is no plain file: reading it would block the walk.
    ASSERT_EQ(::mkfifo((root / "Resources" / "GLSL" / "Pipe.frag").c_str(), 0600), 0);

    Resources resources(nullptr);
    LoadResourcesFromFolder(resources, root.string());
    std::vector<char> bytes;
    ASSERT_TRUE(resources.GetResource("/GLSL/Small.frag", bytes));
    EXPECT_EQ(Text(bytes), "small\n");
    EXPECT_FALSE(resources.GetResource("/GLSL/Huge.frag", bytes));
    EXPECT_FALSE(resources.GetResource("/GLSL/Pipe.frag", bytes));
    ASSERT_TRUE(resources.GetResource("/GLSL/Limit.frag", bytes));
    // The full size comes back along with the one byte written at the start.
    EXPECT_EQ(bytes.size(), kMaxResourceBytes);
    EXPECT_EQ(bytes[0], 'y');
    resources.NewResource("/GLSL/Limit.frag", std::vector<char>{});  // give the buffer back

    LoadResourcesFromFolder(resources, (root / "absent").string());  // no folder: nothing, no throw
    fs::remove_all(root);
}

TEST(Resources, DiskOverrideEntersFoldersDownToTheDepthLimitOnly)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("quorv-resource-depth-" + std::to_string(::getpid()));
    // Below Resources (depth 0), a file inside n folders lies at depth n + 1.
    auto nested = [&](int folders, const std::string& file) {
        // Builds the folders and the expected key side by side: two folders and "F" give
        // Resources/a/a/F on disk and the key "/a/a/F".
        fs::path dir = root / "Resources";
        std::string key;
        for (int i = 0; i < folders; ++i) {
            dir /= "a";
            key += "/a";
        }
        fs::create_directories(dir);
        // Each file holds its own name, so the text found also proves which file was loaded.
        std::ofstream(dir / file) << file;
        return key + "/" + file;
    };
    // One folder fewer than the limit puts this file exactly at the limit depth, the last one
    // still read. The next file lies one folder deeper in the same chain and must be left out.
    const std::string deepest = nested(kMaxResourceFolderDepth - 1, "Deepest.frag");
    const std::string tooDeep = nested(kMaxResourceFolderDepth, "TooDeep.frag");

    Resources resources(nullptr);
    LoadResourcesFromFolder(resources, root.string());
    std::vector<char> bytes;
    ASSERT_TRUE(resources.GetResource(deepest, bytes));
    EXPECT_EQ(Text(bytes), "Deepest.frag");
    EXPECT_FALSE(resources.GetResource(tooDeep, bytes));
    fs::remove_all(root);
}

}  // namespace
