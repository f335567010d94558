# Settings of the browser build (scripts/web), read by the top-level CMakeLists under emscripten.

# The engine catches exceptions that escape hooks and callbacks, so catching stays on
# everywhere, as WebAssembly's own exceptions: a call that may throw is a plain call, where
# emscripten's JavaScript-based catching sends each one out through JavaScript and back (its
# code 4.6 KB brotli larger, its script 1.8 KB). Browsers have them since Chrome 95, Firefox 100
# and Safari 15.2; one without them cannot compile the wasm and the page says the game could
# not start.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The browser build compiles against emscripten's own C and C++ libraries, so the host's
# /usr/include must never reach the compiler. The header-only libraries the engine uses are
# linked one by one into a folder of their own and offered under their usual target names.
set(GULPO_HOST_INCLUDE /usr/include CACHE PATH "Where the host's header-only libraries live")
set(gulpo_web_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${gulpo_web_include})
foreach(library nlohmann glm stb)
  if(NOT EXISTS ${GULPO_HOST_INCLUDE}/${library})
    message(FATAL_ERROR "${GULPO_HOST_INCLUDE}/${library} is missing; run scripts/deps")
  endif()
  file(CREATE_LINK ${GULPO_HOST_INCLUDE}/${library} ${gulpo_web_include}/${library} SYMBOLIC)
endforeach()

add_library(gulpo_host_headers INTERFACE)
target_include_directories(gulpo_host_headers SYSTEM INTERFACE ${gulpo_web_include})
add_library(nlohmann_json::nlohmann_json ALIAS gulpo_host_headers)
add_library(glm::glm ALIAS gulpo_host_headers)

# Small over fast: the page must download quickly on a phone. Link-time optimisation takes
# about a tenth off the wasm.
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -flto -DNDEBUG")
add_link_options($<$<CONFIG:MinSizeRel>:-Oz> $<$<CONFIG:MinSizeRel>:-flto>)
