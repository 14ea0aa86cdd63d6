/*
 * Holds the GLSL text of the renderer's programs as constant strings with no #version line; none
 * of them compiles until the caller puts one in front. Text that several programs need is written
 * once and spliced in by a compile-time join, so the fog, the instance matrix and the surface
 * outputs can't drift apart between programs. Vertex and fragment stages meet only by name: an
 * `out` in one must match the `in` of the other in name and type. The lit and baked fragment
 * sources lean on the functions and uniforms of the common fragment text, which must come before
 * them.
 */
#include "engine/render/shaders.h"

#include <array>
#include <cstddef>

namespace eng::shaders {
namespace {

// One NUL-terminated source from GLSL pieces, joined at compile time.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> join(const char (&... pieces)[N]) {
    // Each N counts its piece's own NUL, so those are taken off and one is added back: "ab" (3)
    // and "cde" (4) give 7 - 2 + 1 = 6, five characters and a terminator. The zero fill supplies
    // that terminator, as nothing below writes to the last element.
    std::array<char, (N + ...) - sizeof...(N) + 1> out{};
    std::size_t at = 0;
    auto append = [&](const char* piece, std::size_t size) {
        // Stopping one short of size leaves out each piece's NUL, which would otherwise end the C
        // string after the first piece.
        for (std::size_t i = 0; i + 1 < size; ++i) out[at++] = piece[i];
    };
    (append(pieces, N), ...);
    return out;
}

}  // namespace

// The pieces more than one program is made of, each written once.

// Fog by the distance from the camera, from none at the range's start to all at its end.
constexpr char kFog[] = R"(
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

vec3 fogged(vec3 color, vec3 worldPos) {
#ifdef NEARER_THAN_FOG
    // Built for what is drawn wholly nearer than the fog's start: the same colour, for no work.
    return color;
#else
    if (uFog == 0) return color;
    float dist = length(worldPos - uCameraPos);
    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(color, uFogColor, f);
#endif
}
)";

// The per-instance model matrix, in attributes 4 to 7.
constexpr char kInstanceModel[] = R"(
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;

mat4 instanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }
)";

// What the vertices of every lit surface take in and pass on: the vertex's own attributes, the
// instance's colour and emission (w: texture scale), and where the point falls in the sun's
// shadow map.
constexpr char kSurfaceVertex[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;

out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLightSpace;

void passSurface(vec3 world, vec3 normal) {
    vWorldPos = world;
    vUv = aUv * iEmission.w;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
    // Pushing the lookup point along the normal keeps lit faces free of shadow acne.
    vLightSpace = uLightViewProjection * vec4(world + normal * uShadowNormalOffset, 1.0);
}
)";

// Has to follow the #version line and come before a fragment part that defines main(). The fog
// comes first because finish() calls fogged(), and GLSL needs a function declared before its use.
// The knee starts with slope 1, so there is no visible break at 0.8, and it never goes past 1.0:
// an input of 1.0 gives 0.8 + 0.2 * (1 - 1/e), about 0.93. Shadows fade over the outer twentieth
// of the map: at p.x = 0.02 the fade is 0.4, so a fully shadowed point still gets 0.6 of the sun.
constexpr auto kLitFragmentCommonSource = join(kFog, R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLightSpace;

uniform sampler2D uAlbedo;
uniform int uHasTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uMovingShadows;
uniform sampler2DShadow uMovingShadowMap;

layout(location = 0) out vec4 fragColor;

vec4 surfaceAlbedo() {
    vec4 albedo = vColor;
    if (uHasTexture != 0) albedo *= texture(uAlbedo, vUv);
    return albedo;
}

// Four bilinear comparisons: a 3×3-texel soft edge for sixteen texel reads.
float softShadow(sampler2DShadow map, vec2 p, float d, float texel) {
    float o = texel * 0.5;
    float s = texture(map, vec3(p + vec2(-o, -o), d));
    s += texture(map, vec3(p + vec2(o, -o), d));
    s += texture(map, vec3(p + vec2(-o, o), d));
    s += texture(map, vec3(p + vec2(o, o), d));
    return s * 0.25;
}

// The still casters' map and, while something moves, the moving casters' own: shadowed by either.
float sunShadow() {
    if (uShadows == 0) return 1.0;
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = p.z - 0.0015;
    float s = softShadow(uShadowMap, p.xy, d, uShadowTexel);
    // One bilinear comparison in the coarser map gives a soft edge of about the same width.
    if (uMovingShadows != 0 && s > 0.0) s = min(s, texture(uMovingShadowMap, vec3(p.xy, d)));
    // Fade out towards the map's rim so its edge never shows as a line.
    vec2 rim = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(rim.x, rim.y) * 20.0, 0.0, 1.0);
    return mix(1.0, s, fade);
}

