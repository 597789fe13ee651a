#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// An RGBA picture in memory, the bottom row first (as GL reads textures).
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Reads a PNG (or any format stb_image knows); false with a reason when it cannot.
bool loadImage(const std::filesystem::path& file, Image& out, std::string& error);

/// GL textures by name, read once from `<assets>/textures/<name>.png`. A
/// name without a readable file is the plain white texture, so its surface
/// shows the material colour; each such name is reported once on stderr.
/// Needs the GL context current for its whole life.
class GlTextures {
public:
    explicit GlTextures(std::filesystem::path assetsDirectory);
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    /// The texture of a name; white for "" and for missing files.
    std::uint32_t get(const std::string& name);
    std::uint32_t white() const { return m_white; }
    /// A soft round dot, the default look of particles.
    std::uint32_t dot() const { return m_dot; }
    /// Uploads RGBA pixels (bottom row first) with mipmaps; the caller owns the texture.
    static std::uint32_t upload(const Image& image);

private:
    std::filesystem::path m_dir;
    std::map<std::string, std::uint32_t> m_byName;
    std::set<std::uint32_t> m_owned;
    std::uint32_t m_white = 0, m_dot = 0;
    bool m_dirReported = false;
};

}  // namespace engine
