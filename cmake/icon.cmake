# The game's icon, rendered at the sizes desktops ask for: icons/quillory-N.png in the resources
# (the window icon) and, at install time, the hicolor theme (QUILLORY_ICON_* are set at the top).
foreach(size ${QUILLORY_ICON_SIZES})
  set(png ${QUILLORY_RESOURCE_DIR}/icons/quillory-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLORY_RESOURCE_DIR}/icons
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${QUILLORY_ICON_SVG}
    DEPENDS ${QUILLORY_ICON_SVG} VERBATIM)
  list(APPEND QUILLORY_RESOURCE_OUTPUTS ${png})
endforeach()
