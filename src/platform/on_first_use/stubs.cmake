# Writes the jump table for the functions that a group of libraries exports.
#
#   cmake -DNM=nm -DPREFIX=<group> -DLIBRARIES=<paths> -DSONAMES=<names> -DOUTPUT=<file.cpp> [-DCXX=ON] -P stubs.cmake
#
# LIBRARIES and SONAMES are separated by commas. Each function gets an entry point of its own name that jumps
# through its slot. A slot starts out pointing at a thunk that puts the function's index in r11 (no argument travels
# there) and enters the group's first-call path, which keeps every argument register, asks the loader for the
# address and jumps to it, so the first call arrives as if made directly. Only functions are listed: what the C
# libraries export as data are version strings and sizes that nothing here reads, what the C++ ones export are their
# classes' meta-objects, and a use of either fails to link. With CXX the libraries are C++ ones: only their strong
# functions are listed, for their weak ones are inline code that the program holds copies of, and they are opened in
# the program's own order, as the dynamic loader would have, so that they share its allocator and C++ runtime.
string(REPLACE , ";" LIBRARIES "${LIBRARIES}")
string(REPLACE , ";" SONAMES "${SONAMES}")
set(names)
set(owners)
set(index 0)
set(library_index 0)
set(kinds TW)
set(own_scope true)
if(CXX)
    set(kinds T)
    set(own_scope false)
endif()
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${NM} -D --defined-only --format=posix ${library} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" symbols "${symbols}")
    foreach(line IN LISTS symbols)
        if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)(@@[A-Za-z0-9_.]+)? [${kinds}] ")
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
    string(APPEND entries "    .globl ${name}\n    .type ${name}, @function\n${name}:\n    jmp *${PREFIX}_slots+${i}*8(%rip)\n")
    string(APPEND thunks "${PREFIX}_thunk_${i}:\n    movl $${i}, %r11d\n    jmp ${PREFIX}_first_call\n")
    string(APPEND slots "    .quad ${PREFIX}_thunk_${i}\n")
    string(APPEND name_list "    \"${name}\",\n")
    string(APPEND owner_list "${owner},")
endforeach()
set(soname_list "")
foreach(soname IN LISTS SONAMES)
    string(APPEND soname_list "    \"${soname}\",\n")
endforeach()

file(WRITE ${OUTPUT}.new "// Made by stubs.cmake from the libraries at build time.
#include \"platform/on_first_use/Loader.h\"

#include <iterator>

extern \"C\" void* ${PREFIX}_slots[];

namespace {
const char* const sonames[] = {
${soname_list}};
const char* const functions[] = {
${name_list}};
const unsigned char owners[] = {${owner_list}};
} // namespace

constinit on_first_use::Libraries on_first_use::${PREFIX}{
    sonames, std::size(sonames), functions, owners, std::size(functions), ${PREFIX}_slots, ${own_scope}};

/// Called by a function's first-call thunk with the function's index; returns where the call goes.
extern \"C\" __attribute__((visibility(\"hidden\"), used)) void* ${PREFIX}_resolve(unsigned index) {
    return on_first_use::resolve(on_first_use::${PREFIX}, index);
}

__asm__(R\"(
    .text
${entries}
    .p2align 4
${PREFIX}_first_call:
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
    call ${PREFIX}_resolve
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
    .globl ${PREFIX}_slots
    .hidden ${PREFIX}_slots
${PREFIX}_slots:
${slots}
    .text
)\");
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
