# Physics on Bullet, found through pkg-config: Debian's BulletConfig.cmake is broken.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
set(VEXMOR_PHYSICS_SOURCES
  engine/physics/CharacterController.cpp
  engine/physics/Components.cpp
  engine/physics/MovingIslands.cpp
  engine/physics/PhysicsWorld.cpp
  engine/physics/Ray.cpp
  engine/physics/RestingTriggerPairs.cpp
  engine/physics/SphereTriggerPairs.cpp
)
# Linked by the root CMakeLists. An imported target, so its headers are
# system headers and their warnings are not ours.
set(VEXMOR_PHYSICS_LIBRARIES PkgConfig::BULLET)
list(APPEND VEXMOR_ENGINE_SOURCES ${VEXMOR_PHYSICS_SOURCES})
