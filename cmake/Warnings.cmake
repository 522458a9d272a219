# Project-wide warning flags; STRETCHCAR_WERROR turns them into errors (CI does).
function(stretchcar_warnings target)
  # -Wshadow=local is GCC's (clang, which builds the browser version, does not know it).
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  if(STRETCHCAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Links the game and engine libraries whole: component and asset types register themselves through
# static registrars in their own source files, which a plain static link would drop.
function(stretchcar_link_game target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,game>")
endfunction()
