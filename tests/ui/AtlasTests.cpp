// Atlas descriptors, the frame lookup by density, texture coordinates, and the committed atlas.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/ui/UiTestSupport.h"
#include "tools/atlas/AtlasPacker.h"
#include "ui/ZUITextureManager.h"

#include "tests/support/TestSupport.h"
#include <sstream>

using namespace ui_test;

namespace {

// A frame's rectangle in pixels of its image, with y counted down from the top edge.
struct Frame { const char* name; int x, y, w, h; };

// Builds one density's list; the element name decides which density it is. Names go in unescaped,
// so they must not contain XML special characters.
std::string List(const char* element, const std::vector<std::pair<std::string, std::vector<Frame>>>& textures) {
    std::ostringstream x;
    x << "<" << element << ">";
    for (auto& [file, frames] : textures) {
        x << "<TextureInfo><textureFile>" << file << "</textureFile><frames>";
        for (auto& f : frames)
            x << "<FrameInfo><frameName>" << f.name << "</frameName><x>" << f.x << "</x><y>" << f.y << "</y><width>"
              << f.w << "</width><height>" << f.h << "</height></FrameInfo>";
        x << "</frames></TextureInfo>";
    }
    x << "</" << element << ">";
    return x.str();
}

// Either part may be an empty string, which leaves that list out altogether; the broken-descriptor
// cases use this.
std::string Descriptor(const std::string& standard, const std::string& high) {
    return "<?xml version=\"1.0\"?><OutputParam>" + standard + high + "</OutputParam>";
}

// The committed atlas image UIBase (256 x 256) with its real material.
const std::string kTwoLists = Descriptor(List("textureInfo", {{"UIBase", {{"ok", 0, 0, 64, 32}, {"sd_only", 64, 0, 8, 8}}}}),
                                         List("textureInfoHD", {{"UIBase_HD", {{"ok", 0, 0, 128, 64}, {"hd_only", 128, 0, 16, 16}}}}));

class Atlas : public UiTest {
protected:
    // Each call makes a fresh object named "Atlas", the name the expected log messages carry.
    // Nothing is loaded until the test calls Initialize.
    ZUITextureManager* Manager() {
        return engine::GameObject::Create("Atlas")->AddComponent<ZUITextureManager>();
    }
};

} // namespace

TEST_F(Atlas, FramesAreFoundInTheListOfTheirDensity) {
    ZUITextureManager* m = Manager();
    m->Initialize(kTwoLists);
    // "ok" is in both lists with different widths, so the width tells which list answered: 64 for
    // standard, 128 for high. The other names exist in one list or none, and asking for the wrong
    // density gives null instead of falling back to the other list. The width of a row that is not
    // found is not read.
    struct { const char* name; bool retina; bool found; float width; } cases[] = {
        {"ok", false, true, 64}, {"ok", true, true, 128}, {"sd_only", false, true, 8},
        {"sd_only", true, false, 0}, {"hd_only", true, true, 16}, {"hd_only", false, false, 0}, {"none", true, false, 0},
    };
    for (auto& c : cases) {
        ZUITextureInfo* info = m->GetTextureInfo(c.name, c.retina);
        EXPECT_EQ(info != nullptr, c.found) << c.name << " retina " << c.retina;
        if (info) {
            EXPECT_EQ(info->rect.width, c.width);
        }
    }
    // The one-argument lookup follows the screen: 960 x 640 is high density.
    EXPECT_EQ(m->GetTextureInfo("ok")->rect.width, 128);
    // The density is decided at each lookup, so a change of screen size takes effect without
    // loading the descriptor again.
    engine::Screen::SetSize(480, 320);
    EXPECT_EQ(m->GetTextureInfo("ok")->rect.width, 64);
}

TEST_F(Atlas, FramesHangBelowTheirImageWithItsMaterial) {
    ZUITextureManager* m = Manager();
    m->Initialize(kTwoLists);
    // The objects form three levels: manager, image, frame. The frame "ok" is therefore a child of
    // "UIBase" and not of the manager.
    engine::Transform* image = m->transform->Find("UIBase");
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->Find("ok"), nullptr);
    auto mat = m->GetTextureInfo("ok", false)->material();
    ASSERT_NE(mat, nullptr);
    ASSERT_NE(mat->MainTexture(), nullptr);
    EXPECT_EQ(mat->MainTexture()->Width(), 256);
    EXPECT_EQ(mat->GetShader()->name, "Corvane/Sprite");
}