// Soft knee: values up to 0.8 stay as they are, brighter ones roll off instead of clipping,
// so a sunlit white floor keeps its tiles and shadows. Then the fog.
vec3 finish(vec3 color) {
    vec3 over = max(color - 0.8, 0.0);
    color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    return fogged(color, vWorldPos);
}

// The surface under `light`, with its own glow, finished.
vec4 shaded(vec4 albedo, vec3 light) { return vec4(finish(albedo.rgb * light + vEmission), albedo.a); }
)");
// Points into the static array above, so the text stays valid for the whole run and needs no
// freeing. The other joined sources are exposed the same way.
const char* const kLitFragmentCommon = kLitFragmentCommonSource.data();

// The division by s2 holds for rotation and scale without shear, and needs each axis to have a
// non-zero scale. With scale (2, 1, 1) a normal along (1, 1, 0) becomes (0.25, 1, 0), then (0.5,
// 1, 0) after the matrix, leaning away from the stretched axis as it should. Keep gl_Position as
// matrix * (model * position), the same order as in the depth shader: `invariant` promises equal
// depths only for equal expressions.
constexpr auto kLitVertexSource = join(kSurfaceVertex, kInstanceModel, R"(
out vec3 vNormal;
invariant gl_Position;

void main() {
    mat4 model = instanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without inverse(): divide by scale².
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / s2));
    vNormal = n;
    passSurface(world.xyz, n);
    gl_Position = uViewProjection * world;
}
)");
const char* const kLitVertex = kLitVertexSource.data();

// Uses surfaceAlbedo(), sunShadow() and shaded() from the common text. Back faces flip their
// normal so both sides of a sheet are lit. Ambient runs from ground (n.y = -1) through an even mix
// (n.y = 0) to sky (n.y = 1). Lamp falloff is squared so it eases to zero at the range: at half
// range it is 0.75 * 0.75, about 0.56. The loop's fixed bound of 8 matches the uniform arrays, so
// a larger uPointCount can't read past them.
const char* const kLitFragment = R"(
in vec3 vNormal;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];

void main() {
    vec4 albedo = surfaceAlbedo();
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;

    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float sun = max(dot(n, -uSunDirection), 0.0);
    vec3 light = ambient;
    // Faces turned away from the sun need no shadow lookups.
    if (sun > 0.0) light += uSunColor * (sun * sunShadow());
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(toLight);
        float falloff = clamp(1.0 - (dist * dist) / (uPointPosRange[i].w * uPointPosRange[i].w), 0.0, 1.0);
        // Half-wrapped diffuse so a lamp also brightens what faces slightly away from it.
        float facing = clamp(dot(n, toLight / max(dist, 0.0001)) * 0.75 + 0.25, 0.0, 1.0);
        light += uPointColor[i] * (facing * falloff * falloff);
    }
    fragColor = shaded(albedo, light);
}
)";

