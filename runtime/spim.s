#
# The SPIM layer of the Vorn runtime: what runtime/runtime.s needs from the SPIM simulator
# (SPIM 8.0, Debian package `spim`), behind the labels that file lists.
#
# A program runs as one file: this file first, then runtime/runtime.s, then the program. SPIM
# runs it without its own exception handler and start-up code, with the segment sizes the
# program needs, the program's standard output as descriptor 3 and its error stream as
# descriptor 4 (SPIM writes its banner to descriptor 1):
#
#   cat runtime/spim.s runtime/runtime.s PROGRAM.s > RUN.s
#   spim -quiet -noexception -stext TEXT -sdata DATA -ldata DATA_LIMIT -file RUN.s \
#     3>&1 4>&2 >/dev/null 2>&1
#
#   - `-noexception` keeps SPIM's own exception handler and start-up code out: this file has
#     the handler (at 0x80000180) and the entry point __start.
#   - `-quiet` keeps SPIM's own exception reports off its error stream.
#   - `-stext` must hold every instruction, pseudo-instructions expanded (at most four machine
#     instructions each); a longer program fails to load.
#   - `-sdata` must hold the static data, which start 64 KB into the data segment, and this
#     file's stack (see below); SPIM stops a program whose static data do not fit with an
#     exception at its first instruction.
#   - `-ldata` must let the data segment grow by the heap limit: the heap starts at the break.
#   - SPIM ends with status 0 and a message of its own, without running the handler, when it
#     cannot assemble the program or on a jump to a word that is not an instruction: a caller
#     that sees status 0 with anything on SPIM's own output must treat the run as failed. The
#     program itself ends with syscall 17 (exit2), so the status of `spim` is the program's.
#   vornc --spim --run does all of the above (compiler/spim.cc).
#
# The stack. The program's stack is the first thing in the data segment: _spim_stack below and
# the 64 KB SPIM keeps below the first static byte, 4 MiB in all, the same bound the Linux layer
# sets. Below the data segment nothing is mapped, so a store past the bound is an exception
# (code 7) while $sp is below _spim_stack: the handler reports it as a stack overflow. The bound
# is a compromise: infinite recursion reaches it in one to a few seconds in SPIM, and a recursion
# 100,000 calls deep with frames of up to 40 bytes (three arguments and four temporaries) fits.
#
	.data
_spim_stack:	.space	4128768			# 4 MiB less the 64 KB below it
_spim_stack_top:
_spim_epc:	.word	0			# the faulting instruction's address
_spim_break:	.word	0			# the end of the data segment
_SPIM_FD_BASE = 2				# stream N of the program is SPIM's descriptor N + 2
_SPIM_BELOW_STACK = 65536			# the part of the stack below _spim_stack

#
# The exception handler. An interrupt resumes the program; any other exception ends it through
# _spim_trap, with $k0 = the exception code.
#
	.ktext	0x80000180
	mfc0	$k0 $13				# Cause
	srl	$k0 $k0 2
	andi	$k0 $k0 31			# exception code
	bnez	$k0 _spim_fault
	eret					# an interrupt: resume
_spim_fault:
	mfc0	$k1 $14				# EPC
	sw	$k1 _spim_epc			# the program never resumes: $at may change
	la	$k1 _spim_trap
	jr	$k1				# user text is out of reach of a j

	.text
#
# _error_stop: where a debugger would stop at a runtime error. Does nothing.
#
_error_stop:
	jr	$ra

#
# _spim_trap: hands the exception in $k0 to the runtime, with $ra as it was: a stack overflow
# when $sp is below the stack, otherwise the exception by its code.
#
_spim_trap:
	move	$a0 $k0
	lw	$a1 _spim_epc
	move	$a2 $sp
	move	$a3 $fp
	la	$t0 _spim_stack
	bltu	$a2 $t0 _stack_trap
	j	_machine_trap

#
# __start: SPIM enters here with $a2 = the environment. Moves the stack to _spim_stack and
# starts the runtime with the end of the static data, SPIM's first break.
#
	.globl	__start
__start:
	la	$sp _spim_stack_top
	li	$a0 0
	li	$v0 9				# sbrk(0): the current break
	syscall
	sw	$v0 _spim_break
	move	$a1 $v0
	move	$a0 $a2
	la	$a2 _spim_stack
	li	$t0 _SPIM_BELOW_STACK
	subu	$a2 $a2 $t0
	j	_vorn_start

#
# _sys_write: $a0 = stream (1 or 2), $a1 = address, $a2 = length. Returns $v0 = 0 when every
# byte was written. Changes $v0, $a0-$a2.
#
_sys_write:
	sw	$zero -52($sp)			# the stack the Linux layer takes here
	addiu	$a0 $a0 _SPIM_FD_BASE
_sys_write_more:
	blez	$a2 _sys_write_done
	li	$v0 15				# write
	syscall
	blez	$v0 _sys_write_failed
	addu	$a1 $a1 $v0
	subu	$a2 $a2 $v0
	b	_sys_write_more
_sys_write_done:
	move	$v0 $zero
	jr	$ra
_sys_write_failed:
	li	$v0 1
	jr	$ra

#
# _sys_read: $a0 = address, $a1 = length. Returns $v0 = the bytes read from standard input, 0
# at the end of the input or after an error. Changes $v0, $a0-$a2.
#
_sys_read:
	sw	$zero -52($sp)			# the stack the Linux layer takes here
	move	$a2 $a1
	move	$a1 $a0
	li	$a0 0
	li	$v0 14				# read
	syscall
	bgez	$v0 _sys_read_done
	move	$v0 $zero
_sys_read_done:
	jr	$ra

#
# _sys_exit: $a0 = the exit status. Does not return.
#
_sys_exit:
	li	$v0 17				# exit2
	syscall

#
# _sys_heap_init: $a0 = the most bytes the heap may take (SPIM's -ldata already allows them).
# Returns $v0 = the break, moved up to a multiple of 8: where the heap starts.
# Changes $v0, $a0.
#
_sys_heap_init:
	lw	$v0 _spim_break
	andi	$a0 $v0 7
	beqz	$a0 _sys_heap_init_done
	li	$v0 8
	subu	$a0 $v0 $a0
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	lw	$v0 _spim_break
	addu	$a0 $v0 $a0
	jal	_sys_heap_grow
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	lw	$v0 _spim_break
_sys_heap_init_done:
	jr	$ra

#
# _sys_heap_grow: $a0 = the new end of the heap. Moves the break there. Returns $v0 = 0.
# Changes $v0, $a0.
#
_sys_heap_grow:
	lw	$v0 _spim_break
	sw	$a0 _spim_break
	subu	$a0 $a0 $v0
	li	$v0 9				# sbrk
	syscall
	move	$v0 $zero
	jr	$ra
