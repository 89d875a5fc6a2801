# Sounds: each resources/sounds/NAME.sh synthesises NAME with sox into the WAV file named by its
# first argument; lame turns it into the NAME.mp3 the game plays. sox runs in repeatable mode,
# so the same recipe always gives the same file.
find_program(SOX_EXECUTABLE sox)
if(NOT SOX_EXECUTABLE)
  message(FATAL_ERROR "sox not found: install the Debian package sox")
endif()
find_program(LAME_EXECUTABLE lame)
if(NOT LAME_EXECUTABLE)
  message(FATAL_ERROR "lame not found: install the Debian package lame")
endif()
find_program(BASH_EXECUTABLE bash REQUIRED)

set(SOUND_DIR ${CMAKE_SOURCE_DIR}/resources/sounds)
set(SOUND_WORK_DIR ${CMAKE_BINARY_DIR}/sounds)
file(GLOB SOUND_RECIPES CONFIGURE_DEPENDS ${SOUND_DIR}/*.sh)
foreach(recipe ${SOUND_RECIPES})
  get_filename_component(name ${recipe} NAME_WE)
  set(wav ${SOUND_WORK_DIR}/${name}.wav)
  set(mp3 ${QUILLORY_RESOURCE_DIR}/${name}.mp3)
  add_custom_command(OUTPUT ${mp3}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_WORK_DIR}/${name} ${QUILLORY_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E env SOX=${SOX_EXECUTABLE} WORK=${SOUND_WORK_DIR}/${name}
            ${BASH_EXECUTABLE} ${recipe} ${wav}
    COMMAND ${LAME_EXECUTABLE} --quiet --noreplaygain -b 128 ${wav} ${mp3}
    DEPENDS ${recipe} ${SOUND_DIR}/common.inc
    COMMENT "Making sound ${name}.mp3"
    VERBATIM)
  list(APPEND QUILLORY_RESOURCE_OUTPUTS ${mp3})
endforeach()
