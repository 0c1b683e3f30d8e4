# The desktop backend: SDL2 window and renderer, SDL2_ttf texts, SDL2_mixer audio and
# SDL2_image pictures, from Debian's libsdl2*-dev packages (their CMake configs).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
else()
  find_package(SDL2 REQUIRED CONFIG)
  find_package(SDL2_ttf REQUIRED CONFIG)
  find_package(SDL2_mixer REQUIRED CONFIG)
  find_package(SDL2_image REQUIRED CONFIG)
endif()

file(GLOB_RECURSE engine_sdl_srcs CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/engine/backends/sdl/*.cpp)
add_library(engine_sdl STATIC ${engine_sdl_srcs})
target_include_directories(engine_sdl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(engine_sdl PRIVATE ${LUMORA_WARNINGS})
lumora_unity(engine_sdl 8)
target_link_libraries(engine_sdl PUBLIC engine SDL2::SDL2 SDL2_ttf::SDL2_ttf
                      SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image)

target_sources(lumora PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/desktop.cpp)
target_link_libraries(lumora PRIVATE engine_sdl)
target_compile_definitions(lumora PRIVATE LUMORA_HAVE_SDL=1)
