# vorlix_embed(TARGET NAME FILES...): turns files into a static library of byte
# arrays, so the Qt-free layers can load our own art without a resource system.
# Each file is reachable through vorlix::FindResource("<file name>").
function(vorlix_embed target)
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_gen)
  set(sources)
  set(table "")
  set(index 0)
  foreach(file ${ARGN})
    get_filename_component(abs ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    set(out ${gen_dir}/res_${index}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYM=vorlix_res_${index}
              -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
      DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
      VERBATIM)
    list(APPEND sources ${out})
    string(APPEND decls "extern const unsigned char vorlix_res_${index}[]; extern const unsigned long vorlix_res_${index}_size;\n")
    string(APPEND table "  {\"${name}\", vorlix_res_${index}, &vorlix_res_${index}_size},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE ${gen_dir}/table.cpp.in
"#include \"resources/embedded.h\"
#include <cstring>
${decls}
namespace {
struct Entry { const char* name; const unsigned char* data; const unsigned long* size; };
const Entry kEntries[] = {
${table}  {nullptr, nullptr, nullptr}};
}
namespace vorlix {
std::span<const unsigned char> FindResource(std::string_view name)
{
    for (const Entry* e = kEntries; e->name; ++e)
        if (name == e->name)
            return {e->data, *e->size};
    return {};
}
}
")
  configure_file(${gen_dir}/table.cpp.in ${gen_dir}/table.cpp COPYONLY)
  add_library(${target} STATIC ${sources} ${gen_dir}/table.cpp)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