TEST_F(Atlas, FrameUvOnA256Texture) {
    ZUITextureManager* m = Manager();
    m->Initialize(kTwoLists);
    // Pixels become fractions of the texture, with v running upwards: the right edge is 64 / 256 =
    // 0.25, the top of a frame at y 0 is 1, and the bottom is 1 - 32 / 256 = 0.875.
    ZUIFrameUV uv = m->GetTextureInfo("ok", false)->GetUV();
    EXPECT_FLOAT_EQ(uv.uL, 0);
    EXPECT_FLOAT_EQ(uv.uR, 0.25f);
    EXPECT_FLOAT_EQ(uv.vT, 1);
    EXPECT_FLOAT_EQ(uv.vB, 0.875f);
    // Left is 128 / 512 = 0.25 and right (128 + 16) / 512. The divisor is the size of the frame's
    // own image, so the same pixel numbers give other coordinates at the other density.
    ZUIFrameUV hd = m->GetTextureInfo("hd_only", true)->GetUV(); // on the 512 x 512 image
    EXPECT_FLOAT_EQ(hd.uL, 0.25f);
    EXPECT_FLOAT_EQ(hd.uR, 144.0f / 512);
    EXPECT_FLOAT_EQ(hd.vB, 1 - 16.0f / 512);
}

TEST_F(Atlas, ASecondDescriptorReplacesTheFramesButKeepsTheirObjects) {
    ZUITextureManager* m = Manager();
    m->Initialize(kTwoLists);
    // The high-density list is present but empty, which is valid: it simply leaves no high-density
    // frames.
    m->Initialize(Descriptor(List("textureInfo", {{"UIBase", {{"ok", 4, 4, 10, 10}}}}), List("textureInfoHD", {})));
    // The lookup forgets a frame that the new descriptor lacks, while its object stays in the
    // tree. Finding an object there does not mean that the frame is still registered.
    EXPECT_EQ(m->GetTextureInfo("sd_only", false), nullptr);
    EXPECT_NE(m->transform->Find("UIBase/sd_only"), nullptr);
    EXPECT_EQ(m->GetTextureInfo("ok", false)->rect, (engine::Rect{4, 4, 10, 10}));
    EXPECT_EQ(m->GetTextureInfo("ok", true), nullptr);
    // Loading again adds no second set of image objects.
    EXPECT_EQ(m->transform->ChildCount(), 2); // UIBase and UIBase_HD, reused by name
}

TEST_F(Atlas, BrokenDescriptors) {
    // Declared before the loop, so it covers the errors of all the cases.
    testing_support::ExpectLogError logged_error("atlas descriptor on Atlas");
    struct Case {
        const char* what;
        std::string text;
        // What is left of "ok" in each list. Text that does not parse, or has another root, is
        // refused before anything changes, so both lists survive. Without a standard list both are
        // lost, even though a high-density list is given. Without a high-density list the new
        // standard frames are loaded and only the high ones are gone.
        bool ok_standard_after, ok_high_after;
        engine::LogLevel level;
    };
    const Case cases[] = {
        {"not XML", "<OutputParam><textureInfo>", true, true, engine::LogLevel::Error},
        {"another root element", "<Atlas/>", true, true, engine::LogLevel::Error},
        {"no standard list", Descriptor("", List("textureInfoHD", {{"UIBase_HD", {{"ok", 0, 0, 2, 2}}}})), false, false,
         engine::LogLevel::Error},
        {"no high-density list", Descriptor(List("textureInfo", {{"UIBase", {{"ok", 0, 0, 2, 2}}}}), ""), true, false,
         engine::LogLevel::Error},
    };
    for (const Case& c : cases) {
        // A new manager per case, so the frames seen afterwards come from the good load just below
        // or from the broken text, never from an earlier case.
        ZUITextureManager* m = Manager();
        m->Initialize(kTwoLists);
        // Started after the good load, so it counts only what the broken text logs.
        engine::LogCapture log;
        m->Initialize(c.text);
        EXPECT_EQ(m->GetTextureInfo("ok", false) != nullptr, c.ok_standard_after) << c.what;
        EXPECT_EQ(m->GetTextureInfo("ok", true) != nullptr, c.ok_high_after) << c.what;
        EXPECT_GE(log.Count(c.level), 1) << c.what;
    }
}

