#pragma once
#include <string>
#include <vector>

namespace game {

/// What a scene must hold for the game's components to find their objects.
/// Each part of the game adds the names and tags it looks up here.
struct SceneRequirements {
    std::vector<std::string> uniqueNames;  ///< exactly one object each (active or not)
    std::vector<std::string> names;        ///< at least one object each
    std::vector<std::string> tags;         ///< at least one object each
    std::vector<std::string> templates;    ///< copied at run time
    std::vector<std::string> waypoints;    ///< on the navigation mesh, each reachable from every other
    std::string playerStart;               ///< its capsule must start clear of solid colliders; empty for none
};

/// The requirements of a scene by name; empty for a scene the game does not know.
SceneRequirements sceneRequirements(const std::string& scene);

}  // namespace game
