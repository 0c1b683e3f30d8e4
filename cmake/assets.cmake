# Lumora's generated assets: voices (espeak-ng + sox), effects and music (tools/sounds),
# letter and numeral cards (tools/cards, Amiri through SDL_ttf), the vector art and the fonts.
# Everything lands in ${CMAKE_BINARY_DIR}/assets; nothing generated goes into the source tree.
#
#   assets/sounds/<id>.ogg    one file per clip id (the names the game asks for)
#   assets/sounds/index.json  every clip id with its file and length in seconds
#   assets/index.json         every picture with its length and its size in pixels
#   assets/sprites/*.png      huruf_1..huruf_30, angka_0..angka_10
#   assets/art/*.svg          icons, panels, backgrounds (copied)
#   assets/fonts/*.ttf        Amiri and Andika (copied from their installed place)
#   assets/shapes/*.json      tracing stroke data (copied)
#   assets/privacy-policy.html the game's own privacy policy (copied)
#
# The `assets` target is part of ALL; each step re-runs only when its inputs change.

if(EMSCRIPTEN)
  # The browser build's assets are a preloaded package mounted at /assets.
  set(LUMORA_ASSET_DIR "/assets")
else()
  set(LUMORA_ASSET_DIR "${CMAKE_BINARY_DIR}/assets")
endif()
target_compile_definitions(layouts PUBLIC LUMORA_ASSET_DIR="${LUMORA_ASSET_DIR}")

if(EMSCRIPTEN)
  # The browser build takes the assets of a desktop build (scripts/web/build.sh).
  return()
endif()
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_image REQUIRED)

