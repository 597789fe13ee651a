/*
 * Reads picture files into memory and keeps one GL texture for each name asked for. A lookup goes
 * from the name cache to the file, then through loadImage and upload; whatever comes out, the
 * white fallback included, is cached under that name. Texture ids are also kept in an owning set,
 * because many names may share the white one while each id should be deleted once.
 */
#include "engine/render/gl/GlTextures.h"

#include <glad/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

// On failure `out` is left untouched.
bool loadImage(const std::filesystem::path& file, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The 4 makes stb_image expand grey or RGB files to RGBA, so the size computed below holds for
    // every file; `channels` still reports what the file had.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "cannot read " + file.string() + ": " + (why ? why : "unknown reason");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Files list the top row first; GL textures start at the bottom.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(h - 1 - y) * row, data + static_cast<std::size_t>(y) * row, row);
    stbi_image_free(data);
    return true;
}

// Leaves the new texture bound on the active unit and the unpack alignment at 1.
std::uint32_t GlTextures::upload(const Image& image) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

GlTextures::GlTextures(std::filesystem::path dir) : m_dir(std::move(dir)) {
    m_white = upload({1, 1, {255, 255, 255, 255}});
    Image dot{32, 32, {}};
    for (int y = 0; y < dot.height; ++y)
        for (int x = 0; x < dot.width; ++x) {
            // Pixel centres mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so the
            // dot is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / 16 - 1, dy = (static_cast<float>(y) + 0.5f) / 16 - 1;
            // Opacity falls from the centre to 0 at distance 1; the corners lie beyond that and
            // would go negative without the clamp.
            float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Colour stays white where alpha is 0, so filtering and mipmaps don't darken the rim.
            dot.rgba.insert(dot.rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255))});
        }
    m_dot = upload(dot);
    m_owned = {m_white, m_dot};
}

GlTextures::~GlTextures() {
    for (GLuint t : m_owned) glDeleteTextures(1, &t);
}

std::uint32_t GlTextures::get(const std::string& name) {
    if (name.empty()) return m_white;
    if (auto it = m_byName.find(name); it != m_byName.end()) return it->second;
    std::uint32_t t = m_white;
    std::error_code ec;
    // With the error_code overload a missing or unreadable directory gives false instead of
    // throwing.
    if (!std::filesystem::is_directory(m_dir / "textures", ec)) {
        if (!m_dirReported)
            std::fprintf(stderr, "vexmor: no textures in %s; surfaces show their plain colour\n", m_dir.c_str());
        m_dirReported = true;
    } else {
        Image image;
        std::string error;
        if (loadImage(m_dir / "textures" / (name + ".png"), image, error)) {
            t = upload(image);
            m_owned.insert(t);
        } else {
            std::fprintf(stderr, "vexmor: texture \"%s\": %s; drawn in its plain colour\n", name.c_str(), error.c_str());
        }
    }
    // Failures are remembered too: a file added later under this name is not picked up, and the
    // message is not repeated each frame.
    m_byName[name] = t;
    return t;
}

}  // namespace engine
