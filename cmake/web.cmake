# The browser build (Emscripten): SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, HarfBuzz, FreeType,
# SQLite and zlib built static by scripts/web/deps.sh into LUMORA_WEB_PREFIX, linked by full
# path (a -lSDL2_mixer would make emcc fetch its own port instead).
set(LUMORA_WEB_PREFIX "$ENV{HOME}/.cache/lumora-web/prefix" CACHE PATH
    "Where scripts/web/deps.sh installed the browser build's libraries")
set(LUMORA_WEB_ASSETS "" CACHE PATH "A desktop build's assets folder, preloaded as /assets")

function(_lumora_web_lib target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name ${ARGN})
    set(file "${LUMORA_WEB_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run scripts/web/deps.sh")
    endif()
    list(APPEND libs "${file}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${LUMORA_WEB_PREFIX}/include;${LUMORA_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
_lumora_web_lib(SDL2::SDL2 SDL2)
_lumora_web_lib(SDL2_ttf::SDL2_ttf SDL2_ttf harfbuzz freetype)
_lumora_web_lib(SDL2_mixer::SDL2_mixer SDL2_mixer)
_lumora_web_lib(SDL2_image::SDL2_image SDL2_image)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2::SDL2)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)
target_link_libraries(SDL2_image::SDL2_image INTERFACE SDL2::SDL2)

target_sources(lumora PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/web_loop.cpp)
set_target_properties(lumora PROPERTIES SUFFIX ".js")
set(_web "${CMAKE_CURRENT_SOURCE_DIR}/web")
target_link_options(lumora PRIVATE
  # Compiled for speed, optimised for size when linked: a first visit downloads less.
  -Os
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMAX_WEBGL_VERSION=2
  -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  # SDL 2.26's audio needs these two (a file, as their "$" does not survive make)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library_funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  -lidbfs.js
  "--pre-js=${_web}/pre.js")
set_property(TARGET lumora APPEND PROPERTY LINK_DEPENDS "${_web}/pre.js")
if(LUMORA_WEB_ASSETS)
  target_link_options(lumora PRIVATE "--preload-file=${LUMORA_WEB_ASSETS}@/assets")
endif()
