# Builds VelmoArcherySimulator.pck from modules/, served_files/ and assets/,
# plus whatever generated content is staged under ${VELMO_STAGE}.
set(VELMO_STAGE ${CMAKE_BINARY_DIR}/data_stage)
set(VELMO_PACK ${CMAKE_BINARY_DIR}/VelmoArcherySimulator.pck)
file(GLOB_RECURSE VELMO_DATA_FILES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/modules/* ${CMAKE_SOURCE_DIR}/served_files/* ${CMAKE_SOURCE_DIR}/assets/*)
set(VELMO_DATA_DEPENDS ${VELMO_DATA_FILES})
# Generated content (demo media) adds its stamp files here.
set(VELMO_GENERATED_STAMPS "" CACHE INTERNAL "")
include(${CMAKE_SOURCE_DIR}/cmake/DemoContent.cmake OPTIONAL)
add_custom_command(
  OUTPUT ${VELMO_PACK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMO_STAGE}/modules ${VELMO_STAGE}/served_files ${VELMO_STAGE}/assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/modules ${VELMO_STAGE}/modules
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/served_files ${VELMO_STAGE}/served_files
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${VELMO_STAGE}/assets
  COMMAND $<TARGET_FILE:make_pack> ${VELMO_STAGE} ${VELMO_PACK} modules served_files assets
  # make_pack does not relink when only the engine library changed: name the
  # code that writes packs.
  DEPENDS make_pack ${CMAKE_SOURCE_DIR}/engine/PackBuilder.cpp ${CMAKE_SOURCE_DIR}/engine/PackBuilder.h
          ${VELMO_DATA_DEPENDS} ${VELMO_GENERATED_STAMPS}
  COMMENT "Building VelmoArcherySimulator.pck"
  VERBATIM)
add_custom_target(velmo_data_pack DEPENDS ${VELMO_PACK})
