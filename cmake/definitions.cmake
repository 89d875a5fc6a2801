# Offline definitions: tools/make_definitions reads WordNet (Debian's wordnet-base) for every word
# of the shipped word database, into "definitions.db" beside it, with WordNet's licence.
set(definitions_out ${QUILLORY_RESOURCE_DIR}/definitions.db)
set(definitions_licence ${QUILLORY_RESOURCE_DIR}/definitions.LICENSE.txt)
set(wordnet_copyright /usr/share/doc/wordnet-base/copyright)
find_file(WORDNET_NOUN_DATA data.noun PATHS /usr/share/wordnet NO_DEFAULT_PATH)
if(NOT WORDNET_NOUN_DATA OR NOT EXISTS ${wordnet_copyright})
  message(FATAL_ERROR "WordNet's data not found: install the Debian package wordnet-base")
endif()
add_custom_command(OUTPUT ${definitions_out}
  COMMAND make_definitions ${QUILLORY_RESOURCE_DIR}/Quillory4.mp3 ${definitions_out}
  DEPENDS make_definitions ${QUILLORY_RESOURCE_DIR}/Quillory4.mp3 ${WORDNET_NOUN_DATA}
  COMMENT "Extracting the offline definitions from WordNet"
  VERBATIM)
add_custom_command(OUTPUT ${definitions_licence}
  COMMAND ${CMAKE_COMMAND} -E copy ${wordnet_copyright} ${definitions_licence}
  DEPENDS ${wordnet_copyright}
  VERBATIM)
list(APPEND QUILLORY_RESOURCE_OUTPUTS ${definitions_out} ${definitions_licence})
