/*
 * Checks a material's properties and version counter, how renderers share or copy materials, and
 * how a texture stores pixels. The renderer tests follow one path: a shared material is set,
 * material() swaps in a private copy on its first call, and setting a shared material again
 * discards that copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"

using namespace Engine;

namespace {

const int kImpact = Shader::PropertyToID("_Texture2Impact");

// The world comes first because members are built in order and the two renderers' initializers
// already create game objects.
struct RendererTest : testing::Test {
    World world;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Skin");
    MeshRenderer* first = GameObject::Create("a")->AddComponent<MeshRenderer>();
    MeshRenderer* second = GameObject::Create("b")->AddComponent<MeshRenderer>();
};

}  // namespace

TEST(MaterialTest, starts_with_a_white_color_and_a_main_texture_and_nothing_else) {
    Material m;
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_TRUE(m.HasProperty(Shader::PropertyToID("_Color")));
    EXPECT_TRUE(m.HasProperty(Shader::PropertyToID("_MainTex")));
    EXPECT_FALSE(m.HasProperty(kImpact));
    // Reading an absent property gives a neutral value, not a failure; a scale of one leaves
    // texture coordinates as they are.
    EXPECT_EQ(m.GetFloat(kImpact), 0.0f);
    EXPECT_EQ(m.GetColor(kImpact), Color::clear());
    EXPECT_EQ(m.GetTextureScale(kImpact), Vector2::one());
}

TEST(MaterialTest, properties_keep_what_was_set_by_id_and_each_write_bumps_the_version) {
    Material m;
    const int mainTex = Shader::PropertyToID("_MainTex");
    auto v = m.version();
    m.SetFloat(kImpact, 0.4f);
    m.SetColor(Color::red());
    m.SetTextureOffset(mainTex, {0.0f, 1.5f});
    auto texture = std::make_shared<Texture>("belt", 2, 2);
    m.SetTexture(mainTex, texture);
    // Four setters, four steps; making the texture adds none.
    EXPECT_EQ(m.version(), v + 4);
    EXPECT_TRUE(m.HasProperty(kImpact));
    EXPECT_EQ(m.GetFloat(kImpact), 0.4f);
    EXPECT_EQ(m.GetColor(Shader::PropertyToID("_Color")), Color::red());
    EXPECT_EQ(m.GetTextureOffset(mainTex), Vector2(0.0f, 1.5f));
    EXPECT_EQ(m.GetTexture(mainTex), texture.get());
    // A color read as a float gives 0, although red's first component is 1.
    EXPECT_EQ(m.GetFloat(Shader::PropertyToID("_Color")), 0.0f);
}

TEST_F(RendererTest, material_is_the_renderers_own_copy_and_leaves_the_shared_one_alone) {
    shared->SetFloat(kImpact, 0.25f);
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    Material* own = first->material();
    own->SetColor(Color::green());
    own->SetFloat(kImpact, 1.0f);

    EXPECT_NE(own, shared.get());
    EXPECT_EQ(first->material(), own);
    // Once the copy exists, sharedMaterial() returns it too, not the material that was set.
    EXPECT_EQ(first->sharedMaterial(), own);
    EXPECT_TRUE(first->hasInstancedMaterial());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(shared->GetFloat(kImpact), 0.25f);
    EXPECT_EQ(second->sharedMaterial(), shared.get());
    EXPECT_EQ(second->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(own->name(), "Skin (Instance)");
}

TEST_F(RendererTest, setting_a_shared_material_drops_the_own_copy) {
    first->SetSharedMaterial(shared);
    first->material()->SetColor(Color::blue());
    // The same pointer as before, yet the blue copy must go; skipping equal materials here would
    // keep it.
    first->SetSharedMaterial(shared);
    EXPECT_EQ(first->sharedMaterial(), shared.get());
    EXPECT_FALSE(first->hasInstancedMaterial());
    EXPECT_NE(first->material(), shared.get());
    EXPECT_EQ(first->material()->color(), Color::white());
}

TEST_F(RendererTest, a_renderer_without_material_makes_a_default_one_on_first_use) {
    EXPECT_EQ(first->sharedMaterial(), nullptr);
    ASSERT_NE(first->material(), nullptr);
    EXPECT_EQ(first->material()->color(), Color::white());
}

TEST(TextureTest, pixels_round_trip_and_writes_outside_are_ignored) {
    Texture t("dot", 2, 3);
    ASSERT_EQ(t.pixels().size(), 2u * 3u * 4u);
    t.SetPixel(1, 2, Color(1.0f, 0.0f, 0.0f, 0.5f));
    t.SetPixel(2, 0, Color::white());
    // 0.5 * 255 = 127.5 does not fit a byte, so alpha may be off by up to one step.
    EXPECT_NEAR(t.GetPixel(1, 2).a, 0.5f, 1.0f / 255.0f);
    EXPECT_EQ(t.GetPixel(1, 2).r, 1.0f);
    EXPECT_EQ(t.GetPixel(0, 0), Color::clear());
    EXPECT_EQ(t.GetPixel(-1, 0), Color::clear());
    // Pixel (1, 2) is number 2 * 2 + 1 = 5 in rows of two, so its red byte sits at 5 * 4 = 20.
    EXPECT_EQ(t.pixels()[(2 * 2 + 1) * 4], 255);
}
