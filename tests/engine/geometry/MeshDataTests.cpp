// Mesh geometry without a renderer: validity, bounds, normals and merging (how colliders and
// the navigation build gather a scene's walkable triangles).
#include "engine/geometry/MeshData.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A unit quad in the xz plane, facing up when wound this way.
MeshData Quad() {
    MeshData m;
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

} // namespace

TEST(MeshDataTest, ValidityOfTheIndexList) {
    struct Case { const char* what; std::vector<int> indices; bool valid; };
    const Case cases[] = {
        {"whole triangles", {0, 1, 2, 0, 2, 3}, true},
        {"no triangles", {}, true},
        {"a partial triangle", {0, 1, 2, 3}, false},
        {"an index past the end", {0, 1, 4}, false},
        {"a negative index", {0, -1, 2}, false},
    };
    for (const Case& c : cases) {
        MeshData m = Quad();
        m.indices = c.indices;
        EXPECT_EQ(m.IsValid(), c.valid) << c.what;
    }
    MeshData m = Quad();
    EXPECT_TRUE(m.AttributesMatch());
    m.uvs = {{0, 0}};
    EXPECT_FALSE(m.AttributesMatch()) << "one uv for four positions";
}

TEST(MeshDataTest, BoundsAndNormals) {
    MeshData m = Quad();
    const Bounds b = m.ComputeBounds();
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(1, 0, 1));
    EXPECT_EQ(MeshData{}.ComputeBounds().Size(), Vector3(0));
    m.RecalculateNormals();
    ASSERT_EQ(m.normals.size(), 4u);
    for (const Vector3& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}

TEST(MeshDataTest, AppendMovesPositionsAndKeepsListsAligned) {
    MeshData floor = Quad();
    floor.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    MeshData wall = Quad();
    wall.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    // Stand the wall up (90 degrees about x) two units along x.
    const Matrix4x4 m = TRS(Vector3(2, 0, 0), Quat::Euler(90, 0, 0), Vector3(1));
    floor.Append(wall, m);
    ASSERT_EQ(floor.VertexCount(), 8);
    EXPECT_EQ(floor.TriangleCount(), 4);
    EXPECT_TRUE(floor.IsValid());
    EXPECT_TRUE(floor.AttributesMatch()) << "uvs padded for the wall, normals padded for the floor";
    EXPECT_EQ(floor.indices[6], 4) << "the wall's indices follow the floor's vertices";
    const Vector3 p = floor.positions[5]; // the wall's (0, 0, 1) turned about x, moved along x
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(std::abs(p.y), 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(floor.normals[4].z), 1.0f, 1e-5f) << "normals turn with the wall";
}
