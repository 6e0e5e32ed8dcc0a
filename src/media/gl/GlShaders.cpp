/*
 * Holds the GLSL text of two shader pairs: the scene pair lights and tints instanced meshes in the
 * world, and the screen pair places a rectangle by pixels and fills it with a picture. The sources
 * carry no version line, because GlShader::Compile puts one in front. Stages of a pair are tied by
 * the names of their in and out variables, and the scene's attribute locations must agree with
 * those GlMesh sets up. GlRenderer sets the scene's view, light and quality values once per
 * camera, and the tiling and unlit switch for each batch.
 */
#include "media/gl/GlShaders.h"

namespace grombolt {

// The mat4 aModel fills locations 3 to 6, which is why aColor sits at 7. Tiling scales first and
// then shifts: a uv of 0.5 with scale 2 and offset 0.25 becomes 1.25. For a mesh flattened to half
// its height, the normal (1, 1, 0) becomes (1, 2, 0), leaning further up as the surface does; its
// length changes, so the fragment stage normalizes it. vWorld stays in world space for the faceted
// normals and the highlights.
const char* const GlShaders::kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvScaleOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  // The inverse transpose keeps normals square to stretched surfaces (a flattened sphere).
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
  vColor = aColor;
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// uLightDirection is the way the light travels, hence the minus signs. A face turned 60 degrees
// from the light has diffuse 0.5; with ambient 0.5 and light colour 1 it shows its base colour
// unchanged. Highlights are skipped on faces turned away from the light. Unlit drops light and
// highlights together, but the darkened corners still apply. uViewport must be the size actually
// drawn, since gl_FragCoord counts that buffer's pixels: the distance from the centre is 0.5 at
// the middle of an edge and about 0.71 in a corner, nearly full darkening.
const char* const GlShaders::kSceneFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
// Quality: faceted shading, the strength of the highlights and of the darkened corners (0 for
// none), and the size of the picture drawn, for the corners.
uniform float uFlat;
uniform float uSpecular;
uniform float uVignette;
uniform vec2 uViewport;
uniform vec3 uEye;
in vec3 vNormal;
in highp vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  // A face's own normal, from how the surface's position changes across the screen.
  vec3 normal = uFlat > 0.5 ? normalize(cross(dFdy(vWorld), dFdx(vWorld))) : normalize(vNormal);
  float diffuse = max(dot(normal, -uLightDirection), 0.0);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  if (uSpecular > 0.0 && diffuse > 0.0) {
    vec3 halfway = normalize(normalize(uEye - vWorld) - uLightDirection);
    lit += uLightColor * (uSpecular * pow(max(dot(normal, halfway), 0.0), 24.0));
  }
  vec3 colour = mix(lit, base.rgb, uUnlit);
  if (uVignette > 0.0) {
    vec2 fromCentre = gl_FragCoord.xy / uViewport - 0.5;
    colour *= 1.0 - uVignette * smoothstep(0.3, 0.75, length(fromCentre));
  }
  fragColor = vec4(colour, base.a);
}
)";

// uRect is x, y, width and height in pixels, counted from the bottom left. A corner at (0.5, 0.5)
// with uRect (100, 50, 200, 100) lands on pixel (300, 150), which on an 800 by 600 uScreen is
// (-0.25, -0.5) in clip space. vPixel counts from the rectangle's own corner, and kScreenFragment
// relies on that for rims and nine-slice: with uBorder 10 and uTextureBorder 0.25, pixel 5 samples
// the picture at 0.125.
const char* const GlShaders::kScreenVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform vec4 uRect;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vPixel;
void main() {
  vPixel = (aPosition.xy + 0.5) * uRect.zw;
  vec2 pixel = uRect.xy + vPixel;
  vUv = aUv;
  gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill methods: 0 none, 1 horizontal, 2 vertical, 3 radial around the centre.
const char* const GlShaders::kScreenFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFillMethod;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform float uClockwise;
// Pixel positions need more than medium precision on large screens; a uniform shared with the
// vertex stage must have its precision there too.
uniform highp vec4 uRect;
uniform float uBorder;
uniform float uTextureBorder;
// 1: the picture is flipped left to right.
uniform float uMirror;
// A rim around the picture's shape (text), `uOutlinePixels` wide, in a quad grown by as much.
uniform vec4 uOutline;
uniform float uOutlinePixels;
in vec2 vUv;
in highp vec2 vPixel;
out vec4 fragColor;
// Nothing beyond the picture's edge: the grown quad's margin must not wrap around.
vec4 Inside(vec2 uv) {
  if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return vec4(0.0);
  return texture(uTexture, uv);
}
// The picture over its rim: the rim's coverage is the most of the shape within reach of eight
// points around the pixel.
vec4 Outlined(highp vec2 pixel) {
  highp vec2 size = uRect.zw - 2.0 * uOutlinePixels;
  vec2 uv = (pixel - uOutlinePixels) / size;
  vec2 reach = uOutlinePixels / size;
  float rim = 0.0;
  for (int i = 0; i < 8; ++i) {
    float angle = float(i) * 0.785398163;
    rim = max(rim, Inside(uv + vec2(cos(angle), sin(angle)) * reach).a);
  }
  vec4 face = Inside(uv) * uColor;
  float rimAlpha = uOutline.a * rim * uColor.a * (1.0 - face.a);
  float alpha = face.a + rimAlpha;
  if (alpha <= 0.0) return vec4(0.0);
  return vec4((face.rgb * face.a + uOutline.rgb * rimAlpha) / alpha, alpha);
}
// Nine-slice: corners keep their shape at `uBorder` pixels, the middles stretch.
float Sliced(highp float pixel, highp float size) {
  if (pixel < uBorder) return pixel / uBorder * uTextureBorder;
  if (pixel > size - uBorder) return 1.0 - (size - pixel) / uBorder * uTextureBorder;
  return uTextureBorder + (pixel - uBorder) / max(size - 2.0 * uBorder, 0.001) * (1.0 - 2.0 * uTextureBorder);
}
bool Filled(vec2 uv) {
  if (uFillMethod == 1) return uFillOrigin == 0 ? uv.x <= uFillAmount : uv.x >= 1.0 - uFillAmount;
  if (uFillMethod == 2) return uFillOrigin == 0 ? uv.y <= uFillAmount : uv.y >= 1.0 - uFillAmount;
  if (uFillMethod == 3) {
    const float tau = 6.28318530718;
    vec2 d = uv - vec2(0.5);
    float start = float(uFillOrigin) * tau / 4.0 - tau / 4.0;
    float swept = uClockwise > 0.5 ? start - atan(d.y, d.x) : atan(d.y, d.x) - start;
    return mod(swept, tau) <= uFillAmount * tau;
  }
  return true;
}
void main() {
  vec2 own = uMirror > 0.5 ? vec2(1.0 - vUv.x, vUv.y) : vUv;
  highp vec2 pixel = uMirror > 0.5 ? vec2(uRect.z - vPixel.x, vPixel.y) : vPixel;
  if (!Filled(own)) discard;
  if (uOutlinePixels > 0.0) {
    fragColor = Outlined(vPixel);
    return;
  }
  vec2 uv = uBorder > 0.0 ? vec2(Sliced(pixel.x, uRect.z), Sliced(pixel.y, uRect.w)) : own;
  fragColor = texture(uTexture, uv) * uColor;
}
)";

}  // namespace grombolt