// Geometry whose ambient and lamp light were baked into its vertices (light_bake.h), in world
// space: the same instance attributes as the lit shader but no model matrix. Only the sun is
// worked out here, per vertex for its angle and (in kBakedFragment) per pixel for its shadow.
constexpr auto kBakedVertexSource = join(kSurfaceVertex, R"(
layout(location = 10) in vec3 aLight;
uniform vec3 uSunDirection;
out vec3 vLight;
out float vSun;

void main() {
    passSurface(aPosition, aNormal);
    vLight = aLight;
    vSun = max(dot(aNormal, -uSunDirection), 0.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)");
// The positions are already in world space, so the iModel attributes go unread and passSurface()
// takes aPosition as it is.
const char* const kBakedVertex = kBakedVertexSource.data();

// vSun is clamped at each vertex before it is interpolated, so a triangle with one corner towards
// the sun gets some sun across its face. Where it is zero the shadow map is not read.
const char* const kBakedFragment = R"(
in vec3 vLight;
in float vSun;

void main() {
    vec3 light = vLight;
    if (vSun > 0.0) light += uSunColor * (vSun * sunShadow());
    fragColor = shaded(surfaceAlbedo(), light);
}
)";

// Baked geometry the sun reaches wholly or not at all (sun_occlusion.h): its sun from the vertices'
// angle alone, uSunColor black where it is in shadow. No shadow lookups.
const char* const kBakedSunlitFragment = R"(
in vec3 vLight;
in float vSun;

void main() { fragColor = shaded(surfaceAlbedo(), vLight + uSunColor * vSun); }
)";

// Any change to how the position is worked out here must be made in the lit vertex shader too, or
// depths laid down by one stop matching the other's. They agree only when uLightViewProjection
// holds the same matrix as the lit pass's uViewProjection.
constexpr auto kDepthVertexSource = join(kInstanceModel, R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
invariant gl_Position;
void main() { gl_Position = uLightViewProjection * (instanceModel() * vec4(aPosition, 1.0)); }
)");
const char* const kDepthVertex = kDepthVertexSource.data();

// The colour is a constant; the useful result is the depth that comes from gl_Position.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex attributes: indices 0, 1, 2 give the corners (-1, -1), (3, -1) and (-1, 3), a
// triangle that overhangs the screen. With z = w the depth is exactly 1.0, so over a buffer
// cleared to 1.0 the depth test has to let equal values pass.
const char* const kSkyVertex = R"(
uniform vec3 uViewRight;    // camera right × tan(half fov) × aspect
uniform vec3 uViewUp;       // camera up × tan(half fov)
uniform vec3 uViewForward;
out vec3 vDirection;
void main() {
    // One triangle covering the screen, from the vertex index alone, at the far plane so the
    // depth test leaves only the pixels no geometry covered.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The view ray is linear across the screen, so it can be interpolated and normalised later.
    vDirection = uViewForward + uViewRight * p.x + uViewUp * p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Interpolation leaves the direction at uneven length, hence the normalize. Both branches give
// uSkyHorizon at dir.y = 0, so they meet without a seam, and the minus sign keeps pow() off
// negative bases, where it is undefined. Powers below 1 leave the horizon colour quickly: halfway
// up, at dir.y = 0.5, the mix is already about 0.66 sky top.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    vec3 c = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.6))
                          : mix(uSkyHorizon, uSkyGround, pow(-dir.y, 0.35));
    fragColor = vec4(c, 1.0);
}
)";

// Corners arrive already placed in the world, so there is no model matrix, and the position goes
// on unchanged for the fog to measure.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorldPos = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Nearly clear pixels are discarded rather than blended, so they leave no depth behind either. Fog
// changes only the colour; alpha stays, so a faint sprite is still faint in thick fog.
constexpr auto kQuadFragmentSource = join(kFog, R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform sampler2D uTexture;
uniform int uHasTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture != 0) c *= texture(uTexture, vUv);
    if (c.a < 0.01) discard;
    c.rgb = fogged(c.rgb, vWorldPos);
    fragColor = c;
}
)");
const char* const kQuadFragment = kQuadFragmentSource.data();

// Pixels count down from the top while clip space counts up, hence the minus on y: on an 800x600
// screen (400, 150) maps to (0, -0.5) and is flipped to (0, 0.5), in the upper half.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Coverage scales alpha alone, so glyph edges keep the vertex colour instead of darkening. Mode 0
// never reads uTexture.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 solid colour, 1 RGBA image, 2 coverage (glyphs) in red
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTexture, vUv);
    else if (uMode == 2) c.a *= texture(uTexture, vUv).r;
    fragColor = c;
}
)";

}  // namespace eng::shaders
