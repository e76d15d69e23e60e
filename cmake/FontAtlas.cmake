# The labels' font atlas, baked at build time by tools/font/bake_font from the
# font and its glyph set (assets/fonts). Every text the data and the game's
# code can show is checked against the set first: a character the atlas
# lacks fails the build, naming the file and the text.
#
#   brellow_font_atlas(TARGET BAKER OUTPUT_DIR)
# adds TARGET, which makes OUTPUT_DIR/${BRELLOW_FONT_ATLAS_NAME}; BAKER is the
# bake_font program (a target name or a path), built for the host.
get_filename_component(BRELLOW_FONT_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(BRELLOW_FONT_FILE "${BRELLOW_FONT_ROOT}/assets/fonts/Lato-Black.ttf")
set(BRELLOW_GLYPH_SET "${BRELLOW_FONT_ROOT}/assets/fonts/glyphs.txt")
get_filename_component(BRELLOW_FONT_STEM "${BRELLOW_FONT_FILE}" NAME_WE)
set(BRELLOW_FONT_ATLAS_NAME "${BRELLOW_FONT_STEM}.fontatlas")
# The baker's parts (its tests link them too), then the whole program.
file(GLOB BRELLOW_FONT_TOOL_PARTS CONFIGURE_DEPENDS "${BRELLOW_FONT_ROOT}/tools/font/*.cpp")
list(FILTER BRELLOW_FONT_TOOL_PARTS EXCLUDE REGEX ".*/bake_font\\.cpp$")
list(APPEND BRELLOW_FONT_TOOL_PARTS "${BRELLOW_FONT_ROOT}/src/render/Font.cpp" "${BRELLOW_FONT_ROOT}/src/render/FontAtlas.cpp")
set(BRELLOW_FONT_TOOL_SOURCES ${BRELLOW_FONT_TOOL_PARTS} "${BRELLOW_FONT_ROOT}/tools/font/bake_font.cpp"
  "${BRELLOW_FONT_ROOT}/src/engine/ReadFile.cpp")

function(brellow_font_atlas target baker output_dir)
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS
    "${BRELLOW_FONT_ROOT}/assets/data/*.json"
    "${BRELLOW_FONT_ROOT}/src/game/*.cpp" "${BRELLOW_FONT_ROOT}/src/game/*.h"
    "${BRELLOW_FONT_ROOT}/src/platform/services/*.cpp" "${BRELLOW_FONT_ROOT}/src/platform/services/*.h"
    "${BRELLOW_FONT_ROOT}/app/*.cpp" "${BRELLOW_FONT_ROOT}/app/*.h")
  set(atlas "${output_dir}/${BRELLOW_FONT_ATLAS_NAME}")
  set(stamp "${output_dir}/texts-checked.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
    COMMAND ${baker} --check "${BRELLOW_GLYPH_SET}" ${texts}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${baker} "${BRELLOW_GLYPH_SET}" ${texts}
    COMMENT "Checking that every text uses only the font atlas's characters"
    VERBATIM)
  add_custom_command(OUTPUT "${atlas}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
    COMMAND ${baker} "${BRELLOW_FONT_FILE}" "${BRELLOW_GLYPH_SET}" "${atlas}"
    DEPENDS ${baker} "${BRELLOW_FONT_FILE}" "${BRELLOW_GLYPH_SET}"
    COMMENT "Baking the labels' font atlas"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${atlas}" "${stamp}")
endfunction()
