# Navigation and primitive-geometry tests.
set(VEXMOR_NAV_TESTS
  engine/NavPrimitivesTest.cpp
  engine/NavTest.cpp
)
