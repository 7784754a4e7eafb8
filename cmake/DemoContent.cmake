# Renders the bundled demo modules (tools/demo/generate.py) into the build
# folder and stages them under modules/ for VelmoArcherySimulator.pck, so the
# program is playable with no module packs installed. The stamp keeps
# rebuilds from rendering again until the generator itself changes.
set(VELMO_DEMO_DIR ${CMAKE_BINARY_DIR}/demo_content)
set(VELMO_DEMO_STAMP ${VELMO_DEMO_DIR}/generated.stamp)
file(GLOB VELMO_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/demo/*.py)

# The generator needs a Python 3 with numpy; the first python3 on PATH may be
# a private one without it, so the system's is tried as well.
if(NOT VELMO_DEMO_PYTHON)
  find_program(_velmo_path_python NAMES python3)
  foreach(candidate ${_velmo_path_python} /usr/bin/python3)
    if(EXISTS ${candidate})
      execute_process(COMMAND ${candidate} -c "import numpy" RESULT_VARIABLE _velmo_numpy_rc
                      OUTPUT_QUIET ERROR_QUIET)
      if(_velmo_numpy_rc EQUAL 0)
        set(VELMO_DEMO_PYTHON ${candidate} CACHE FILEPATH "Python 3 with numpy for the demo content")
        break()
      endif()
    endif()
  endforeach()
endif()
find_program(VELMO_GST_LAUNCH gst-launch-1.0)
find_program(VELMO_IM_CONVERT convert)
if(NOT VELMO_DEMO_PYTHON OR NOT VELMO_GST_LAUNCH OR NOT VELMO_IM_CONVERT)
  message(WARNING "Demo modules not built: they need python3 with numpy, gst-launch-1.0 "
                  "(theoraenc, oggmux) and ImageMagick's convert")
  return()
endif()

add_custom_command(
  OUTPUT ${VELMO_DEMO_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELMO_DEMO_DIR}/modules ${VELMO_DEMO_DIR}/plates
  COMMAND ${VELMO_DEMO_PYTHON} ${CMAKE_SOURCE_DIR}/tools/demo/generate.py ${VELMO_DEMO_DIR}
  # The pack step copies the source modules/ in again after this.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELMO_STAGE}/modules
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VELMO_DEMO_DIR}/modules ${VELMO_STAGE}/modules
  COMMAND ${CMAKE_COMMAND} -E touch ${VELMO_DEMO_STAMP}
  DEPENDS ${VELMO_DEMO_SOURCES}
  COMMENT "Rendering the demo modules"
  VERBATIM)
set(VELMO_GENERATED_STAMPS ${VELMO_GENERATED_STAMPS} ${VELMO_DEMO_STAMP} CACHE INTERNAL "")
