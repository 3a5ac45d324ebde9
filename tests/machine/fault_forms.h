/*
 * One list, FAULT_FORMS, produces both the declarations here and the assembly bodies in
 * fault_forms.cpp, so a new form needs only a new row. A test fills a Regs, calls the form, and
 * compares the record afterwards; the site label tells it which address a log line must name.
 */
#pragma once
// Single instructions in small assembly functions, one per instruction form.
// Each loads the registers from a Regs record, runs its instruction (at the
// label <name>_site) and stores the registers back.
#include <cstdint>

// The assembly reads and writes these fields at fixed offsets, rax at 0 up to r9 at 56, so their
// order must not change. The record's own address stays in r11 meanwhile, which a form must
// therefore leave alone.
struct Regs {
    uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, r8 = 0, r9 = 0;
};

using FormFn = void (*)(Regs*);

// Instructions are quoted so that their commas don't split the macro arguments.
#define FAULT_FORMS(X)                                          \
    X(FormLoadByte, "movzx eax, byte ptr [rdi]")                \
    X(FormLoad32, "mov eax, dword ptr [rdi]")                   \
    X(FormStore8, "mov byte ptr [rdi], sil")                    \
    X(FormStore32, "mov dword ptr [rdi], esi")                  \
    X(FormLoadSelf, "mov rax, qword ptr [rax]")                 \
    X(FormLoadLow, "mov al, byte ptr [rax]")                    \
    X(FormAddSelf, "add rax, qword ptr [rax]")                  \
    X(FormIndexed, "mov eax, dword ptr [rbx + rcx*4 + 8]")      \
    X(FormIndexOnly, "mov eax, dword ptr [rcx*4 + 0x22000000]") \
    X(FormBaseIsIndex, "mov eax, dword ptr [rdi + rdi*2]")      \
    X(FormRex, "mov r8, qword ptr [r9 + 4]")                    \
    X(FormVex, "andn eax, ebx, dword ptr [rdi]")                \
    X(FormMovsb, "movsb")                                       \
    X(FormCmpsb, "cmpsb")                                       \
    X(FormRepStosd, "rep stosd")                                \
    X(FormAbsolute, "mov eax, dword ptr ds:0x22000000")         \
    X(FormAbsoluteWrite, "mov dword ptr ds:0, eax")             \
    X(FormRipRelative, "mov eax, dword ptr [rip - 0x01000000]") \
    X(FormDiv8, "div cl")                                       \
    X(FormIdiv16, "idiv cx")                                    \
    X(FormDiv32, "div ecx")                                     \
    X(FormIdiv32, "idiv ecx")                                   \
    X(FormIdiv64, "idiv rcx")                                   \
    X(FormDivMem, "div dword ptr [rdi]")

// C linkage keeps the names equal to the assembly labels. As an array, the site's name yields its
// address.
#define FAULT_FORM_DECLARE(name, insn) \
    extern "C" void name(Regs*);       \
    extern "C" char name##_site[];
FAULT_FORMS(FAULT_FORM_DECLARE)
#undef FAULT_FORM_DECLARE
