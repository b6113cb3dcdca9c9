# The program's picture files, read from the one list the program itself uses.
function(quorlin_picture_files result)
  set(header ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../texture/picture_files.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(STRINGS ${header} lines REGEX "PictureFiles\\[")
  string(REGEX MATCHALL "\"[^\"]+\\.png\"" quoted "${lines}")
  string(REPLACE "\"" "" names "${quoted}")
  set(${result} ${names} PARENT_SCOPE)
endfunction()
