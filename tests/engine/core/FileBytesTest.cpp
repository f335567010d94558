/*
 * Tests reading a whole file as a string and as a vector of bytes, using files written into a
 * temporary folder.
 */
#include "engine/core/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/engine/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        // Binary mode keeps "\r\n" as it is and empties the file first, so the same name can serve
        // each size in turn.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    TempDir folder_;
};

TEST_F(FileBytesTest, a_file_reads_back_byte_for_byte_whatever_its_size_and_content) {
    std::string longer;
    for (int i = 0; i < 70000; ++i) {
        // 31 shares no factor with 256, so every byte value turns up within 256 steps.
        longer.push_back(static_cast<char>(i * 31 % 256));
    }
    // The explicit length of 6 keeps the zero byte and what follows it.
    for (const std::string& bytes : {std::string(), std::string("a\0b\r\n\xff", 6), longer}) {
        const std::string path = Write("file.bin", bytes);
        EXPECT_EQ(Engine::ReadFileBytes(path), bytes) << bytes.size() << " bytes";
        EXPECT_EQ(Engine::ReadFileData(path), std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
            << bytes.size() << " bytes";
    }
}

TEST_F(FileBytesTest, a_missing_file_or_a_folder_reads_as_nothing) {
    EXPECT_FALSE(Engine::ReadFileBytes((folder_ / "missing.json").string()));
    // On POSIX a folder can be opened for reading and fails only at the read, so it needs a check
    // apart from the missing file.
    EXPECT_FALSE(Engine::ReadFileBytes(folder_.path().string()));
    EXPECT_FALSE(Engine::ReadFileData(folder_.path().string()));
}

}  // namespace
