# Pictures: every resources/art/*.svg is rendered three times, once per display class folder;
# resources/art/shared/*.svg once into Assets/. An SVG's own width and height are its size in
# points on the 768x1024 design; the other folders scale it to their design widths.
# resources/art/<folder>/NAME.svg, where present, replaces NAME.svg for that one folder: the
# full-screen pictures need it, as the widescreen design is taller than the other two.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin")
endif()

set(ART_DIR ${CMAKE_SOURCE_DIR}/resources/art)
set(ART_SCALE_IPAD 1)
set(ART_SCALE_WIDESCREEN 1.40625)
set(ART_SCALE_RETINA 2)
set(ART_SCALE_SHARED 1.40625)

# Pictures the code also names with the "Assets/" prefix. Assets/ is searched before the display
# class folders, so these must be the very same drawing: they are rendered from the one source.
set(ART_ALSO_SHARED apple bell book bus eraser hint shuffle)

# Every build tree of the checkout renders through one cache (tools/render-art), so a drawing is
# rasterised once; it renders at 72 dpi, which makes "pt" and unitless lengths the same size.
# $QUILLORY_ART_CACHE at the first configure puts it elsewhere (CI keeps one per machine).
if(DEFINED ENV{QUILLORY_ART_CACHE})
  set(art_cache_default $ENV{QUILLORY_ART_CACHE})
else()
  set(art_cache_default ${CMAKE_SOURCE_DIR}/.cache/art)
endif()
set(QUILLORY_ART_CACHE ${art_cache_default} CACHE PATH "Pictures rendered from SVG, shared by build trees")
execute_process(COMMAND ${RSVG_CONVERT} --version OUTPUT_VARIABLE RSVG_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(BASH_FOR_ART bash REQUIRED)
set(RENDER_ART ${BASH_FOR_ART} ${CMAKE_SOURCE_DIR}/tools/render-art ${QUILLORY_ART_CACHE} ${RSVG_CONVERT}
    "${RSVG_VERSION}")

file(GLOB ART_SOURCES CONFIGURE_DEPENDS ${ART_DIR}/*.svg)
file(GLOB ART_VARIANTS CONFIGURE_DEPENDS ${ART_DIR}/ipad/*.svg ${ART_DIR}/widescreen/*.svg
     ${ART_DIR}/retina/*.svg)
foreach(variant ${ART_VARIANTS})
  get_filename_component(name ${variant} NAME_WE)
  if(NOT EXISTS ${ART_DIR}/${name}.svg)
    message(FATAL_ERROR "${variant} replaces resources/art/${name}.svg, which does not exist")
  endif()
endforeach()
foreach(svg ${ART_SOURCES})
  get_filename_component(name ${svg} NAME_WE)
  set(outputs "")
  set(renders "")
  set(sources ${svg})
  foreach(folder ipad widescreen retina)
    string(TOUPPER ${folder} key)
    set(source ${svg})
    if(EXISTS ${ART_DIR}/${folder}/${name}.svg)
      set(source ${ART_DIR}/${folder}/${name}.svg)
      list(APPEND sources ${source})
    endif()
    set(png ${QUILLORY_RESOURCE_DIR}/Assets/${folder}/${name}.png)
    list(APPEND outputs ${png})
    list(APPEND renders ${ART_SCALE_${key}} ${source} ${png})
    set(source_${folder} ${source})
  endforeach()
  if(name IN_LIST ART_ALSO_SHARED)
    # Same scale as widescreen, so the very same picture.
    set(png ${QUILLORY_RESOURCE_DIR}/Assets/${name}.png)
    list(APPEND outputs ${png})
    list(APPEND renders ${ART_SCALE_SHARED} ${source_widescreen} ${png})
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${RENDER_ART} ${renders}
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/tools/render-art
    COMMENT "Rendering ${name}.svg"
    VERBATIM)
  list(APPEND QUILLORY_RESOURCE_OUTPUTS ${outputs})
endforeach()

file(GLOB ART_SHARED_SOURCES CONFIGURE_DEPENDS ${ART_DIR}/shared/*.svg)
foreach(svg ${ART_SHARED_SOURCES})
  get_filename_component(name ${svg} NAME_WE)
  if(name IN_LIST ART_ALSO_SHARED)
    message(FATAL_ERROR "resources/art/shared/${name}.svg clashes with resources/art/${name}.svg, "
                        "which is already rendered into Assets/")
  endif()
  set(png ${QUILLORY_RESOURCE_DIR}/Assets/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${RENDER_ART} ${ART_SCALE_SHARED} ${svg} ${png}
    DEPENDS ${svg} ${CMAKE_SOURCE_DIR}/tools/render-art
    COMMENT "Rendering shared/${name}.svg"
    VERBATIM)
  list(APPEND QUILLORY_RESOURCE_OUTPUTS ${png})
endforeach()
