#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/UiBatch.h"
#include "framework/core/Translation.h"
#include "game/presentation/LanguageManager.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

namespace {

using Tessel::Core::Translation;

// The language a run speaks, chosen before its scene is built, as `gulpo --language` does.
struct Speaking {
    explicit Speaking(const std::string& code) { Gulpo::LanguageManager::Use(code); }
    ~Speaking() { Gulpo::LanguageManager::Use(Translation::kEnglish); }
};

struct Batched {
    Engine::Gl::UiBatch batch;
};

// A level's screens in one language, batched after every frame from the splash on, as the
// window batches them.
struct BatchedRun : Speaking, Batched, SceneTests::GameRun {
    explicit BatchedRun(const std::string& code)
        : Speaking(code), GameRun([this](const Engine::World& world) { batch.Build(world); }) {}
};

// The atlas starts at a size the first level's screens fit in every shipped language, from the
// splash to the success screen counted up: growing it in play would cost the window a texture
// twice as tall, with the old one copied beside it while it grows. (The clean play here packs a
// few rows fewer than the success screenshot's run, whose captions add glyphs: Japanese 597
// rows here, 616 there, of the 640.)
TEST(AtlasFitTest, the_first_levels_screens_fit_the_atlas_as_it_starts_in_every_language) {
    Gulpo::LanguageManager::Load(SceneTests::SourceDir() / "assets" / "i18n");
    const std::vector<std::string> codes = Gulpo::LanguageManager::Codes();
    ASSERT_FALSE(codes.empty());
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        BatchedRun run(code);
        Engine::Gl::UiAtlas& atlas = run.batch.atlas();
        const int width = atlas.width();
        const int height = atlas.height();
        run.Run(1.0f);
        run.Tap();
        ASSERT_NO_FATAL_FAILURE(run.PlayCleanlyUntilWeighed());
        run.Run(4.0f);
        ASSERT_TRUE(run.Find<Gulpo::UI::Success>()->gameObject()->activeInHierarchy());
        EXPECT_EQ(atlas.width(), width);
        EXPECT_EQ(atlas.height(), height);
    }
}

}  // namespace
