# The word database: built from the committed word list by tools/make_worddb, shipped as
# "Quillory4.mp3" and, for the iOS path, as the identical "Quillory4.s3db". Rebuilt only
# when the word list, the blocklist or the builder changes.
set(QUILLORY_WORD_LIST ${CMAKE_SOURCE_DIR}/resources/words/words.txt)
set(QUILLORY_BLOCKLIST ${CMAKE_SOURCE_DIR}/resources/words/blocklist.txt)
set(QUILLORY_BANK_COUNT 7000 CACHE STRING "Letter banks shipped in the word database")
if(QUILLORY_BANK_COUNT LESS 6317)
  message(FATAL_ERROR "QUILLORY_BANK_COUNT must be at least 6317 (the positions versus play draws)")
endif()
set(worddb_out ${QUILLORY_RESOURCE_DIR}/Quillory4.mp3)
set(worddb_ios ${QUILLORY_RESOURCE_DIR}/Quillory4.s3db)

add_custom_command(OUTPUT ${worddb_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLORY_RESOURCE_DIR}
  COMMAND make_worddb ${QUILLORY_WORD_LIST} ${worddb_out} --banks ${QUILLORY_BANK_COUNT}
          --blocklist ${QUILLORY_BLOCKLIST}
  DEPENDS make_worddb ${QUILLORY_WORD_LIST} ${QUILLORY_BLOCKLIST}
  COMMENT "Building the word database"
  VERBATIM)
add_custom_command(OUTPUT ${worddb_ios}
  COMMAND ${CMAKE_COMMAND} -E copy ${worddb_out} ${worddb_ios}
  DEPENDS ${worddb_out}
  VERBATIM)
list(APPEND QUILLORY_RESOURCE_OUTPUTS ${worddb_out} ${worddb_ios})
