# The game's sources, listed explicitly.
set(VEXMOR_GAME_SOURCES
  game/days/SoundEffectsPlayerInBed.cpp
  game/days/VexmorGoneText.cpp
  game/days/startNewDay.cpp
  game/frame/ButtonClicks.cpp
  game/frame/ByTypeName.cpp
  game/frame/Fade.cpp
  game/frame/InGameOptionButtons.cpp
  game/frame/TouchButton.cpp
  game/frame/saveSensitivityData.cpp
  game/registerComponents.cpp
)
