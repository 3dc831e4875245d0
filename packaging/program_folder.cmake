# The program folder as one target, `program_folder`: every target defined under src/ and data/ (the
# executables built into the folder and the files they ship), so that a command or file added there is
# packaged without being named here. scripts/package builds it and installs the folder as it stands.
function(brelud_collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    brelud_collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

brelud_collect_targets(${PROJECT_SOURCE_DIR}/src program_targets)
brelud_collect_targets(${PROJECT_SOURCE_DIR}/data data_targets)
add_custom_target(program_folder)
foreach(target IN LISTS program_targets data_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(program_folder ${target})
  endif()
endforeach()

# The package's version is the program's.
file(WRITE ${CMAKE_BINARY_DIR}/program-version "${PROJECT_VERSION}\n")
