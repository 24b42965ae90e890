# Our own code builds clean: every warning is an error. Third-party headers come in as system
# headers, so their warnings do not count against us.
function(island_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 at -O3 reports std::string copies inside the standard library as overlapping memcpy
  # (GCC bug 105329, a false positive); the warning says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
