#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/render/Render.h"

namespace engine {

class World;
class Behaviour;

/// A scene file that does not fit. The message names the file, the object
/// path, the field and what was expected.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class WrapMode { Once, Loop, PingPong, ClampForever };

/// One animated property of the clip's object or of a child below it.
struct ClipTrack {
    enum class Property { Position, Rotation, Scale, Color };
    std::string path;  ///< child path from the animated object; empty for the object itself
    Property property = Property::Position;
    struct Key {
        float time;      ///< seconds
        float value[4];  ///< x y z (rotation: Euler degrees), or r g b a
    };
    std::vector<Key> keys;  ///< in time order
};

/// At `time` seconds into the clip, `method` is called on the animated object.
struct ClipEvent {
    float time;
    std::string method;
};

/// A named clip as a scene file defines it.
struct ClipDef {
    float length = 1;  ///< seconds
    WrapMode wrap = WrapMode::Once;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  ///< in time order
};

/// What a scene brings besides its objects: templates, clips, render and
/// navigation settings.
class SceneLibrary {
public:
    std::map<std::string, nlohmann::json> templates;
    std::map<std::string, ClipDef> clips;
    RenderSettings renderSettings;
    std::optional<NavMeshSettings> navigation;  ///< the walker the scene is built for, if it says
    std::filesystem::path file;

    bool hasTemplate(const std::string& name) const { return templates.count(name) != 0; }
};

/// Builds objects from scene files and templates, without touching the world
/// until everything has been read, so a bad file never leaves half a scene.
class SceneLoader {
public:
    SceneLoader(World& world, std::filesystem::path file);

    struct Built {
        std::vector<std::unique_ptr<Object>> objects;  // parents before children
        std::unique_ptr<SceneLibrary> library;
    };
    /// Reads the file and its includes; throws SceneError.
    Built build();

    /// Builds a copy of a template, root named "<name>(Clone)". Absolute
    /// references resolve against the world. Empty, with a message on
    /// stderr, when the template is unknown.
    static std::vector<std::unique_ptr<Object>> instantiate(World& world, const SceneLibrary& library,
                                                            const std::string& name);

    /// scenes.json of a scene directory: the scene names in build order.
    static std::vector<std::string> readSceneList(const std::filesystem::path& dir);

private:
    Built buildFile();
    struct Pending;
    struct Context;
    Object* buildObject(Context& cx, const nlohmann::json& def, Object* parent, Object* instanceRoot, int depth);
    void applyFields(Context& cx, Pending& p);
    Object* resolve(Context& cx, const Pending& p, const std::string& ref, std::string& why) const;
    void readLibrary(SceneLibrary& lib, const nlohmann::json& doc, const std::filesystem::path& file, int depth);
    void readNavigation(const nlohmann::json& section, NavMeshSettings& out) const;
    ClipDef readClip(const std::string& name, const nlohmann::json& def) const;
    [[noreturn]] void fail(const std::string& where, const std::string& what) const;

    World& m_world;
    std::filesystem::path m_file;
    const SceneLibrary* m_library = nullptr;
};

/// Reads a JSON file; a syntax error names the file and its line.
nlohmann::json readJsonFile(const std::filesystem::path& file);

}  // namespace engine
