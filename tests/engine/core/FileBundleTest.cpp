/*
 * Packs small bundles in memory, hands them to FileBundle and checks what Engine::ReadFileBytes
 * then returns. The bundle in use is static state: Use installs one, Add puts single files into
 * it, and UseNone drops it, after which Find returns null. ReadFileBytes looks there first and
 * falls back to the disk, applying the caller's size bound to bundled files too. A refused Use
 * leaves the earlier bundle in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileBundle.h"
#include "engine/core/FileBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine::FileBundle;

// A bundle as app/web/bundle.py writes it.
Bytes BundleOf(const std::vector<std::pair<std::string, std::string>>& files) {
    // Layout: eight marker bytes, the file count, then for each file its path length, path,
    // content length and content. One file "/a" holding "one" takes 8 + 4 + 4 + 2 + 4 + 3 = 25
    // bytes.
    Bytes bytes = {'G', 'U', 'L', 'P', 'D', 'A', 'T', 'A'};
    // Writes a length as four bytes, lowest first: 300 becomes 2C 01 00 00.
    auto size = [&bytes](std::size_t n) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        }
    };
    size(files.size());
    for (const auto& [path, content] : files) {
        size(path.size());
        bytes.insert(bytes.end(), path.begin(), path.end());
        size(content.size());
        bytes.insert(bytes.end(), content.begin(), content.end());
    }
    return bytes;
}

class FileBundleTest : public ::testing::Test {
protected:
    // The bundle outlives the fixture, so without this the next test would read this one's files.
    void TearDown() override { FileBundle::UseNone(); }
};

TEST_F(FileBundleTest, its_files_are_read_before_the_disk_and_within_the_callers_bound) {
    std::string why;
    ASSERT_TRUE(FileBundle::Use(BundleOf({{"/fonts/a.ttf", "font"}, {"/empty", ""}}), why)) << why;
    EXPECT_EQ(Engine::ReadFileBytes("/fonts/a.ttf", 16), "font");
    EXPECT_EQ(Engine::ReadFileBytes("/empty", 16), "");
    EXPECT_EQ(Engine::ReadFileBytes("/fonts/a.ttf", 3, &why), std::nullopt);
    EXPECT_EQ(why, "is 4 bytes; expected at most 3");
    // Not in the bundle: the disk is asked as before.
    EXPECT_EQ(Engine::ReadFileBytes("/no/such/file", 16), std::nullopt);
    FileBundle::UseNone();
    EXPECT_EQ(FileBundle::Find("/fonts/a.ttf"), nullptr);
}

TEST_F(FileBundleTest, a_file_added_later_is_read_like_the_bundles_own_and_may_replace_one) {
    std::string why;
    ASSERT_TRUE(FileBundle::Use(BundleOf({{"/i18n/de.po", "old"}}), why)) << why;
    FileBundle::Add("/i18n/fr.po", {'f', 'r'});
    FileBundle::Add("/i18n/de.po", {'n', 'e', 'w'});
    EXPECT_EQ(Engine::ReadFileBytes("/i18n/fr.po", 16), "fr");
    EXPECT_EQ(Engine::ReadFileBytes("/i18n/de.po", 16), "new");
}

TEST_F(FileBundleTest, a_bundle_cut_short_overlong_or_naming_a_file_twice_is_refused_whole) {
    // The header is 12 bytes, so keeping 10 cuts into the file count; dropping the last byte
    // leaves "tw" of the second file's content.
    const Bytes good = BundleOf({{"/a", "one"}, {"/b", "two"}});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* why;
    };
    const Case cases[] = {
        {"nothing", {}, "is not a bundle"},
        {"another file", Bytes(32, 'x'), "is not a bundle"},
        {"a header cut short", Bytes(good.begin(), good.begin() + 10), "cut short in its header"},
        {"a file cut short", Bytes(good.begin(), good.end() - 1), "cut short in its file 2 of 2"},
        {"a byte more",
         [&] {
             Bytes more = good;
             more.push_back(0);
             return more;
         }(),
         "1 bytes after its last file"},
        {"a path twice", BundleOf({{"/a", "one"}, {"/a", "two"}}), "holds /a twice"},
    };
    std::string why;
    // Put in use before the bad cases, so that each refusal can be seen to leave it untouched.
    ASSERT_TRUE(FileBundle::Use(BundleOf({{"/kept", "yes"}}), why));
    for (const Case& c : cases) {
        EXPECT_FALSE(FileBundle::Use(c.bytes, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(FileBundle::Find("/kept"), nullptr) << c.what << ": the bundle in use stays";
    }
}

}  // namespace
