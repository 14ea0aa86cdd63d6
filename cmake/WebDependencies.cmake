# The browser build (emcmake cmake, see scripts/web): SDL2, Bullet, Recast/Detour and FreeType are
# static libraries built for the web from Debian's source packages into BR_WEB_PREFIX; the header
# libraries (JSON, maths, image writing) are the machine's own Debian packages, seen through a
# folder of links so the machine's C library headers stay out of the web compile.
if(NOT BR_WEB_PREFIX)
  message(FATAL_ERROR "BR_WEB_PREFIX: the folder the web libraries were installed into (scripts/web sets it)")
endif()
set(web_lib ${BR_WEB_PREFIX}/lib)
set(web_inc ${BR_WEB_PREFIX}/include)

# Threads: the advert and analytics stand-ins, the HTTP client and the headless runs use workers,
# so the page is served cross-origin isolated (web/serve.py sends the headers).
set(BR_WEB_THREAD_FLAGS -pthread)
add_compile_options(${BR_WEB_THREAD_FLAGS} -fexceptions)
add_link_options(${BR_WEB_THREAD_FLAGS} -fexceptions)
add_library(Threads::Threads INTERFACE IMPORTED)

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(br_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
  target_link_libraries(${name} INTERFACE ${L_LIBS})
endfunction()

br_web_library(SDL2::SDL2 INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2.a)
br_web_library(PkgConfig::EPOXY)  # WebGL 2 needs no loader: the GLES 3 header declares every call
br_web_library(PkgConfig::FREETYPE INCLUDES ${web_inc}/freetype2 LIBS ${web_lib}/libfreetype.a)
br_web_library(PkgConfig::BULLET INCLUDES ${web_inc}/bullet
               LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
br_web_library(CURL::libcurl)  # the browser's fetch stands in for libcurl
br_web_library(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
br_web_library(glm::glm INCLUDES ${host_headers})
add_library(recast_all INTERFACE)
target_include_directories(recast_all SYSTEM INTERFACE ${web_inc}/recastnavigation)
target_link_libraries(recast_all INTERFACE ${web_lib}/libDetourCrowd.a ${web_lib}/libDetour.a ${web_lib}/libRecast.a)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE ${host_headers}/stb)
