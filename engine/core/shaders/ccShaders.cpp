/*
 * Holds the GLSL sources of the built-in programs and the table that pairs them into programs.
 * Sources are shared between rows, so a change to one string can alter several programs, and the
 * varyings of a vertex source must match those of each fragment source it is paired with. Each row
 * also lists the attributes to bind, tying the names used in the GLSL to the fixed engine indices.
 */
#include "core/shaders/ccShaders.h"

#include "core/shaders/ccGLStateCache.h"

// The compiler puts the precision line and the declarations of the CC_ matrices, time and random
// uniforms in front of every source below.
namespace {

// Paired with three fragment sources in the table: plain, alpha-tested and alpha-only. A varying
// renamed here must be renamed in all three.
const GLchar* const kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const GLchar* const kPositionTextureColorFrag = R"(
precision lowp float;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// The test looks at the texture's alpha alone, before the vertex colour is applied, so fading a
// sprite does not change which texels survive. A texel exactly at the limit is discarded too: with
// a limit of 0, fully transparent texels go.
const GLchar* const kPositionTextureColorAlphaTestFrag = R"(
precision lowp float;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;

void main()
{
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const GLchar* const kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const GLchar* const kPositionColorFrag = R"(
precision lowp float;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const GLchar* const kPositionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const GLchar* const kPositionTextureFrag = R"(
precision lowp float;

varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

// Tints by one colour for the whole draw, so the vertices need no colour array.
const GLchar* const kPositionTextureUColorFrag = R"(
precision lowp float;

uniform vec4 u_color;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// Uses only the alpha of the texture. An alpha-only texture samples as black in its colour
// channels, so multiplying them in would lose the vertex colour.
const GLchar* const kPositionTextureA8ColorFrag = R"(
precision lowp float;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// Passes the uniform on through v_fragmentColor, which lets kPositionColorFrag serve this program
// as well. The position is called aVertex here, so its table row spells out its own attribute
// instead of using kPosition.
const GLchar* const kPositionUColorVert = R"(
attribute vec4 aVertex;
uniform vec4 u_color;
uniform float u_pointSize;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = CC_MVPMatrix * aVertex;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Premultiplies the vertex colour: (1, 0.5, 0, 0.5) leaves as (0.5, 0.25, 0, 0.5).
const GLchar* const kPositionLengthTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texCoord = a_texCoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// At (1, 0) the length is 1, step(0, 0) gives 1 and the rim is drawn; at the corner (1, 1) the
// length is about 1.41 and the fragment becomes zero.
const GLchar* const kPositionLengthTextureColorFrag = R"(
precision lowp float;

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

void main()
{
    // A disc of radius 1 in texture-coordinate space.
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texCoord));
}
)";

constexpr ccShaderAttribute kPosition = {"a_position", kCCVertexAttrib_Position};
constexpr ccShaderAttribute kColor = {"a_color", kCCVertexAttrib_Color};
constexpr ccShaderAttribute kTexCoord = {"a_texCoord", kCCVertexAttrib_TexCoords};

}  // namespace

// The last number in a row says how many attribute entries are filled; the rest have null names
// and must not be read. Each entry carries its own index, so their order within a row is free. The
// array length is fixed by kCCBuiltinShaderCount, and a row missing at the end would compile as
// one of null pointers.
const ccBuiltinShader kCCBuiltinShaders[kCCBuiltinShaderCount] = {
    {kCCShader_PositionTextureColor,
     kPositionTextureColorVert,
     kPositionTextureColorFrag,
     {kPosition, kColor, kTexCoord},
     3},
    {kCCShader_PositionTextureColorAlphaTest,
     kPositionTextureColorVert,
     kPositionTextureColorAlphaTestFrag,
     {kPosition, kColor, kTexCoord},
     3},
    {kCCShader_PositionColor, kPositionColorVert, kPositionColorFrag, {kPosition, kColor}, 2},
    {kCCShader_PositionTexture, kPositionTextureVert, kPositionTextureFrag, {kPosition, kTexCoord}, 2},
    {kCCShader_PositionTexture_uColor,
     kPositionTextureVert,
     kPositionTextureUColorFrag,
     {kPosition, kTexCoord},
     2},
    {kCCShader_PositionTextureA8Color,
     kPositionTextureColorVert,
     kPositionTextureA8ColorFrag,
     {kPosition, kColor, kTexCoord},
     3},
    {kCCShader_Position_uColor,
     kPositionUColorVert,
     kPositionColorFrag,
     {{"aVertex", kCCVertexAttrib_Position}},
     1},
    {kCCShader_PositionLengthTextureColor,
     kPositionLengthTextureColorVert,
     kPositionLengthTextureColorFrag,
     {kPosition, kTexCoord, kColor},
     3},
};
