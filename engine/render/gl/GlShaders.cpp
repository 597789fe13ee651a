/*
 * Turns the GLSL text held in this file into linked GL programs and looks up their uniform
 * locations. The world shaders are one source for every variant: a block of #define lines put in
 * front of it switches lights, texture and fog in or out before compiling. The screen shaders are
 * fixed. Both builders go through link, which calls compile for each stage; a failure travels back
 * as id 0 with the reason in the error string. A GL context must be current.
 */
#include "engine/render/gl/GlShaders.h"

#include <glad/gl.h>

#include <vector>

namespace engine {

namespace {

// Positions and normals are already in world space, so there is no model matrix and differently
// placed objects can share a draw. The text has no #version line because GLSL wants that first,
// and buildWorldProgram puts it there ahead of the defines.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Ambient plus LIGHTS point or spot lights, then linear fog by distance
// from the camera. Light::attenuation is the same curve on the CPU side.
const char* const kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uCamera;
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];   // xyz, 1 / range squared
uniform vec4 uLightColor[LIGHTS];      // rgb times intensity; w 1 for a spot
uniform vec4 uLightDirection[LIGHTS];  // unit xyz, cosine of the cone's half-angle
uniform float uLightInner[LIGHTS];     // cosine where a spot reaches full strength
#endif
uniform vec3 uFog;                     // start, end
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
#if UNLIT
    vec3 c = base.rgb;
#else
    vec3 light = uAmbient;
#if LIGHTS > 0
    vec3 n = normalize(vNormal);
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        float a = max(1.0 - d2 * uLightPosition[i].w, 0.0);  // no early exit: that runs slower on llvmpipe
        a *= a;
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        if (uLightColor[i].w > 0.5)
            a *= smoothstep(uLightDirection[i].w, uLightInner[i], dot(-l, uLightDirection[i].xyz));
        light += uLightColor[i].rgb * (a * max(dot(n, l), 0.0));
    }
#endif
    vec3 c = base.rgb * light;
#endif
#if FOG
    float f = clamp((uFog.y - distance(vWorld, uCamera)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    c = mix(uFogColor, c, f);
#endif
    fragColor = vec4(c, base.a);
}
)";

// Maps pixels to clip space, with (0, 0) at the bottom left and y growing upward: on a screen 1280
// wide, x = 0 gives -1, 640 gives 0 and 1280 gives 1.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns 0 with the log in `error` when compiling fails; otherwise the caller owns the shader.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The length counts the closing zero and is 0 when there is no log; at least one zeroed
        // char keeps log.data() a valid empty string then.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Leaves no shader objects behind on any path; the caller owns the returned program, or gets 0.
GLuint link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion and frees it along with the program, so this
    // can be done before the link status is known.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("linking: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

// On success the new program is left as the current one. On failure w.id is 0 and the locations
// keep their former values.
bool buildWorldProgram(WorldProgram& w, const WorldVariant& v, std::string& error) {
    // Three lights, textured, with fog gives LIGHTS 3, UNLIT 0, TEXTURED 1, FOG 1. Unlit forces
    // LIGHTS to 0, which also drops the light arrays, as GLSL has no arrays of size zero.
    std::string head = "#version 330 core\n#define LIGHTS " + std::to_string(v.unlit ? 0 : v.lights) +
                       "\n#define UNLIT " + (v.unlit ? "1" : "0") + "\n#define TEXTURED " + (v.textured ? "1" : "0") +
                       "\n#define FOG " + (v.fog ? "1" : "0") + "\n";
    std::string vertex = head + kWorldVertex, fragment = head + kWorldFragment;
    w.id = link(vertex.c_str(), fragment.c_str(), error);
    if (!w.id) return false;
    // A uniform the variant compiled out has location -1, which glUniform calls silently ignore,
    // so callers can set them all without asking which variant this is.
    auto at = [&](const char* name) { return glGetUniformLocation(w.id, name); };
    w.viewProjection = at("uViewProjection");
    w.texture = at("uTexture");
    w.ambient = at("uAmbient");
    w.camera = at("uCamera");
    w.lightPosition = at("uLightPosition");
    w.lightColor = at("uLightColor");
    w.lightDirection = at("uLightDirection");
    w.lightInner = at("uLightInner");
    w.fog = at("uFog");
    w.fogColor = at("uFogColor");
    // glUniform1i writes to the program in use, so this has to come first. The sampler then stays
    // on texture unit 0.
    glUseProgram(w.id);
    glUniform1i(w.texture, 0);
    return true;
}

// Does not change the current program. The sampler is not set here, and GL starts it at unit 0.
bool buildUiProgram(UiProgram& u, std::string& error) {
    u.id = link(kUiVertex, kUiFragment, error);
    if (!u.id) return false;
    u.screen = glGetUniformLocation(u.id, "uScreen");
    u.texture = glGetUniformLocation(u.id, "uTexture");
    return true;
}

}  // namespace engine
