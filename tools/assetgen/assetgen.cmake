# The asset generator: every texture, sound and text picture, made from code
# into <build>/assets. It reruns only when the generator (or the font) changes.
find_package(PkgConfig REQUIRED)
# Debian's libstb holds the implementations; an imported target keeps its headers' warnings out.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
set(VEXMOR_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "DejaVu Sans, for the text pictures")
set(VEXMOR_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

add_executable(vexmor_assetgen
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Synth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Textures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
)
vexmor_target_defaults(vexmor_assetgen)
# Optimised in every build type: it runs in every build.
target_compile_options(vexmor_assetgen PRIVATE -O2)
target_link_libraries(vexmor_assetgen PRIVATE PkgConfig::STB nlohmann_json::nlohmann_json)

# The manifest is written last, so it stands for the whole set.
add_custom_command(
  OUTPUT ${VEXMOR_ASSET_DIR}/manifest.json
  COMMAND vexmor_assetgen --font ${VEXMOR_FONT} ${VEXMOR_ASSET_DIR}
  DEPENDS vexmor_assetgen ${VEXMOR_FONT}
  COMMENT "Generating textures and sounds into ${VEXMOR_ASSET_DIR}"
  VERBATIM)
add_custom_target(vexmor_assets DEPENDS ${VEXMOR_ASSET_DIR}/manifest.json)

# Everything that links the engine finds the assets in place.
add_dependencies(vexmor_engine vexmor_assets)
target_compile_definitions(vexmor_engine PUBLIC VEXMOR_ASSET_DIR="${VEXMOR_ASSET_DIR}")
