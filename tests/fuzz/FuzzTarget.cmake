# Shared by the stand-alone fuzz builds: clang with libFuzzer and the
# sanitizers, the given sources of the program and Qt Core only.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
set(VELMO_ROOT ${CMAKE_CURRENT_LIST_DIR}/../..)
# The app version, as the program's own build sets it.
file(STRINGS ${VELMO_ROOT}/CMakeLists.txt velmo_project REGEX "^project\\(VelmoArcherySimulator VERSION")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" VELMO_APP_VERSION "${velmo_project}")

# velmo_fuzz_target(NAME SOURCE...): sources relative to the repository root;
# the target's own tests/fuzz/NAME.cpp is added.
function(velmo_fuzz_target name)
  set(srcs ${VELMO_ROOT}/tests/fuzz/${name}.cpp)
  foreach(s ${ARGN})
    list(APPEND srcs ${VELMO_ROOT}/${s})
  endforeach()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${VELMO_ROOT})
  target_compile_options(${name} PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE Qt6::Core)
  target_compile_definitions(${name} PRIVATE VELMO_APP_VERSION="${VELMO_APP_VERSION}")
endfunction()
