#pragma once
// The renderer's shader sources, without the #version line (the window picks it at run time).
// They keep to the subset GLSL 3.30 core and GLSL ES 3.00 share: explicit float literals, no
// implicit conversions, attribute locations in the source, one fragment output.
namespace eng::shaders {

// What every lit fragment shader begins with (the shared inputs and uniforms, the surface's colour,
// the sun's shadow lookup, the tone knee with fog and the shading that ends with them): a lit
// fragment source is this followed by its own part.
extern const char* const kLitFragmentCommon;
// Lit, instanced meshes: per-vertex position/normal/uv/colour, per-instance model matrix,
// colour and emission (w: texture scale).
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Still geometry with its ambient and lamp light baked into world-space vertices (attribute 10),
// the per-instance colour and emission as above; the sun and its shadow per pixel.
extern const char* const kBakedVertex;
extern const char* const kBakedFragment;
// The same geometry where the sun's still shadows are known from the bake: the sun from the
// vertices alone, no shadow lookups.
extern const char* const kBakedSunlitFragment;
// Depth only, for the shadow map and the depth of what is lit per pixel; same vertex layout, and
// gl_Position invariant with the lit shader's.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky gradient on a full-screen triangle, drawn after opaque geometry where it left gaps.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Unlit, textured, coloured quads in the world: sprites and particle billboards.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// UI triangles in window pixels, top-left origin.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace eng::shaders
