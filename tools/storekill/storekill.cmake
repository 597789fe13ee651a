# Kills a settings writer at random moments and checks every store it leaves.
add_executable(vexmor_storekill tools/storekill/main.cpp)
vexmor_target_defaults(vexmor_storekill)
target_link_libraries(vexmor_storekill PRIVATE vexmor_engine)
