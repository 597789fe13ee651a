# The physics layer's tests, relative to tests/.
set(VEXMOR_PHYSICS_TESTS
  engine/PhysicsCharacterTest.cpp
  engine/PhysicsTest.cpp
)
