#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class World;
}
namespace game {
struct SceneRequirements;
}

/// Checks a loaded scene against what the game looks up in it. Each problem
/// is one line naming the object path and what is wrong.
std::vector<std::string> checkScene(engine::World& world, const game::SceneRequirements& requirements);

/// Loads a scene and checks it against the game's requirements for it,
/// printing each problem; 0 when it passes.
int runSceneCheck(engine::World& world, const std::string& scene, std::ostream& out);