# The asset tests read the manifest and the generated files; they are wired once tests/ has
# made its targets.
function(_lumora_wire_asset_tests)
  if(NOT TARGET assets_tests)
    return()
  endif()
  target_link_libraries(assets_tests PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  if(LUMORA_ASSETS)
    add_dependencies(assets_tests assets)
    target_compile_definitions(assets_tests PRIVATE LUMORA_ASSETS_BUILT=1
      LUMORA_ESPEAK_NG="${LUMORA_ESPEAK_NG}" LUMORA_SOX="${LUMORA_SOX}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _lumora_wire_asset_tests)

if(NOT LUMORA_ASSETS)
  return()
endif()

set(_assets_src "${CMAKE_CURRENT_SOURCE_DIR}/assets")
set(_assets_work "${CMAKE_BINARY_DIR}/assets-work")
set(_sounds "${LUMORA_ASSET_DIR}/sounds")
set(_sprites "${LUMORA_ASSET_DIR}/sprites")
file(MAKE_DIRECTORY "${_sounds}" "${_sprites}" "${LUMORA_ASSET_DIR}/art"
     "${LUMORA_ASSET_DIR}/fonts" "${_assets_work}/speech" "${_assets_work}/effects")

set(_setup_hint "run scripts/setup.sh (or ./play, ./test), which installs it")
find_program(LUMORA_ESPEAK_NG espeak-ng)
find_program(LUMORA_SOX sox)
find_program(LUMORA_ENV env REQUIRED)
if(NOT LUMORA_ESPEAK_NG)
  message(FATAL_ERROR "espeak-ng is needed to speak Lumora's voices: ${_setup_hint}")
endif()
if(NOT LUMORA_SOX)
  message(FATAL_ERROR "sox is needed to trim and encode Lumora's sounds: ${_setup_hint}")
endif()

# ---- Fonts, found where Debian installs them ----
function(_lumora_find_font var file package)
  if(NOT ${var} OR NOT EXISTS "${${var}}")
    file(GLOB_RECURSE _hits "/usr/share/fonts/*/${file}" "/usr/local/share/fonts/*/${file}")
    list(LENGTH _hits _n)
    if(_n EQUAL 0)
      message(FATAL_ERROR "font ${file} not found (Debian package ${package}): ${_setup_hint}")
    endif()
    list(GET _hits 0 _first)
    set(${var} "${_first}" CACHE FILEPATH "Installed ${file}" FORCE)
  endif()
endfunction()
_lumora_find_font(LUMORA_FONT_AMIRI Amiri-Regular.ttf fonts-hosny-amiri)
_lumora_find_font(LUMORA_FONT_AMIRI_BOLD Amiri-Bold.ttf fonts-hosny-amiri)
_lumora_find_font(LUMORA_FONT_ANDIKA Andika-Regular.ttf fonts-sil-andika)
_lumora_find_font(LUMORA_FONT_ANDIKA_BOLD Andika-Bold.ttf fonts-sil-andika)

set(_asset_files)
foreach(font ${LUMORA_FONT_AMIRI} ${LUMORA_FONT_AMIRI_BOLD} ${LUMORA_FONT_ANDIKA}
             ${LUMORA_FONT_ANDIKA_BOLD})
  get_filename_component(_name "${font}" NAME)
  set(_out "${LUMORA_ASSET_DIR}/fonts/${_name}")
  add_custom_command(OUTPUT "${_out}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${font}" "${_out}"
    DEPENDS "${font}" COMMENT "Copying font ${_name}" VERBATIM)
  list(APPEND _asset_files "${_out}")
endforeach()

# ---- Vector art and tracing shapes, copied as they are ----
file(GLOB_RECURSE _data_files CONFIGURE_DEPENDS
     "${_assets_src}/art/*.svg" "${_assets_src}/shapes/*.json"
     "${_assets_src}/privacy-policy.html")
foreach(src ${_data_files})
  file(RELATIVE_PATH _rel "${_assets_src}" "${src}")
  set(_out "${LUMORA_ASSET_DIR}/${_rel}")
  add_custom_command(OUTPUT "${_out}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${_out}"
    DEPENDS "${src}" VERBATIM)
  list(APPEND _asset_files "${_out}")
endforeach()

# ---- Generators of our own ----
# They are build tools: built optimised and without the sanitizers of a checking build.
function(_lumora_tool name)
  add_executable(${name} ${ARGN})
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS ${LUMORA_WARNINGS} -O2)
  set_property(TARGET ${name} PROPERTY LINK_OPTIONS "")
endfunction()

_lumora_tool(lumora_sounds tools/sounds/lumora_sounds.cpp)
_lumora_tool(lumora_cards tools/cards/lumora_cards.cpp)
target_link_libraries(lumora_cards PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image)

# ---- Effects and music ----
# sox -R everywhere: Ogg streams get a fixed serial number, so two builds give the same bytes.
set(LUMORA_EFFECT_CLIPS button salah terpasang bintang komplit correct completed locked bubble
    hapus music0 music1)
set(_effect_outputs)
set(_effect_encode)
foreach(id ${LUMORA_EFFECT_CLIPS})
  list(APPEND _effect_outputs "${_sounds}/${id}.ogg")
  list(APPEND _effect_encode COMMAND ${LUMORA_SOX} -R "${_assets_work}/effects/${id}.wav" -C 5
       "${_sounds}/${id}.ogg")
endforeach()
add_custom_command(OUTPUT ${_effect_outputs}
  COMMAND lumora_sounds "${_assets_work}/effects"
  ${_effect_encode}
  DEPENDS lumora_sounds
  COMMENT "Synthesising effects and music" VERBATIM)
list(APPEND _asset_files ${_effect_outputs})

# ---- Voices from the speech manifest ----
# Each clip's text and voice settings are written to small files at configure time (only when
# they change), so that a changed line re-speaks that clip alone.
set(_manifest "${_assets_src}/speech.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_manifest}")
file(READ "${_manifest}" _json)
string(JSON _variant ERROR_VARIABLE _err GET "${_json}" variant)
if(_err)
  set(_variant "")
endif()
# Every field is checked for its type: a clip with a wrong one is left out with a warning naming
# the field (the game then warns once when it asks for that clip), and the others are spoken.
string(JSON _clips_type ERROR_VARIABLE _err TYPE "${_json}" clips)
if(_err OR NOT _clips_type STREQUAL "ARRAY")
  message(FATAL_ERROR "speech.json: \"clips\" is not a list")
endif()
string(JSON _nclips LENGTH "${_json}" clips)
set(LUMORA_SPEECH_CLIPS)
set(_speech_outputs)
set(_next 0)
while(_next LESS _nclips)
  set(i ${_next})
  math(EXPR _next "${_next} + 1")
  set(_ok TRUE)
  foreach(_field id voice text)
    string(JSON _type ERROR_VARIABLE _err TYPE "${_json}" clips ${i} ${_field})
    if(_err OR NOT _type STREQUAL "STRING")
      message(WARNING "speech.json: clips[${i}].${_field} is not a text; the clip is left out")
      set(_ok FALSE)
      break()
    endif()
    string(JSON _${_field} GET "${_json}" clips ${i} ${_field})
  endforeach()
  if(_ok)
    foreach(_field speed pitch)
      string(JSON _type ERROR_VARIABLE _err TYPE "${_json}" voices ${_voice} ${_field})
      if(_err OR NOT _type STREQUAL "NUMBER")
        message(WARNING "speech.json: voices.${_voice}.${_field} (of clips[${i}]) is not a "
                        "number; the clip is left out")
        set(_ok FALSE)
        break()
      endif()
      string(JSON _${_field} GET "${_json}" voices ${_voice} ${_field})
    endforeach()
  endif()
  if(NOT _ok)
    continue()
  endif()
  if(_id IN_LIST LUMORA_SPEECH_CLIPS)
    message(FATAL_ERROR "speech.json: clip id \"${_id}\" is listed twice")
  endif()
  list(APPEND LUMORA_SPEECH_CLIPS "${_id}")
  set(_voice_spec "${_voice}")
  if(_variant)
    set(_voice_spec "${_voice}+${_variant}")
  endif()
  set(_txt "${_assets_work}/speech/${_id}.txt")
  set(_cfg "${_assets_work}/speech/${_id}.voice")
  file(CONFIGURE OUTPUT "${_txt}" CONTENT "${_text}" @ONLY)
  file(CONFIGURE OUTPUT "${_cfg}" CONTENT "${_voice_spec} ${_speed} ${_pitch}\n" @ONLY)
  set(_wav "${_assets_work}/speech/${_id}.wav")
  set(_out "${_sounds}/${_id}.ogg")
  # espeak-ng's output shifts with its environment and the length of its arguments (seen on
  # one clip, ALIF): it runs with an empty environment and short names beside its files, so
  # every build, in any folder, speaks the same samples.
  add_custom_command(OUTPUT "${_out}"
    COMMAND ${LUMORA_ENV} -i LC_ALL=C.UTF-8 ${LUMORA_ESPEAK_NG} -v ${_voice_spec} -s ${_speed}
            -p ${_pitch} -f "${_id}.txt" -w "${_id}.wav"
    # Trim the silence espeak-ng leaves around the words, then peak at -6 dBFS.
    COMMAND ${LUMORA_SOX} -R "${_wav}" -C 5 "${_out}" silence 1 0.02 0.5% reverse silence 1 0.02
            0.5% reverse rate 44100 norm -6 pad 0 0.04
    DEPENDS "${_txt}" "${_cfg}"
    WORKING_DIRECTORY "${_assets_work}/speech"
    COMMENT "Speaking ${_id}" VERBATIM)
  list(APPEND _speech_outputs "${_out}")
endwhile()
list(APPEND _asset_files ${_speech_outputs})

# An index of every clip with its length, for the game and for tools that do not decode audio.
set(_index "${_sounds}/index.json")
add_custom_command(OUTPUT "${_index}"
  COMMAND ${CMAKE_COMMAND} -DSOX=${LUMORA_SOX} -DDIR=${_sounds} -DOUT=${_index}
          "-DCLIPS=${LUMORA_SPEECH_CLIPS};${LUMORA_EFFECT_CLIPS}"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/tools/sound_index.cmake"
  DEPENDS ${_speech_outputs} ${_effect_outputs}
          "${CMAKE_CURRENT_SOURCE_DIR}/tools/sound_index.cmake"
  COMMENT "Indexing sounds" VERBATIM)
list(APPEND _asset_files "${_index}")

# ---- Letter and numeral cards ----
set(_card_outputs)
foreach(n RANGE 1 30)
  list(APPEND _card_outputs "${_sprites}/huruf_${n}.png")
endforeach()
foreach(n RANGE 0 10)
  list(APPEND _card_outputs "${_sprites}/angka_${n}.png")
endforeach()
add_custom_command(OUTPUT ${_card_outputs}
  COMMAND lumora_cards cards "${LUMORA_FONT_AMIRI}" "${_sprites}"
  DEPENDS lumora_cards "${LUMORA_FONT_AMIRI}"
  COMMENT "Drawing letter and numeral cards" VERBATIM)
list(APPEND _asset_files ${_card_outputs})

# ---- The index of the pictures ----
# Their sizes, read once here, so that the game's start reads this one file, not every picture.
# The tracing strokes' pictures (tools/shapes) land in sprites/ too: the index waits for them.
_lumora_tool(lumora_asset_index tools/asset_index/lumora_asset_index.cpp
             engine/app/asset_index.cpp engine/app/picture_header.cpp engine/core/data_file.cpp)
target_include_directories(lumora_asset_index PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(lumora_asset_index PRIVATE nlohmann_json::nlohmann_json)
set(_picture_index "${LUMORA_ASSET_DIR}/index.json")
add_custom_command(OUTPUT "${_picture_index}"
  COMMAND lumora_asset_index "${LUMORA_ASSET_DIR}"
  DEPENDS lumora_asset_index ${_asset_files}
  COMMENT "Indexing the pictures" VERBATIM)
function(_lumora_index_tracing_sprites)
  if(TARGET tracing_sprites)
    add_custom_command(OUTPUT "${_picture_index}" APPEND
      DEPENDS "${CMAKE_BINARY_DIR}/tools/shapes/tracing_sprites.stamp")
    add_dependencies(assets tracing_sprites)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _lumora_index_tracing_sprites)
list(APPEND _asset_files "${_picture_index}")

add_custom_target(assets ALL DEPENDS ${_asset_files})
