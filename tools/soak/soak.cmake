# Plays many game days with a random player and checks nothing piles up.
add_executable(vexmor_soak tools/soak/main.cpp)
vexmor_target_defaults(vexmor_soak)
target_link_libraries(vexmor_soak PRIVATE vexmor_game)
