# cmake -DROOT=SOURCE_DIR -DINPUTS=BakeStampInputs.txt -P CheckBakeStamp.cmake
# The bake's stamp hashes what bake_sources() named: every file there must exist, every file of
# the project that one of them includes must be named too (a header a generator uses shapes its
# data), and every file of the game's code that paints a sprite or bakes an entry must be named
# (a generator nobody named would not stale the bake when it changes).
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${INPUTS}" inputs)
set(faults "")
foreach(file IN LISTS inputs)
  if(NOT EXISTS "${file}")
    string(APPEND faults "\n  ${file} is named but does not exist")
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    # Includes from outside the source tree (the build's generated stamp) are not the project's.
    if(EXISTS "${ROOT}/${included}" AND NOT "${ROOT}/${included}" IN_LIST inputs)
      string(APPEND faults "\n  ${file} includes ${included}, which is not named")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE sources "${ROOT}/engine/*" "${ROOT}/framework/*" "${ROOT}/game/*"
     "${ROOT}/app/*")
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
foreach(file IN LISTS sources)
  file(STRINGS "${file}" generating REGEX "(PaintSprite\\(|BakedOr<)")
  if(generating AND NOT file IN_LIST inputs)
    string(APPEND faults "\n  ${file} makes baked data but is not named")
  endif()
endforeach()

list(LENGTH inputs count)
if(faults)
  message(FATAL_ERROR "the bake's stamp (${INPUTS}) misses code that makes baked data:${faults}")
endif()
message(STATUS "the bake's stamp covers ${count} files, every generator and all they include")
