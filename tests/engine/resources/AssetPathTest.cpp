/*
 * Compares AssetPath's path handling with std::filesystem, working out each expected answer from
 * the library at run time instead of listing it. One test covers staying inside a folder and
 * normal form, the other folder, stem, relative path and joining.
 */
#include "engine/core/AssetPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Engine;

// The text forms must agree with std::filesystem, which the native loader used to ask.
TEST(AssetPathTest, NormalAndInsideAgreeWithTheFilesystemLibrary) {
    for (std::string reference :
         {"a.json", "levels/level03.json", "./a.json", "a//b.json", "a/./b.json", "a/", "a/.", ".",
          "./", "levels//", "/etc/passwd", "../a.json", "a/../b.json", "a/..", ""}) {
        SCOPED_TRACE(reference);
        fs::path path(reference);
        bool inside = !reference.empty() && !path.is_absolute() && !path.has_root_directory();
        for (const auto& part : path) {
            // A ".." part rules a path out wherever it stands, even in "a/../b.json", which would
            // end up inside; Normal is then not compared.
            inside = inside && part != "..";
        }
        EXPECT_EQ(AssetPath::StaysInside(reference), inside);
        if (inside) {
            EXPECT_EQ(AssetPath::Normal(reference), path.lexically_normal().generic_string());
        }
    }
}

TEST(AssetPathTest, RelativeFolderAndStemAgreeWithTheFilesystemLibrary) {
    for (std::string file : {"a.json", "levels/level03.json", "schema/a.json", "x/y/z.json",
                             "levels/.hidden", "levels/no-extension", "a.b.json"}) {
        SCOPED_TRACE(file);
        const fs::path path(file);
        const fs::path folder = path.parent_path();
        EXPECT_EQ(AssetPath::Folder(file), folder.generic_string());
        EXPECT_EQ(AssetPath::Stem(file), path.stem().string());
        // A file at the top has an empty folder, written "." for the library. From
        // "levels/level03.json" the schema is "../schema/Note.schema.json"; from "schema/a.json"
        // it is "Note.schema.json".
        EXPECT_EQ(AssetPath::RelativeTo("schema/Note.schema.json", AssetPath::Folder(file)),
                  fs::path("schema/Note.schema.json")
                      .lexically_relative(folder.empty() ? fs::path(".") : folder)
                      .generic_string());
    }
    EXPECT_EQ(AssetPath::Joined("assets", "a.json"),
              (fs::path("assets") / "a.json").generic_string());
    // A trailing slash is not doubled: this too gives "assets/a.json".
    EXPECT_EQ(AssetPath::Joined("assets/", "a.json"),
              (fs::path("assets/") / "a.json").generic_string());
    EXPECT_EQ(AssetPath::Joined("", "a.json"), (fs::path("") / "a.json").generic_string());
}

}  // namespace
