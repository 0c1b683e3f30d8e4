# cmake -DSOX=... -DDIR=... -DOUT=... -DCLIPS=a;b;c -P sound_index.cmake
# Writes OUT: a JSON object listing every clip id with its file (relative to DIR), its length
# in seconds, as sox reads it, and its size in bytes (a file of another size is read again).
set(_entries)
foreach(id IN LISTS CLIPS)
  set(_file "${id}.ogg")
  if(NOT EXISTS "${DIR}/${_file}")
    message(FATAL_ERROR "sound_index: ${DIR}/${_file} is missing")
  endif()
  execute_process(COMMAND "${SOX}" --i -D "${DIR}/${_file}"
    OUTPUT_VARIABLE _seconds OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0 OR _seconds STREQUAL "")
    message(FATAL_ERROR "sound_index: cannot read the length of ${DIR}/${_file}")
  endif()
  file(SIZE "${DIR}/${_file}" _bytes)
  list(APPEND _entries
       "    {\"id\": \"${id}\", \"file\": \"${_file}\", \"seconds\": ${_seconds}, \"bytes\": ${_bytes}}")
endforeach()
list(JOIN _entries ",\n" _body)
file(WRITE "${OUT}.tmp" "{\n  \"clips\": [\n${_body}\n  ]\n}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
