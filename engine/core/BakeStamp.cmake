# Writes OUT, a header defining GULPO_BAKE_STAMP: a hash of the contents of FILES (a list
# separated by '|'), the sources whose code makes the baked data. A file baked by another
# version of them is stale. OUT is rewritten only when the stamp changes.
string(REPLACE "|" ";" files "${FILES}")
set(all "")
foreach(file IN LISTS files)
  file(SHA256 "${file}" one)
  string(APPEND all "${one}")
endforeach()
string(SHA256 stamp "${all}")
string(SUBSTRING "${stamp}" 0 16 stamp)
set(text "#define GULPO_BAKE_STAMP \"${stamp}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
