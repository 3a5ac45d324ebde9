// The instruction forms of fault_forms.h. They go in .text.hot, which the
// linker places ahead of the ordinary code, so that a fixed RIP-relative
// displacement reaches just below the program in builds of any size (the
// sanitizer build's code runs past 16 MiB).
#include "fault_forms.h"

asm(R"(
.intel_syntax noprefix
.macro FORM name, insn:vararg
.section .text.hot, "ax", @progbits
.globl \name
.globl \name\()_site
.type \name, @function
\name:
    push rbx
    mov r11, rdi
    mov rax, [r11]
    mov rbx, [r11 + 8]
    mov rcx, [r11 + 16]
    mov rdx, [r11 + 24]
    mov rsi, [r11 + 32]
    mov rdi, [r11 + 40]
    mov r8, [r11 + 48]
    mov r9, [r11 + 56]
    cld
\name\()_site:
    \insn
    mov [r11], rax
    mov [r11 + 8], rbx
    mov [r11 + 16], rcx
    mov [r11 + 24], rdx
    mov [r11 + 32], rsi
    mov [r11 + 40], rdi
    mov [r11 + 48], r8
    mov [r11 + 56], r9
    pop rbx
    ret
.size \name, . - \name
.endm
)"
#define FAULT_FORM_DEFINE(name, insn) "FORM " #name ", " insn "\n"
    FAULT_FORMS(FAULT_FORM_DEFINE)
#undef FAULT_FORM_DEFINE
        ".att_syntax prefix\n");