TEST_F(Atlas, UnreadableNumbersLeaveTheLoadedFrames) {
    testing_support::ExpectLogError logged_error("atlas descriptor on Atlas is not readable: frame");
    ZUITextureManager* m = Manager();
    m->Initialize(kTwoLists);
    std::string bad = kTwoLists;
    // 17 is the length of the text being replaced. find stops at the first match, the width of the
    // standard "ok" frame. "6x4" begins with a digit, so a reader that stopped at the first bad
    // character would accept it as 6; the whole text has to be a number.
    bad.replace(bad.find("<width>64</width>"), 17, "<width>6x4</width>");
    engine::LogCapture log;
    m->Initialize(bad);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The old frame is untouched, so the numbers are checked before the loaded frames are dropped.
    EXPECT_EQ(m->GetTextureInfo("ok", false)->rect.width, 64);
    bad = kTwoLists;
    // All digits, but too large for a 32-bit int: overflow has to be refused like any other
    // unreadable number, not wrapped.
    bad.replace(bad.find("<width>64</width>"), 17, "<width>99999999999</width>");
    m->Initialize(bad);
    // The same capture is still running, so this is one error for each of the two bad texts.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(Atlas, ARepeatedFrameStopsTheLoadThere) {
    testing_support::ExpectLogError logged_error("atlas on Atlas: frame");
    ZUITextureManager* m = Manager();
    // The second "a" has another position, so x tells which one was kept.
    m->Initialize(Descriptor(List("textureInfo", {{"UIBase", {{"a", 0, 0, 1, 1}, {"a", 1, 1, 1, 1}, {"b", 0, 0, 2, 2}}}}),
                             List("textureInfoHD", {{"UIBase_HD", {{"c", 0, 0, 1, 1}}}})));
    // The first "a" stays. Everything after the repeat is skipped: "b" in the same list and the
    // whole high-density list that follows. Unlike an unreadable number, a repeat leaves a partly
    // loaded atlas behind.
    EXPECT_EQ(m->GetTextureInfo("a", false)->rect.x, 0);
    EXPECT_EQ(m->GetTextureInfo("b", false), nullptr);
    EXPECT_EQ(m->GetTextureInfo("c", true), nullptr);
}

TEST_F(Atlas, EmptyTextOrNoDescriptorChangesNothing) {
    ZUITextureManager* m = Manager();
    m->Initialize(kTwoLists);
    // Neither an empty text nor a TextResource without a path counts as a broken descriptor, so
    // the frames loaded before remain.
    m->Initialize(std::string());
    m->Initialize(TextResource{});
    EXPECT_NE(m->GetTextureInfo("ok", false), nullptr);
}

