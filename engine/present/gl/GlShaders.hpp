/*
 * Holds GLSL sources as strings for three vertex and fragment pairs: lit, depth-only and flat. The
 * lit vertex stage hands on the world position, used for fog and shadow fade, and the light-space
 * position, used for the shadow lookup. Lit and depth build the model matrix the same way and must
 * stay in step, or shadows part from their meshes. The sources carry no #version line, so one has
 * to be put in front before compiling.
 */
#pragma once

namespace engine::shaders {

// Lit surfaces, plain or instanced, with the sun's shadow map and fog. GLSL ES 3.00 compatible.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aInstance;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform int uInstanced;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
    mat4 model = uInstanced == 1 ? uModel * aInstance : uModel;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowDistance;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
layout(location = 0) out vec4 fragColor;

float Lit() {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float distanceToCamera = length(vWorld - uCameraPosition);
    float fade = clamp((uShadowDistance - distanceToCamera) / (uShadowDistance * 0.1), 0.0, 1.0);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.0015));
    return mix(1.0, lit / 9.0, fade);
}

void main() {
    vec4 base = uColor * vColor;
    if (uHasTexture == 1) base *= texture(uTexture, vUv);
    if (base.a < 0.05) discard;
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color = base.rgb * (uAmbient + uLightColor * diffuse * Lit());
    }
    if (uFog == 1) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aInstance;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
uniform int uInstanced;
void main() {
    mat4 model = uInstanced == 1 ? uModel * aInstance : uModel;
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Depth is written from gl_Position without a colour output. Texture alpha plays no part, so the
// whole triangle casts a shadow.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Camera-facing particles and line ribbons: world positions with a colour; particles round off
// their quads by texture coordinate.
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// For a round particle of vertex alpha 1, the centre gives 2, capped to 1, and uv (0.875, 0.5)
// gives 0.5: the inner half of the radius is solid and the outer half fades to nothing.
inline constexpr const char* kFlatFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform int uRound;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = vColor.a;
    if (uRound == 1) a *= clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0) * 2.0;
    if (a <= 0.01) discard;
    fragColor = vec4(vColor.rgb, min(a, 1.0));
}
)";

}  // namespace engine::shaders
