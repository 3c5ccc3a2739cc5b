// The renderer's GLSL. Bodies stay within GLSL ES 3.00 so the same text runs on phones; only the
// prelude (version and precision lines) differs.
#pragma once

namespace render::shaders
{

#ifdef KEL_GLES
// GLSL wants the version line ahead of everything but comments and blank space, so the prelude has
// to come before the shader body. ES has no default precision for float or sampler2DShadow in
// fragment shaders, hence the extra lines.
inline constexpr const char* kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                        "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kPrelude = "#version 330 core\n";
#endif

// Copies of one mesh are drawn together, each with its pose from these arrays (the "32" in the
// shaders below): 32 poses and their normal matrices fit the 256 vertex uniforms phones promise.
inline constexpr int kMaxInstances = 32;

// The pose index is the instance number plus the rounded aSurface.y; the added 0.5 keeps a value
// such as 6.9999 from being cut to 6. An ordinary mesh has y 0, so instance 5 uses uModels[5]; a
// merged piece with y 7, drawn as instance 0, uses uModels[7]. The sum must stay below 32, the
// size of both arrays. Normals have their own matrices because non-uniform scale would tilt them
// under the model matrix. The out names and types must match the inputs of kLitFragment.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// Merged pieces of many materials carry their surface in each vertex: x smoothness, y the pose
// (which of uModels moves the vertex), z 1 when the colour, smoothness and emission are the
// vertex's own. Other meshes leave it unset, (0, 0, 0, 1): the pose by instance, the material's surface.
layout(location = 4) in vec4 aSurface;
layout(location = 5) in vec3 aEmission;
uniform mat4 uModels[32];
uniform mat3 uNormals[32];
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
out vec4 vSurface;
out vec3 vEmission;
void main()
{
    int pose = gl_InstanceID + int(aSurface.y + 0.5);
    vec4 world = uModels[pose] * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormals[pose] * aNormal;
    vColor = aColor;
    vSurface = aSurface;
    vEmission = aEmission;
    vUv = aUv;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// Light is a sky-to-ground ambient mix, wrapped sun diffuse and up to four point lights, which
// uPointCount must not exceed. Diffuse reaches zero at ndl -0.3, and full shadow still keeps 35
// percent of it. The shadow bias grows from 0.6 texels facing the sun to 2.1 edge-on, against
// self-shadowing; points outside the map count as lit. Emission is added before the shoulder,
// which maps 1.8 to 0.8 + 1 / 6, about 0.97, and stays below 1. Fog comes last so that distant
// surfaces reach the exact fog colour: density 0.01 at distance 100 keeps exp(-1), about 37
// percent.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
in vec4 vSurface;
in vec3 vEmission;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec2 uTexScale;
uniform float uSmoothness;
uniform int uUnlit;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uShadows;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;

float sunShadow(float ndl)
{
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = uShadowTexel * (0.6 + 1.5 * (1.0 - clamp(ndl, 0.0, 1.0)));
    float lit = 0.0;
    // 4x4 taps between texels, each filtered by the hardware compare: soft edges without noise.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            vec2 o = (vec2(float(x), float(y)) - 1.5) * uShadowTexel;
            lit += texture(uShadowMap, vec3(p.xy + o, p.z - bias));
        }
    lit /= 16.0;
    // fade out toward the edge of the shadowed area instead of a hard border
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}

void main()
{
    vec4 base = uColor * vColor * texture(uTexture, vUv * uTexScale);
    float dist = length(uCameraPos - vWorld);
    vec3 c;
    if (uUnlit == 1)
    {
        c = base.rgb;
    }
    else
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uSunDir;
        float ndl = dot(n, l);
        // wrapped diffuse keeps the side away from the sun soft instead of flat black
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
        float shadow = uShadows == 1 ? sunShadow(ndl) : 1.0;
        vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 light = hemi + uSunColor * diffuse * mix(0.35, 1.0, shadow);
        vec3 v = (uCameraPos - vWorld) / max(dist, 1e-4);
        vec3 h = normalize(l + v);
        float smoothness = vSurface.z > 0.5 ? vSurface.x : uSmoothness;
        float gloss = mix(8.0, 96.0, smoothness);
        float spec = pow(max(dot(n, h), 0.0), gloss) * smoothness * shadow * step(0.0, ndl);
        for (int i = 0; i < uPointCount; ++i)
        {
            vec3 d = uPointPos[i].xyz - vWorld;
            float r = length(d);
            float fall = clamp(1.0 - r / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i] * fall * fall * clamp(dot(n, d / max(r, 1e-4)) * 0.8 + 0.2, 0.0, 1.0);
        }
        c = base.rgb * light + uSunColor * spec * 0.6;
    }
    c += vSurface.z > 0.5 ? vEmission : uEmission;
    // a soft shoulder above 0.8 keeps sunlit paint from clipping to flat full colour
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, vec3(0.8)) + over / (1.0 + over * 5.0);
    if (uFog == 1)
    {
        float f = uFogDensity * dist;
        c = mix(uFogColor, c, exp(-f * f));
    }
    fragColor = vec4(c, base.a);
}
)";

