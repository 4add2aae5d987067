# Stand-in for the runtime system, for checking that generated programs assemble and link in
# SPIM before the real runtime exists. Every routine the generated code names is defined and
# returns at once; __start prints "loaded" and ends the program without running it.
	.data
stub_loaded:
	.asciiz	"loaded\n"
	.text
	.globl	__start
__start:
	la	$a0 stub_loaded
	li	$v0 4
	syscall
	li	$v0 10
	syscall
Object.copy:
Object.abort:
Object.type_name:
IO.out_string:
IO.out_int:
IO.in_string:
IO.in_int:
String.length:
String.concat:
String.substr:
equality_test:
_dispatch_abort:
_case_abort:
_case_abort2:
_gc_check:
_GenGC_Assign:
_NoGC_Init:
_GenGC_Init:
_ScnGC_Init:
_NoGC_Collect:
_GenGC_Collect:
_ScnGC_Collect:
	jr	$ra
