/*
 * Checks Engine::ReadFileBytes and ReadFileData against real files in a temporary folder: what
 * they return for regular files up to a size bound, and what reason they give when they refuse.
 * Each test makes its own TempDir, so no files are shared. A refusal comes back as an empty
 * optional with the reason in the string passed as the last argument, which stays empty on
 * success.
 */
#include "engine/core/FileBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/engine/platform/TempDir.h"
#include "tests/engine/platform/WhereModesBind.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMost = 100000;

TEST(FileBytes, a_file_reads_back_byte_for_byte_whatever_its_size_and_content_up_to_the_bound) {
    TempDir folder;
    std::string most;
    // 31 is odd, so i * 31 % 256 runs through all 256 byte values before it repeats.
    for (std::size_t i = 0; i < kMost; ++i) {
        most.push_back(static_cast<char>(i * 31 % 256));
    }
    // The explicit length 6 keeps the bytes after the NUL; without it the string would end at "a".
    // The last content is exactly kMost bytes, the largest size still accepted.
    for (const std::string& bytes : {std::string(), std::string("a\0b\r\n\xff", 6), most}) {
        folder.Write("file.bin", bytes);
        const std::string path = (folder / "file.bin").string();
        std::string why;
        EXPECT_EQ(Engine::ReadFileBytes(path, kMost, &why), bytes) << bytes.size() << ": " << why;
        EXPECT_EQ(Engine::ReadFileData(path, kMost),
                  std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
            << bytes.size() << " bytes";
    }
}

// Nothing here may block: a FIFO with no writer and an endless device are refused on sight.
TEST(FileBytes, anything_but_a_regular_file_within_the_bound_is_refused_at_once_saying_why) {
    TempDir folder;
    folder.Write("regular", "bytes");
    folder.Write("one-over", std::string(kMost + 1, 'x'));
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink(folder / "regular", folder / "link-to-regular");
    fs::create_symlink(folder / "fifo", folder / "link-to-fifo");
    folder.Write("huge", "");
    // 20 << 30 is 21474836480, too large for a 32-bit int, hence the wide type. Resizing sets the
    // length without writing that much data.
    fs::resize_file(folder / "huge", std::uintmax_t{20} << 30);
    struct Case {
        fs::path path;
        const char* why;
    };
    const Case cases[] = {
        {folder / "link-to-regular", ""},
        {folder / "missing", "cannot be read (no such file or directory)"},
        {folder.path(), "is a folder; expected a regular file"},
        {folder / "fifo", "is a FIFO; expected a regular file"},
        {folder / "link-to-fifo", "is a FIFO; expected a regular file"},
        {"/dev/zero", "is a character device; expected a regular file"},
        {folder / "one-over", "is 100001 bytes; expected at most 100000"},
        {folder / "huge", "is 21474836480 bytes; expected at most 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        const bool read = Engine::ReadFileData(c.path.string(), kMost, &why).has_value();
        // An empty reason in the table marks the one case that must succeed, the link to a regular
        // file.
        EXPECT_EQ(read, *c.why == '\0');
        EXPECT_EQ(why, c.why);
    }
}

TEST(FileBytes, a_file_its_reader_may_not_open_says_permission_denied) {
    TempDir folder;
    folder.Write("secret", "bytes");
    // Mode 0 shuts out the owner as well, but not a superuser, so the check below depends on who
    // runs it.
    ASSERT_EQ(chmod((folder / "secret").c_str(), 0), 0);
    EXPECT_TRUE(WhereModesBind({folder.path()}, [&] {
        std::string why;
        return !Engine::ReadFileBytes((folder / "secret").string(), kMost, &why) &&
               why == "cannot be read (permission denied)";
    }));
}

}  // namespace