// The pose must be worked out exactly as in kLitVertex, or a shadow would separate from its mesh.
// Only the position and the pose attribute are read, at the same locations as in the lit pass, so
// the same vertex layout serves both.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aSurface; // y: the pose of a merged piece, as in the lit pass
uniform mat4 uModels[32];
uniform mat4 uLightViewProj;
void main()
{
    int pose = gl_InstanceID + int(aSurface.y + 0.5);
    gl_Position = uLightViewProj * (uModels[pose] * vec4(aPosition, 1.0));
}
)";

// The colour is a constant because the lit pass reads the shadow map through a depth compare and
// takes no colour from it.
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main()
{
    fragColor = vec4(1.0);
}
)";

// One triangle that covers the screen, from the vertex index alone.
inline constexpr const char* kFullscreenVertex = R"(
out vec2 vNdc;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes vNdc from kFullscreenVertex and unprojects the pixel at the near and far planes; the
// difference of the two points is the view ray. The 0.55 power lifts the blend near the horizon: a
// height of 0.1 is already 28 percent of the way to uTop. Below the horizon the ground colour is
// complete at -0.35. The sun is two powers of the same cosine, 12 for the wide glow and 600 for
// the small bright disc. That triangle lies at depth 1.0, so against a depth buffer cleared to 1
// it passes a less-or-equal test but not a strict less.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main()
{
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float y = dir.y;
    // below the horizon the haze thickens into the ground colour instead of a hard line
    vec3 c = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uGround, smoothstep(0.0, 0.35, -y));
    float s = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(s, 12.0) * 0.18 + pow(s, 600.0) * 1.2);
    fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix, and vWorld is the raw position
// from which the fragment shader measures fog distance. The attribute locations match those of
// kLitVertex.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main()
{
    vColor = aColor;
    vUv = aUv;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The distance d is 0 at the centre of the quad, 1 at the middle of each side and about 1.41 in
// the corners, which assumes texture coordinates from 0 to 1. Nearly clear pixels are discarded
// before any fog work. Additive particles fade to black in fog, because adding the fog colour
// would brighten the haze behind them; the others blend toward the fog colour.
inline constexpr const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uAdditive;
void main()
{
    float d = length(vUv * 2.0 - 1.0);
    float a = vColor.a * smoothstep(1.0, 0.35, d);
    if (a <= 0.003) discard;
    vec3 c = vColor.rgb;
    if (uFog == 1)
    {
        float f = uFogDensity * length(uCameraPos - vWorld);
        float keep = exp(-f * f);
        c = uAdditive == 1 ? c * keep : mix(uFogColor, c, keep);
    }
    fragColor = vec4(c, a);
}
)";

// Smoothing runs first, on the scene as drawn, then exposure, contrast, saturation, tint and
// vignette in that order. An edge needs a luma range of at least an eighth of the brightest
// sample: 0.1 where that is 0.8. The blur follows the edge for at most 8 texels per axis; the
// wider average b gives way to a when its luma leaves the local range, a sign that it crossed
// another edge. Contrast pivots on 0.5, so 0.7 at contrast 1.2 becomes 0.74. Saturation 0 gives
// grey and 1 no change. The vignette starts at radius 0.45; the corners lie at about 1.28.
inline constexpr const char* kPostFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uScene;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uVignette;

// A light edge smoothing (the classic FXAA filter): blends along edges found from the luma of
// the four diagonal neighbours, so box silhouettes do not stair-step.
vec3 smoothEdges(vec2 uv)
{
    vec2 px = 1.0 / vec2(textureSize(uScene, 0));
    const vec3 toLuma = vec3(0.299, 0.587, 0.114);
    vec3 m = texture(uScene, uv).rgb;
    float lNW = dot(texture(uScene, uv + vec2(-1.0, -1.0) * px).rgb, toLuma);
    float lNE = dot(texture(uScene, uv + vec2(1.0, -1.0) * px).rgb, toLuma);
    float lSW = dot(texture(uScene, uv + vec2(-1.0, 1.0) * px).rgb, toLuma);
    float lSE = dot(texture(uScene, uv + vec2(1.0, 1.0) * px).rgb, toLuma);
    float lM = dot(m, toLuma);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) return m; // flat area: nothing to smooth
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * px;
    vec3 a = 0.5 * (texture(uScene, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uScene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
    float lB = dot(b, toLuma);
    return (lB < lMin || lB > lMax) ? a : b;
}

void main()
{
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = smoothEdges(uv) * uExposure;
    c = (c - 0.5) * uContrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation) * uTint;
    float r = length(vNdc * vec2(1.0, 0.8));
    c *= 1.0 - uVignette * smoothstep(0.45, 1.35, r);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

} // namespace render::shaders
