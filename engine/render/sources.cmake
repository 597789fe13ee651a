# The window and renderer: SDL2 + OpenGL 3.3 core, textures and fonts through stb.
find_package(SDL2 REQUIRED CONFIG)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VEXMOR_STB REQUIRED IMPORTED_TARGET stb)
# Dear ImGui with its SDL2 and OpenGL 3 backends: the developer overlay only.
pkg_check_modules(VEXMOR_IMGUI REQUIRED IMPORTED_TARGET imgui)

# The GL loader is generated at build time by glad 2 from the Khronos files it
# ships with (--reproducible: nothing is downloaded). Debian's glad lives in
# the system Python, which a python3 earlier on PATH (pyenv, venv) may lack.
find_program(VEXMOR_GLAD_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VEXMOR_GLAD_PYTHON)
  find_program(VEXMOR_GLAD_PYTHON NAMES python3 REQUIRED)
endif()
execute_process(COMMAND ${VEXMOR_GLAD_PYTHON} -c "import glad" RESULT_VARIABLE vexmor_glad_missing OUTPUT_QUIET ERROR_QUIET)
if(vexmor_glad_missing)
  message(FATAL_ERROR "${VEXMOR_GLAD_PYTHON} cannot import glad: install python3-glad (scripts/install-deps)")
endif()

enable_language(C)
set(VEXMOR_GLAD_DIR ${CMAKE_BINARY_DIR}/glad)
add_custom_command(
  OUTPUT ${VEXMOR_GLAD_DIR}/src/gl.c ${VEXMOR_GLAD_DIR}/include/glad/gl.h ${VEXMOR_GLAD_DIR}/include/KHR/khrplatform.h
  COMMAND ${VEXMOR_GLAD_PYTHON} -m glad --quiet --reproducible --api gl:core=3.3 --extensions= --out-path ${VEXMOR_GLAD_DIR} c
  COMMENT "Generating the OpenGL 3.3 core loader with glad"
  VERBATIM)
add_library(vexmor_glad STATIC ${VEXMOR_GLAD_DIR}/src/gl.c)
# SYSTEM: generated code, its warnings are not ours.
target_include_directories(vexmor_glad SYSTEM PUBLIC ${VEXMOR_GLAD_DIR}/include)
set_target_properties(vexmor_glad PROPERTIES POSITION_INDEPENDENT_CODE ON)

list(APPEND VEXMOR_ENGINE_SOURCES
  engine/input/SdlInput.cpp
  engine/render/gl/DevOverlay.cpp
  engine/render/gl/FieldEditor.cpp
  engine/render/Light.cpp
  engine/render/ParticleEmitter.cpp
  engine/render/gl/FontAtlas.cpp
  engine/render/gl/GlRender.cpp
  engine/render/gl/GlShaders.cpp
  engine/render/gl/GlTextures.cpp
  engine/render/gl/RenderMesh.cpp
  engine/render/gl/VertexLighting.cpp
  engine/ui/FillBar.cpp
  engine/ui/Text.cpp
)

# Linked by the root CMakeLists, PRIVATE: the engine's headers need neither
# SDL nor GL. Imported targets, so their headers are system headers.
set(VEXMOR_RENDER_LIBRARIES SDL2::SDL2 PkgConfig::VEXMOR_STB PkgConfig::VEXMOR_IMGUI vexmor_glad)
