# Project-wide warning flags; STRETCHCAR_WERROR turns them into errors (CI does).
function(stretchcar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  if(STRETCHCAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
