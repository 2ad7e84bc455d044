# Read by cpack for each generator: the ZIP keeps its one top folder, the
# installer puts the files straight into the folder the player chose.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
