# Writes the jump table for the functions that FFmpeg's libraries export.
#
#   cmake -DNM=nm -DLIBRARIES=<paths> -DSONAMES=<names> -DOUTPUT=<file.cpp> -P stubs.cmake
#
# LIBRARIES and SONAMES are separated by commas.
# Each function gets an entry point of its own name that jumps through its slot. A slot starts out pointing at a
# thunk that puts the function's index in r11 (no argument travels there) and enters the shared path, which keeps
# every argument register, asks the loader for the address and jumps to it, so the first call arrives as if made
# directly. Only functions are listed: FFmpeg's exported data are version strings and sizes that nothing here reads.
string(REPLACE , ";" LIBRARIES "${LIBRARIES}")
string(REPLACE , ";" SONAMES "${SONAMES}")
set(names)
set(owners)
set(index 0)
set(library_index 0)
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${NM} -D --defined-only --format=posix ${library} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" symbols "${symbols}")
    foreach(line IN LISTS symbols)
        if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)(@@[A-Z0-9_.]+)? [TW] ")
            list(APPEND names ${CMAKE_MATCH_1})
            list(APPEND owners ${library_index})
            math(EXPR index "${index} + 1")
        endif()
    endforeach()
    math(EXPR library_index "${library_index} + 1")
endforeach()
if(index EQUAL 0)
    message(FATAL_ERROR "no functions found in ${LIBRARIES}")
endif()

set(entries "")
set(thunks "")
set(slots "")
set(name_list "")
set(owner_list "")
math(EXPR last "${index} - 1")
foreach(i RANGE ${last})
    list(GET names ${i} name)
    list(GET owners ${i} owner)
    string(APPEND entries "    .globl ${name}\n    .type ${name}, @function\n${name}:\n    jmp *ffmpeg_slots+${i}*8(%rip)\n")
    string(APPEND thunks "ffmpeg_thunk_${i}:\n    movl $${i}, %r11d\n    jmp ffmpeg_first_call\n")
    string(APPEND slots "    .quad ffmpeg_thunk_${i}\n")
    string(APPEND name_list "    \"${name}\",\n")
    string(APPEND owner_list "${owner},")
endforeach()
set(soname_list "")
foreach(soname IN LISTS SONAMES)
    string(APPEND soname_list "    \"${soname}\",\n")
endforeach()

file(WRITE ${OUTPUT}.new "// Made by stubs.cmake from the FFmpeg libraries at build time.
#include \"platform/ffmpeg/Loader.h\"

#include <iterator>

namespace ffmpeg_loader {
const char* const kLibraries[] = {
${soname_list}};
const std::size_t kLibraryCount = std::size(kLibraries);
const char* const kFunctions[] = {
${name_list}};
const unsigned char kOwners[] = {${owner_list}};
const std::size_t kFunctionCount = std::size(kFunctions);
} // namespace ffmpeg_loader

__asm__(R\"(
    .text
${entries}
    .p2align 4
ffmpeg_first_call:
    pushq %rbp
    movq %rsp, %rbp
    subq $192, %rsp
    movq %rdi, 0(%rsp)
    movq %rsi, 8(%rsp)
    movq %rdx, 16(%rsp)
    movq %rcx, 24(%rsp)
    movq %r8, 32(%rsp)
    movq %r9, 40(%rsp)
    movq %rax, 48(%rsp)
    movdqu %xmm0, 64(%rsp)
    movdqu %xmm1, 80(%rsp)
    movdqu %xmm2, 96(%rsp)
    movdqu %xmm3, 112(%rsp)
    movdqu %xmm4, 128(%rsp)
    movdqu %xmm5, 144(%rsp)
    movdqu %xmm6, 160(%rsp)
    movdqu %xmm7, 176(%rsp)
    movl %r11d, %edi
    call ffmpeg_loader_resolve
    movq %rax, %r11
    movq 0(%rsp), %rdi
    movq 8(%rsp), %rsi
    movq 16(%rsp), %rdx
    movq 24(%rsp), %rcx
    movq 32(%rsp), %r8
    movq 40(%rsp), %r9
    movq 48(%rsp), %rax
    movdqu 64(%rsp), %xmm0
    movdqu 80(%rsp), %xmm1
    movdqu 96(%rsp), %xmm2
    movdqu 112(%rsp), %xmm3
    movdqu 128(%rsp), %xmm4
    movdqu 144(%rsp), %xmm5
    movdqu 160(%rsp), %xmm6
    movdqu 176(%rsp), %xmm7
    leave
    jmp *%r11
${thunks}
    .data
    .p2align 3
    .globl ffmpeg_slots
    .hidden ffmpeg_slots
ffmpeg_slots:
${slots}
    .text
)\");
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
