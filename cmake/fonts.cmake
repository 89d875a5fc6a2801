# Fonts: open faces from Debian font packages, installed under the file names the game loads,
# each with its package's copyright file beside it (see resources/fonts/LICENSES.md).
function(quillory_font dest file_name package)
  find_file(font_${package}_${file_name} ${file_name} PATHS /usr/share/fonts PATH_SUFFIXES
            opentype/bebas-neue opentype/comic-neue truetype/fifthhorseman truetype/dejavu NO_DEFAULT_PATH)
  set(source ${font_${package}_${file_name}})
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT source OR NOT EXISTS ${copyright})
    message(FATAL_ERROR "font ${file_name} not found: install the Debian package ${package}")
  endif()
  get_filename_component(dest_dir ${QUILLORY_RESOURCE_DIR}/${dest} DIRECTORY)
  get_filename_component(dest_name ${dest} NAME_WE)
  set(font_out ${QUILLORY_RESOURCE_DIR}/${dest})
  set(licence_out ${dest_dir}/${dest_name}.LICENSE.txt)
  add_custom_command(OUTPUT ${font_out} ${licence_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dest_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${font_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${copyright} ${licence_out}
    DEPENDS ${source} ${copyright}
    COMMENT "Installing font ${dest}"
    VERBATIM)
  set(QUILLORY_RESOURCE_OUTPUTS ${QUILLORY_RESOURCE_OUTPUTS} ${font_out} ${licence_out} PARENT_SCOPE)
endfunction()

# FreeType reads a face by its content, so an OpenType face serves under a .ttf name.
quillory_font(norwester.ttf BebasNeue-Bold.otf fonts-bebas-neue)
quillory_font(Assets/EraserRegular.ttf ComicNeue-Bold.otf fonts-comic-neue)
quillory_font(Assets/EraserDust.ttf dkgBd.ttf fonts-dkg-handwriting)
# The engine's default face, which draws any text whose own font is missing.
quillory_font(DefaultFont.ttf DejaVuSans-Bold.ttf fonts-dejavu-core)
