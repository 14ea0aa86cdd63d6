#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"

using namespace eng;

namespace {

// A merged mesh is kept as long as it is drawn: it holds no room it grew into while being built.
TEST(MeshFinish, AMergedMeshKeepsNoSpareRoomAndItsContents) {
    std::vector<MeshPart> parts;
    for (int i = 0; i < 37; ++i)
        parts.push_back(
            {MeshBuilder::box({1, 1, 1}), glm::translate(glm::mat4(1.0f), glm::vec3(float(i), 0, 0)), glm::vec4(1.0f)});
    const auto merged = MeshBuilder::merge(parts);
    const size_t n = merged->vertexCount();
    ASSERT_EQ(n, 37 * parts[0].mesh->vertexCount());
    ASSERT_EQ(merged->indices.size(), 37 * parts[0].mesh->indices.size());
    const auto spare = [](const auto& v) { return v.capacity() - v.size(); };
    for (size_t s : {spare(merged->positions), spare(merged->normals), spare(merged->uvs), spare(merged->colors),
                     spare(merged->indices)})
        EXPECT_LE(s, n / 16);
    EXPECT_FLOAT_EQ(merged->bounds.max.x, 36.5f) << "bounds cover the last part";
    EXPECT_EQ(merged->positions.back(), parts.back().mesh->positions.back() + glm::vec3(36, 0, 0));
}

}  // namespace
