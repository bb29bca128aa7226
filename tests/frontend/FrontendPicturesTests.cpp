// The committed front-end atlas and pictures are what the atlas tool makes from their sources:
// change assets/atlas-src and run the ui_atlas target, never the images.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "tools/atlas/AtlasPacker.h"

namespace {

// Reads one atlas description from the content root's atlas-src folder and parses it, with that
// same folder as the base argument. The first test builds images in memory from such descriptions
// and holds the committed files against them pixel by pixel; the second builds from a description
// written inline. A function that returns a value cannot use ASSERT, so after a failed read the
// caller still gets a source, perhaps an unfilled one, and its own asserts have to stop the test.
atlas::AtlasSource Source(const std::string& name) {
    std::string text, error;
    atlas::AtlasSource source;
    EXPECT_TRUE(engine::Files::ReadAllText(engine::Paths::ContentRoot() + "atlas-src/" + name + ".json", text)) << name;
    EXPECT_TRUE(atlas::ReadSource(text, engine::Paths::ContentRoot() + "atlas-src", source, error)) << error;
    return source;
}

TEST(FrontendPictures, CommittedPicturesAndAtlasAreWhatTheToolMakes) {
    const atlas::AtlasSource pictures = Source("FrontendPictures");
    ASSERT_EQ(pictures.pictures, "ZUI/Textures");
    std::vector<std::shared_ptr<engine::Texture2D>> images;
    std::string error;
    ASSERT_TRUE(atlas::BuildPictures(pictures, images, error)) << error;
    // Images and frames are paired by index below, so their counts must agree before the loop
    // reads frames[i].
    ASSERT_EQ(images.size(), pictures.frames.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string& name = pictures.frames[i].name;
        auto committed = engine::Texture2D::Load(pictures.pictures + "/" + name);
        ASSERT_NE(committed, nullptr) << name;
        // EXPECT lets the loop go on, so one run names every picture that differs.
        EXPECT_EQ(committed->Pixels32(), images[i]->Pixels32()) << name << ": run the ui_atlas target";
    }

    const atlas::AtlasSource frontend = Source("UIFrontend");
    atlas::AtlasOutput out;
    ASSERT_TRUE(atlas::Build(frontend, out, error)) << error;
    auto descriptor = engine::Resources::LoadText(atlas::DescriptorPath("UIFrontend"));
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(*descriptor, out.descriptor) << "run the ui_atlas target";
    // The first element spells out std::pair and so fixes the element type for the braced one
    // after it.
    for (auto [name, image] : {std::pair{std::string("UIFrontend"), out.standard}, {atlas::HighDensityName("UIFrontend"), out.high}}) {
        auto tex = engine::Texture2D::Load(atlas::TexturePath(name));
        ASSERT_NE(tex, nullptr) << name;
        EXPECT_EQ(tex->Pixels32(), image->Pixels32()) << name << ": run the ui_atlas target";
    }
}

TEST(FrontendPictures, APictureIsPaintedNotCopiedFromArt) {
    atlas::AtlasSource source;
    std::string error;
    ASSERT_TRUE(atlas::ReadSource(R"({"name": "P", "pictures": "ZUI/Textures", "frames": [
        {"name": "half", "size": [4, 2], "fill": [1, 0, 0, 1], "shapes": [{"rect": [2, 0, 2, 2], "color": [0, 0, 1, 1]}]}]})",
                                  "", source, error))
        << error;
    std::vector<std::shared_ptr<engine::Texture2D>> images;
    ASSERT_TRUE(atlas::BuildPictures(source, images, error)) << error;
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->Width(), 4);
    EXPECT_EQ(images[0]->Height(), 2);
    // The rect starts at x = 2, so (0, 0) keeps the red fill, while (3, 1) is the rect's last
    // pixel and is blue.
    EXPECT_EQ(images[0]->GetPixel32(0, 0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(images[0]->GetPixel32(3, 1), (engine::Color32{0, 0, 255, 255}));
}

} // namespace
