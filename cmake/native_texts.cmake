# morvane_native_texts(target file): file is a file of texts (base/native_text.h), written in
# UTF-8; the target gets it as written and its code page 932 copy, made by native_texts.py.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(morvane_native_texts target source)
  get_filename_component(sourcePath ${source} ABSOLUTE)
  get_filename_component(name ${source} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}_cp932.cpp)
  add_custom_command(OUTPUT ${generated}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/native_texts.py ${sourcePath}
      ${generated}
    DEPENDS ${sourcePath} ${PROJECT_SOURCE_DIR}/cmake/native_texts.py
    COMMENT "Texts of ${source} in code page 932"
    VERBATIM)
  target_sources(${target} PRIVATE ${sourcePath} ${generated})
endfunction()
