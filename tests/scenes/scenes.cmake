# Checks of the scene files in scenes/: names, tags, templates, the enemy's
# routes between the waypoints and the player's walks through the house.
# They load the real scenes and use no fixture scene.
set(VEXMOR_SCENE_TESTS
  scenes/HouseSceneTest.cpp
)