TEST_F(Atlas, AMissingMaterialStillRegistersTheFrames) {
    ZUITextureManager* m = Manager();
    // Set before Initialize, which joins this folder and the image name into the path named in the
    // warning below.
    m->m_materialPath = "UI/NoSuchFolder";
    engine::LogCapture log;
    m->Initialize(kTwoLists);
    ZUITextureInfo* info = m->GetTextureInfo("ok", false);
    ASSERT_NE(info, nullptr);
    // The frame can be found but has no material, and so no texture whose size could divide its
    // pixels; the coordinates come back as 0. Callers must allow for a null material on a valid
    // frame.
    EXPECT_EQ(info->material(), nullptr);
    EXPECT_EQ(info->GetUV().uR, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UI/NoSuchFolder/UIBase"));
}

TEST_F(Atlas, RootLooksFramesUpInItsManagersInOrder) {
    ZUI* root = MakeRoot("Root", 8, 0, atlas::DescriptorPath("UIBase"));
    // A second manager further down, loading itself, that also knows "panel".
    engine::GameObject* extra = Dormant("Extra", root->ControlManager()->transform);
    auto* m2 = extra->AddComponent<ZUITextureManager>();
    // Both fields have to be set while the object is still inactive, because the load happens when
    // it wakes.
    m2->autoLoadWhenAwake = true;
    m2->textureXml.path = atlas::DescriptorPath("UIBase");
    extra->SetActive(true);
    // An empty manager is skipped.
    Dormant("Empty", root->transform)->AddComponent<ZUITextureManager>()->game_object->SetActive(true);

    ZUITextureInfo* panel = root->GetTextureInfo("panel", false);
    ASSERT_NE(panel, nullptr);
    // Managers are asked in the order of the subtree: the one below the controls comes before
    // the root's own module.
    EXPECT_EQ(panel->transform->Parent()->Parent()->game_object->name, "Extra");
    // The call without a density works on the root too, and follows the screen as the manager's
    // does.
    EXPECT_EQ(root->GetTextureInfo("panel")->rect.width, 128); // 960 x 640 is high density
    // A name that no manager knows gives null after all of them have been asked.
    EXPECT_EQ(root->GetTextureInfo("no such frame"), nullptr);
    // The root's own, "Extra" and "Empty": a manager without frames is still listed and is just
    // passed over in lookups.
    EXPECT_EQ(root->TextureManagers().size(), 3u);
}

TEST_F(Atlas, CommittedAtlasIsWhatTheToolMakesFromItsSource) {
    // Every source beside the game's atlases: the shared one, the mission HUD's and the coop HUD's.
    for (const std::string atlas_name : {"UIBase", "UIHud", "UICoopHud"}) {
        SCOPED_TRACE(atlas_name);
        std::string text;
        ASSERT_TRUE(
            engine::Files::ReadAllText(engine::Paths::ContentRoot() + "atlas-src/" + atlas_name + ".json", text));
        atlas::AtlasSource source;
        atlas::AtlasOutput out;
        std::string error;
        // The source folder is passed along with the text, and a failure reports the tool's own
        // error text.
        ASSERT_TRUE(atlas::ReadSource(text, engine::Paths::ContentRoot() + "atlas-src", source, error)) << error;
        ASSERT_TRUE(atlas::Build(source, out, error)) << error;

        auto committed = engine::Resources::LoadText(atlas::DescriptorPath(atlas_name));
        ASSERT_TRUE(committed);
        // Compared as whole text, so even a change in layout or frame order counts as a
        // difference.
        EXPECT_EQ(*committed, out.descriptor) << "run the ui_atlas target after changing assets/atlas-src";
        // Both images are checked, because either one could be out of date while the descriptor
        // still matches.
        for (auto [name, image] :
             {std::pair{atlas_name, out.standard}, {atlas::HighDensityName(atlas_name), out.high}}) {
            auto tex = engine::Texture2D::Load(atlas::TexturePath(name));
            ASSERT_NE(tex, nullptr) << name;
            // The pixels are compared after loading, not the file bytes, so a different encoding
            // of the same picture passes.
            EXPECT_EQ(tex->Pixels32(), image->Pixels32()) << name << ": run the ui_atlas target";
        }
    }

    // The first frame sits in the top-left corner: 64 x 32 on the 256 x 256 image.
    ZUI* root = MakeRoot("Root", 8, 0, atlas::DescriptorPath("UIBase"));
    ZUIFrameUV uv = root->GetTextureInfo("panel", false)->GetUV();
    EXPECT_FLOAT_EQ(uv.uR, 0.25f);
    EXPECT_FLOAT_EQ(uv.vB, 0.875f);
}

// Shapes paint over the fill in order, smoothed at their edges, at both densities; a frame "like"
// another is a copy of its pixels under its own name.
TEST(AtlasPacker, ShapesPaintOverTheFillAndCopiesMatchTheirOriginal) {
    atlas::AtlasSource source;
    atlas::AtlasOutput out;
    std::string error;
    // Without padding the three 16 x 16 frames fit side by side in the 64 x 32 image.
    ASSERT_TRUE(atlas::ReadSource(R"({"name": "A", "size": [64, 32], "padding": 0, "frames": [
        {"name": "dot", "size": [16, 16], "fill": [0, 0, 0, 0], "shapes": [
            {"circle": [8, 8, 6], "color": [1, 0, 0, 1]},
            {"rect": [7, 0, 2, 16], "color": [0, 0, 1, 0.5]}]},
        {"name": "copy", "like": "dot"},
        {"name": "tri", "size": [16, 16], "fill": [0, 1, 0, 1], "shapes": [
            {"polygon": [0, 0, 16, 0, 0, 16], "color": [1, 1, 1, 1]}]}]})",
                                  ".", source, error))
        << error;
    ASSERT_TRUE(atlas::Build(source, out, error)) << error;
    // A copy takes up a place of its own; it does not share the rectangle of its original.
    ASSERT_EQ(out.frames.size(), 3u);
    // Standard-density pixel (x, y) of frame f, y from the frame's top.
    const auto at = [&](const atlas::PlacedFrame& f, int x, int y) {
        return out.standard->GetPixel32(f.x + x, out.standard->Height() - 1 - (f.y + y));
    };
    const atlas::PlacedFrame &dot = out.frames[0], &copy = out.frames[1], &tri = out.frames[2];
    // The pixel's centre (4.5, 8.5) is about 3.5 from the disc's centre, well within the radius of
    // 6, and lies left of the bar, which covers x 7 to 9.
    EXPECT_EQ(at(dot, 4, 8), (engine::Color32{255, 0, 0, 255})) << "inside the disc";
    EXPECT_EQ(at(dot, 0, 0).a, 0) << "outside every shape the fill shows";
    // Both shapes cover this pixel. The later one is blended over the earlier: half of 255 red
    // remains and half of 255 blue is added, about 128 each. The disc below is opaque, so the
    // alpha stays 255.
    const engine::Color32 cross = at(dot, 8, 8);
    EXPECT_NEAR(cross.r, 128, 2) << "the half-clear bar over the disc";
    EXPECT_NEAR(cross.b, 128, 2);
    EXPECT_EQ(cross.a, 255);
    // Its nearest corner (4, 4) is about 5.7 from the centre and its farthest (3, 3) about 7.1,
    // with the radius of 6 between them. The pixel is partly covered and gets an alpha strictly
    // between the two ends.
    const engine::Color32 edge = at(dot, 3, 3); // the disc's edge runs through this pixel
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(at(copy, x, y), at(dot, x, y)) << x << "," << y;
    // The slanted side runs from (16, 0) to (0, 16), so points with x + y below 16 are inside: (2,
    // 2) is painted white, (13, 13) still shows the green fill.
    EXPECT_EQ(at(tri, 2, 2), (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(at(tri, 13, 13), (engine::Color32{0, 255, 0, 255}));
    // High density draws the same shapes at twice the size.
    EXPECT_EQ(out.high->GetPixel32(2 * 4, out.high->Height() - 1 - 2 * 8), (engine::Color32{255, 0, 0, 255}));
}

TEST(AtlasPacker, RefusesWhatItCannotPack) {
    // Each text is valid JSON that breaks one rule of the source format, so the refusal has to
    // come from the reader's own checks.
    struct { const char* what; const char* json;
    } cases[] = {
        {"a copy of a frame not listed before", R"({"name": "A", "frames": [{"name": "f", "like": "g"}]})"},
        {"a shape of no known kind",
         R"({"name": "A", "frames": [{"name": "f", "size": [2, 2], "shapes": [{"star": [1]}]}]})"},
        {"a circle without its radius",
         R"({"name": "A", "frames": [{"name": "f", "size": [2, 2], "shapes": [{"circle": [1, 1]}]}]})"},
        {"a polygon of two points",
         R"({"name": "A", "frames": [{"name": "f", "size": [2, 2], "shapes": [{"polygon": [0, 0, 1, 1]}]}]})"},
        {"a shape of two kinds",
         R"({"name": "A", "frames": [{"name": "f", "size": [2, 2], "shapes": [{"rect": [0, 0, 1, 1], "circle": [1, 1, 1]}]}]})"},
        {"no name", R"({"frames": []})"},
        {"a path as the name", R"({"name": "../x", "frames": []})"},
        {"a frame twice", R"({"name": "A", "frames": [{"name": "f", "size": [2, 2]}, {"name": "f", "size": [2, 2]}]})"},
        {"a frame without a size", R"({"name": "A", "frames": [{"name": "f"}]})"},
        {"a bad colour", R"({"name": "A", "frames": [{"name": "f", "size": [2, 2], "fill": "red"}]})"},
    };
    for (auto& c : cases) {
        atlas::AtlasSource source;
        std::string error;
        // Refused while reading, before any packing, and always with a reason in the error text.
        EXPECT_FALSE(atlas::ReadSource(c.json, ".", source, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    atlas::AtlasSource source;
    atlas::AtlasOutput out;
    std::string error;
    // This source is well formed, so reading succeeds and only packing fails. The frames need 128
    // + 64 + 64 = 256 pixels, and 16 x 12 offers 192.
    ASSERT_TRUE(atlas::ReadSource(R"({"name": "A", "size": [16, 12], "padding": 0,
        "frames": [{"name": "a", "size": [16, 8]}, {"name": "b", "size": [8, 8]}, {"name": "c", "size": [8, 8]}]})",
                                ".", source, error));
    EXPECT_FALSE(atlas::Build(source, out, error));
    EXPECT_NE(error.find("full"), std::string::npos);
}
