# K63_SANITIZE=ON builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding ends the program (make sanitize).
option(K63_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(K63_SANITIZE)
  set(K63_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${K63_SANITIZE_FLAGS})
  add_link_options(${K63_SANITIZE_FLAGS})
endif()
