# Runs the shader build step on a source that does not compile, over a ".cso" left by an earlier build, and
# checks that the step fails with the compiler's message and removes that ".cso".
#   cmake -DORV_SHADERS_SCRIPT=... -DORV_GLSLANG=... -DORV_SHADER_SOURCE=... -DORV_SHADER_OUTPUT=... -P <this file>
file(WRITE "${ORV_SHADER_OUTPUT}" "// vesk-stage: fragment\n// an earlier build's output\n")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -DORV_SHADER_SOURCE=${ORV_SHADER_SOURCE} -DORV_SHADER_STAGE=fragment
            -DORV_SHADER_OUTPUT=${ORV_SHADER_OUTPUT} -DORV_GLSLANG=${ORV_GLSLANG} -P "${ORV_SHADERS_SCRIPT}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

# CMake wraps the message of a failed script; its words are compared with the line breaks taken out.
string(REGEX REPLACE "[ \t\n]+" " " flat "${output}")
set(failures)
if(result EQUAL 0)
    list(APPEND failures "the shader build step succeeded")
endif()
if(NOT flat MATCHES "Shader [^ ]*BrokenPS\\.glsl does not compile")
    list(APPEND failures "no \"does not compile\" line naming the source")
endif()
# glslangValidator's own report of the fault in the fixture.
if(NOT flat MATCHES "'undeclared' : undeclared identifier")
    list(APPEND failures "no compiler message about the undeclared identifier")
endif()
if(EXISTS "${ORV_SHADER_OUTPUT}" OR EXISTS "${ORV_SHADER_OUTPUT}.tmp")
    list(APPEND failures "a .cso was left behind")
endif()
if(failures)
    list(JOIN failures "; " text)
    message(FATAL_ERROR "${text}\nThe step printed:\n${output}")
endif()
message(STATUS "The broken shader stopped the build: ${output}")
