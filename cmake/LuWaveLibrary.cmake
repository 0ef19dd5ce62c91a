# One helper builds both deliverables, so their differences stay in one place:
#   libluwave_jni   - Original/Classic, 4 wave lines, nativeCreate replaces
#   libvelawave_jni - Vela/VelaWp, 8 wave lines, extra program locations,
#                     nativeCreate keeps an existing controller
#
# luwave_add_library(<name> VELA <0|1>) makes
#   <name>_core  object library: engine, renderers, EGL and the render thread (tests link it)
#   <name>       the shared library loaded by Java

set(LUWAVE_ORIGINAL_CLASSIC_SOURCES
    renderers/original/original_simulation.cpp
    renderers/original/original_drawing.cpp
    renderers/classic/classic_simulation.cpp
    renderers/classic/classic_drawing.cpp)

set(LUWAVE_VELA_SOURCES
    renderers/vela/vela_simulation.cpp
    renderers/vela/vela_drawing.cpp
    renderers/vela/vela_wp.cpp)

function(luwave_add_library name)
    cmake_parse_arguments(ARG "" "VELA" "" ${ARGN})
    if(ARG_VELA)
        set(build_tag vela)
        set(wave_lines 8)
        set(renderer_sources ${LUWAVE_VELA_SOURCES})
    else()
        set(build_tag lu)
        set(wave_lines 4)
        set(renderer_sources ${LUWAVE_ORIGINAL_CLASSIC_SOURCES})
    endif()

    add_library(${name}_core OBJECT
        engine/wave_renderer.cpp
        engine/curves.cpp
        engine/gl_passes.cpp
        engine/wave_controller.cpp
        engine/theme_colors.cpp
        renderers/renderer_factory.cpp
        ${renderer_sources}
        jni/egl.cpp
        jni/egl_diagnostics.cpp
        jni/render_thread.cpp)
    target_compile_definitions(${name}_core PUBLIC
        LUWAVE_BUILD=${build_tag} LUWAVE_WAVE_LINES=${wave_lines} LUWAVE_VELA=${ARG_VELA})
    target_link_libraries(${name}_core PUBLIC luwave_common)

    add_library(${name} SHARED jni/jni_bridge.cpp ${LUWAVE_NATIVE_WINDOW_SOURCE})
    target_link_libraries(${name} PRIVATE ${name}_core ${LUWAVE_PLATFORM_LIBRARIES})
    target_include_directories(${name} PRIVATE ${LUWAVE_JNI_INCLUDE_DIRS})
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/jni/exports.map)
    target_link_options(${name} PRIVATE
        -Wl,--version-script=${PROJECT_SOURCE_DIR}/jni/exports.map -Wl,--no-undefined)
endfunction()
