# Shader build: turns GLSL 4.50 sources into the ".cso" files the renderer loads from the cooked assets folder.
#
# orv_add_shaders(<target> SOURCES <file>... [OUTPUT_DIR <folder>])
#   Each source holds one named shader; its file name without extension is the shader's name, and the name's
#   ending gives the stage: "..._VS" or "...VS" a vertex shader, "..._PS" or "...PS" a pixel shader. The build
#   validates each source with glslangValidator and writes ${ORV_GENERATED_COOKED_DIR}/shaders/<name>.cso (the
#   asset names "shaders/..." and "Shaders/..." both resolve there, as the engine matches letter case through
#   WinFS). OUTPUT_DIR writes elsewhere instead (tests keep their own shaders out of the game's assets).
#   <target> joins orv_assets.
#
# A ".cso" file is text: the first line "// vesk-stage: vertex" or "// vesk-stage: fragment", then the GLSL
# source unchanged (it starts with "#version 450 core"). ID3D11Device::CreateVertexShader and CreatePixelShader
# read that line to check the stage and compile the rest (Platform/D3D11/ShaderBytecode.h).
#
# This file also runs in script mode (cmake -P) as the build step that writes one ".cso".
include_guard(GLOBAL)

if(CMAKE_SCRIPT_MODE_FILE)
    # Script mode: -DORV_SHADER_SOURCE=... -DORV_SHADER_STAGE=vertex|fragment -DORV_SHADER_OUTPUT=...
    if(ORV_SHADER_STAGE STREQUAL "vertex")
        set(stage vert)
    else()
        set(stage frag)
    endif()
    # The source itself is checked, so the compiler's line numbers are the source's.
    execute_process(COMMAND "${ORV_GLSLANG}" -S ${stage} "${ORV_SHADER_SOURCE}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        file(REMOVE "${ORV_SHADER_OUTPUT}")
        message(FATAL_ERROR "Shader ${ORV_SHADER_SOURCE} does not compile:\n${output}")
    endif()
    file(READ "${ORV_SHADER_SOURCE}" source)
    file(WRITE "${ORV_SHADER_OUTPUT}.tmp" "// vesk-stage: ${ORV_SHADER_STAGE}\n${source}")
    file(RENAME "${ORV_SHADER_OUTPUT}.tmp" "${ORV_SHADER_OUTPUT}")
    return()
endif()

find_program(ORV_GLSLANG glslangValidator REQUIRED)
set(ORV_SHADERS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(orv_add_shaders target)
    cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES" ${ARGN})
    if(NOT ARG_OUTPUT_DIR)
        set(ARG_OUTPUT_DIR "${ORV_GENERATED_COOKED_DIR}/shaders")
    endif()
    set(outputs)
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(source "${source}" ABSOLUTE)
        get_filename_component(name "${source}" NAME_WE)
        if(name MATCHES "VS$")
            set(stage vertex)
        elseif(name MATCHES "PS$")
            set(stage fragment)
        else()
            message(FATAL_ERROR "Shader ${source}: the name must end in VS or PS to give its stage")
        endif()
        set(output "${ARG_OUTPUT_DIR}/${name}.cso")
        add_custom_command(
            OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -DORV_SHADER_SOURCE=${source} -DORV_SHADER_STAGE=${stage}
                    -DORV_SHADER_OUTPUT=${output} -DORV_GLSLANG=${ORV_GLSLANG} -P "${ORV_SHADERS_SCRIPT}"
            DEPENDS "${source}" "${ORV_SHADERS_SCRIPT}"
            COMMENT "Shader ${name}.cso"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    file(MAKE_DIRECTORY "${ARG_OUTPUT_DIR}")
    add_custom_target(${target} ALL DEPENDS ${outputs})
    add_dependencies(orv_assets ${target})
endfunction()
