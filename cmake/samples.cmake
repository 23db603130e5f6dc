# Sample EGN pictures for a first start of the viewer: ImageMagick's built-in pictures written as
# uncompressed BMP files and packed with egntool into <build>/samples/. Built with the program.
find_program(MORVANE_CONVERT convert)
if(NOT MORVANE_CONVERT OR NOT TARGET egntool)
  return()
endif()

set(MORVANE_SAMPLE_DIR ${CMAKE_BINARY_DIR}/samples)
set(morvane_sample_files)

# morvane_sample(NAME IMAGEMAGICK-ARGUMENTS...): NAME.EGN from the picture the arguments make.
function(morvane_sample name)
  set(bmp ${MORVANE_SAMPLE_DIR}/${name}.bmp)
  set(egn ${MORVANE_SAMPLE_DIR}/${name}.EGN)
  add_custom_command(OUTPUT ${egn}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANE_SAMPLE_DIR}
    COMMAND ${MORVANE_CONVERT} ${ARGN} -compress None BMP3:${bmp}
    COMMAND egntool pack --force -q ${bmp}
    COMMAND ${CMAKE_COMMAND} -E remove ${bmp}
    DEPENDS egntool
    COMMENT "Sample picture ${name}.EGN"
    VERBATIM)
  set(morvane_sample_files ${morvane_sample_files} ${egn} PARENT_SCOPE)
endfunction()

morvane_sample(rose rose:)
morvane_sample(logo logo:)
morvane_sample(plasma -size 320x240 -seed 7 plasma:)
add_custom_target(samples ALL DEPENDS ${morvane_sample_files})
