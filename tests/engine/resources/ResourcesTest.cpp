/*
 * Exercises the Resources store by loading folders of JSON assets into a few small classes and
 * checking values, references, messages and object addresses. The fixture resets the static store,
 * registers the classes with bases before subclasses, and supplies a temporary folder that
 * WriteGoodFolder fills with five valid assets. The two large tables of bad input load that folder
 * first, then a bad one, compare the whole message, and check that the earlier assets are still
 * there. The last tests cover reloading in place and checking without applying.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <typeindex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/engine/platform/WhereModesBind.h"

using namespace Engine;

namespace {

// A small family of asset classes shaped like the game's: a registered base that a registry
// loads by, two settings classes under it, and plain assets reached by reference.
struct AutoLoaded : Asset {};

// Spawn is a plain struct, not an asset: its Read is no override, and the reader runs it for each
// entry of the list. Messages name an entry by its index, as in foodSpawnSettings[4].foodIndex.
struct Level : Asset {
    struct Spawn {
        float delay = 0.0f;
        int foodIndex = 0;
        void Read(AssetReader& reader) {
            reader.Read("delay", delay);
            reader.Read("foodIndex", foodIndex);
        }
    };
    std::vector<Spawn> foodSpawnSettings;
    void Read(AssetReader& reader) override { reader.Read("foodSpawnSettings", foodSpawnSettings); }
};

// Covers the kinds of field a class can have: Read fails the load when the key is missing,
// ReadOptional leaves the member's initial value. The names read here are also the known fields:
// apart from $schema and class, a key that no call names is refused, so a misspelt optional field
// cannot pass unnoticed.
struct GameSettings : AutoLoaded {
    float conveyorLength = 0.0f;
    bool pushFoodWhileVomiting = false;
    int junkFoodPrefabStartIndex = 100;
    float junkFoodFinalResultImpact = 0.5f;
    std::string title;
    std::vector<float> foodSpeed;
    // Filled with pointers to assets the store owns, not copies; a reload keeps a surviving level
    // at the same address and renews this list.
    std::vector<const Level*> levels;
    void Read(AssetReader& reader) override {
        AutoLoaded::Read(reader);
        reader.Read("conveyorLength", conveyorLength);
        reader.Read("pushFoodWhileVomiting", pushFoodWhileVomiting);
        reader.ReadOptional("junkFoodPrefabStartIndex", junkFoodPrefabStartIndex);
        reader.ReadOptional("junkFoodFinalResultImpact", junkFoodFinalResultImpact);
        reader.ReadOptional("title", title);
        reader.Read("foodSpeed", foodSpeed);
        reader.Read("levels", levels);
    }
};

struct PlayerSetting : AutoLoaded {
    float maxHeadScale = 1.0f;
    void Read(AssetReader& reader) override {
        reader.Read("maxHeadScale", maxHeadScale);
        // Runs after the value is in the member, and refuses zero too. Fail takes the field and
        // what was expected, and the message adds the value found: "maxHeadScale is -2; expected a
        // number above 0".
        if (maxHeadScale <= 0.0f) {
            reader.Fail("maxHeadScale", "a number above 0");
        }
    }
};

// Covers an object read into a nested struct, and vectors and colours written as lists of numbers.
// A vector needs exactly its count of numbers, while a colour may have three or four, each from 0
// to 1.
struct CameraSettings : Asset {
    struct Pose {
        Vector3 localPosition;
        Vector3 localRotation;
        float fov = 60.0f;
        void Read(AssetReader& reader) {
            reader.Read("localPosition", localPosition);
            reader.Read("localRotation", localRotation);
            reader.ReadOptional("fov", fov);
        }
    };
    Pose stateStart;
    Color tint = Color::white();
    Vector2 offset;
    void Read(AssetReader& reader) override {
        reader.Read("stateStart", stateStart);
        reader.ReadOptional("tint", tint);
        reader.ReadOptional("offset", offset);
    }
};

const char* kLevel = R"({"class": "Level", "foodSpawnSettings": [{"delay": 0.5, "foodIndex": 1}]})";
const char* kPlayer = R"({"class": "PlayerSetting", "maxHeadScale": 1.5})";
// title and junkFoodPrefabStartIndex are left out so that a test can see their defaults. The
// levels stand in reverse order, one with a leading "./", to show that order is kept and that such
// a spelling still reaches the asset. Loading this text needs both level files in the folder.
const char* kGame = R"({
  "class": "GameSettings",
  "conveyorLength": 4.5,
  "pushFoodWhileVomiting": true,
  "junkFoodFinalResultImpact": 0.25,
  "foodSpeed": [1, 1.5, 2],
  "levels": ["levels/level02.json", "./levels/level01.json"]
})";
const char* kCamera = R"({
  "class": "CameraSettings",
  "stateStart": {"localPosition": [0, 1.5, -3], "localRotation": [10, 0, 0]},
  "tint": [1, 0.5, 0]
})";

struct ResourcesTest : testing::Test {
    void SetUp() override {
        Log::SetEcho(false);
        // Reset comes first because registrations outlast a test, and AutoLoaded must be
        // registered before the classes that name it as base, or RegisterClass throws.
        Resources::Reset();
        Resources::RegisterClass<AutoLoaded>("AutoLoaded");
        Resources::RegisterClass<Level>("Level");
        Resources::RegisterClass<GameSettings, AutoLoaded>("GameSettings");
        Resources::RegisterClass<PlayerSetting, AutoLoaded>("PlayerSetting");
        Resources::RegisterClass<CameraSettings>("CameraSettings");
    }
    void TearDown() override { Resources::Reset(); }

    // Writes five assets and one text file that the loader passes over; tests count on the five.
    // Files of other names already in the folder stay there.
    void WriteGoodFolder() {
        dir.Write("levels/level01.json", kLevel);
        dir.Write("levels/level02.json", kLevel);
        dir.Write("z/player.json", kPlayer);
        dir.Write("game.json", kGame);
        dir.Write("camera.json", kCamera);
        dir.Write("notes.txt", "not an asset");
    }

    TempDir dir;
};

// {"a": {"a": ... 1 ...}}, `depth` objects deep.
std::string Nested(int depth) {
    // Each level adds five characters in front and a brace behind, so Nested(100000) is 600001
    // characters: under the 1048576-byte bound of a file, which leaves the depth as the ground for
    // refusal. In the camera case 42 characters and one open object come before it, so its 64th
    // object is the 65th in all and opens at column 42 + 63 * 5 + 1 = 358.
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"a":)";
    }
    text += "1";
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

template <typename T>
std::vector<std::string> PathsOf(const std::vector<const T*>& assets) {
    std::vector<std::string> paths;
    for (const T* asset : assets) {
        paths.push_back(asset->path());
    }
    return paths;
}

}  // namespace

TEST_F(ResourcesTest, fields_of_every_kind_are_read_and_optional_ones_keep_their_defaults) {
    WriteGoodFolder();
    Resources::LoadFolder(dir.path());

    const GameSettings* game = Resources::Load<GameSettings>("game.json");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->name(), "game");
    EXPECT_EQ(game->className(), "GameSettings");
    EXPECT_FLOAT_EQ(game->conveyorLength, 4.5f);
    EXPECT_TRUE(game->pushFoodWhileVomiting);
    // The file leaves this out, so 100 is the member's initial value; the 0.25 below is given and
    // replaces the default of 0.5.
    EXPECT_EQ(game->junkFoodPrefabStartIndex, 100);
    EXPECT_FLOAT_EQ(game->junkFoodFinalResultImpact, 0.25f);
    EXPECT_EQ(game->title, "");
    EXPECT_EQ(game->foodSpeed, (std::vector<float>{1.0f, 1.5f, 2.0f}));

    // References land on the store's own objects, in the order the file lists them.
    ASSERT_EQ(game->levels.size(), 2u);
    // These compare addresses, not contents: both level files hold the same text, so equal values
    // would prove nothing about which one a reference reached.
    EXPECT_EQ(game->levels[0], Resources::Load<Level>("levels/level02.json"));
    EXPECT_EQ(game->levels[1], Resources::Load<Level>("levels/level01.json"));
    ASSERT_EQ(game->levels[1]->foodSpawnSettings.size(), 1u);
    EXPECT_FLOAT_EQ(game->levels[1]->foodSpawnSettings[0].delay, 0.5f);
    EXPECT_EQ(game->levels[1]->foodSpawnSettings[0].foodIndex, 1);

    const CameraSettings* camera = Resources::Load<CameraSettings>("camera.json");
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->stateStart.localPosition.z, -3.0f);
    EXPECT_FLOAT_EQ(camera->stateStart.localRotation.x, 10.0f);
    EXPECT_FLOAT_EQ(camera->stateStart.fov, 60.0f);
    EXPECT_FLOAT_EQ(camera->tint.g, 0.5f);
    EXPECT_FLOAT_EQ(camera->tint.a, 1.0f);
    EXPECT_FLOAT_EQ(camera->offset.x, 0.0f);

    // An asset of another class and a path with no asset both give null rather than an error.
    EXPECT_EQ(Resources::Load<Level>("game.json"), nullptr);
    EXPECT_EQ(Resources::Load<Level>("levels/missing.json"), nullptr);
}

// A number range's float ends are compared as they are written: 0.1 is in 0.1..2.5 although the
// float 0.1f is a little above 0.1, and a hair beyond either end is out.
TEST_F(ResourcesTest, a_number_at_either_end_of_its_range_as_written_is_in_and_a_hair_beyond_out) {
    // Local to the test and registered on top of the fixture's classes; the folder holds just this
    // one file, rewritten for each case.
    struct Tuned : Asset {
        float speed = 0.0f;
        void Read(AssetReader& reader) override {
            reader.Read(Field<float>{.name = "speed", .range = {0.1f, 2.5f}}, speed);
        }
    };
    Resources::RegisterClass<Tuned>("Tuned");
    // The numbers sit where a simpler comparison goes wrong. As a double, 0.1 is below 0.1f (about
    // 0.1000000015), so comparing with the widened float would refuse it. Rounding the written
    // number to float first would instead let in 0.0999999999, which becomes 0.1f, and
    // 2.5000000001, which becomes 2.5f.
    const struct {
        const char* written;
        bool in;
    } cases[] = {
        {"0.1", true},           {"0.1000000001", true},  {"0.10000001", true},
        {"0.0999999999", false}, {"0.09999999", false},   {"1", true},
        {"2.5", true},           {"2.5000000001", false}, {"2.4999999", true},
        {"-0.1", false},
    };
    for (const auto& c : cases) {
        dir.Write("tuned.json", std::string(R"({"class": "Tuned", "speed": )") + c.written + "}");
        if (c.in) {
            EXPECT_NO_THROW(Resources::LoadFolder(dir.path())) << c.written;
        } else {
            EXPECT_THROW(Resources::LoadFolder(dir.path()), AssetError) << c.written;
        }
    }
}

TEST_F(ResourcesTest, load_all_returns_the_class_and_its_subclasses_sorted_by_path) {
    WriteGoodFolder();
    Resources::LoadFolder(dir.path());

    // Asking for the base finds both subclasses, since each was registered with AutoLoaded as its
    // base. The order is that of the paths, not of registration or writing.
    auto settings = Resources::LoadAll<AutoLoaded>();
    EXPECT_EQ(PathsOf(settings), (std::vector<std::string>{"game.json", "z/player.json"}));
    // What a settings registry keyed by exact class sees.
    EXPECT_EQ(std::type_index(typeid(*settings[0])), std::type_index(typeid(GameSettings)));
    EXPECT_EQ(std::type_index(typeid(*settings[1])), std::type_index(typeid(PlayerSetting)));

    EXPECT_EQ(PathsOf(Resources::LoadAll<PlayerSetting>()),
              (std::vector<std::string>{"z/player.json"}));
    EXPECT_EQ(PathsOf(Resources::LoadAll<Level>()),
              (std::vector<std::string>{"levels/level01.json", "levels/level02.json"}));
    EXPECT_EQ(PathsOf(Resources::LoadAll<Asset>()),
              (std::vector<std::string>{"camera.json", "game.json", "levels/level01.json",
                                        "levels/level02.json", "z/player.json"}));
    EXPECT_EQ(PathsOf(Resources::LoadAll<Asset>("levels")),
              (std::vector<std::string>{"levels/level01.json", "levels/level02.json"}));
    EXPECT_TRUE(Resources::LoadAll<AutoLoaded>("level").empty());
}

// Each case replaces or adds one file in an otherwise good folder and pins the whole message, so a
// change of wording in the loader has to be made here too.
TEST_F(ResourcesTest, each_kind_of_bad_asset_stops_loading_with_one_message) {
    struct Case {
        const char* what;
        const char* file;
        // A std::string because some texts are built. The oversized one is a valid 45-byte asset
        // followed by 1048576 spaces, 1048621 bytes in all, so nothing but its size can be at
        // fault. The nested lists are 200000 opening brackets, of which the 65th is the first
        // beyond the limit, hence column 65.
        std::string text;
        const char* message;  // after "<folder>/"
    };
    // Lines and columns count from 1. In the invalid JSON, two spaces, the 19 characters of the
    // quoted key, a colon, a space and the bracket fill columns 1 to 24, so the stray brace is
    // column 25. For a repeated key the position is that of its opening quote, and only keys of
    // the same object clash: the "delay" of another list entry is not a repeat.
    const Case cases[] = {
        {"invalid JSON", "levels/level01.json",
         "{\"class\": \"Level\",\n  \"foodSpawnSettings\": [}",
         "levels/level01.json: line 2, column 25: not valid JSON (syntax error while parsing "
         "value - unexpected '}'; expected '[', '{', or a literal)"},
        {"empty file", "levels/level01.json", "",
         "levels/level01.json: line 1, column 1: not valid JSON (syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal)"},
        {"not an object", "levels/level01.json", "[1, 2]",
         "levels/level01.json: the file holds a list; expected an object with a \"class\""},
        {"no class", "levels/level01.json", R"({"foodSpawnSettings": []})",
         "levels/level01.json: has no \"class\"; expected the name of an asset class"},
        {"unknown class", "levels/level01.json", R"({"class": "Levle"})",
         "levels/level01.json: class is \"Levle\"; expected one of AutoLoaded, CameraSettings, "
         "GameSettings, Level, PlayerSetting"},
        {"missing field", "levels/level01.json", R"({"class": "Level"})",
         "levels/level01.json: foodSpawnSettings is missing; expected a list"},
        {"wrong type in a list entry", "levels/level03.json",
         R"({"class": "Level", "foodSpawnSettings": [{"delay": 0, "foodIndex": 0},
             {"delay": 0, "foodIndex": 0}, {"delay": 0, "foodIndex": 0},
             {"delay": 0, "foodIndex": 0}, {"delay": 1, "foodIndex": "x"}]})",
         "levels/level03.json: foodSpawnSettings[4].foodIndex is \"x\"; expected an integer"},
        {"fraction for an integer", "game.json",
         R"({"class": "GameSettings", "conveyorLength": 1, "pushFoodWhileVomiting": false,
             "junkFoodPrefabStartIndex": 2.5, "foodSpeed": [], "levels": []})",
         "game.json: junkFoodPrefabStartIndex is 2.5; expected an integer"},
        {"short vector", "camera.json",
         R"({"class": "CameraSettings", "stateStart": {"localPosition": [0, 1],
             "localRotation": [0, 0, 0]}})",
         "camera.json: stateStart.localPosition is [0,1]; expected a list of 3 numbers"},
        {"text for a bool", "game.json",
         R"({"class": "GameSettings", "conveyorLength": 1, "pushFoodWhileVomiting": "yes",
             "foodSpeed": [], "levels": []})",
         "game.json: pushFoodWhileVomiting is \"yes\"; expected true or false"},
        {"colour channel out of range", "camera.json",
         R"({"class": "CameraSettings", "stateStart": {"localPosition": [0, 1, 0],
             "localRotation": [0, 0, 0]}, "tint": [1, 2, 0]})",
         "camera.json: tint is [1,2,0]; expected a list of 3 or 4 numbers from 0 to 1"},
        {"value the class rejects", "z/player.json",
         R"({"class": "PlayerSetting", "maxHeadScale": -2})",
         "z/player.json: maxHeadScale is -2; expected a number above 0"},
        {"missing referenced file", "game.json",
         R"({"class": "GameSettings", "conveyorLength": 1, "pushFoodWhileVomiting": false,
             "foodSpeed": [1], "levels": ["levels/level09.json"]})",
         "game.json: levels[0] refers to \"levels/level09.json\", which does not exist; "
         "expected a path to a Level asset"},
        {"reference to another class", "game.json",
         R"({"class": "GameSettings", "conveyorLength": 1, "pushFoodWhileVomiting": false,
             "foodSpeed": [1], "levels": ["z/player.json"]})",
         "game.json: levels[0] refers to \"z/player.json\", a PlayerSetting; expected a path "
         "to a Level asset"},
        {"reference leaving the folder", "game.json",
         R"({"class": "GameSettings", "conveyorLength": 1, "pushFoodWhileVomiting": false,
             "foodSpeed": [1], "levels": ["levels/../../outside.json"]})",
         "game.json: levels[0] is \"levels/../../outside.json\"; expected a path inside assets/ "
         "(no \"..\", not absolute)"},
        {"absolute reference", "game.json",
         R"({"class": "GameSettings", "conveyorLength": 1, "pushFoodWhileVomiting": false,
             "foodSpeed": [1], "levels": ["/etc/passwd"]})",
         "game.json: levels[0] is \"/etc/passwd\"; expected a path inside assets/ (no \"..\", "
         "not absolute)"},
        {"misspelt optional field", "z/player.json",
         R"({"class": "PlayerSetting", "maxHeadScale": 2, "maxHeadScal": 3})",
         "z/player.json: maxHeadScal is not a known field; did you mean maxHeadScale?"},
        {"misspelt required field", "z/player.json",
         R"({"class": "PlayerSetting", "maxHaedScale": 2})",
         "z/player.json: maxHaedScale is not a known field; did you mean maxHeadScale?"},
        {"misspelt field of a list entry", "levels/level01.json",
         R"({"class": "Level", "foodSpawnSettings": [{"delay": 0.5, "foodIndex": 1,
             "foodIndx": 2}]})",
         "levels/level01.json: foodSpawnSettings[0].foodIndx is not a known field; did you mean "
         "foodIndex?"},
        {"field like no other", "z/player.json",
         R"({"class": "PlayerSetting", "maxHeadScale": 2, "colour": [1, 0, 0]})",
         "z/player.json: colour is not a known field; expected one of $schema, class, "
         "maxHeadScale"},
        {"number beyond a float", "z/player.json",
         R"({"class": "PlayerSetting", "maxHeadScale": 1e39})",
         "z/player.json: maxHeadScale is 1e+39; expected a number"},
        {"number beyond a double", "z/player.json",
         R"({"class": "PlayerSetting", "maxHeadScale": 1e400})",
         "z/player.json: holds a number too large to read; expected numbers within the range "
         "of a double (about 1.8e308)"},
        {"schema of another class", "levels/level01.json",
         R"({"$schema": "../schema/PlayerSetting.schema.json", "class": "Level",
             "foodSpawnSettings": [{"delay": 0.5, "foodIndex": 1}]})",
         "levels/level01.json: $schema is \"../schema/PlayerSetting.schema.json\"; expected "
         "\"../schema/Level.schema.json\""},
        {"schema outside the schema folder", "z/player.json",
         R"({"$schema": "https://example.com/player.json", "class": "PlayerSetting",
             "maxHeadScale": 2})",
         "z/player.json: $schema is \"https://example.com/player.json\"; expected "
         "\"../schema/PlayerSetting.schema.json\""},
        {"a key given twice", "levels/level01.json",
         "{\"class\": \"Level\",\n  \"foodSpawnSettings\": [],\n  \"foodSpawnSettings\": []}",
         "levels/level01.json: line 3, column 3: \"foodSpawnSettings\" is given again (first at "
         "line 2, column 3); expected each key once in an object"},
        {"a key given twice in a list entry", "levels/level01.json",
         "{\"class\": \"Level\", \"foodSpawnSettings\": [{\"delay\": 0, \"foodIndex\": 1},\n"
         "  {\"delay\": 0,\n   \"foodIndex\": 1, \"delay\": 2}]}",
         "levels/level01.json: line 3, column 20: \"delay\" is given again (first at line 2, "
         "column 4); expected each key once in an object"},
        {"a file past the bound", "z/player.json",
         R"({"class": "PlayerSetting", "maxHeadScale": 2})" + std::string(1 << 20, ' '),
         "z/player.json: is 1048621 bytes; expected at most 1048576"},
        {"200,000 nested lists", "levels/level01.json", std::string(200000, '['),
         "levels/level01.json: line 1, column 65: nested deeper than 64 lists and objects; "
         "expected at most 64"},
        {"deep objects inside a field", "camera.json",
         std::string(R"({"class": "CameraSettings", "stateStart": )") + Nested(100000) + "}",
         "camera.json: line 1, column 358: nested deeper than 64 lists and objects; expected "
         "at most 64"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so files of one case cannot affect the next. The case's file is
        // written last and replaces a good file of the same name.
        TempDir folder;
        folder.Write("levels/level01.json", kLevel);
        folder.Write("z/player.json", kPlayer);
        folder.Write("outside.json", kLevel);
        folder.Write(c.file, c.text);
        // A good load first: a bad one must leave it in place.
        WriteGoodFolder();
        Resources::LoadFolder(dir.path());
        try {
            Resources::LoadFolder(folder.path());
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), folder.path().generic_string() + "/" + c.message) << c.what;
        }
        // Five is the count of the good folder; the bad one holds four files at most, so a store
        // taken over by its content would show.
        EXPECT_EQ(Resources::LoadAll<Asset>().size(), 5u) << c.what;
    }
}

TEST_F(ResourcesTest, a_required_class_missing_or_doubled_stops_the_load) {
    // The requirement is kept in the store and applies to the loads that follow, so the good
    // folder must meet it too: it has one of each.
    Resources::RequireExactlyOne<GameSettings>();
    Resources::RequireExactlyOne<PlayerSetting>();
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        const char* message;  // after "<folder>"
    };
    // Cases with game.json also write both levels it refers to; without them the load would have a
    // missing reference to report as well. Missing classes are reported together, while a doubled
    // one is named with the paths of its assets in order.
    const Case cases[] = {
        {"an empty folder",
         {},
         ": has no GameSettings, PlayerSetting assets; expected exactly "
         "one of each"},
        {"no settings",
         {{"levels/level01.json", kLevel}},
         ": has no GameSettings, PlayerSetting "
         "assets; expected exactly one of each"},
        {"no player",
         {{"levels/level01.json", kLevel}, {"levels/level02.json", kLevel}, {"game.json", kGame}},
         ": has no PlayerSetting asset; expected exactly one"},
        {"two players",
         {{"levels/level01.json", kLevel},
          {"levels/level02.json", kLevel},
          {"game.json", kGame},
          {"a.json", kPlayer},
          {"z/player.json", kPlayer}},
         ": has 2 PlayerSetting assets (a.json, z/player.json); expected exactly one"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        for (const auto& [path, text] : c.files) {
            folder.Write(path, text);
        }
        WriteGoodFolder();
        Resources::LoadFolder(dir.path());
        try {
            Resources::LoadFolder(folder.path());
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), folder.path().generic_string() + c.message) << c.what;
        }
        EXPECT_EQ(Resources::LoadAll<PlayerSetting>().size(), 1u) << c.what;
    }
}

// Assets come from the folder given, whatever its links point at: a link to a file inside it
// loads, a link out of it is refused, and the schema folder is never read as assets.
TEST_F(ResourcesTest, links_out_of_the_folder_are_refused_and_the_schema_folder_is_skipped) {
    namespace fs = std::filesystem;
    TempDir outside;
    outside.Write("level.json", kLevel);
    outside.Write("more/level.json", kLevel);
    WriteGoodFolder();
    // This object has no "class", so reading it as an asset would stop the load.
    dir.Write("schema/Level.schema.json", R"({"type": "object"})");
    // The link points inside the folder and loads as an asset of its own, under the link's path.
    fs::create_symlink(dir / "levels/level01.json", dir / "levels/level03.json");
    Resources::LoadFolder(dir.path());
    EXPECT_EQ(PathsOf(Resources::LoadAll<Level>()),
              (std::vector<std::string>{"levels/level01.json", "levels/level02.json",
                                        "levels/level03.json"}));

    // Messages show the link's target fully resolved, so the expected text does too, in case the
    // temporary directory itself lies behind a link. The loaded folder is shown as it was given.
    const std::string target = fs::canonical(outside.path()).generic_string();
    struct Case {
        const char* what;
        fs::path target;
        const char* link;
        std::string message;  // after "<folder>/"
    };
    const Case cases[] = {
        {"a file outside", outside / "level.json", "levels/level04.json",
         "levels/level04.json: is a link to " + target + "/level.json; expected a path inside " +
             dir.path().generic_string()},
        {"a folder outside", outside / "more", "more",
         "more: is a link to " + target + "/more; expected a path inside " +
             dir.path().generic_string()},
        {"a link to nothing", outside / "gone.json", "gone.json",
         "gone.json: is a link to nothing (No such file or directory); expected a path inside " +
             dir.path().generic_string()},
    };
    for (const Case& c : cases) {
        fs::create_symlink(c.target, dir / c.link);
        try {
            Resources::LoadFolder(dir.path());
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), dir.path().generic_string() + "/" + c.message) << c.what;
        }
        // Taken away again so that each case meets a folder with a single bad link. This deletes
        // the link and not what it points at.
        fs::remove(dir / c.link);
    }
}

TEST_F(ResourcesTest, a_folder_that_is_not_one_says_what_it_is_and_an_empty_one_loads_nothing) {
    dir.Write("game.json", kGame);
    // Opening a FIFO to read blocks until someone opens it to write, so the loader has to tell
    // what it is without opening it.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    const struct {
        const char* folder;
        const char* message;
    } cases[] = {
        {"nowhere", "nowhere: not found; expected a folder of assets"},
        {"game.json", "game.json: is a file; expected a folder of assets"},
        {"fifo", "fifo: is a FIFO; expected a folder of assets"},
    };
    for (const auto& c : cases) {
        try {
            Resources::LoadFolder(dir / c.folder);
            ADD_FAILURE() << c.folder << ": loaded";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), dir.path().generic_string() + "/" + c.message);
        }
    }
    // The FIFO is still in the folder here, so this also shows that it is passed over and not
    // taken as an asset.
    std::filesystem::remove(dir / "game.json");
    Resources::LoadFolder(dir.path());
    EXPECT_TRUE(Resources::All().empty());
}

TEST_F(ResourcesTest, an_asset_its_reader_may_not_open_says_permission_denied) {
    WriteGoodFolder();
    ASSERT_EQ(chmod((dir / "game.json").c_str(), 0), 0);
    const std::string expected =
        dir.path().generic_string() + "/game.json: cannot be read (permission denied)";
    // Modes do not bind root, so for root the body runs in a child as another user. The temporary
    // folder is created for its owner alone, so it is handed over first; game.json is not, and
    // mode 0 keeps it closed. The child reports through its exit status alone, which is why the
    // body returns the comparison instead of using an EXPECT whose failure would stay in the
    // child.
    EXPECT_TRUE(WhereModesBind({dir.path(), dir / "levels", dir / "z"}, [&] {
        try {
            Resources::LoadFolder(dir.path());
        } catch (const AssetError& e) {
            return e.what() == expected;
        }
        return false;
    }));
}

TEST_F(ResourcesTest, registration_needs_the_base_first_and_one_name_per_class) {
    struct Orphan : GameSettings {};
    // Drops the fixture's registrations, so AutoLoaded is unknown and a class that names it as
    // base is refused.
    Resources::Reset();
    EXPECT_THROW((Resources::RegisterClass<GameSettings, AutoLoaded>("GameSettings")),
                 std::logic_error);
    Resources::RegisterClass<AutoLoaded>("AutoLoaded");
    Resources::RegisterClass<GameSettings, AutoLoaded>("GameSettings");
    // The same class under the same name may be registered again. A second class under a taken
    // name, or a second name for a class, is a logic_error. The extra parentheses keep the comma
    // between the template arguments from splitting the macro's argument.
    EXPECT_NO_THROW((Resources::RegisterClass<GameSettings, AutoLoaded>("GameSettings")));
    EXPECT_THROW((Resources::RegisterClass<Orphan, GameSettings>("GameSettings")),
                 std::logic_error);
    EXPECT_THROW((Resources::RegisterClass<GameSettings, AutoLoaded>("Other")), std::logic_error);
}

// A watching host reloads while the game holds pointers into the store.
TEST_F(ResourcesTest, a_reload_keeps_each_surviving_asset_at_its_address_with_the_new_values) {
    WriteGoodFolder();
    Resources::LoadFolder(dir.path());
    const GameSettings* game = Resources::Load<GameSettings>("game.json");
    const Level* first = Resources::Load<Level>("levels/level01.json");
    const PlayerSetting* player = Resources::Load<PlayerSetting>("z/player.json");
    ASSERT_TRUE(game && first && player);

    // Several kinds of change at once: level01 gets new values, level03 is new, level02 goes, and
    // game.json refers to the new set.
    dir.Write("levels/level01.json", R"({"class": "Level", "foodSpawnSettings": [
        {"delay": 1, "foodIndex": 3}, {"delay": 2, "foodIndex": 100}]})");
    dir.Write("levels/level03.json", kLevel);
    std::filesystem::remove(dir.path() / "levels/level02.json");
    // The impact left out goes back to its default; the list names the new level.
    dir.Write("game.json", R"({"class": "GameSettings", "conveyorLength": 6,
        "pushFoodWhileVomiting": false, "foodSpeed": [2],
        "levels": ["levels/level03.json", "levels/level01.json"]})");
    // Taken before the reload, since afterwards this path gives null.
    const Level* second = Resources::Load<Level>("levels/level02.json");
    Resources::ReloadFolder(dir.path());

    EXPECT_EQ(Resources::Load<GameSettings>("game.json"), game);
    EXPECT_EQ(Resources::Load<Level>("levels/level01.json"), first);
    EXPECT_FLOAT_EQ(game->conveyorLength, 6.0f);
    // It was 0.25 before. A reload starts from the member's default and not from the previous
    // value, so a field removed from a file does not linger.
    EXPECT_FLOAT_EQ(game->junkFoodFinalResultImpact, 0.5f);
    EXPECT_EQ(game->name(), "game");
    ASSERT_EQ(first->foodSpawnSettings.size(), 2u);
    EXPECT_EQ(first->foodSpawnSettings[1].foodIndex, 100);
    ASSERT_EQ(game->levels.size(), 2u);
    EXPECT_EQ(game->levels[0], Resources::Load<Level>("levels/level03.json"));
    EXPECT_EQ(game->levels[1], first);
    EXPECT_EQ(Resources::Load<Level>("levels/level02.json"), nullptr);
    // The old pointer still reads valid data although the path no longer finds it, so code that
    // holds a level across a reload can finish with it.
    EXPECT_EQ(second->foodSpawnSettings.size(), 1u) << "a dropped asset stays alive";
    EXPECT_EQ(PathsOf(Resources::LoadAll<Level>()),
              (std::vector<std::string>{"levels/level01.json", "levels/level03.json"}));

    // A bad file changes nothing, not even the good files read before it.
    dir.Write("game.json", R"({"class": "GameSettings", "conveyorLength": 9,
        "pushFoodWhileVomiting": false, "foodSpeed": [2], "levels": ["levels/level01.json"]})");
    // game.json is valid and differs in conveyorLength and levels, while this file breaks the
    // class's own rule; both changes must be dropped together.
    dir.Write("z/player.json", R"({"class": "PlayerSetting", "maxHeadScale": -1})");
    EXPECT_THROW(Resources::ReloadFolder(dir.path()), AssetError);
    EXPECT_FLOAT_EQ(game->conveyorLength, 6.0f);
    EXPECT_EQ(game->levels.size(), 2u);
    EXPECT_FLOAT_EQ(player->maxHeadScale, 1.5f);
    EXPECT_EQ(Resources::Load<PlayerSetting>("z/player.json"), player);
}

// A watching host asks whether an edit loads long before it applies it.
TEST_F(ResourcesTest, a_check_throws_what_a_load_would_and_leaves_the_store_as_it_was) {
    WriteGoodFolder();
    Resources::LoadFolder(dir.path());
    const GameSettings* game = Resources::Load<GameSettings>("game.json");
    ASSERT_NE(game, nullptr);

    // This edit is valid, so the check passes, and the 9 gives a value to look for in the live
    // asset afterwards.
    dir.Write("game.json", R"({"class": "GameSettings", "conveyorLength": 9,
        "pushFoodWhileVomiting": false, "foodSpeed": [2], "levels": ["levels/level01.json"]})");
    EXPECT_NO_THROW(Resources::CheckFolder(dir.path()));
    dir.Write("levels/level04.json", R"({"class": "Level",)");
    EXPECT_THROW(Resources::CheckFolder(dir.path()), AssetError);

    EXPECT_EQ(Resources::Load<GameSettings>("game.json"), game);
    EXPECT_NE(game->conveyorLength, 9.0f) << "a check applies nothing";
    EXPECT_EQ(Resources::Load<Level>("levels/level04.json"), nullptr);
}
