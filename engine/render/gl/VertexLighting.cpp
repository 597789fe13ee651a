#include "engine/render/gl/VertexLighting.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace engine {

namespace {

// More pieces than this per edge cost more triangles than the light is worth.
constexpr int kMostPiecesPerEdge = 24;
// A light's share below this (of the material's colour) is not worth dividing a face for.
constexpr float kFaintest = 0.03f;

Vec3 at(const float* p) {
    return {p[0], p[1], p[2]};
}

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

MeshVertex blend(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, float wb, float wc) {
    float wa = 1 - wb - wc;
    MeshVertex v = a;
    for (int k = 0; k < 3; ++k) {
        v.position[k] = a.position[k] * wa + b.position[k] * wb + c.position[k] * wc;
        v.normal[k] = a.normal[k] * wa + b.normal[k] * wb + c.normal[k] * wc;
    }
    for (int k = 0; k < 2; ++k) v.uv[k] = a.uv[k] * wa + b.uv[k] * wb + c.uv[k] * wc;
    return v;
}

// Whether a light reaches the triangle and its lit side faces it.
bool litBy(const BakedLight& l, const Vec3 (&p)[3]) {
    Vec3 face = cross(p[1] - p[0], p[2] - p[0]);
    Vec3 lo = p[0], hi = p[0];
    for (const Vec3& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    Vec3 d{std::max({lo.x - l.position.x, 0.0f, l.position.x - hi.x}),
           std::max({lo.y - l.position.y, 0.0f, l.position.y - hi.y}),
           std::max({lo.z - l.position.z, 0.0f, l.position.z - hi.z})};
    // Where even the nearest point gets next to nothing, pieces would show nothing.
    float x = d.length() / std::max(l.range, 1e-4f), a = std::max(1 - x * x, 0.0f);
    if (std::max({l.color.x, l.color.y, l.color.z}) * a * a < kFaintest) return false;
    // A flat triangle's side toward the light is positive at one corner at least.
    for (const Vec3& q : p)
        if (dot(face, l.position - q) > 0) return true;
    return false;
}

// Splits triangle (a, b, c) into n * n pieces on a regular grid, same winding.
void divideTriangle(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& out, std::uint32_t a,
                    std::uint32_t b, std::uint32_t c, int n) {
    const MeshVertex A = vertices[a], B = vertices[b], C = vertices[c];
    auto first = static_cast<std::uint32_t>(vertices.size());
    std::vector<std::uint32_t> rowStart;  // row r holds n + 1 - r vertices
    for (int r = 0; r <= n; ++r) {
        rowStart.push_back(static_cast<std::uint32_t>(vertices.size()) - first);
        for (int col = 0; col <= n - r; ++col)
            vertices.push_back(blend(A, B, C, static_cast<float>(col) / static_cast<float>(n),
                                     static_cast<float>(r) / static_cast<float>(n)));
    }
    auto v = [&](int r, int col) {
        return first + rowStart[static_cast<std::size_t>(r)] + static_cast<std::uint32_t>(col);
    };
    for (int r = 0; r < n; ++r)
        for (int col = 0; col < n - r; ++col) {
            out.insert(out.end(), {v(r, col), v(r, col + 1), v(r + 1, col)});
            if (col < n - 1 - r) out.insert(out.end(), {v(r, col + 1), v(r + 1, col + 1), v(r + 1, col)});
        }
}

// Splits the parallelogram o, o + e1, o + e1 + e2, o + e2 (corner vertices o,
// s1 and s2; winding as o, s1, s2) into nu * nv cells: a long wall needs far
// fewer pieces this way than its two triangles divided alike.
void divideQuad(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& out, std::uint32_t o, std::uint32_t s1,
                std::uint32_t s2, int nu, int nv) {
    const MeshVertex O = vertices[o], S1 = vertices[s1], S2 = vertices[s2];
    auto first = static_cast<std::uint32_t>(vertices.size());
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            float fu = static_cast<float>(i) / static_cast<float>(nu),
                  fv = static_cast<float>(j) / static_cast<float>(nv);
            MeshVertex v = O;
            for (int k = 0; k < 3; ++k) {
                v.position[k] =
                    O.position[k] + (S1.position[k] - O.position[k]) * fu + (S2.position[k] - O.position[k]) * fv;
                v.normal[k] = O.normal[k] + (S1.normal[k] - O.normal[k]) * fu + (S2.normal[k] - O.normal[k]) * fv;
            }
            for (int k = 0; k < 2; ++k) v.uv[k] = O.uv[k] + (S1.uv[k] - O.uv[k]) * fu + (S2.uv[k] - O.uv[k]) * fv;
            vertices.push_back(v);
        }
    auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            out.insert(out.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            out.insert(out.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
}

int pieces(float length, float pieceSize) {
    return std::clamp(static_cast<int>(std::ceil(length / pieceSize)), 1, kMostPiecesPerEdge);
}

// Two triangles that make a parallelogram, split along their shared edge:
// the corner of the first that is not shared, then the other two in its winding.
struct Quad {
    std::uint32_t o, s1, s2;
};
std::optional<Quad> quadOf(const std::vector<MeshVertex>& vertices, const std::uint32_t* t, const std::uint32_t* u) {
    for (int k = 0; k < 3; ++k) {
        std::uint32_t o = t[k], s1 = t[(k + 1) % 3], s2 = t[(k + 2) % 3];
        int shared = 0;
        std::uint32_t far = 0;
        for (int m = 0; m < 3; ++m) {
            if (u[m] == s1 || u[m] == s2)
                ++shared;
            else
                far = u[m];
        }
        if (shared != 2 || far == o) continue;
        Vec3 corner = at(vertices[s1].position) + at(vertices[s2].position) - at(vertices[o].position);
        if (distance(corner, at(vertices[far].position)) < 1e-4f) return Quad{o, s1, s2};
    }
    return std::nullopt;
}

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

Vec3 lightAt(const BakedLight& l, Vec3 point, Vec3 n) {
    Vec3 toLight = l.position - point;
    float d = toLight.length();
    float x = d / std::max(l.range, 1e-4f);
    float a = std::clamp(1 - x * x, 0.0f, 1.0f);
    a *= a;
    if (a <= 0 || d < 1e-6f) return {};
    Vec3 dir = toLight * (1 / d);
    if (l.spot) a *= smoothstep(l.outerCos, l.innerCos, dot(-dir, l.direction));
    return l.color * (a * std::max(dot(n, dir), 0.0f));
}

void bakeLighting(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, std::size_t firstVertex,
                  std::size_t firstIndex, const std::vector<BakedLight>& lights, Vec3 ambient, float pieceSize) {
    if (!lights.empty()) {
        std::vector<std::uint32_t> triangles(indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), indices.end());
        indices.resize(firstIndex);
        auto lit = [&](std::initializer_list<std::uint32_t> corners) {
            Vec3 p[3];
            int k = 0;
            for (std::uint32_t c : corners) p[k++] = at(vertices[c].position);
            return std::any_of(lights.begin(), lights.end(), [&](const BakedLight& l) { return litBy(l, p); });
        };
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const std::uint32_t* tri = &triangles[t];
            if (t + 5 < triangles.size())
                if (auto q = quadOf(vertices, tri, tri + 3)) {
                    Vec3 o = at(vertices[q->o].position);
                    int nu = pieces(distance(o, at(vertices[q->s1].position)), pieceSize);
                    int nv = pieces(distance(o, at(vertices[q->s2].position)), pieceSize);
                    if ((nu > 1 || nv > 1) && lit({q->o, q->s1, q->s2})) {
                        divideQuad(vertices, indices, q->o, q->s1, q->s2, nu, nv);
                    } else {
                        indices.insert(indices.end(), tri, tri + 6);
                    }
                    t += 3;
                    continue;
                }
            Vec3 p[3] = {at(vertices[tri[0]].position), at(vertices[tri[1]].position), at(vertices[tri[2]].position)};
            int n = pieces(std::max({distance(p[0], p[1]), distance(p[1], p[2]), distance(p[2], p[0])}), pieceSize);
            if (n > 1 && lit({tri[0], tri[1], tri[2]}))
                divideTriangle(vertices, indices, tri[0], tri[1], tri[2], n);
            else
                indices.insert(indices.end(), tri, tri + 3);
        }
    }
    for (std::size_t i = firstVertex; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        Vec3 n = at(v.normal).normalized(), p = at(v.position), light = ambient;
        for (const BakedLight& l : lights) light = light + lightAt(l, p, n);
        v.color[0] = byte(v.color[0] / 255.0f * light.x);
        v.color[1] = byte(v.color[1] / 255.0f * light.y);
        v.color[2] = byte(v.color[2] / 255.0f * light.z);
    }
}

}  // namespace engine
